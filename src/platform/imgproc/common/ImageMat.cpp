/*
 * Bridges XMImage buffers and OpenCV matrices for the image-processing code. readImage is the
 * common gate that fetches an image's info and pixels, and matView and greyOf build on it. 1-bit
 * pages are stored most significant bit first with 1 meaning black; unpackBits and packBits
 * convert between that layout and byte masks. newImageLike creates output images that keep the
 * source's resolution, while pageDpi and reduceBy let callers shrink a page to a working
 * resolution.
 */
#include "ImageMat.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace imgproc {

bool readImage(XMImage image, XMImageInfo& info, unsigned char*& data)
{
    // Succeeds only when both info and a non-null pixel pointer were fetched. The type must lie in
    // the range BW..RGBA (1..6) and both sides must be non-zero.
    if (!image || XMBase_GetImageInfo(image, &info) != XM_OK ||
        XMBase_GetImageData(image, &data) != XM_OK || !data)
        return false;
    return info.type >= XM_IMAGE_BW && info.type <= XM_IMAGE_RGBA && info.width > 0 &&
           info.height > 0;
}

int channelsOf(uint32_t type)
{
    switch (type) {
    case XM_IMAGE_GRAY:
        return 1;
    case XM_IMAGE_BGR:
    case XM_IMAGE_RGB:
        return 3;
    case XM_IMAGE_BGRA:
    case XM_IMAGE_RGBA:
        return 4;
    // Type 1 also lands here: its pixels are bits, not bytes.
    default:
        return 0;
    }
}

cv::Mat matView(XMImage image)
{
    XMImageInfo info;
    unsigned char* data = nullptr;
    if (!readImage(image, info, data))
        return cv::Mat();
    if (info.type == XM_IMAGE_BW)
        return cv::Mat(int(info.height), int(info.widthStep), CV_8UC1, data, info.widthStep);
    return cv::Mat(int(info.height), int(info.width), CV_8UC(channelsOf(info.type)), data,
                   info.widthStep);
}

cv::Mat unpackBits(const unsigned char* data, int width, int height, size_t widthStep)
{
    cv::Mat out(height, width, CV_8UC1);
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = data + size_t(y) * widthStep;
        unsigned char* row = out.ptr<unsigned char>(y);
        for (int x = 0; x < width; ++x)
            row[x] = (in[x >> 3] >> (7 - (x & 7))) & 1 ? 0 : 255;
    }
    return out;
}

void packBits(const cv::Mat& black, unsigned char* data, size_t widthStep)
{
    const int width = black.cols;
    for (int y = 0; y < black.rows; ++y) {
        const unsigned char* in = black.ptr<unsigned char>(y);
        unsigned char* out = data + size_t(y) * widthStep;
        int x = 0;
        // Full groups of eight pixels; the first pixel of a group goes into the highest bit.
        for (; x + 8 <= width; x += 8) {
            unsigned v = 0;
            for (int b = 0; b < 8; ++b)
                v = (v << 1) | (in[x + b] != 0);
            out[x >> 3] = uint8_t(v);
        }
        // Tail of a row whose width is not a multiple of 8. For width 10, x=8 sets bits 7 and 6
        // from pixels 8 and 9, and the remaining six bits stay 0.
        if (x < width) {
            unsigned v = 0;
            for (int b = 0; b < 8; ++b)
                v = (v << 1) | (x + b < width && in[x + b] != 0);
            out[x >> 3] = uint8_t(v);
        }
    }
}

cv::Mat greyOf(XMImage image)
{
    XMImageInfo info;
    unsigned char* data = nullptr;
    if (!readImage(image, info, data))
        return cv::Mat();
    if (info.type == XM_IMAGE_BW)
        return unpackBits(data, int(info.width), int(info.height), info.widthStep);
    // For XM_IMAGE_GRAY the returned Mat shares the image's pixels, so writing to it changes the
    // image. The other types return new pixels.
    const cv::Mat view = matView(image);
    if (info.type == XM_IMAGE_GRAY)
        return view;
    // Indexed by type. Entries 0..2 are never used because types 1 and 2 return earlier.
    static const int codes[] = {
        0, 0, 0, cv::COLOR_BGR2GRAY, cv::COLOR_RGB2GRAY, cv::COLOR_BGRA2GRAY, cv::COLOR_RGBA2GRAY};
    cv::Mat grey;
    cv::cvtColor(view, grey, codes[info.type]);
    return grey;
}

xm::ImagePtr newImageLike(XMImage src, uint32_t width, uint32_t height, uint32_t type)
{
    XMImage raw = nullptr;
    if (XMBase_CreateImage(width, height, type, 1, &raw) != XM_OK)
        return nullptr;
    uint32_t xDpi = 0, yDpi = 0;
    // The resolution is copied only when src is given and reports one; otherwise the new image
    // keeps whatever XMBase_CreateImage set.
    if (src && XMBase_GetImageDpi(src, &xDpi, &yDpi) == XM_OK)
        XMBase_SetImageDpi(raw, xDpi, yDpi);
    return xm::ImagePtr(raw);
}

cv::Mat reduceBy(const cv::Mat& source, int factor)
{
    // With no reduction the source itself is returned, sharing its pixels.
    if (factor <= 1)
        return source;
    cv::Mat small;
    if (source.cols < factor || source.rows < factor) {
        cv::resize(source, small,
                   cv::Size(std::max(1, source.cols / factor), std::max(1, source.rows / factor)),
                   0, 0, cv::INTER_AREA);
        return small;
    }
    // Crops to whole blocks. For example, 2481x3508 at factor 4 crops to 2480x3508 and gives
    // 620x877.
    const cv::Rect whole(0, 0, source.cols / factor * factor, source.rows / factor * factor);
    cv::resize(source(whole), small, cv::Size(whole.width / factor, whole.height / factor), 0, 0,
               cv::INTER_AREA);
    return small;
}

double pageDpi(XMImage image)
{
    uint32_t xDpi = 0, yDpi = 0;
    XMBase_GetImageDpi(image, &xDpi, &yDpi);
    // When the call fails, xDpi stays 0 and falls through to the guess below, as do values outside
    // 50..2400.
    if (xDpi >= 50 && xDpi <= 2400)
        return xDpi;
    XMImageInfo info;
    if (XMBase_GetImageInfo(image, &info) != XM_OK)
        return 300;
    // A4 is 8.27 inches wide; most scanned pages are A4 or Letter.
    const double guess = std::min(info.width, info.height) / 8.27;
    // Example: a 2480x3508 page with no stored resolution gives 2480/8.27 ≈ 300. The result never
    // goes below 50.
    return std::max(50.0, guess);
}

} // namespace imgproc

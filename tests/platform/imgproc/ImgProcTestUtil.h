// Small helpers shared by the image-processing tests: generated pages as
// XMImage handles of any type, and ink masks of 1-bit results.
#ifndef TALOMA_TEST_IMGPROCTESTUTIL_H
#define TALOMA_TEST_IMGPROCTESTUTIL_H

#include "XMHandles.h"

#include <opencv2/imgproc.hpp>

namespace testutil {

// A BGR picture as an image of `type` (1..6) with the given resolution.
inline xm::ImagePtr toImage(const cv::Mat& bgr, uint32_t type, uint32_t dpi = 0)
{
    XMImage raw = nullptr;
    if (XMBase_CreateImage(uint32_t(bgr.cols), uint32_t(bgr.rows), type, 1, &raw) != XM_OK)
        return nullptr;
    xm::ImagePtr img(raw);
    XMBase_SetImageDpi(raw, dpi, dpi);
    XMImageInfo info;
    unsigned char* data = nullptr;
    XMBase_GetImageInfo(raw, &info);
    XMBase_GetImageData(raw, &data);
    cv::Mat converted;
    switch (type) {
    case 1: {
        cv::Mat grey;
        cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
        for (int y = 0; y < grey.rows; ++y)
            for (int x = 0; x < grey.cols; ++x)
                if (grey.at<uchar>(y, x) < 128)
                    data[size_t(y) * info.widthStep + size_t(x >> 3)] |= uchar(0x80 >> (x & 7));
        return img;
    }
    case 2:
        cv::cvtColor(bgr, converted, cv::COLOR_BGR2GRAY);
        break;
    case 3:
        converted = bgr;
        break;
    case 4:
        cv::cvtColor(bgr, converted, cv::COLOR_BGR2RGB);
        break;
    case 5:
        cv::cvtColor(bgr, converted, cv::COLOR_BGR2BGRA);
        break;
    default:
        cv::cvtColor(bgr, converted, cv::COLOR_BGR2RGBA);
        break;
    }
    cv::Mat view(bgr.rows, bgr.cols, converted.type(), data, info.widthStep);
    converted.copyTo(view);
    return img;
}

// Pixels of an image as a Mat (type 1 unpacked to 0 = black, 255 = white).
inline cv::Mat toMat(XMImage image)
{
    XMImageInfo info;
    unsigned char* data = nullptr;
    if (XMBase_GetImageInfo(image, &info) != XM_OK || XMBase_GetImageData(image, &data) != XM_OK)
        return cv::Mat();
    if (info.type == 1) {
        cv::Mat out(int(info.height), int(info.width), CV_8UC1);
        for (int y = 0; y < out.rows; ++y)
            for (int x = 0; x < out.cols; ++x)
                out.at<uchar>(y, x) =
                    (data[size_t(y) * info.widthStep + size_t(x >> 3)] >> (7 - (x & 7))) & 1 ? 0
                                                                                             : 255;
        return out;
    }
    const int channels = info.type == 2 ? 1 : info.type <= 4 ? 3 : 4;
    return cv::Mat(int(info.height), int(info.width), CV_8UC(channels), data, info.widthStep)
        .clone();
}

// Luma of an image of any type.
inline cv::Mat lumaOf(XMImage image)
{
    XMImageInfo info;
    XMBase_GetImageInfo(image, &info);
    cv::Mat m = toMat(image), grey;
    static const int codes[] = {
        0, 0, 0, cv::COLOR_BGR2GRAY, cv::COLOR_RGB2GRAY, cv::COLOR_BGRA2GRAY, cv::COLOR_RGBA2GRAY};
    if (m.channels() == 1)
        return m;
    cv::cvtColor(m, grey, codes[info.type]);
    return grey;
}

} // namespace testutil

#endif

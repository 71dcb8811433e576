/*
 * Shrinks an XM image by a whole factor so that it fits a bound. factorFor picks the factor.
 * reduce clones the image when no shrinking is needed. Otherwise it creates a smaller image of the
 * same type and fills it with sampleBits for 1-bit pages or averageBytes for 8-, 24- and 32-bit
 * pages. The resolution is then divided by the same factor.
 */
#include "PreviewReduce.h"

#include <algorithm>
#include <vector>

namespace {

// 0 marks a type that averageBytes cannot handle; reduce then returns XM_INVALID_ARG.
int bytesPerPixel(uint32_t type)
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
    default:
        return 0;
    }
}

// Keeps the top-left pixel of each factor x factor block. Bits are packed most significant first,
// so pixel sx is mask 0x80 >> (sx & 7) in byte sx >> 3. For example, with factor 3, output x 2
// reads source pixel 6, mask 0x02 of byte 0.
void sampleBits(const unsigned char* src, uint32_t srcStep, unsigned char* dst, uint32_t dstStep,
                uint32_t width, uint32_t height, uint32_t factor)
{
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* srcRow = src + size_t(y) * factor * srcStep;
        unsigned char* dstRow = dst + size_t(y) * dstStep;
        // Each output row is cleared first because only set bits are ORed in.
        std::fill(dstRow, dstRow + dstStep, 0);
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t sx = x * factor;
            if (srcRow[sx >> 3] & (0x80u >> (sx & 7)))
                dstRow[x >> 3] |= (0x80u >> (x & 7));
        }
    }
}

// Block means, one output row at a time through a row of channel sums.
void averageBytes(const unsigned char* src, uint32_t srcStep, unsigned char* dst, uint32_t dstStep,
                  uint32_t width, uint32_t height, uint32_t factor, int channels)
{
    const size_t rowValues = size_t(width) * channels;
    std::vector<uint32_t> sums(rowValues);
    // Adding area / 2 before dividing rounds half up. With factor 2, a sum of 5 over 4 values
    // gives (5 + 2) / 4 = 1.
    const uint32_t area = factor * factor;
    for (uint32_t y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (uint32_t dy = 0; dy < factor; ++dy) {
            // Source rows past height * factor and columns past width * factor are never read, so
            // a leftover strip is dropped.
            const unsigned char* srcRow = src + (size_t(y) * factor + dy) * srcStep;
            for (uint32_t x = 0; x < width; ++x) {
                const unsigned char* block = srcRow + size_t(x) * factor * channels;
                uint32_t* sum = sums.data() + size_t(x) * channels;
                for (uint32_t dx = 0; dx < factor; ++dx)
                    for (int c = 0; c < channels; ++c)
                        sum[c] += block[size_t(dx) * channels + c];
            }
        }
        unsigned char* dstRow = dst + size_t(y) * dstStep;
        for (size_t i = 0; i < rowValues; ++i)
            dstRow[i] = static_cast<unsigned char>((sums[i] + area / 2) / area);
    }
}

} // namespace

namespace PreviewReduce {

int factorFor(const QSize& image, const QSize& bound)
{
    if (bound.isEmpty() || image.isEmpty())
        return 1;
    // Ceiling division per axis. For example, 5000x3000 in a 1920x1080 bound gives 3 and 3, so
    // factor 3 and a 1666x1000 copy.
    const int byWidth = (image.width() + bound.width() - 1) / bound.width();
    const int byHeight = (image.height() + bound.height() - 1) / bound.height();
    return std::max({1, byWidth, byHeight});
}

int reduce(XMImage source, const QSize& bound, xm::ImagePtr* result)
{
    XMImageInfo info{};
    int rc = XMBase_GetImageInfo(source, &info);
    if (rc != XM_OK)
        return rc;
    const uint32_t factor = uint32_t(factorFor(QSize(int(info.width), int(info.height)), bound));
    XMImage raw = nullptr;
    if (factor == 1) {
        rc = XMBase_CloneImage(source, 0, info.origin, &raw);
        if (rc == XM_OK)
            result->reset(raw);
        return rc;
    }
    const uint32_t width = std::max(1u, info.width / factor);
    const uint32_t height = std::max(1u, info.height / factor);
    rc = XMBase_CreateImage(width, height, info.type, info.origin, &raw);
    if (rc != XM_OK)
        return rc;
    xm::ImagePtr reduced(raw);
    XMImageInfo outInfo{};
    unsigned char* src = nullptr;
    unsigned char* dst = nullptr;
    // The output row stride comes from the new image's own info, since its rows may be padded
    // differently from the source's.
    if ((rc = XMBase_GetImageInfo(raw, &outInfo)) != XM_OK ||
        (rc = XMBase_GetImageData(source, &src)) != XM_OK ||
        (rc = XMBase_GetImageData(raw, &dst)) != XM_OK)
        return rc;
    if (info.type == XM_IMAGE_BW)
        sampleBits(src, info.widthStep, dst, outInfo.widthStep, width, height, factor);
    else if (const int channels = bytesPerPixel(info.type))
        averageBytes(src, info.widthStep, dst, outInfo.widthStep, width, height, factor, channels);
    else
        return XM_INVALID_ARG;
    uint32_t xDpi = 0, yDpi = 0;
    if (XMBase_GetImageDpi(source, &xDpi, &yDpi) == XM_OK)
        XMBase_SetImageDpi(raw, xDpi ? std::max(1u, xDpi / factor) : 0u,
                           yDpi ? std::max(1u, yDpi / factor) : 0u);
    *result = std::move(reduced);
    return XM_OK;
}

} // namespace PreviewReduce

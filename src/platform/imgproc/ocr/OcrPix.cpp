/*
 * Converts a base-layer image into a Leptonica Pix for the recognition engine. pixFromImage checks
 * the image and picks depth 1, 8 or 32 from its type. It then hands the rows to copyPackedRows for
 * 1-bit and grey images, which copies bytes and then byte-swaps them into the Pix's 32-bit words.
 * Colour images go to copyColourRows instead, which builds one RGB word per pixel, with any alpha
 * blended onto white. Finally the resolution is copied over. Source rows are read widthStep bytes
 * apart and destination rows the Pix's words-per-line apart.
 */
#include "OcrPix.h"

#include <cstring>

namespace imgproc::ocr {

namespace {

// Both sides keep 1-bit and 8-bit rows most significant pixel first, but the
// engine's pictures hold them in native 32-bit words: copy, then swap bytes.
void copyPackedRows(const XMImageInfo& info, const unsigned char* src, Pix* pix)
{
    const uint32_t depth = info.type == XM_IMAGE_BW ? 1 : 8;
    // The bytes of real pixels in a row, rounded up: a 1-bit row 13 pixels wide takes 2 bytes.
    const size_t rowBytes = (size_t(info.width) * depth + 7) / 8;
    const l_int32 wpl = pixGetWpl(pix);
    l_uint32* dst = pixGetData(pix);
    // For a 1-bit row whose width is not a multiple of 8, only the leading width%8 bits of the
    // last byte are kept. For width 13, 0xFF00 >> 5 is 0x7F8, and its low byte 0xF8 keeps 5 bits.
    const unsigned char tailMask = depth == 1 && info.width % 8
                                       ? static_cast<unsigned char>(0xFF00 >> (info.width % 8))
                                       : 0xFF;
    for (uint32_t y = 0; y < info.height; ++y) {
        auto* row = reinterpret_cast<unsigned char*>(dst + size_t(y) * size_t(wpl));
        std::memcpy(row, src + size_t(y) * info.widthStep, rowBytes);
        row[rowBytes - 1] &= tailMask; // stray bits past the width would read as ink
    }
    // A single swap over the whole Pix turns the byte-order copy into the word order in which
    // Leptonica keeps its pixel data.
    pixEndianByteSwap(pix);
}

inline l_uint32 overWhite(unsigned value, unsigned alpha)
{
    // Blends one channel over white, with rounding. Value 0 at alpha 128 gives (0 + 255*127 + 127)
    // / 255 = 127.
    return (value * alpha + 255u * (255u - alpha) + 127u) / 255u;
}

void copyColourRows(const XMImageInfo& info, const unsigned char* src, Pix* pix)
{
    const bool bgr = info.type == XM_IMAGE_BGR || info.type == XM_IMAGE_BGRA;
    const bool alpha = info.type == XM_IMAGE_BGRA || info.type == XM_IMAGE_RGBA;
    const unsigned step = alpha ? 4 : 3;
    const l_int32 wpl = pixGetWpl(pix);
    l_uint32* dst = pixGetData(pix);
    for (uint32_t y = 0; y < info.height; ++y) {
        const unsigned char* p = src + size_t(y) * info.widthStep;
        l_uint32* row = dst + size_t(y) * size_t(wpl);
        for (uint32_t x = 0; x < info.width; ++x, p += step) {
            l_uint32 r = bgr ? p[2] : p[0];
            l_uint32 g = p[1];
            l_uint32 b = bgr ? p[0] : p[2];
            // Opaque pixels skip the blend, since for alpha 255 it would return the value
            // unchanged.
            if (alpha && p[3] != 255) {
                r = overWhite(r, p[3]);
                g = overWhite(g, p[3]);
                b = overWhite(b, p[3]);
            }
            // Red goes in the top byte, then green, then blue, and the lowest byte stays zero.
            row[x] = (r << 24) | (g << 16) | (b << 8);
        }
    }
}

} // namespace

PixPtr pixFromImage(XMImage image)
{
    XMImageInfo info{};
    unsigned char* data = nullptr;
    if (!image || XMBase_GetImageInfo(image, &info) != XM_OK ||
        XMBase_GetImageData(image, &data) != XM_OK || !data || info.width == 0 ||
        info.height == 0 || info.type < XM_IMAGE_BW || info.type > XM_IMAGE_RGBA)
        return nullptr;
    // The range check above ensures that every type other than 1-bit and grey is one of the colour
    // layouts that copyColourRows reads.
    const l_int32 depth = info.type == XM_IMAGE_BW ? 1 : info.type == XM_IMAGE_GRAY ? 8 : 32;
    // Packed rows leave padding bits the engine may look at: start from zeros.
    PixPtr pix(depth == 32 ? pixCreateNoInit(l_int32(info.width), l_int32(info.height), depth)
                           : pixCreate(l_int32(info.width), l_int32(info.height), depth));
    if (!pix)
        return nullptr;
    if (depth == 32)
        copyColourRows(info, data, pix.get());
    else
        copyPackedRows(info, data, pix.get());
    // The DPI call's result is not checked. Both values start at 0, so they stay 0 if nothing is
    // written.
    uint32_t xDpi = 0, yDpi = 0;
    XMBase_GetImageDpi(image, &xDpi, &yDpi);
    pixSetResolution(pix.get(), l_int32(xDpi), l_int32(yDpi));
    return pix;
}

} // namespace imgproc::ocr

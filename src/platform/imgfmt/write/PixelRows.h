// Read access to an XMImage's rows and the row conversions every encoder
// needs. Transparent pixels are laid over white wherever a format has no
// alpha, because a page shows paper behind them. Grey from colour is luma
// (0.299 R + 0.587 G + 0.114 B); black-and-white from grey is "darker than
// half" (luma < 128), with 1 = black as in XMImage type 1.
#ifndef TALOMA_IMGFMT_PIXELROWS_H
#define TALOMA_IMGFMT_PIXELROWS_H

#include "XMBase.h"

#include <cstddef>
#include <cstdint>

namespace imgfmt::writer {

struct ImageView
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t type = 0;
    uint32_t stride = 0;
    uint32_t xDpi = 0; // 0: unknown
    uint32_t yDpi = 0;
    const unsigned char* data = nullptr;

    const unsigned char* row(uint32_t y) const { return data + size_t(y) * stride; }
    bool isBw() const { return type == XM_IMAGE_BW; }
    bool isGrey() const { return type == XM_IMAGE_GRAY; }
    bool hasAlpha() const { return type == XM_IMAGE_BGRA || type == XM_IMAGE_RGBA; }
    bool isColour() const { return type >= XM_IMAGE_BGR; }
};

// XM_INVALID_ARG for a null or malformed image.
int viewImage(XMImage image, ImageView* view);

// Resolution for page sizes: the image's own, or 200 dpi when it has none.
double pageDpiX(const ImageView& view);
double pageDpiY(const ImageView& view);

// out holds width bytes: 1-bit as 0/255, colour as luma over white.
void rowToGrey(const ImageView& view, uint32_t y, unsigned char* out);
// out holds 3 * width bytes R,G,B, alpha laid over white.
void rowToRgb(const ImageView& view, uint32_t y, unsigned char* out);
// out holds 4 * width bytes R,G,B,A (types 5 and 6 only).
void rowToRgba(const ImageView& view, uint32_t y, unsigned char* out);
// out holds (width + 7) / 8 bytes, MSB first, 1 = black, padding bits 0.
void rowToBits(const ImageView& view, uint32_t y, unsigned char* out);

inline unsigned char overWhite(unsigned value, unsigned alpha)
{
    return (unsigned char)((value * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

inline unsigned char luma(unsigned r, unsigned g, unsigned b)
{
    return (unsigned char)((77u * r + 150u * g + 29u * b + 128u) >> 8);
}

} // namespace imgfmt::writer

#endif

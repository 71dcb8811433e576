/*
 * Wraps an XMImage's pixels in a view that points at the image's own buffer, then converts single
 * rows into the layouts encoders need: grey, RGB, RGBA or packed bits. Each conversion reads one
 * row and writes into a caller-supplied buffer of the size the header gives. Alpha is laid over
 * white, and grey comes from luma. The view is valid only while the image's data stays in place.
 */
#include "PixelRows.h"

#include <cstring>

namespace imgfmt::writer {

int viewImage(XMImage image, ImageView* view)
{
    XMImageInfo info;
    unsigned char* data = nullptr;
    if (!image || XMBase_GetImageInfo(image, &info) != XM_OK ||
        XMBase_GetImageData(image, &data) != XM_OK || !data)
        return XM_INVALID_ARG;
    // Types must lie in the BW to RGBA range, and the stride must hold at least one full row, so
    // row(y) never reads past a row.
    if (info.type < XM_IMAGE_BW || info.type > XM_IMAGE_RGBA || info.width == 0 ||
        info.height == 0 || info.widthStep < XMBase_ImageWidthStep(info.width, info.type))
        return XM_INVALID_ARG;
    view->width = info.width;
    view->height = info.height;
    view->type = info.type;
    view->stride = info.widthStep;
    view->data = data;
    // The dpi values are stored as the image reports them; 0 means unknown.
    XMBase_GetImageDpi(image, &view->xDpi, &view->yDpi);
    return XM_OK;
}

double pageDpiX(const ImageView& view)
{
    // One missing axis borrows the other: xDpi 0 and yDpi 300 give 300 on both axes, and both 0
    // give 200.
    return view.xDpi ? view.xDpi : (view.yDpi ? view.yDpi : 200.0);
}

double pageDpiY(const ImageView& view)
{
    return view.yDpi ? view.yDpi : (view.xDpi ? view.xDpi : 200.0);
}

namespace {

// Channel offsets of red, green and blue for the colour types.
void channelOrder(uint32_t type, int* r, int* g, int* b, int* step)
{
    // BGR and BGRA swap the red and blue offsets. Types from BGRA up have 4 bytes per pixel.
    const bool bgr = type == XM_IMAGE_BGR || type == XM_IMAGE_BGRA;
    *r = bgr ? 2 : 0;
    *g = 1;
    *b = bgr ? 0 : 2;
    *step = type >= XM_IMAGE_BGRA ? 4 : 3;
}

} // namespace

void rowToGrey(const ImageView& view, uint32_t y, unsigned char* out)
{
    const unsigned char* in = view.row(y);
    const uint32_t w = view.width;
    if (view.isBw()) {
        // Bits are MSB first with 1 meaning black, so x = 10 reads bit 5 of byte 1 and maps black
        // to 0.
        for (uint32_t x = 0; x < w; ++x)
            out[x] = ((in[x >> 3] >> (7 - (x & 7))) & 1) ? 0 : 255;
        return;
    }
    if (view.isGrey()) {
        std::memcpy(out, in, w);
        return;
    }
    int r, g, b, step;
    channelOrder(view.type, &r, &g, &b, &step);
    for (uint32_t x = 0; x < w; ++x, in += step) {
        const unsigned char v = luma(in[r], in[g], in[b]);
        // Alpha is applied after luma, so the grey value is blended over white.
        out[x] = step == 4 ? overWhite(v, in[3]) : v;
    }
}

void rowToRgb(const ImageView& view, uint32_t y, unsigned char* out)
{
    const unsigned char* in = view.row(y);
    const uint32_t w = view.width;
    if (view.type == XM_IMAGE_RGB) {
        std::memcpy(out, in, size_t(w) * 3);
        return;
    }
    if (!view.isColour()) {
        // Grey goes into the last third of out and is expanded front to back. Pixel x writes bytes
        // 3x to 3x+2, which never pass grey byte 2w+x, and that byte is read first.
        rowToGrey(view, y, out + 2 * size_t(w));
        const unsigned char* grey = out + 2 * size_t(w);
        for (uint32_t x = 0; x < w; ++x) {
            const unsigned char v = grey[x];
            out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = v;
        }
        return;
    }
    int r, g, b, step;
    channelOrder(view.type, &r, &g, &b, &step);
    for (uint32_t x = 0; x < w; ++x, in += step, out += 3) {
        if (step == 4) {
            out[0] = overWhite(in[r], in[3]);
            out[1] = overWhite(in[g], in[3]);
            out[2] = overWhite(in[b], in[3]);
        } else {
            out[0] = in[r];
            out[1] = in[g];
            out[2] = in[b];
        }
    }
}

void rowToRgba(const ImageView& view, uint32_t y, unsigned char* out)
{
    const unsigned char* in = view.row(y);
    if (view.type == XM_IMAGE_RGBA) {
        std::memcpy(out, in, size_t(view.width) * 4);
        return;
    }
    // Any type other than RGBA is taken as BGRA here, so only red and blue swap.
    for (uint32_t x = 0; x < view.width; ++x, in += 4, out += 4) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = in[3];
    }
}

void rowToBits(const ImageView& view, uint32_t y, unsigned char* out)
{
    const size_t bytes = (view.width + 7) / 8;
    if (view.isBw()) {
        std::memcpy(out, view.row(y), bytes);
        // Clears the padding bits in the last byte. Width 10 leaves 2 bits, and the mask 0xFF00 >>
        // 2 keeps the top two, 0xC0.
        if (view.width & 7)
            out[bytes - 1] &= (unsigned char)(0xFF00u >> (view.width & 7));
        return;
    }
    std::memset(out, 0, bytes);
    const unsigned char* in = view.row(y);
    int r = 0, g = 0, b = 0, step = 1;
    if (view.isColour())
        channelOrder(view.type, &r, &g, &b, &step);
    for (uint32_t x = 0; x < view.width; ++x, in += step) {
        unsigned v = step == 1 ? in[0] : luma(in[r], in[g], in[b]);
        if (step == 4)
            v = overWhite(v, in[3]);
        // Luma below 128 becomes a black bit.
        if (v < 128)
            out[x >> 3] |= (unsigned char)(0x80u >> (x & 7));
    }
}

} // namespace imgfmt::writer

// Orientation: every value is one mapping from upright to stored pixels.
#include "Orientation.h"

#include <cstring>

namespace imgfmt {

namespace {

// Source coordinates for upright pixel (x, y) of a stored W x H picture.
inline void storedPixel(int orientation, uint32_t x, uint32_t y, uint32_t w, uint32_t h,
                        uint32_t& sx, uint32_t& sy)
{
    // Example, orientation 6 on a stored 4 x 3 picture: the upright picture is 3 x 4, and its
    // pixel (0, 0) reads sx = 0, sy = 3 - 1 - 0 = 2. Values outside 2..8 fall to the identity.
    switch (orientation) {
    case 2:
        sx = w - 1 - x;
        sy = y;
        break;
    case 3:
        sx = w - 1 - x;
        sy = h - 1 - y;
        break;
    case 4:
        sx = x;
        sy = h - 1 - y;
        break;
    case 5:
        sx = y;
        sy = x;
        break;
    case 6:
        sx = y;
        sy = h - 1 - x;
        break;
    case 7:
        sx = w - 1 - y;
        sy = h - 1 - x;
        break;
    case 8:
        sx = w - 1 - y;
        sy = x;
        break;
    default:
        sx = x;
        sy = y;
        break;
    }
}

// Rows are addressed by each image's own widthStep, so any row padding is skipped; Bpp bytes are
// copied per pixel.
template <uint32_t Bpp>
void remapBytes(int orientation, const XMImageInfo& si, const unsigned char* src,
                const XMImageInfo& di, unsigned char* dst)
{
    for (uint32_t y = 0; y < di.height; ++y) {
        unsigned char* out = dst + size_t(y) * di.widthStep;
        for (uint32_t x = 0; x < di.width; ++x) {
            uint32_t sx, sy;
            storedPixel(orientation, x, y, si.width, si.height, sx, sy);
            std::memcpy(out + size_t(x) * Bpp, src + size_t(sy) * si.widthStep + size_t(sx) * Bpp,
                        Bpp);
        }
    }
}

// Bits are packed most significant first; only set bits are written, OR-ed into the destination
// byte.
void remapBits(int orientation, const XMImageInfo& si, const unsigned char* src,
               const XMImageInfo& di, unsigned char* dst)
{
    for (uint32_t y = 0; y < di.height; ++y) {
        unsigned char* out = dst + size_t(y) * di.widthStep;
        for (uint32_t x = 0; x < di.width; ++x) {
            uint32_t sx, sy;
            storedPixel(orientation, x, y, si.width, si.height, sx, sy);
            if (src[size_t(sy) * si.widthStep + (sx >> 3)] & (0x80u >> (sx & 7)))
                out[x >> 3] |= uint8_t(0x80u >> (x & 7));
        }
    }
}

} // namespace

int applyOrientation(xm::ImagePtr& image, int orientation)
{
    // A null image or orientation 1 (or anything outside 2..8) returns 0 with the image untouched.
    if (!image || orientation < 2 || orientation > 8)
        return XM_OK;
    XMImageInfo si{};
    XMBase_GetImageInfo(image.get(), &si);
    const bool swap = orientationSwapsSides(orientation);
    XMImage raw = nullptr;
    const int rc = XMBase_CreateImage(swap ? si.height : si.width, swap ? si.width : si.height,
                                      si.type, 1, &raw);
    // Any failure to create the image is reported as out of memory.
    if (rc != XM_OK)
        return XM_OUT_OF_MEMORY;
    xm::ImagePtr turned(raw);
    XMImageInfo di{};
    XMBase_GetImageInfo(raw, &di);
    unsigned char* src = nullptr;
    unsigned char* dst = nullptr;
    XMBase_GetImageData(image.get(), &src);
    XMBase_GetImageData(raw, &dst);
    // XM_IMAGE_BW goes bit by bit, gray is 1 byte, RGB and BGR are 3; every other type is copied
    // as 4 bytes per pixel.
    switch (si.type) {
    case XM_IMAGE_BW:
        remapBits(orientation, si, src, di, dst);
        break;
    case XM_IMAGE_GRAY:
        remapBytes<1>(orientation, si, src, di, dst);
        break;
    case XM_IMAGE_RGB:
    case XM_IMAGE_BGR:
        remapBytes<3>(orientation, si, src, di, dst);
        break;
    default:
        remapBytes<4>(orientation, si, src, di, dst);
        break;
    }
    uint32_t xDpi = 0, yDpi = 0;
    XMBase_GetImageDpi(image.get(), &xDpi, &yDpi);
    // The sides swap, so the resolutions swap too: 300 x 200 dpi becomes 200 x 300.
    XMBase_SetImageDpi(raw, swap ? yDpi : xDpi, swap ? xDpi : yDpi);
    // The old image is released here, and only after the new one is complete.
    image = std::move(turned);
    return XM_OK;
}

} // namespace imgfmt

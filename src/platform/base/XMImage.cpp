// Image buffers of the base layer: creation, copies, resolution and the three
// right-angle turns for every pixel type.
#include "XMImageInternal.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Maps a pixel type to its bits per pixel; 0 marks an unknown type, which newImage and
// XMBase_ImageWidthStep both treat as invalid.
uint32_t bitsPerPixel(uint32_t type)
{
    switch (type) {
    case XM_IMAGE_BW:
        return 1;
    case XM_IMAGE_GRAY:
        return 8;
    case XM_IMAGE_BGR:
    case XM_IMAGE_RGB:
        return 24;
    case XM_IMAGE_BGRA:
    case XM_IMAGE_RGBA:
        return 32;
    default:
        return 0;
    }
}

bool sizeAcceptable(uint32_t width, uint32_t height)
{
    // The area is multiplied in 64 bits, so two sides that each pass the side limit cannot wrap to
    // a small product and slip past the pixel limit.
    return width > 0 && height > 0 && width <= XM_IMAGE_MAX_SIDE && height <= XM_IMAGE_MAX_SIDE &&
           uint64_t(width) * height <= XM_IMAGE_MAX_PIXELS;
}

// Pixel access helpers for the turns. Bytes per pixel for types 2..6.
inline uint32_t bytesPerPixel(uint32_t type)
{
    return bitsPerPixel(type) / 8;
}

inline bool bitAt(const unsigned char* row, uint32_t x)
{
    // Bits are packed most significant first: for x = 10 this reads byte 1, shifted right by 7 - 2
    // = 5.
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

inline void setBit(unsigned char* row, uint32_t x)
{
    // Only ORs a one in; for x = 10 it sets 0x20 in byte 1. The destination must start zeroed,
    // because a zero source bit never clears anything.
    row[x >> 3] |= uint8_t(0x80u >> (x & 7));
}

// Turns walk the destination in square tiles: for a quarter turn one
// destination row reads one source column, and a tile keeps the source rows it
// touches in the cache instead of striding across the whole image per pixel.
constexpr uint32_t kTile = 64;

template <typename Visit> void forEachTile(uint32_t dw, uint32_t dh, Visit visit)
{
    // The last tile in each direction is clipped. For a width of 150 the column ranges are [0,64),
    // [64,128) and [128,150).
    for (uint32_t ty = 0; ty < dh; ty += kTile) {
        const uint32_t yEnd = ty + kTile < dh ? ty + kTile : dh;
        for (uint32_t tx = 0; tx < dw; tx += kTile)
            visit(tx, tx + kTile < dw ? tx + kTile : dw, ty, yEnd);
    }
}

template <uint32_t Bpp, typename Map>
void turnBytes(const XMImageStruct& src, XMImageStruct& dst, Map map)
{
    // Walks destination pixels and pulls each one from the source through map, so every
    // destination pixel inside the width is written exactly once. Row padding is not touched.
    forEachTile(dst.info.width, dst.info.height,
                [&](uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1) {
                    for (uint32_t y = y0; y < y1; ++y) {
                        unsigned char* out = dst.pixels + size_t(y) * dst.info.widthStep;
                        for (uint32_t x = x0; x < x1; ++x) {
                            uint32_t sx, sy;
                            map(x, y, sx, sy);
                            const unsigned char* in =
                                src.pixels + size_t(sy) * src.info.widthStep + size_t(sx) * Bpp;
                            std::memcpy(out + size_t(x) * Bpp, in, Bpp);
                        }
                    }
                });
}

// Turns src into dst where dst(x', y') = src(map(x', y')). The mapping gives,
// for each destination pixel, the source coordinates.
template <typename Map> void turnPixels(const XMImageStruct& src, XMImageStruct& dst, Map map)
{
    // Byte-aligned types copy whole pixels. The one-bit type falls through to the bit loop below,
    // since its pixels share bytes.
    if (src.info.type != XM_IMAGE_BW) {
        switch (bytesPerPixel(src.info.type)) {
        case 1:
            turnBytes<1>(src, dst, map);
            return;
        case 3:
            turnBytes<3>(src, dst, map);
            return;
        default:
            // The remaining byte sizes reach here as the four-byte types.
            turnBytes<4>(src, dst, map);
            return;
        }
    }
    // Clears the whole destination, padding included, so setBit can OR in only the one bits and
    // leftover bytes never survive.
    std::memset(dst.pixels, 0, size_t(dst.info.widthStep) * dst.info.height);
    forEachTile(dst.info.width, dst.info.height,
                [&](uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1) {
                    for (uint32_t y = y0; y < y1; ++y) {
                        unsigned char* out = dst.pixels + size_t(y) * dst.info.widthStep;
                        for (uint32_t x = x0; x < x1; ++x) {
                            uint32_t sx, sy;
                            map(x, y, sx, sy);
                            if (bitAt(src.pixels + size_t(sy) * src.info.widthStep, sx))
                                setBit(out, x);
                        }
                    }
                });
}

int checkTurn(XMImage src, XMImage dst, bool swapSides)
{
    // Turning in place is refused because destination writes would overwrite source pixels that
    // have not been read yet.
    if (!src || !dst || src == dst)
        return XM_INVALID_ARG;
    if (src->info.type != dst->info.type)
        return XM_INVALID_ARG;
    // Quarter turns swap the sides: a 200x100 source needs a 100x200 destination. A half turn
    // keeps 200x100.
    const uint32_t w = swapSides ? src->info.height : src->info.width;
    const uint32_t h = swapSides ? src->info.width : src->info.height;
    if (dst->info.width != w || dst->info.height != h)
        return XM_INVALID_ARG;
    return XM_OK;
}

// zeroed false leaves the buffer as the allocator gives it: only for callers
// that write every byte, padding included, so nothing unset reaches a file.
int newImage(uint32_t width, uint32_t height, uint32_t type, uint32_t origin, bool zeroed,
             XMImage* image)
{
    // The output handle is cleared before validation, so a caller sees null on every failure path
    // after this point.
    if (!image)
        return XM_INVALID_ARG;
    *image = nullptr;
    if (!bitsPerPixel(type) || !sizeAcceptable(width, height))
        return XM_INVALID_ARG;
    auto* img = new (std::nothrow) XMImageStruct;
    if (!img)
        return XM_OUT_OF_MEMORY;
    img->info.width = width;
    img->info.height = height;
    img->info.type = type;
    img->info.widthStep = XMBase_ImageWidthStep(width, type);
    // An origin of 0 is stored as 1.
    img->info.origin = origin ? origin : 1;
    const size_t bytes = size_t(img->info.widthStep) * height;
    // calloc supplies zeroed pixels for a fresh image. With malloc, the caller must overwrite
    // every byte itself.
    img->pixels = static_cast<unsigned char*>(zeroed ? std::calloc(bytes, 1) : std::malloc(bytes));
    if (!img->pixels) {
        delete img;
        return XM_OUT_OF_MEMORY;
    }
    *image = img;
    return XM_OK;
}

} // namespace

extern "C" {

uint32_t XMBase_ImageWidthStep(uint32_t width, uint32_t type)
{
    const uint32_t bits = bitsPerPixel(type);
    if (!bits)
        return 0;
    // Rows are rounded up to whole bytes, then to a multiple of 4. A 10-pixel one-bit row needs 2
    // bytes, stored as 4; a 5-pixel RGB row needs 15 bytes, stored as 16.
    const uint64_t bytes = (uint64_t(width) * bits + 7) / 8;
    return uint32_t((bytes + 3) & ~uint64_t(3));
}

int XMBase_CreateImage(uint32_t width, uint32_t height, uint32_t type, uint32_t origin,
                       XMImage* image)
{
    return newImage(width, height, type, origin, true, image);
}

int XMBase_CreateImageWithData(const void* pixels, const XMImageInfo* info, XMImage* image)
{
    if (!image)
        return XM_INVALID_ARG;
    *image = nullptr;
    if (!pixels || !info)
        return XM_INVALID_ARG;
    // This is the minimum bytes per source row. For 5 RGB pixels it is 15, so a caller stride of
    // 15 passes while 14 is rejected.
    const uint32_t rowBytes = (uint64_t(info->width) * bitsPerPixel(info->type) + 7) / 8;
    if (info->widthStep < rowBytes)
        return XM_INVALID_ARG;
    int rc = newImage(info->width, info->height, info->type, info->origin, false, image);
    if (rc != XM_OK)
        return rc;
    XMImage img = *image;
    const auto* in = static_cast<const unsigned char*>(pixels);
    // For the 5-pixel RGB case the internal stride is 16, leaving 1 padding byte per row to clear,
    // because the buffer came from malloc.
    const size_t padding = img->info.widthStep - rowBytes;
    for (uint32_t y = 0; y < info->height; ++y) {
        unsigned char* row = img->pixels + size_t(y) * img->info.widthStep;
        std::memcpy(row, in + size_t(y) * info->widthStep, rowBytes);
        std::memset(row + rowBytes, 0, padding);
    }
    return XM_OK;
}

int XMBase_CloneImage(XMImage src, uint32_t flags, uint32_t origin, XMImage* image)
{
    if (!image)
        return XM_INVALID_ARG;
    *image = nullptr;
    // Nonzero flags are rejected.
    if (!src || flags != 0)
        return XM_INVALID_ARG;
    // Every byte is copied, padding included, so the buffer needs no zeroing.
    int rc = newImage(src->info.width, src->info.height, src->info.type,
                      origin ? origin : src->info.origin, false, image);
    if (rc != XM_OK)
        return rc;
    std::memcpy((*image)->pixels, src->pixels, size_t(src->info.widthStep) * src->info.height);
    (*image)->xDpi = src->xDpi;
    (*image)->yDpi = src->yDpi;
    return XM_OK;
}

int XMBase_DestroyImage(XMImage image)
{
    if (!image)
        return XM_INVALID_ARG;
    // Frees the pixel buffer first, then the handle that points to it.
    std::free(image->pixels);
    delete image;
    return XM_OK;
}

int XMBase_GetImageInfo(XMImage image, XMImageInfo* info)
{
    if (!image || !info)
        return XM_INVALID_ARG;
    *info = image->info;
    return XM_OK;
}

int XMBase_GetImageData(XMImage image, unsigned char** data)
{
    if (!image || !data)
        return XM_INVALID_ARG;
    *data = image->pixels;
    return XM_OK;
}

int XMBase_GetImageDpi(XMImage image, uint32_t* xDpi, uint32_t* yDpi)
{
    if (!image)
        return XM_INVALID_ARG;
    // Either output pointer may be null to skip that value.
    if (xDpi)
        *xDpi = image->xDpi;
    if (yDpi)
        *yDpi = image->yDpi;
    return XM_OK;
}

int XMBase_SetImageDpi(XMImage image, uint32_t xDpi, uint32_t yDpi)
{
    if (!image)
        return XM_INVALID_ARG;
    image->xDpi = xDpi;
    image->yDpi = yDpi;
    return XM_OK;
}

// Left turn (counter-clockwise): destination (x, y) comes from source
// (W - 1 - y, x) where W is the source width.
int XMBase_ImageRotateLeft(XMImage src, XMImage dst)
{
    int rc = checkTurn(src, dst, true);
    if (rc != XM_OK)
        return rc;
    const uint32_t sw = src->info.width;
    // For a 4x3 source: destination (0,0) reads source (3,0), so the top-right corner becomes the
    // top-left.
    turnPixels(*src, *dst, [sw](uint32_t x, uint32_t y, uint32_t& sx, uint32_t& sy) {
        sx = sw - 1 - y;
        sy = x;
    });
    return XM_OK;
}

// Right turn (clockwise): destination (x, y) comes from source (y, H - 1 - x).
int XMBase_ImageRotateRight(XMImage src, XMImage dst)
{
    int rc = checkTurn(src, dst, true);
    if (rc != XM_OK)
        return rc;
    const uint32_t sh = src->info.height;
    // For a 4x3 source: destination (0,0) reads source (0,2), so the bottom-left corner becomes
    // the top-left.
    turnPixels(*src, *dst, [sh](uint32_t x, uint32_t y, uint32_t& sx, uint32_t& sy) {
        sx = y;
        sy = sh - 1 - x;
    });
    return XM_OK;
}

int XMBase_ImageRotate180(XMImage src, XMImage dst)
{
    int rc = checkTurn(src, dst, false);
    if (rc != XM_OK)
        return rc;
    const uint32_t sw = src->info.width, sh = src->info.height;
    // Destination (0,0) reads the last source pixel (W-1, H-1). Both axes are reversed, which is
    // why the sides are not swapped.
    turnPixels(*src, *dst, [sw, sh](uint32_t x, uint32_t y, uint32_t& sx, uint32_t& sy) {
        sx = sw - 1 - x;
        sy = sh - 1 - y;
    });
    return XM_OK;
}

int XMBase_ImageAssign(XMImage dst, XMImage src)
{
    if (!dst || !src || dst == src)
        return XM_INVALID_ARG;
    // Moves src wholesale into dst. The old buffer of dst is freed, then every field, including
    // the buffer pointer and dpi, is taken from src.
    std::free(dst->pixels);
    *dst = *src;
    // Both handles now point to the same buffer. Clearing src's pointer leaves dst as its single
    // owner before the src handle is deleted. The caller must not use src afterwards.
    src->pixels = nullptr;
    delete src;
    return XM_OK;
}

} // extern "C"

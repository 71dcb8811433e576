/*
 * Writes an uncompressed Windows bitmap from an ImageView into a ByteSink. encodeBmp chooses 1, 8
 * or 24 bits per pixel from the view's kind and writes the 54-byte header with little-endian
 * helpers, then the grey palette, then the rows from the bottom of the image up. It returns the
 * sink's error as soon as any write fails.
 */
#include "BmpEncoder.h"

#include <cstring>
#include <utility>
#include <vector>

namespace imgfmt::writer {

namespace {

void put16(unsigned char* p, uint32_t v)
{
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
}

void put32(unsigned char* p, uint32_t v)
{
    put16(p, v);
    put16(p + 2, v >> 16);
}

uint32_t pixelsPerMetre(uint32_t dpi)
{
    // Rounds to the nearest pel per metre: 300 dpi gives 300 / 0.0254 = 11811.02, stored as 11811.
    return uint32_t(dpi / 0.0254 + 0.5);
}

} // namespace

int encodeBmp(const ImageView& view, ByteSink& sink)
{
    const uint32_t bits = view.isBw() ? 1 : (view.isGrey() ? 8 : 24);
    const uint32_t paletteSize = bits == 1 ? 2 : (bits == 8 ? 256 : 0);
    // Each row is padded to whole 32-bit words. Width 10 at 1 bit gives (10 + 31) / 32 * 4 = 4
    // bytes, and at 24 bits gives (240 + 31) / 32 * 4 = 32 bytes.
    const uint64_t rowBytes = ((uint64_t(view.width) * bits + 31) / 32) * 4;
    const uint64_t dataSize = rowBytes * view.height;
    const uint64_t offset = 14 + 40 + 4ull * paletteSize;
    // The file size field holds only 32 bits, so any image whose total size exceeds it is refused
    // before anything is written.
    if (offset + dataSize > 0xFFFFFFFFull)
        return XM_INVALID_ARG;

    unsigned char header[54] = {};
    header[0] = 'B';
    header[1] = 'M';
    put32(header + 2, uint32_t(offset + dataSize));
    put32(header + 10, uint32_t(offset));
    put32(header + 14, 40);
    put32(header + 18, view.width);
    put32(header + 22, view.height); // positive: bottom-up rows
    put16(header + 26, 1);
    put16(header + 28, bits);
    put32(header + 34, uint32_t(dataSize));
    put32(header + 38, pixelsPerMetre(view.xDpi));
    put32(header + 42, pixelsPerMetre(view.yDpi));
    put32(header + 46, paletteSize);
    if (!sink.write(header, sizeof header))
        return sink.error();

    std::vector<unsigned char> palette(4 * paletteSize);
    for (uint32_t i = 0; i < paletteSize; ++i) {
        // Index 0 is white and index 1 is black, so a set bit from rowToBits shows as black.
        const unsigned char v =
            bits == 1 ? (i == 0 ? 255 : 0) : (unsigned char)i; // 1-bit: 0 white, 1 black
        palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = v;
    }
    if (paletteSize && !sink.write(palette.data(), palette.size()))
        return sink.error();

    std::vector<unsigned char> row(size_t(rowBytes) + size_t(view.width) * 3);
    for (uint32_t i = 0; i < view.height; ++i) {
        // A positive height in the header means the first stored row is the bottom one, so rows
        // are taken from y = height - 1 down to 0.
        const uint32_t y = view.height - 1 - i;
        // Clearing the row first keeps the padding bytes at the end of each row at zero.
        std::memset(row.data(), 0, size_t(rowBytes));
        if (bits == 1) {
            rowToBits(view, y, row.data());
        } else if (bits == 8) {
            std::memcpy(row.data(), view.row(y), view.width);
        } else {
            rowToRgb(view, y, row.data());
            unsigned char* p = row.data();
            for (uint32_t x = 0; x < view.width; ++x, p += 3)
                std::swap(p[0], p[2]);
        }
        if (!sink.write(row.data(), size_t(rowBytes)))
            return sink.error();
    }
    return XM_OK;
}

} // namespace imgfmt::writer

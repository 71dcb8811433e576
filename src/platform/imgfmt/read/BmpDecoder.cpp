// BMP: our own parser over the file's bytes. 1, 4, 8, 16, 24 and 32 bits,
// uncompressed, RLE4/RLE8 and bit fields, bottom-up and top-down. Every
// offset is checked against the file size before it is read.
#include "ImageDecoder.h"
#include "ImgFmtCommon.h"
#include "RowSink.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace imgfmt {

namespace {

// Compression values the decoder accepts; parseHeader rejects every other value.
enum Compression : uint32_t
{
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kAlphaBitFields = 6
};

// Little-endian reads. The caller must already have checked that the bytes lie inside the file.
inline uint16_t le16(const unsigned char* p)
{
    return uint16_t(p[0] | p[1] << 8);
}
inline uint32_t le32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One colour channel of a packed pixel: mask selects its bits, shift moves them down, and max is
// the largest value they can hold.
struct Channel
{
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    void set(uint32_t m)
    {
        mask = m;
        shift = 0;
        max = 0;
        if (!m)
            return;
        // shift counts the trailing zero bits: mask 0x7C00 gives shift 10 and max 31. A zero mask
        // leaves max at 0, marking an absent channel.
        while (!((m >> shift) & 1))
            ++shift;
        max = m >> shift;
    }
    unsigned char get(uint32_t pixel) const
    {
        if (!max)
            return 0;
        // Scales to 0..255 with rounding. With max 31, a value of 31 gives 255, and 16 gives
        // (16*255+15)/31 = 132.
        return (unsigned char)((uint64_t((pixel & mask) >> shift) * 255 + max / 2) / max);
    }
};

struct BmpHeader
{
    uint32_t width = 0, height = 0;
    bool topDown = false;
    uint32_t bpp = 0, compression = kRgb;
    size_t dataOffset = 0, stride = 0;
    // Stored as RGB, converted from the file's BGR order. Entries the file does not supply stay 0
    // (black).
    unsigned char palette[256][3] = {};
    uint32_t paletteSize = 0;
    Channel red, green, blue, alpha;
    uint32_t type = 0;
    bool invertBits = false; // one-bit files whose index 0 is black
    uint32_t xDpi = 0, yDpi = 0;
};

bool paletteIsGrey(const BmpHeader& h)
{
    // An empty palette counts as grey.
    for (uint32_t i = 0; i < h.paletteSize; ++i)
        if (h.palette[i][0] != h.palette[i][1] || h.palette[i][1] != h.palette[i][2])
            return false;
    return true;
}

bool isBlack(const unsigned char* c)
{
    return c[0] == 0 && c[1] == 0 && c[2] == 0;
}
bool isWhite(const unsigned char* c)
{
    return c[0] == 255 && c[1] == 255 && c[2] == 255;
}

void chooseType(BmpHeader& h)
{
    if (h.bpp <= 8) {
        // Only an uncompressed 1-bit file whose two entries are pure black and pure white loads as
        // XM_IMAGE_BW. invertBits is set when index 0 is black, because XM_IMAGE_BW stores 1 as
        // black. Other palettes load as grey when every entry has equal channels, and as RGB
        // otherwise.
        if (h.bpp == 1 && h.compression == kRgb && h.paletteSize == 2 &&
            ((isBlack(h.palette[0]) && isWhite(h.palette[1])) ||
             (isWhite(h.palette[0]) && isBlack(h.palette[1])))) {
            h.type = XM_IMAGE_BW;
            h.invertBits = isBlack(h.palette[0]);
            return;
        }
        h.type = paletteIsGrey(h) ? XM_IMAGE_GRAY : XM_IMAGE_RGB;
        return;
    }
    h.type = h.alpha.mask ? XM_IMAGE_RGBA : XM_IMAGE_RGB;
}

uint32_t perMetreToDpi(int32_t v)
{
    // Converts pixels per metre to dpi: 3780 gives 96 and 11811 gives 300. Zero or a negative
    // value gives 0, meaning unknown.
    return v > 0 ? uint32_t(v * 0.0254 + 0.5) : 0;
}

int readMasks(const unsigned char* d, size_t n, uint32_t infoSize, BmpHeader& h)
{
    const bool fields = h.compression == kBitFields || h.compression == kAlphaBitFields;
    // Without bit fields, 16 bpp uses 5 bits per channel. 24 and 32 bpp use one byte each, with no
    // alpha mask, so a plain 32-bit file loads as RGB.
    if (h.bpp == 16 && !fields) {
        h.red.set(0x7C00);
        h.green.set(0x03E0);
        h.blue.set(0x001F);
        return XM_OK;
    }
    if (h.bpp == 24 || (h.bpp == 32 && !fields)) {
        h.red.set(0xFF0000);
        h.green.set(0xFF00);
        h.blue.set(0xFF);
        return XM_OK;
    }
    // Bit fields at any depth other than 16 or 32 are an error. Palette depths need no masks.
    if (!fields || (h.bpp != 16 && h.bpp != 32))
        return fields ? XM_FILE_DATA_ERROR : XM_OK;
    // Masks sit inside a long header, or just after a 40-byte one.
    const size_t at = 14 + 40;
    // The masks start at file offset 54, right after a 40-byte info header. A header of 56 bytes
    // or more, or alpha bit fields, adds a fourth mask for alpha. A 52-byte header yields three
    // masks.
    const size_t count = infoSize >= 56 || h.compression == kAlphaBitFields ? 4 : 3;
    if (at + count * 4 > n)
        return XM_FILE_DATA_ERROR;
    h.red.set(le32(d + at));
    h.green.set(le32(d + at + 4));
    h.blue.set(le32(d + at + 8));
    if (count == 4)
        h.alpha.set(le32(d + at + 12));
    return XM_OK;
}

int parseHeader(const unsigned char* d, size_t n, BmpHeader& h)
{
    // 26 bytes cover the 14-byte file header plus the smallest (12-byte) info header.
    if (n < 26 || d[0] != 'B' || d[1] != 'M')
        return XM_FILE_DATA_ERROR;
    h.dataOffset = le32(d + 10);
    const uint32_t infoSize = le32(d + 14);
    if (infoSize < 12 || 14 + size_t(infoSize) > n)
        return XM_FILE_DATA_ERROR;
    int64_t width, height;
    size_t paletteAt = 14 + infoSize, entrySize = 4;
    uint32_t colorsUsed = 0;
    // The 12-byte core header has unsigned 16-bit sides, no compression or resolution fields, and
    // 3-byte palette entries.
    if (infoSize == 12) {
        width = le16(d + 18);
        height = le16(d + 20);
        h.bpp = le16(d + 24);
        entrySize = 3;
    } else {
        if (infoSize < 40)
            return XM_FILE_DATA_ERROR;
        width = int32_t(le32(d + 18));
        height = int32_t(le32(d + 22));
        h.bpp = le16(d + 28);
        h.compression = le32(d + 30);
        h.xDpi = perMetreToDpi(int32_t(le32(d + 38)));
        h.yDpi = perMetreToDpi(int32_t(le32(d + 42)));
        colorsUsed = le32(d + 46);
        // Masks stored after a 40-byte header push the palette back by 12 or 16 bytes.
        if (infoSize == 40 && h.compression == kBitFields)
            paletteAt += 12;
        if (infoSize == 40 && h.compression == kAlphaBitFields)
            paletteAt += 16;
    }
    h.topDown = height < 0;
    if (height < 0)
        height = -height;
    if (width <= 0 || height <= 0)
        return XM_FILE_DATA_ERROR;
    // A page too large to decode reports XM_OUT_OF_MEMORY rather than XM_FILE_DATA_ERROR.
    if (!pixelsAcceptable(uint64_t(width), uint64_t(height)))
        return XM_OUT_OF_MEMORY;
    h.width = uint32_t(width);
    h.height = uint32_t(height);
    const bool rle = h.compression == kRle8 || h.compression == kRle4;
    const bool bppOk =
        h.bpp == 1 || h.bpp == 4 || h.bpp == 8 || h.bpp == 16 || h.bpp == 24 || h.bpp == 32;
    // RLE8 is allowed only at 8 bpp and RLE4 only at 4 bpp. Bit fields pass this check, and
    // readMasks rejects them at other depths.
    if (!bppOk || (h.compression == kRle8 && h.bpp != 8) ||
        (h.compression == kRle4 && h.bpp != 4) ||
        (!rle && h.compression != kRgb && h.compression != kBitFields &&
         h.compression != kAlphaBitFields))
        return XM_FILE_DATA_ERROR;
    if (h.bpp <= 8) {
        const uint32_t maxColors = 1u << h.bpp;
        // A colorsUsed of 0, or one at or above 2^bpp, means the full table. For example, 8 bpp
        // with colorsUsed 16 reads 16 entries, and any higher index lies beyond paletteSize.
        h.paletteSize = colorsUsed && colorsUsed < maxColors ? colorsUsed : maxColors;
        for (uint32_t i = 0; i < h.paletteSize; ++i) {
            const size_t at = paletteAt + i * entrySize;
            // Reading stops at the end of the file or at the pixel data, whichever comes first.
            if (at + 3 > n || at + 3 > h.dataOffset)
                break; // a short palette leaves the rest black
            h.palette[i][0] = d[at + 2];
            h.palette[i][1] = d[at + 1];
            h.palette[i][2] = d[at];
        }
    }
    int rc = readMasks(d, n, infoSize, h);
    if (rc != XM_OK)
        return rc;
    // Rows are padded to 4 bytes: 5 pixels at 24 bpp take 15 bytes and are stored as 16.
    h.stride = ((uint64_t(h.width) * h.bpp + 31) / 32) * 4;
    if (h.dataOffset >= n)
        return XM_FILE_DATA_ERROR;
    // Only uncompressed data has a fixed size to check here. RLE streams are bounded while they
    // are read.
    if (!rle && uint64_t(h.stride) * h.height > n - h.dataOffset)
        return XM_FILE_DATA_ERROR;
    chooseType(h);
    return XM_OK;
}

// RLE4 / RLE8 into one index per pixel, top row first. Pixels the stream
// skips keep index 0. A run past the end of its row (beyond the padding to
// 32 bits some encoders fill), a jump out of the picture or an index past
// the palette is no stream an encoder writes (a pixel offset that points at
// the wrong bytes reads like that): the picture is decoded as far as it goes
// and reported damaged.
int decodeRle(const unsigned char* d, size_t n, const BmpHeader& h, std::vector<unsigned char>& out)
{
    // Produces one index per pixel in top-first order, so decode treats each row like an unpacked
    // one.
    out.assign(size_t(h.width) * h.height, 0);
    size_t pos = h.dataOffset;
    uint32_t x = 0, y = 0; // y counts file rows (bottom first unless topDown)
    const bool four = h.compression == kRle4;
    bool corrupt = false;
    // The width is rounded to 32 bits: 8 pixels for RLE4, 4 for RLE8. Width 10 in RLE8 gives 12,
    // so a run of 3 starting at x = 10 exceeds the 2 pixels left and is marked corrupt.
    const uint32_t padded = four ? (h.width + 7) & ~7u : (h.width + 3) & ~3u;
    // Flags an index past the palette but still stores it. A pixel outside the picture is dropped.
    // x advances either way.
    auto put = [&](unsigned char index) {
        corrupt |= index >= h.paletteSize;
        if (x < h.width && y < h.height) {
            const uint32_t row = h.topDown ? y : h.height - 1 - y;
            out[size_t(row) * h.width + x] = index;
        }
        ++x;
    };
    while (pos + 2 <= n && y < h.height) {
        const unsigned count = d[pos], value = d[pos + 1];
        pos += 2;
        if (count) {
            corrupt |= count > padded - std::min(x, padded);
            for (unsigned i = 0; i < count && x < h.width; ++i)
                put(four ? (i & 1 ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            // Rows not yet reached keep index 0. Only corruption seen so far changes the result.
            return corrupt ? XM_FILE_DAMAGED : XM_OK;
        } else if (value == 2) { // delta
            if (pos + 2 > n)
                return XM_FILE_DATA_ERROR;
            x += d[pos];
            y += d[pos + 1];
            pos += 2;
            // A delta may land exactly on the width or height without being flagged; only going
            // beyond them marks corruption.
            corrupt |= x > h.width || y > h.height;
        } else { // absolute run, padded to 16 bits
            // An absolute run holds value literal indices, two per byte in RLE4, padded to an even
            // byte count. For example, 5 RLE4 pixels take 3 bytes and advance pos by 4.
            const size_t bytes = four ? (value + 1) / 2 : value;
            if (pos + bytes > n)
                return XM_FILE_DATA_ERROR;
            corrupt |= value > padded - std::min(x, padded);
            for (unsigned i = 0; i < value; ++i)
                put(four ? (i & 1 ? d[pos + i / 2] & 0x0F : d[pos + i / 2] >> 4) : d[pos + i]);
            pos += (bytes + 1) & ~size_t(1);
        }
    }
    // Input that runs out before the last row gives XM_FILE_DATA_ERROR, not XM_FILE_DAMAGED.
    if (y < h.height)
        return XM_FILE_DATA_ERROR;
    return corrupt ? XM_FILE_DAMAGED : XM_OK;
}

void indexRowToPixels(const BmpHeader& h, const unsigned char* idx, unsigned char* out)
{
    // The palette array has 256 entries, so any index byte stays inside it. Grey output reads the
    // first channel, since every grey entry has equal channels.
    const bool grey = h.type == XM_IMAGE_GRAY;
    for (uint32_t x = 0; x < h.width; ++x) {
        const unsigned char* c = h.palette[idx[x]];
        if (grey)
            out[x] = c[0];
        else
            std::memcpy(out + size_t(x) * 3, c, 3);
    }
}

void unpackIndices(const BmpHeader& h, const unsigned char* in, unsigned char* idx)
{
    // The most significant bits come first. At 4 bpp, pixel 0 is the high nibble (shift 4) and
    // pixel 1 the low one. An index past the palette reads as 0 here, whereas the RLE path keeps
    // it.
    const uint32_t bpp = h.bpp, perByte = 8 / bpp, mask = (1u << bpp) - 1;
    for (uint32_t x = 0; x < h.width; ++x) {
        const uint32_t shift = 8 - bpp * (x % perByte + 1);
        const uint32_t v = (in[x / perByte] >> shift) & mask;
        idx[x] = (unsigned char)(v < h.paletteSize ? v : 0);
    }
}

void directRow(const BmpHeader& h, const unsigned char* in, unsigned char* out)
{
    // Builds each pixel little-endian from 2, 3 or 4 bytes and splits it with the channel masks.
    // Alpha is written only for RGBA.
    const uint32_t bytes = h.bpp / 8, channels = h.type == XM_IMAGE_RGBA ? 4 : 3;
    for (uint32_t x = 0; x < h.width; ++x, in += bytes, out += channels) {
        uint32_t px = in[0] | uint32_t(in[1]) << 8;
        if (bytes >= 3)
            px |= uint32_t(in[2]) << 16;
        if (bytes == 4)
            px |= uint32_t(in[3]) << 24;
        out[0] = h.red.get(px);
        out[1] = h.green.get(px);
        out[2] = h.blue.get(px);
        if (channels == 4)
            out[3] = h.alpha.get(px);
    }
}

// Writers that set an alpha mask but leave every alpha 0 mean "opaque".
void makeOpaqueIfUnset(XMImage image)
{
    XMImageInfo ii{};
    unsigned char* p = nullptr;
    XMBase_GetImageInfo(image, &ii);
    XMBase_GetImageData(image, &p);
    if (ii.type != XM_IMAGE_RGBA)
        return;
    // Any nonzero alpha leaves the image as decoded. Only an all-zero alpha plane is set to 255.
    for (uint32_t y = 0; y < ii.height; ++y)
        for (uint32_t x = 0; x < ii.width; ++x)
            if (p[size_t(y) * ii.widthStep + size_t(x) * 4 + 3])
                return;
    for (uint32_t y = 0; y < ii.height; ++y)
        for (uint32_t x = 0; x < ii.width; ++x)
            p[size_t(y) * ii.widthStep + size_t(x) * 4 + 3] = 255;
}

// Holds the input bytes and the parsed header. makeBmpDecoder hands readHeader to
// makeStartedDecoder, and every other method reads m_h.
class BmpDecoder : public SinglePageDecoder
{
public:
    explicit BmpDecoder(Input input) : m_input(std::move(input)) {}
    int readHeader() { return parseHeader(m_input.data, m_input.size, m_h); }

    uint32_t format() const override { return XM_FMT_BMP; }
    int pageInfo(uint32_t page, XMImgFmtPageInfo& info) override
    {
        // There is one page only; any other page number gives XM_INVALID_ARG.
        if (page != 0)
            return XM_INVALID_ARG;
        info = {m_h.width, m_h.height, m_h.type, m_h.xDpi, m_h.yDpi, XM_FMT_BMP};
        return XM_OK;
    }
    int loadPage(uint32_t page, xm::ImagePtr& image) override
    {
        return page == 0 ? decode(0, image) : XM_INVALID_ARG;
    }
    int loadThumbnail(uint32_t page, uint32_t minLongSide, xm::ImagePtr& image) override
    {
        // Runs the same decode with a minimum long side; loadPage passes 0 instead.
        return page == 0 ? decode(minLongSide, image) : XM_INVALID_ARG;
    }

private:
    int decode(uint32_t minLongSide, xm::ImagePtr& image)
    {
        const BmpHeader& h = m_h;
        std::vector<unsigned char> rle, idx(h.width);
        int damage = XM_OK;
        // RLE is decoded into a whole-picture index buffer first. XM_FILE_DAMAGED is kept and
        // returned after the image is finished, so the caller gets both. Any other RLE failure
        // returns no image.
        if (h.compression == kRle8 || h.compression == kRle4) {
            damage = decodeRle(m_input.data, m_input.size, h, rle);
            if (damage != XM_OK && damage != XM_FILE_DAMAGED)
                return damage;
        }
        auto sink = makeSink(h.width, h.height, minLongSide);
        int rc = sink->begin(h.width, h.height, h.type);
        if (rc != XM_OK)
            return rc;
        const size_t rowBytes = (size_t(h.width) + 7) / 8;
        for (uint32_t y = 0; y < h.height; ++y) {
            unsigned char* out = sink->rowBuffer(y);
            // For bottom-up files, output row 0 reads the last stored row.
            const uint32_t fileRow = h.topDown ? y : h.height - 1 - y;
            const unsigned char* in = m_input.data + h.dataOffset + size_t(fileRow) * h.stride;
            if (!rle.empty()) {
                indexRowToPixels(h, rle.data() + size_t(y) * h.width, out);
            } else if (h.type == XM_IMAGE_BW) {
                // Packed bits are copied whole, and inverted when index 0 is black.
                for (size_t i = 0; i < rowBytes; ++i)
                    out[i] = h.invertBits ? (unsigned char)~in[i] : in[i];
                // Clears the padding bits past the width in the last byte. For width 10, the mask
                // is 0xC0, keeping the two high bits.
                if (h.width % 8)
                    out[rowBytes - 1] &= (unsigned char)(0xFF00u >> (h.width % 8));
            } else if (h.bpp <= 8) {
                unpackIndices(h, in, idx.data());
                indexRowToPixels(h, idx.data(), out);
            } else {
                directRow(h, in, out);
            }
            sink->commitRow(y);
        }
        rc = sink->finish(image);
        if (rc != XM_OK)
            return rc;
        makeOpaqueIfUnset(image.get());
        // The stored resolution is divided by the factor thumbnailFactor returns for this size and
        // minLongSide.
        const uint32_t f = thumbnailFactor(h.width, h.height, minLongSide);
        XMBase_SetImageDpi(image.get(), h.xDpi / f, h.yDpi / f);
        // Returns XM_OK or, for a damaged RLE stream, XM_FILE_DAMAGED.
        return damage;
    }

    Input m_input;
    BmpHeader m_h;
};

} // namespace

int makeBmpDecoder(Input input, std::unique_ptr<ImageDecoder>& decoder)
{
    return makeStartedDecoder(std::move(input), decoder, &BmpDecoder::readHeader);
}

} // namespace imgfmt

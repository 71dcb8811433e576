// Decoding one TIFF directory. Common layouts (bilevel, grey, palette, RGB,
// RGBA, CMYK; 8 or 16 bits; strips or tiles) are converted row by row; the
// rest goes through libtiff's RGBA interface in bands. Memory stays at one
// band of rows whatever the page size.
#include "ImgFmtCommon.h"
#include "TiffSupport.h"

#include <tiffio.h>

#include <cstring>
#include <vector>

namespace imgfmt {

namespace {

// Rows per call to the RGBA interface in decodeGeneric. Its raster holds width × 64 packed pixels,
// so its memory follows the page width and not the page height.
constexpr uint32_t kGenericBandRows = 64;

// Converts a stored resolution to whole dots per inch, rounded to nearest: 118.11 per centimetre
// gives 118.11 × 2.54 + 0.5, which truncates to 300. Zero, negative and NaN values (the !(value >
// 0) test), values over 100000, and any unit other than inch or centimetre all give 0, the "not
// stored" value.
uint32_t toDpi(float value, uint16_t unit)
{
    if (!(value > 0) || value > 100000)
        return 0;
    if (unit == RESUNIT_CENTIMETER)
        return uint32_t(value * 2.54f + 0.5f);
    if (unit == RESUNIT_INCH)
        return uint32_t(value + 0.5f);
    return 0;
}

// Fills l.palette from the colour map and reports in grey whether every entry has equal red, green
// and blue. When the tag is absent, grey stays false and the palette stays all zero. It is called
// only for the Palette path, where bitsPerSample is 1, 2, 4 or 8, so n is 2 to 256 and fits the
// 256-entry table.
void readPalette(TIFF* tif, TiffLayout& l, bool& grey)
{
    uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
    grey = false;
    if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b))
        return;
    const uint32_t n = 1u << std::min<uint16_t>(l.bitsPerSample, 8);
    // Some old writers store 8-bit values in the 16-bit colour map.
    bool eightBit = true;
    // If any entry exceeds 255, the map is taken as 16-bit and every value is scaled with
    // rounding, so 65535 gives 255 and 32768 gives 128. Otherwise the values are used as stored.
    for (uint32_t i = 0; i < n; ++i)
        if (r[i] > 255 || g[i] > 255 || b[i] > 255)
            eightBit = false;
    grey = true;
    for (uint32_t i = 0; i < n; ++i) {
        l.palette[i][0] = (unsigned char)(eightBit ? r[i] : (r[i] * 255u + 32767) / 65535);
        l.palette[i][1] = (unsigned char)(eightBit ? g[i] : (g[i] * 255u + 32767) / 65535);
        l.palette[i][2] = (unsigned char)(eightBit ? b[i] : (b[i] * 255u + 32767) / 65535);
        grey = grey && l.palette[i][0] == l.palette[i][1] && l.palette[i][1] == l.palette[i][2];
    }
}

// Picks the row converter for the page and the image type it loads as. A direct path needs
// contiguous or single-sample unsigned integer data in one of the listed photometric and depth
// combinations. Everything else, including planar-separate data, float samples and CMYK with
// another ink set, goes Generic through libtiff's RGBA interface.
void choosePath(TIFF* tif, TiffLayout& l)
{
    const uint16_t bps = l.bitsPerSample, spp = l.samplesPerPixel, ph = l.photometric;
    const bool contig = l.planar == PLANARCONFIG_CONTIG || spp == 1;
    // A SampleFormat of 0 is accepted as unsigned as well.
    const bool intSamples = l.sampleFormat == SAMPLEFORMAT_UINT || l.sampleFormat == 0;
    // Extra samples that are not alpha still count here. So 4-sample RGB without alpha has 4
    // colour samples, fails the Rgb test and goes Generic.
    const uint16_t colourSamples = spp - (l.alpha ? 1 : 0);
    l.path = TiffPath::Generic;
    if (contig && intSamples) {
        const bool minIs = ph == PHOTOMETRIC_MINISWHITE || ph == PHOTOMETRIC_MINISBLACK;
        if (minIs && spp == 1 && bps == 1)
            l.path = TiffPath::Bilevel;
        else if (minIs && spp == 1 && (bps == 2 || bps == 4 || bps == 8 || bps == 16))
            l.path = TiffPath::Grey;
        else if (minIs && spp == 2 && l.alpha && (bps == 8 || bps == 16))
            l.path = TiffPath::GreyAlpha;
        else if (ph == PHOTOMETRIC_PALETTE && spp == 1 && bps <= 8 && (8 % bps) == 0)
            l.path = TiffPath::Palette;
        else if (ph == PHOTOMETRIC_RGB && colourSamples == 3 && (bps == 8 || bps == 16))
            l.path = TiffPath::Rgb;
        else if (ph == PHOTOMETRIC_YCBCR && l.compression == COMPRESSION_JPEG && spp == 3 &&
                 bps == 8)
            l.path = TiffPath::Rgb; // libtiff converts (JPEGCOLORMODE_RGB)
        else if (ph == PHOTOMETRIC_SEPARATED && colourSamples == 4 && (bps == 8 || bps == 16)) {
            // An absent InkSet tag leaves the CMYK default, so only a stored non-CMYK ink set
            // sends the page Generic.
            uint16_t inkSet = INKSET_CMYK;
            TIFFGetField(tif, TIFFTAG_INKSET, &inkSet);
            if (inkSet == INKSET_CMYK)
                l.path = TiffPath::Cmyk;
        }
    }
    bool greyPalette = false;
    if (l.path == TiffPath::Palette)
        readPalette(tif, l, greyPalette);
    // Bilevel stays 1-bit, grey and all-grey palettes load as grey, and grey with alpha is widened
    // to RGBA. Every colour path gives RGBA with alpha and RGB without.
    switch (l.path) {
    case TiffPath::Bilevel:
        l.type = XM_IMAGE_BW;
        break;
    case TiffPath::Grey:
        l.type = XM_IMAGE_GRAY;
        break;
    case TiffPath::GreyAlpha:
        l.type = XM_IMAGE_RGBA;
        break;
    case TiffPath::Palette:
        l.type = greyPalette ? XM_IMAGE_GRAY : XM_IMAGE_RGB;
        break;
    case TiffPath::Rgb:
        l.type = l.alpha ? XM_IMAGE_RGBA : XM_IMAGE_RGB;
        break;
    case TiffPath::Cmyk:
        l.type = l.alpha ? XM_IMAGE_RGBA : XM_IMAGE_RGB;
        break;
    case TiffPath::Generic:
        l.type = l.alpha ? XM_IMAGE_RGBA : XM_IMAGE_RGB;
        break;
    }
}

} // namespace

// Reads the current directory's tags into a fresh layout; the assignment clears fields and palette
// left from an earlier page. Missing width or length, a zero size, sample count or depth, or a
// depth over 32 gives 11. A size that pixelsAcceptable refuses gives 2. Only then is the path
// chosen.
int readLayout(TiffHandle& handle, TiffLayout& l)
{
    TIFF* tif = handle.tif();
    l = TiffLayout();
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &l.width) ||
        !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &l.height))
        return XM_FILE_DATA_ERROR;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l.bitsPerSample);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l.samplesPerPixel);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &l.planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &l.compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &l.orientation);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &l.sampleFormat);
    // Without a Photometric tag, 3 or more samples are read as RGB and fewer as min-is-white.
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l.photometric))
        l.photometric = l.samplesPerPixel >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISWHITE;
    l.tiled = TIFFIsTiled(tif) != 0;
    uint16_t extraCount = 0;
    uint16_t* extra = nullptr;
    // Only the first extra sample is examined. Associated alpha also marks the colour samples as
    // premultiplied.
    if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0 && extra) {
        l.alpha = extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA;
        l.premultiplied = extra[0] == EXTRASAMPLE_ASSOCALPHA;
    }
    float xRes = 0, yRes = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    // Both resolutions must be stored; otherwise both dpi values stay 0.
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xRes) &&
        TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yRes)) {
        l.xDpi = toDpi(xRes, unit);
        l.yDpi = toDpi(yRes, unit);
    }
    if (l.width == 0 || l.height == 0 || l.samplesPerPixel == 0 || l.bitsPerSample == 0 ||
        l.bitsPerSample > 32)
        return XM_FILE_DATA_ERROR;
    if (!pixelsAcceptable(l.width, l.height))
        return XM_OUT_OF_MEMORY;
    choosePath(tif, l);
    return XM_OK;
}

namespace {

// For 8 and 16 bits the sample comes back scaled to 0..255, with 16-bit values rounded (32768
// gives 128). Other depths return the raw value, read MSB-first: with 2 bits, index 5 is bit 10,
// so byte 1 is shifted right by 8 − 2 − 2 = 4 and masked with 3.
inline uint32_t sampleAt(const unsigned char* row, uint32_t index, uint16_t bps)
{
    if (bps == 8)
        return row[index];
    if (bps == 16)
        return (uint32_t(reinterpret_cast<const uint16_t*>(row)[index]) * 255 + 32767) / 65535;
    const uint32_t bit = index * bps;
    return (row[bit >> 3] >> (8 - bps - (bit & 7))) & ((1u << bps) - 1);
}

// Undoes associated alpha with rounding: v = 100 and a = 200 give (25500 + 100) / 200 = 128.
// Results over 255 are clamped, and a zero alpha gives 0.
inline unsigned char unpremultiply(uint32_t v, uint32_t a)
{
    if (a == 0)
        return 0;
    const uint32_t u = (v * 255 + a / 2) / a;
    return (unsigned char)(u > 255 ? 255 : u);
}

// One stored row (contiguous samples) into one row of the layout's type.
void convertRow(const TiffLayout& l, const unsigned char* in, unsigned char* out)
{
    const uint32_t w = l.width;
    const uint16_t bps = l.bitsPerSample, spp = l.samplesPerPixel;
    const bool minIsWhite = l.photometric == PHOTOMETRIC_MINISWHITE;
    switch (l.path) {
    // The output keeps the min-is-white bit sense, where a set bit is black, so min-is-black input
    // is inverted. Bits past the width in the last byte are cleared: width 10 leaves 2 pixels in
    // byte 1, and the mask 0xFF00 >> 2 = 0x3FC0 has low byte 0xC0, which keeps the top two bits.
    case TiffPath::Bilevel: {
        const size_t bytes = (size_t(w) + 7) / 8;
        for (size_t i = 0; i < bytes; ++i)
            out[i] = minIsWhite ? in[i] : (unsigned char)~in[i];
        if (w % 8)
            out[bytes - 1] &= (unsigned char)(0xFF00u >> (w % 8));
        break;
    }
    case TiffPath::Grey: {
        // Depths under 8 are stretched to 0..255; for example, a 4-bit 7 becomes 7 × 255 / 15 =
        // 119. Samples of 8 and 16 bits come back from sampleAt already in range. Min-is-white is
        // then inverted.
        const uint32_t max = bps >= 8 ? 255 : (1u << bps) - 1;
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t v = sampleAt(in, x, bps);
            if (max != 255)
                v = v * 255 / max;
            out[x] = (unsigned char)(minIsWhite ? 255 - v : v);
        }
        break;
    }
    // For min-is-white, grey is inverted before alpha is undone. The result is copied into all
    // three colour bytes of the RGBA output.
    case TiffPath::GreyAlpha:
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t v = sampleAt(in, x * 2, bps);
            const uint32_t a = sampleAt(in, x * 2 + 1, bps);
            if (minIsWhite)
                v = 255 - v;
            const unsigned char g = l.premultiplied ? unpremultiply(v, a) : (unsigned char)v;
            out[x * 4] = out[x * 4 + 1] = out[x * 4 + 2] = g;
            out[x * 4 + 3] = (unsigned char)a;
        }
        break;
    case TiffPath::Palette: {
        // choosePath set the grey type only when every palette entry is grey, so one byte per
        // pixel suffices; otherwise each pixel gets three bytes.
        const bool grey = l.type == XM_IMAGE_GRAY;
        for (uint32_t x = 0; x < w; ++x) {
            const unsigned char* c = l.palette[sampleAt(in, x, bps)];
            if (grey)
                out[x] = c[0];
            else
                std::memcpy(out + size_t(x) * 3, c, 3);
        }
        break;
    }
    case TiffPath::Rgb: {
        const uint32_t ch = l.alpha ? 4 : 3;
        // When samples are 8-bit and any alpha is unassociated, the stored row already matches the
        // output and is copied whole.
        if (bps == 8 && spp == ch && !l.premultiplied) {
            std::memcpy(out, in, size_t(w) * ch);
            break;
        }
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t a = l.alpha ? sampleAt(in, x * spp + 3, bps) : 255;
            for (uint32_t c = 0; c < 3; ++c) {
                const uint32_t v = sampleAt(in, x * spp + c, bps);
                out[x * ch + c] = l.premultiplied ? unpremultiply(v, a) : (unsigned char)v;
            }
            if (l.alpha)
                out[x * ch + 3] = (unsigned char)a;
        }
        break;
    }
    case TiffPath::Cmyk: {
        const uint32_t ch = l.alpha ? 4 : 3;
        for (uint32_t x = 0; x < w; ++x) {
            // Converts CMYK to RGB by complements: each colour is (255 − ink) × (255 − K) / 255,
            // rounded, so no ink gives 255 and full K gives 0. Alpha is the fifth sample.
            const uint32_t k = 255 - sampleAt(in, x * spp + 3, bps);
            for (uint32_t c = 0; c < 3; ++c)
                out[x * ch + c] =
                    (unsigned char)(((255 - sampleAt(in, x * spp + c, bps)) * k + 127) / 255);
            if (l.alpha)
                out[x * ch + 3] = (unsigned char)sampleAt(in, x * spp + 4, bps);
        }
        break;
    }
    // Generic pages never reach this function; decodeGeneric writes its own rows.
    case TiffPath::Generic:
        break;
    }
}

// Reads scanlines in row order and hands each converted row to the sink before reading the next,
// so memory stays at one stored row. A failed read, or an error libtiff reported through the
// handle, stops the page with 11.
int decodeStrips(TiffHandle& h, const TiffLayout& l, RowSink& sink)
{
    TIFF* tif = h.tif();
    const tmsize_t lineSize = TIFFScanlineSize(tif);
    if (lineSize <= 0)
        return XM_FILE_DATA_ERROR;
    std::vector<unsigned char> line(size_t(lineSize) + 16);
    for (uint32_t y = 0; y < l.height; ++y) {
        if (TIFFReadScanline(tif, line.data(), y, 0) < 0 || h.failed())
            return XM_FILE_DATA_ERROR;
        convertRow(l, line.data(), sink.rowBuffer(y));
        sink.commitRow(y);
    }
    return XM_OK;
}

// Assembles each row of tiles into a band of full scanlines, then converts and commits the band's
// rows, so memory is one tile plus one band. Edge tiles are clipped to the image: with width 300
// and tile width 256, the second tile gives 44 columns. A zero tile size, or tiles more than 4096
// rows taller than the image, give 11.
int decodeTiles(TiffHandle& h, const TiffLayout& l, RowSink& sink)
{
    TIFF* tif = h.tif();
    uint32_t tileW = 0, tileH = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileW);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileH);
    const tmsize_t tileRow = TIFFTileRowSize(tif);
    const tmsize_t lineSize = TIFFScanlineSize(tif);
    if (!tileW || !tileH || tileH > l.height + 4096u || tileRow <= 0 || lineSize <= 0)
        return XM_FILE_DATA_ERROR;
    const uint32_t bitsPerPixel = uint32_t(l.bitsPerSample) * l.samplesPerPixel;
    std::vector<unsigned char> tile(size_t(tileRow) * tileH);
    std::vector<unsigned char> band(size_t(lineSize) * tileH);
    for (uint32_t ty = 0; ty < l.height; ty += tileH) {
        const uint32_t rows = std::min(tileH, l.height - ty);
        for (uint32_t tx = 0; tx < l.width; tx += tileW) {
            if (TIFFReadTile(tif, tile.data(), tx, ty, 0, 0) < 0 || h.failed())
                return XM_FILE_DATA_ERROR;
            const uint32_t cols = std::min(tileW, l.width - tx);
            // This is the bit position of the tile's first pixel within the scanline. With 8-bit
            // RGB, tx = 256 gives bit 6144, which is byte 768, so the tile row is copied whole.
            const uint64_t startBit = uint64_t(tx) * bitsPerPixel;
            const size_t bytes = size_t((uint64_t(cols) * bitsPerPixel + 7) / 8);
            for (uint32_t r = 0; r < rows; ++r) {
                unsigned char* dst = band.data() + size_t(r) * size_t(lineSize);
                const unsigned char* src = tile.data() + size_t(r) * size_t(tileRow);
                if (startBit % 8 == 0) {
                    std::memcpy(dst + startBit / 8, src, bytes);
                    continue;
                }
                // Tiles of sub-byte pixels need not start on a byte boundary.
                for (uint64_t b = 0; b < uint64_t(cols) * bitsPerPixel; ++b) {
                    const uint64_t to = startBit + b;
                    const bool bit = (src[b >> 3] >> (7 - (b & 7))) & 1;
                    unsigned char& d = dst[to >> 3];
                    d = (unsigned char)(bit ? d | (0x80u >> (to & 7)) : d & ~(0x80u >> (to & 7)));
                }
            }
        }
        // In the last tile row, rows beyond the image height are read but never converted.
        for (uint32_t r = 0; r < rows; ++r) {
            convertRow(l, band.data() + size_t(r) * size_t(lineSize), sink.rowBuffer(ty + r));
            sink.commitRow(ty + r);
        }
    }
    return XM_OK;
}

// Hands the page to libtiff's RGBA interface and splits each packed pixel into bytes, keeping
// alpha only when the layout type is RGBA. A refusal by TIFFRGBAImageOK or TIFFRGBAImageBegin
// gives 11, as does a failed band. TIFFRGBAImageEnd runs after the loop whether the bands
// succeeded or not.
int decodeGeneric(TiffHandle& h, const TiffLayout& l, RowSink& sink)
{
    TIFF* tif = h.tif();
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif, message))
        return XM_FILE_DATA_ERROR;
    TIFFRGBAImage img;
    if (!TIFFRGBAImageBegin(&img, tif, 0, message))
        return XM_FILE_DATA_ERROR;
    // With top-left orientation requested, row_offset y addresses the y-th row from the top, so
    // bands can be committed in sink order.
    img.req_orientation = ORIENTATION_TOPLEFT;
    std::vector<uint32_t> raster(size_t(l.width) * kGenericBandRows);
    const bool alpha = l.type == XM_IMAGE_RGBA;
    int rc = XM_OK;
    for (uint32_t y = 0; y < l.height && rc == XM_OK; y += kGenericBandRows) {
        const uint32_t rows = std::min(kGenericBandRows, l.height - y);
        img.row_offset = int(y);
        img.col_offset = 0;
        if (!TIFFRGBAImageGet(&img, raster.data(), l.width, rows) || h.failed()) {
            rc = XM_FILE_DATA_ERROR;
            break;
        }
        for (uint32_t r = 0; r < rows; ++r) {
            unsigned char* out = sink.rowBuffer(y + r);
            const uint32_t* in = raster.data() + size_t(r) * l.width;
            for (uint32_t x = 0; x < l.width; ++x) {
                unsigned char* p = out + size_t(x) * (alpha ? 4 : 3);
                p[0] = (unsigned char)TIFFGetR(in[x]);
                p[1] = (unsigned char)TIFFGetG(in[x]);
                p[2] = (unsigned char)TIFFGetB(in[x]);
                if (alpha)
                    p[3] = (unsigned char)TIFFGetA(in[x]);
            }
            sink.commitRow(y + r);
        }
    }
    TIFFRGBAImageEnd(&img);
    return rc;
}

} // namespace

// First clears any failure left from reading tags, so only errors raised while decoding count,
// then opens the sink at the stored size and type. YCbCr data reaches the direct paths only as
// JPEG, and the codec is told to deliver RGB to match the Rgb path. Running out of memory for the
// buffers gives 2.
int decodeDirectory(TiffHandle& handle, const TiffLayout& l, RowSink& sink)
{
    handle.clearFailure();
    int rc = sink.begin(l.width, l.height, l.type);
    if (rc != XM_OK)
        return rc;
    try {
        if (l.path == TiffPath::Generic)
            return decodeGeneric(handle, l, sink);
        if (l.photometric == PHOTOMETRIC_YCBCR)
            TIFFSetField(handle.tif(), TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        return l.tiled ? decodeTiles(handle, l, sink) : decodeStrips(handle, l, sink);
    } catch (const std::bad_alloc&) {
        return XM_OUT_OF_MEMORY;
    }
}

} // namespace imgfmt

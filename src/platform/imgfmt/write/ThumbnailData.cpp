#include "ThumbnailData.h"

#include "JpegEncoder.h"
#include "OutputFile.h"

#include <algorithm>

namespace imgfmt::writer {

namespace {

// Samples per block side: a 3 x 3 grid from each block is plenty for a
// preview a tenth of the page's size, and keeps it to a few per cent of the
// page's encoding time.
constexpr uint32_t kSamples = 3;

void putBytes(std::vector<unsigned char>& v, const char* bytes, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        v.push_back((unsigned char)bytes[i]);
}

void put16(std::vector<unsigned char>& v, uint32_t x)
{
    v.push_back((unsigned char)x);
    v.push_back((unsigned char)(x >> 8));
}

void put32(std::vector<unsigned char>& v, uint32_t x)
{
    put16(v, x);
    put16(v, x >> 16);
}

void putEntry(std::vector<unsigned char>& v, uint16_t tag, uint16_t type, uint32_t value)
{
    put16(v, tag);
    put16(v, type);
    put32(v, 1);
    if (type == 3) { // SHORT: left-justified in the value field
        put16(v, value);
        put16(v, 0);
    } else {
        put32(v, value);
    }
}

} // namespace

bool makeThumbnail(const ImageView& page, Thumbnail* thumbnail)
{
    const uint32_t longSide = std::max(page.width, page.height);
    if (longSide <= kThumbnailMinPage)
        return false;
    const uint32_t factor = longSide / kThumbnailLongSide; // floor: at least the long side
    const uint32_t w = (page.width + factor - 1) / factor, h = (page.height + factor - 1) / factor;
    const unsigned channels = page.isColour() ? 3 : 1;
    const uint32_t stride = (w * channels + 3) & ~3u;
    thumbnail->pixels.assign(size_t(stride) * h, 0);
    const uint32_t step = std::max<uint32_t>(1, factor / kSamples);
    std::vector<unsigned char> row(size_t(page.width) * 3);
    std::vector<uint32_t> sums(size_t(w) * channels), counts(w);
    for (uint32_t ty = 0; ty < h; ++ty) {
        std::fill(sums.begin(), sums.end(), 0);
        std::fill(counts.begin(), counts.end(), 0);
        const uint32_t yEnd = std::min(ty * factor + factor, page.height);
        for (uint32_t y = ty * factor; y < yEnd; y += step) {
            const unsigned char* samples = page.row(y);
            if (page.type != XM_IMAGE_GRAY && page.type != XM_IMAGE_RGB) {
                if (channels == 1)
                    rowToGrey(page, y, row.data());
                else
                    rowToRgb(page, y, row.data());
                samples = row.data();
            }
            for (uint32_t x = 0; x < page.width; x += step) {
                const uint32_t tx = x / factor;
                ++counts[tx];
                for (unsigned c = 0; c < channels; ++c)
                    sums[size_t(tx) * channels + c] += samples[size_t(x) * channels + c];
            }
        }
        unsigned char* out = thumbnail->pixels.data() + size_t(ty) * stride;
        for (uint32_t i = 0; i < w * channels; ++i) {
            const uint32_t n = std::max<uint32_t>(1, counts[i / channels]);
            out[i] = (unsigned char)((sums[i] + n / 2) / n);
        }
    }
    ImageView& v = thumbnail->view;
    v.width = w;
    v.height = h;
    v.type = channels == 3 ? XM_IMAGE_RGB : XM_IMAGE_GRAY;
    v.stride = stride;
    v.data = thumbnail->pixels.data();
    return true;
}

int makeExifThumbnail(const ImageView& page, std::vector<unsigned char>* app1)
{
    Thumbnail thumbnail;
    if (!makeThumbnail(page, &thumbnail))
        return XM_FAILED;
    MemorySink jpeg;
    JpegOptions options;
    options.quality = 75;
    options.writeDensity = false;
    int result = encodeJpeg(thumbnail.view, options, jpeg);
    if (result != XM_OK)
        return result;

    // Little-endian TIFF structure: IFD0 (Orientation, Exif IFD pointer),
    // the Exif IFD (version, colour space, pixel size), then IFD1 with the
    // JPEG. Readers that walk IFD0's chain and readers that reach IFD1 only
    // after a sub-IFD both find it.
    std::vector<unsigned char>& v = *app1;
    v.clear();
    v.reserve(200 + jpeg.bytes().size());
    putBytes(v, "Exif\0\0II*\0", 10);
    put32(v, 8);
    const uint32_t exifIfd = 8 + 2 + 2 * 12 + 4;
    const uint32_t ifd1 = exifIfd + 2 + 4 * 12 + 4;
    const uint32_t data = ifd1 + 2 + 3 * 12 + 4;
    put16(v, 2);
    putEntry(v, 0x0112, 3, 1); // Orientation: top-left
    putEntry(v, 0x8769, 4, exifIfd);
    put32(v, ifd1);
    put16(v, 4);
    put16(v, 0x9000); // ExifVersion "0230", UNDEFINED[4] held in the entry
    put16(v, 7);
    put32(v, 4);
    putBytes(v, "0230", 4);
    putEntry(v, 0xA001, 3, 1); // ColorSpace: sRGB
    putEntry(v, 0xA002, 4, page.width);
    putEntry(v, 0xA003, 4, page.height);
    put32(v, 0);
    put16(v, 3);
    putEntry(v, 0x0103, 3, 6); // Compression: JPEG
    putEntry(v, 0x0201, 4, data);
    putEntry(v, 0x0202, 4, uint32_t(jpeg.bytes().size()));
    put32(v, 0);
    v.insert(v.end(), jpeg.bytes().begin(), jpeg.bytes().end());
    if (v.size() > 65533) { // one marker segment is the limit
        v.clear();
        return XM_FAILED;
    }
    return XM_OK;
}

} // namespace imgfmt::writer

// PNG through libpng. Grey stays grey (one-bit grey becomes type 1), any
// transparency gives RGBA, palettes are expanded (to grey when every entry
// is grey). Errors jump back to the decode call through png_jmpbuf.
#include "ImageDecoder.h"
#include "ImgFmtCommon.h"
#include "RowSink.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace imgfmt {

namespace {

// Ancillary chunks (text, ICC profiles) may not inflate beyond this.
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;

// Decode state shared by the libpng callbacks and the decoder. The copy made by readHeader keeps
// the header fields, and decode copies it for each full decode. code stays XM_FILE_DATA_ERROR, so
// every libpng error that jumps back to runPng reports damaged data.
struct PngJob
{
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    bool headerOnly = false;
    RowSink* sink = nullptr;
    // Owned by the caller of runPng and used only for palette images. Eight bytes per pixel is
    // enough for a row of any type libpng can hand back.
    unsigned char* scratch = nullptr; // 8 bytes per pixel of one row
    // Results of the header
    uint32_t width = 0, height = 0, type = 0, xDpi = 0, yDpi = 0;
    int colorType = 0, bitDepth = 0, interlace = 0;
    bool hasTrns = false;
    bool palette = false;
    unsigned char lut[256][4];
    int lutSize = 0;
    bool needsFullImage = false;
    int code = XM_FILE_DATA_ERROR;
};

// libpng read callback over the in-memory bytes. pos never passes size, so the subtraction cannot
// wrap. A read past the end raises png_error, which reaches onError and jumps back to runPng.
void readBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (length > job->size - job->pos)
        png_error(png, "truncated");
    std::memcpy(out, job->data + job->pos, length);
    job->pos += length;
}

// Ignores libpng's message and returns to the setjmp in runPng, which then reports job.code.
void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Warnings are ignored; only errors stop a decode.
void onWarning(png_structp, png_const_charp) {}

// Builds a 256-entry RGBA table from PLTE and tRNS. Entries past the palette's count stay opaque
// black. Any tRNS chunk makes the image RGBA. Otherwise the image is grey only when every palette
// colour has equal red, green and blue.
void readPalette(png_structp png, png_infop info, PngJob& job)
{
    png_colorp colors = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colors, &count);
    png_bytep alpha = nullptr;
    int alphaCount = 0;
    png_color_16p unused = nullptr;
    if (job.hasTrns)
        png_get_tRNS(png, info, &alpha, &alphaCount, &unused);
    bool grey = !job.hasTrns;
    std::memset(job.lut, 0, sizeof job.lut);
    for (int i = 0; i < 256; ++i)
        job.lut[i][3] = 255;
    for (int i = 0; i < count && i < 256; ++i) {
        job.lut[i][0] = colors[i].red;
        job.lut[i][1] = colors[i].green;
        job.lut[i][2] = colors[i].blue;
        if (i < alphaCount)
            job.lut[i][3] = alpha[i];
        grey = grey && colors[i].red == colors[i].green && colors[i].green == colors[i].blue;
    }
    job.lutSize = count;
    job.type = job.hasTrns ? XM_IMAGE_RGBA : grey ? XM_IMAGE_GRAY : XM_IMAGE_RGB;
}

// Rounds to the nearest whole dpi: 11811 pixels per metre gives 299.99 + 0.5, which becomes 300.
uint32_t metresToDpi(png_uint_32 perMetre)
{
    return uint32_t(perMetre * 0.0254 + 0.5);
}

// Reads everything before the pixel data and picks the output type. Resolution is kept only when
// pHYs is given in metres; otherwise both dpi values stay 0.
void readHeader(png_structp png, png_infop info, PngJob& job)
{
    png_read_info(png, info);
    job.width = png_get_image_width(png, info);
    job.height = png_get_image_height(png, info);
    job.colorType = png_get_color_type(png, info);
    job.bitDepth = png_get_bit_depth(png, info);
    job.interlace = png_get_interlace_type(png, info);
    job.hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_uint_32 xRes = 0, yRes = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &xRes, &yRes, &unit) && unit == PNG_RESOLUTION_METER) {
        job.xDpi = metresToDpi(xRes);
        job.yDpi = metresToDpi(yRes);
    }
    switch (job.colorType) {
    case PNG_COLOR_TYPE_PALETTE:
        job.palette = true;
        readPalette(png, info, job);
        break;
    case PNG_COLOR_TYPE_GRAY:
        job.type = job.hasTrns ? XM_IMAGE_RGBA : job.bitDepth == 1 ? XM_IMAGE_BW : XM_IMAGE_GRAY;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
    case PNG_COLOR_TYPE_RGB_ALPHA:
        job.type = XM_IMAGE_RGBA;
        break;
    default:
        job.type = job.hasTrns ? XM_IMAGE_RGBA : XM_IMAGE_RGB;
        break;
    }
}

// Transforms are chosen from the type picked in readHeader. Palette images keep one index byte per
// pixel, which mapPalette turns into colour. One-bit grey stays packed at one bit per pixel, only
// inverted.
void setTransforms(png_structp png, PngJob& job)
{
    if (job.bitDepth == 16)
        png_set_scale_16(png);
    if (job.palette) {
        png_set_packing(png);
        return;
    }
    if (job.type == XM_IMAGE_BW) {
        png_set_invert_mono(png); // PNG's 0 is black, ours is white
        return;
    }
    // Grey below 8 bits; palette and one-bit images returned above.
    if (job.bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (job.hasTrns)
        png_set_tRNS_to_alpha(png);
    if (job.type == XM_IMAGE_RGBA &&
        (job.colorType == PNG_COLOR_TYPE_GRAY || job.colorType == PNG_COLOR_TYPE_GRAY_ALPHA))
        png_set_gray_to_rgb(png);
    if (job.type == XM_IMAGE_RGBA && job.colorType == PNG_COLOR_TYPE_RGB && !job.hasTrns)
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
}

// Writes 1, 3 or 4 bytes per pixel from the palette table. A grey palette takes the red entry,
// which equals green and blue.
void mapPalette(const PngJob& job, const unsigned char* in, unsigned char* out)
{
    const int channels = job.type == XM_IMAGE_RGBA ? 4 : job.type == XM_IMAGE_RGB ? 3 : 1;
    for (uint32_t x = 0; x < job.width; ++x) {
        const unsigned char* c = job.lut[in[x]];
        std::memcpy(out + size_t(x) * channels, c, channels);
    }
}

// The sink is started before png_read_update_info, and rows go out in y order. Interlaced images
// are read once per pass, each pass refining the same rows. So a row is committed only in the last
// pass, when it is complete.
int decodeRows(png_structp png, png_infop info, PngJob& job)
{
    int rc = job.sink->begin(job.width, job.height, job.type);
    if (rc != XM_OK)
        return rc;
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    for (int pass = 0; pass < passes; ++pass)
        for (uint32_t y = 0; y < job.height; ++y) {
            unsigned char* row = job.sink->rowBuffer(y);
            if (job.palette) {
                png_read_row(png, job.scratch, nullptr);
                mapPalette(job, job.scratch, row);
            } else {
                png_read_row(png, row, nullptr);
            }
            if (pass + 1 == passes)
                job.sink->commitRow(y);
        }
    return XM_OK;
}

// Used for both the header-only read and the full decode. Both start at byte 0. A failing size
// check returns XM_OUT_OF_MEMORY, not a data error.
int runPng(PngJob& job)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, onError, onWarning);
    if (!png)
        return XM_OUT_OF_MEMORY;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return XM_OUT_OF_MEMORY;
    }
    // Every later libpng error lands here. It frees libpng's structures before returning job.code.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return job.code;
    }
    // Bounds are set before any header is read, so oversized sides and chunks fail inside libpng.
    png_set_user_limits(png, XM_IMAGE_MAX_SIDE, XM_IMAGE_MAX_SIDE);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    // Limits how many ancillary chunks libpng will keep.
    png_set_chunk_cache_max(png, 1000);
    png_set_read_fn(png, &job, readBytes);
    job.pos = 0;
    readHeader(png, info, job);
    int rc = pixelsAcceptable(job.width, job.height) ? XM_OK : XM_OUT_OF_MEMORY;
    if (rc == XM_OK && !job.headerOnly) {
        setTransforms(png, job);
        rc = decodeRows(png, info, job);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return rc;
}

class PngDecoder : public SinglePageDecoder
{
public:
    explicit PngDecoder(Input input) : m_input(std::move(input)) {}

    // Fills m_header once at start. Later decodes copy these fields rather than re-reading them.
    int readHeader()
    {
        m_header.data = m_input.data;
        m_header.size = m_input.size;
        m_header.headerOnly = true;
        return runPng(m_header);
    }
    uint32_t format() const override { return XM_FMT_PNG; }
    int pageInfo(uint32_t page, XMImgFmtPageInfo& info) override
    {
        if (page != 0)
            return XM_INVALID_ARG;
        info = {m_header.width, m_header.height, m_header.type,
                m_header.xDpi,  m_header.yDpi,   XM_FMT_PNG};
        return XM_OK;
    }
    int loadPage(uint32_t page, xm::ImagePtr& image) override
    {
        return page == 0 ? decode(0, image) : XM_INVALID_ARG;
    }
    int loadThumbnail(uint32_t page, uint32_t minLongSide, xm::ImagePtr& image) override
    {
        if (page != 0)
            return XM_INVALID_ARG;
        // Interlaced rows arrive in passes: shrink after a full decode.
        if (m_header.interlace != PNG_INTERLACE_NONE)
            return ImageDecoder::loadThumbnail(page, minLongSide, image);
        return decode(minLongSide, image);
    }

private:
    // Reads the header again in a copy of m_header, then streams rows into a full or shrinking
    // sink.
    int decode(uint32_t minLongSide, xm::ImagePtr& image)
    {
        PngJob job = m_header;
        job.headerOnly = false;
        auto sink = makeSink(job.width, job.height, minLongSide);
        job.sink = sink.get();
        std::vector<unsigned char> scratch(size_t(job.width) * 8);
        job.scratch = scratch.data();
        int rc = runPng(job);
        if (rc == XM_OK)
            rc = sink->finish(image);
        if (rc != XM_OK)
            return rc;
        XMImageInfo ii{};
        XMBase_GetImageInfo(image.get(), &ii);
        // The shrink factor is taken from the output width: 1000 pixels shrunk to 250 gives 4, so
        // 300 dpi becomes 75. A zero width or factor is treated as 1.
        const uint32_t f = job.width / (ii.width ? ii.width : 1);
        XMBase_SetImageDpi(image.get(), job.xDpi / (f ? f : 1), job.yDpi / (f ? f : 1));
        return XM_OK;
    }

    Input m_input;
    PngJob m_header;
};

} // namespace

int makePngDecoder(Input input, std::unique_ptr<ImageDecoder>& decoder)
{
    return makeStartedDecoder(std::move(input), decoder, &PngDecoder::readHeader);
}

} // namespace imgfmt

// JPEG through libjpeg-turbo. Errors jump back to the decode call; warnings
// that mean missing data make the page a data error instead of a half-grey
// picture; warnings of corrupt compressed data make it a damaged page
// (XM_FILE_DAMAGED with what was decoded), never a silent success. The EXIF orientation is applied;
// thumbnails use the embedded EXIF thumbnail when it is large enough, else the decoder's own DCT
// scaling.
#include "ExifParser.h"
#include "ImageDecoder.h"
#include "ImgFmtCommon.h"
#include "Orientation.h"
#include "RowSink.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace imgfmt {

namespace {

// Progressive files may repeat scans to burn time; real files have a few dozen.
constexpr int kMaxScans = 1000;
// 2047 MiB, given to libjpeg's memory manager as its limit.
constexpr long kMaxDecoderMemory = 2047L << 20;

// pub must stay the first member: the callbacks cast cinfo->err back to ErrorManager.
struct ErrorManager
{
    jpeg_error_mgr pub;
    jmp_buf jump;
    int code;
    bool dataMissing;
    bool dataCorrupt;
};

// error_exit must not return, so it longjmps to the setjmp in runJpeg; only the two memory errors
// become XM_OUT_OF_MEMORY.
void onError(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    const int msg = cinfo->err->msg_code;
    err->code = (msg == JERR_OUT_OF_MEMORY || msg == JERR_NO_BACKING_STORE) ? XM_OUT_OF_MEMORY
                                                                            : XM_FILE_DATA_ERROR;
    longjmp(err->jump, 1);
}

void onMessage(j_common_ptr cinfo, int level)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    // Levels 0 and up are trace messages; only warnings (negative levels) are classified.
    if (level >= 0)
        return;
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
        err->dataMissing = true;
        break;
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        err->dataCorrupt = true;
        break;
    default: // about headers (JFIF revision, ICC, Adobe transform): the picture is whole
        break;
    }
}

// Installed as output_message, so libjpeg prints nothing.
void silent(j_common_ptr) {}

void onProgress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    // Too many scans abort the decode through onError; the message code chosen is not a memory
    // error, so it reads as XM_FILE_DATA_ERROR.
    if (d->input_scan_number > kMaxScans) {
        cinfo->err->msg_code = JERR_NOT_COMPILED;
        onError(cinfo);
    }
}

// What one decode call is asked for and gives back. Plain data only, so
// nothing with a destructor lives across the setjmp.
struct JpegJob
{
    const unsigned char* data = nullptr;
    size_t size = 0;
    // With 0 the picture is decoded at full size; otherwise chooseScale picks a DCT scale.
    uint32_t minLongSide = 0; // 0: full size
    bool headerOnly = false;
    RowSink* sink = nullptr;
    // Owned by the caller; decodeRows refuses a row buffer narrower than 4 bytes per output pixel.
    unsigned char* cmykRow = nullptr; // 4 x width bytes for CMYK files
    size_t cmykRowSize = 0;
    // Results
    uint32_t width = 0, height = 0; // full stored size
    // The decoded size, which is smaller than width x height after DCT scaling.
    uint32_t outWidth = 0, outHeight = 0;
    uint32_t type = 0;
    uint32_t xDpi = 0, yDpi = 0;
    ExifFacts exif;
    bool cmyk = false;
};

uint32_t densityToDpi(unsigned density, int unit)
{
    // JFIF unit 1 is per inch and 2 per centimetre, so 118 per cm gives 300; unit 0 gives only an
    // aspect ratio, so 0.
    if (unit == 1)
        return density;
    if (unit == 2)
        return uint32_t(density * 2.54 + 0.5);
    return 0;
}

// The APP1 "Exif" payload, found by walking the marker segments before the
// first scan; nullptr when there is none.
const unsigned char* findExif(const unsigned char* data, size_t size, size_t& length)
{
    // Starts after the 2-byte SOI and walks segments up to the first scan or the end marker; 0xFF
    // fill bytes are skipped one at a time.
    size_t pos = 2;
    while (pos + 4 <= size && data[pos] == 0xFF) {
        const unsigned marker = data[pos + 1];
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            break;
        const size_t segment = size_t(data[pos + 2]) << 8 | data[pos + 3];
        // The segment length includes its own 2 bytes, so 8 is the smallest that holds "Exif\0\0",
        // and the returned length excludes those 2 bytes.
        if (segment < 2 || pos + 2 + segment > size)
            break;
        if (marker == 0xE1 && segment >= 8 && std::memcmp(data + pos + 4, "Exif\0\0", 6) == 0) {
            length = segment - 2;
            return data + pos + 4;
        }
        pos += 2 + segment;
    }
    return nullptr;
}

void readMarkers(j_decompress_ptr cinfo, JpegJob& job)
{
    size_t length = 0;
    if (const unsigned char* exif = findExif(job.data, job.size, length)) {
        if (parseExif(exif, length, job.exif) && job.exif.thumbnailLength)
            job.exif.thumbnailOffset += size_t(exif - job.data);
    }
    // JFIF density with a real unit takes precedence over the EXIF resolution.
    if (cinfo->saw_JFIF_marker && cinfo->density_unit != 0) {
        job.xDpi = densityToDpi(cinfo->X_density, cinfo->density_unit);
        job.yDpi = densityToDpi(cinfo->Y_density, cinfo->density_unit);
    } else {
        job.xDpi = job.exif.xDpi();
        job.yDpi = job.exif.yDpi();
    }
}

// Picks the smallest n/8 whose rounded-up long side reaches minLongSide. A long side of 4000 with
// 240 gives 1/8 (500), and with 600 gives 2/8 (1000). Speed settings are traded for quality only
// when scaling.
void chooseScale(j_decompress_ptr cinfo, uint32_t minLongSide)
{
    if (!minLongSide)
        return;
    const uint32_t longSide = std::max(cinfo->image_width, cinfo->image_height);
    unsigned num = 8;
    for (unsigned n = 1; n < 8; ++n)
        if ((uint64_t(longSide) * n + 7) / 8 >= minLongSide) {
            num = n;
            break;
        }
    cinfo->scale_num = num;
    cinfo->scale_denom = 8;
    cinfo->dct_method = JDCT_IFAST;
    cinfo->do_fancy_upsampling = FALSE;
}

// CMYK as Adobe writes it is inverted; plain CMYK is not.
void cmykToRgb(const unsigned char* in, unsigned char* out, uint32_t width, bool inverted)
{
    for (uint32_t x = 0; x < width; ++x, in += 4, out += 3) {
        // Inverted data keeps the stored values, plain data is flipped first; inverted c = 255
        // with k = 128 gives (32640 + 127) / 255 = 128.
        const unsigned k = inverted ? in[3] : 255u - in[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned v = inverted ? in[c] : 255u - in[c];
            out[c] = (unsigned char)((v * k + 127) / 255);
        }
    }
}

int decodeRows(j_decompress_ptr cinfo, JpegJob& job)
{
    int rc = job.sink->begin(cinfo->output_width, cinfo->output_height, job.type);
    if (rc != XM_OK)
        return rc;
    if (job.cmyk && job.cmykRowSize < size_t(cinfo->output_width) * 4)
        return XM_OUT_OF_MEMORY;
    while (cinfo->output_scanline < cinfo->output_height) {
        const uint32_t y = cinfo->output_scanline;
        unsigned char* row = job.sink->rowBuffer(y);
        // CMYK rows decode into the side buffer and are converted into the sink's row; other rows
        // decode straight into the sink.
        JSAMPROW target = job.cmyk ? job.cmykRow : row;
        if (jpeg_read_scanlines(cinfo, &target, 1) != 1)
            return XM_FILE_DATA_ERROR;
        if (job.cmyk)
            cmykToRgb(job.cmykRow, row, cinfo->output_width, cinfo->saw_Adobe_marker);
        job.sink->commitRow(y);
    }
    return XM_OK;
}

int runJpeg(JpegJob& job)
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    jpeg_progress_mgr progress;
    // Zeroed so the destroy call after an early jump sees a cleared structure.
    std::memset(&cinfo, 0, sizeof(cinfo));
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    err.pub.output_message = silent;
    err.code = XM_FILE_DATA_ERROR;
    err.dataMissing = false;
    err.dataCorrupt = false;
    progress.progress_monitor = onProgress;
    // Every libjpeg error lands here with err.code set; only plain locals live across the jump.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return err.code;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(&cinfo, job.data, (unsigned long)job.size);
    // TRUE makes a stream with tables but no image an error.
    jpeg_read_header(&cinfo, TRUE);
    job.width = cinfo.image_width;
    job.height = cinfo.image_height;
    readMarkers(&cinfo, job);
    // YCCK is also requested as CMYK output and converted by cmykToRgb.
    job.cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    job.type = cinfo.num_components == 1 ? XM_IMAGE_GRAY : XM_IMAGE_RGB;
    int rc = pixelsAcceptable(job.width, job.height) ? XM_OK : XM_OUT_OF_MEMORY;
    // A header-only job stops here with size, dpi, EXIF and colour facts filled and no pixels
    // decoded.
    if (rc != XM_OK || job.headerOnly) {
        jpeg_destroy_decompress(&cinfo);
        return rc;
    }
    cinfo.out_color_space = job.cmyk                    ? JCS_CMYK
                            : job.type == XM_IMAGE_GRAY ? JCS_GRAYSCALE
                                                        : JCS_RGB;
    // Must precede jpeg_start_decompress, which computes the output size from the scale.
    chooseScale(&cinfo, job.minLongSide);
    jpeg_start_decompress(&cinfo);
    job.outWidth = cinfo.output_width;
    job.outHeight = cinfo.output_height;
    rc = decodeRows(&cinfo, job);
    // The rest of the data up to the end marker: corruption near the end of
    // the stream shows only there.
    if (rc == XM_OK)
        jpeg_finish_decompress(&cinfo);
    // Missing data outranks corrupt data: a truncated file is a data error, not a damaged page.
    if (rc == XM_OK && err.dataMissing)
        rc = XM_FILE_DATA_ERROR;
    else if (rc == XM_OK && err.dataCorrupt)
        rc = XM_FILE_DAMAGED;
    jpeg_destroy_decompress(&cinfo);
    return rc;
}

// m_header holds the header-only run made at creation; pageInfo, the CMYK row size, dpi scaling
// and orientation all read it.
class JpegDecoder : public SinglePageDecoder
{
public:
    explicit JpegDecoder(Input input) : m_input(std::move(input)) {}

    int readHeader()
    {
        m_header.data = m_input.data;
        m_header.size = m_input.size;
        m_header.headerOnly = true;
        return runJpeg(m_header);
    }

    uint32_t format() const override { return XM_FMT_JPEG; }
    int pageInfo(uint32_t page, XMImgFmtPageInfo& info) override
    {
        if (page != 0)
            return XM_INVALID_ARG;
        // When the orientation swaps the sides, width and height swap, and so do the two
        // resolutions.
        const bool swap = orientationSwapsSides(m_header.exif.orientation);
        info.width = swap ? m_header.height : m_header.width;
        info.height = swap ? m_header.width : m_header.height;
        info.type = m_header.type;
        info.xDpi = swap ? m_header.yDpi : m_header.xDpi;
        info.yDpi = swap ? m_header.xDpi : m_header.yDpi;
        info.format = XM_FMT_JPEG;
        return XM_OK;
    }
    int loadPage(uint32_t page, xm::ImagePtr& image) override
    {
        if (page != 0)
            return XM_INVALID_ARG;
        return decode(m_input.data, m_input.size, 0, image);
    }
    int loadThumbnail(uint32_t page, uint32_t minLongSide, xm::ImagePtr& image) override
    {
        if (page != 0)
            return XM_INVALID_ARG;
        // Any failure of the embedded thumbnail falls back to a scaled decode of the main image.
        if (embeddedThumbnail(minLongSide, image) == XM_OK)
            return XM_OK;
        return decode(m_input.data, m_input.size, minLongSide, image);
    }

private:
    int decode(const unsigned char* data, size_t size, uint32_t minLongSide, xm::ImagePtr& image)
    {
        JpegJob job;
        job.data = data;
        job.size = size;
        job.minLongSide = minLongSide;
        ImageSink sink;
        job.sink = &sink;
        std::vector<unsigned char> cmykRow;
        if (m_header.cmyk) {
            // Sized for the full stored width, which also covers a scaled output that is narrower.
            cmykRow.resize(size_t(m_header.width) * 4);
            job.cmykRow = cmykRow.data();
            job.cmykRowSize = cmykRow.size();
        }
        const int decoded = runJpeg(job);
        // A damaged decode still yields its image, with XM_FILE_DAMAGED returned at the end.
        if (decoded != XM_OK && decoded != XM_FILE_DAMAGED)
            return decoded;
        int rc = sink.finish(image);
        if (rc != XM_OK)
            return rc;
        // The resolution of a scaled picture shrinks with it.
        const double scale = job.width ? double(job.outWidth) / job.width : 1.0;
        XMBase_SetImageDpi(image.get(), uint32_t(m_header.xDpi * scale + 0.5),
                           uint32_t(m_header.yDpi * scale + 0.5));
        rc = applyOrientation(image, m_header.exif.orientation);
        return rc != XM_OK ? rc : decoded;
    }

    // The EXIF thumbnail, when it is large enough and shows the same page
    // (same proportions; some cameras letterbox theirs).
    int embeddedThumbnail(uint32_t minLongSide, xm::ImagePtr& image)
    {
        const ExifFacts& exif = m_header.exif;
        if (!exif.thumbnailLength || !m_header.width || !m_header.height)
            return XM_FILE_DATA_ERROR;
        JpegJob probe;
        probe.data = m_input.data + exif.thumbnailOffset;
        probe.size = exif.thumbnailLength;
        probe.headerOnly = true;
        // The thumbnail's header is read first; one whose long side is below minLongSide is
        // refused before any pixels are decoded.
        if (runJpeg(probe) != XM_OK || std::max(probe.width, probe.height) < minLongSide)
            return XM_FILE_DATA_ERROR;
        const double full = double(m_header.width) / m_header.height;
        const double small = double(probe.width) / probe.height;
        // Allowed: 2% of the full ratio plus one thumbnail row. For 4000 x 3000 (1.333), 160 x 120
        // passes and 160 x 90 (1.778) fails.
        if (std::abs(full - small) > 0.02 * full + 1.0 / probe.height)
            return XM_FILE_DATA_ERROR;
        JpegJob job;
        job.data = probe.data;
        job.size = probe.size;
        ImageSink sink;
        job.sink = &sink;
        // CMYK thumbnails are refused because no CMYK row is given; a damaged thumbnail is refused
        // too, so the full decode is used instead.
        if (probe.cmyk || runJpeg(job) != XM_OK || sink.finish(image) != XM_OK)
            return XM_FILE_DATA_ERROR;
        // The dpi is scaled by the thumbnail's stored width against the full width, before
        // orientation.
        const double scale = double(probe.width) / m_header.width;
        XMBase_SetImageDpi(image.get(), uint32_t(m_header.xDpi * scale + 0.5),
                           uint32_t(m_header.yDpi * scale + 0.5));
        return applyOrientation(image, exif.orientation);
    }

    Input m_input;
    JpegJob m_header;
};

} // namespace

int makeJpegDecoder(Input input, std::unique_ptr<ImageDecoder>& decoder)
{
    return makeStartedDecoder(std::move(input), decoder, &JpegDecoder::readHeader);
}

} // namespace imgfmt

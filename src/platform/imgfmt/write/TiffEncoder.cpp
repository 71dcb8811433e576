/*
 * Writes TIFF pages through libtiff's client I/O, with Io as the single place that bytes go to and
 * come from, either a caller's descriptor or a growing buffer. open() creates the handle. Each
 * writePage sets a page's tags, feeds its rows through a private buffer and ends its directory,
 * optionally followed by a reduced-image SubIFD. A failed page marks the encoder broken, so
 * close() drops the unfinished directory instead of writing it. encodeG4 writes a one-strip memory
 * TIFF and reads its raw strip back out.
 */
#include "TiffEncoder.h"

#include "OutputFile.h"
#include "ThumbnailData.h"
#include "XMFailPoint.h"

#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace imgfmt::writer {

// Where libtiff's bytes go: a file descriptor or a growing buffer. The first
// failure is kept as a result code, since libtiff itself only says "failed".
struct TiffEncoder::Io
{
    // A negative fd selects the memory buffer. The same Io serves reads, writes and seeks.
    int fd = -1;
    std::vector<unsigned char> memory;
    // libtiff's file offset. It is kept here because pread and pwrite never move the descriptor's
    // own offset.
    uint64_t position = 0;
    // The first I/O failure as a result code, which failWith and open() prefer over libtiff's bare
    // failure.
    int result = XM_OK;
    bool inMemory() const { return fd < 0; }
};

namespace {

using Io = TiffEncoder::Io;

Io* ioOf(thandle_t handle)
{
    return static_cast<Io*>(handle);
}

tmsize_t ioRead(thandle_t handle, void* buffer, tmsize_t size)
{
    Io* io = ioOf(handle);
    if (io->inMemory()) {
        // Reading at or past the end gives 0 bytes, which libtiff treats as end of data.
        if (io->position >= io->memory.size())
            return 0;
        const size_t n = std::min<size_t>(size_t(size), io->memory.size() - io->position);
        std::memcpy(buffer, io->memory.data() + io->position, n);
        io->position += n;
        return tmsize_t(n);
    }
    // A pread error returns -1 unchanged and leaves position where it was.
    const ssize_t n = ::pread(io->fd, buffer, size_t(size), off_t(io->position));
    if (n > 0)
        io->position += uint64_t(n);
    return n;
}

tmsize_t ioWrite(thandle_t handle, void* buffer, tmsize_t size)
{
    Io* io = ioOf(handle);
    if (io->inMemory()) {
        try {
            // Writing past the end grows the buffer. Any gap left by an earlier seek reads back as
            // zeros.
            if (io->memory.size() < io->position + size_t(size))
                io->memory.resize(io->position + size_t(size));
        } catch (const std::bad_alloc&) {
            io->result = XM_OUT_OF_MEMORY;
            return -1;
        }
        std::memcpy(io->memory.data() + io->position, buffer, size_t(size));
        io->position += uint64_t(size);
        return size;
    }
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    tmsize_t done = 0;
    // pwrite may write only part of the request, so the loop continues from where the last call
    // stopped. EINTR retries the same chunk.
    while (done < size) {
        const ssize_t n = ::pwrite(io->fd, bytes + done, size_t(size - done),
                                   off_t(io->position + uint64_t(done)));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes is reported as ENOSPC. Only the first error is kept in result.
        if (n <= 0) {
            if (io->result == XM_OK)
                io->result = resultFromErrno(n < 0 ? errno : ENOSPC);
            return -1;
        }
        done += n;
        XMBase_FailPoint("output-partly-written");
    }
    // The position moves only once the whole request is on disk.
    io->position += uint64_t(size);
    return size;
}

uint64_t ioSize(thandle_t handle)
{
    Io* io = ioOf(handle);
    if (io->inMemory())
        return io->memory.size();
    struct stat st;
    // A failed fstat reports size 0.
    return ::fstat(io->fd, &st) == 0 ? uint64_t(st.st_size) : 0;
}

toff_t ioSeek(thandle_t handle, toff_t offset, int whence)
{
    Io* io = ioOf(handle);
    uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = io->position;
    else if (whence == SEEK_END)
        base = ioSize(handle);
    // There is no bounds check. A seek past the end is filled when the next write lands there.
    io->position = base + offset;
    return io->position;
}

int ioClose(thandle_t)
{
    // Nothing is closed here, because the descriptor stays the caller's.
    return 0;
}

int ioMap(thandle_t, void**, toff_t*)
{
    // Returning 0 refuses mapping, so libtiff always goes through ioRead.
    return 0;
}

void ioUnmap(thandle_t, void*, toff_t) {}

int onTiffMessage(TIFF*, void*, const char*, const char*, va_list)
{
    // Every libtiff error and warning message is swallowed here. Failures reach callers through
    // return values and Io::result.
    return 1;
}

TIFF* tiffOf(void* p)
{
    return static_cast<TIFF*>(p);
}

bool isCcitt(uint32_t c)
{
    return c == COMPRESSION_CCITTFAX3 || c == COMPRESSION_CCITTFAX4;
}

} // namespace

// For example, JPEG asked for a 1-bit page gives CCITT G4 (4), and G3 asked for a grey page gives
// LZW (5). An unlisted code such as 2 gives 0, which writePage rejects.
uint32_t tiffCompressionFor(uint32_t imageType, uint32_t requested)
{
    switch (requested) {
    case COMPRESSION_NONE:
    case COMPRESSION_LZW:
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_PACKBITS:
        return requested;
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
        return imageType == XM_IMAGE_BW ? requested : uint32_t(COMPRESSION_LZW);
    case COMPRESSION_JPEG:
        return imageType == XM_IMAGE_BW ? uint32_t(COMPRESSION_CCITTFAX4) : requested;
    default:
        return 0;
    }
}

TiffEncoder::TiffEncoder() : m_io(std::make_unique<Io>()) {}

TiffEncoder::~TiffEncoder()
{
    // close() does nothing on a handle that is already closed, so destroying after close() is
    // harmless.
    close();
}

int TiffEncoder::openFd(int fd)
{
    m_io->fd = fd;
    return open();
}

int TiffEncoder::openMemory()
{
    return open();
}

int TiffEncoder::open()
{
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts)
        return XM_OUT_OF_MEMORY;
    TIFFOpenOptionsSetErrorHandlerExtR(opts, onTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, onTiffMessage, nullptr);
    m_tif = TIFFClientOpenExt("page.tif", "w", m_io.get(), ioRead, ioWrite, ioSeek, ioClose, ioSize,
                              ioMap, ioUnmap, opts);
    TIFFOpenOptionsFree(opts);
    // When opening fails, an I/O error recorded during the attempt takes precedence over the
    // generic code.
    return m_tif ? XM_OK : (m_io->result ? m_io->result : XM_IMGFMT_ERROR);
}

int TiffEncoder::failWith(int result)
{
    // Once broken, writePage refuses any further page, and close() discards the pending directory.
    m_broken = true;
    return m_io->result != XM_OK ? m_io->result : result;
}

namespace {

void setLayout(TIFF* tif, const ImageView& view, uint32_t compression, bool keepAlpha)
{
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, view.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, view.height);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_SOFTWARE, "TalomaScan");
    if (view.isBw()) {
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        // MINISWHITE means that a set bit is black.
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
        return;
    }
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    // The predictor is set only for 8-bit samples under LZW or Deflate. 1-bit pages have returned
    // above.
    const bool predictor =
        compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE;
    if (predictor)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    if (view.isGrey()) {
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    } else if (keepAlpha) {
        const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    } else {
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        // JPEG colour is stored as YCbCr. libtiff converts the RGB rows, because writePage sets
        // JPEGCOLORMODE_RGB.
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                     compression == COMPRESSION_JPEG ? PHOTOMETRIC_YCBCR : PHOTOMETRIC_RGB);
    }
}

void setResolution(TIFF* tif, const ImageView& view, const TiffPageOptions& options)
{
    float x = options.xResolution, y = options.yResolution;
    uint16_t unit = options.resolutionUnit;
    // The image's own dpi is used only when either requested resolution is missing or not
    // positive. That case always uses inches, and it writes no tags if the image's dpi is unknown.
    if (x <= 0 || y <= 0) {
        if (!view.xDpi || !view.yDpi)
            return;
        x = float(view.xDpi);
        y = float(view.yDpi);
        unit = RESUNIT_INCH;
    }
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, x);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, y);
    // A unit outside 1..3 is written as inches.
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, unit >= 1 && unit <= 3 ? unit : RESUNIT_INCH);
}

uint32_t rowsPerStrip(const ImageView& view, uint32_t compression, size_t rowBytes, bool single)
{
    if (single || isCcitt(compression))
        return view.height; // CCITT restarts per strip: one strip codes smallest
    // This aims at about 256 KiB per strip. A 2480-pixel RGB row of 7440 bytes gives 262144 / 7440
    // = 35 rows.
    uint32_t rows = uint32_t(std::max<size_t>(1, (256 * 1024) / std::max<size_t>(rowBytes, 1)));
    if (compression == COMPRESSION_JPEG)
        rows = std::max<uint32_t>(16, rows / 16 * 16);
    return std::min(rows, view.height);
}

} // namespace

int TiffEncoder::writePage(const ImageView& view, const TiffPageOptions& options)
{
    if (!m_tif || m_broken)
        return XM_INVALID_ARG;
    const uint32_t compression = tiffCompressionFor(view.type, options.compression);
    // The request is rejected when the code is unsupported for this type or is not compiled into
    // this libtiff.
    if (!compression || !TIFFIsCODECConfigured(uint16_t(compression)))
        return XM_INVALID_ARG;
    TIFF* tif = tiffOf(m_tif);
    // JPEG drops alpha, so an RGBA view is then written as 3 samples.
    const bool keepAlpha = view.hasAlpha() && compression != COMPRESSION_JPEG;
    setLayout(tif, view, compression, keepAlpha);
    if (options.pageSubfile)
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    setResolution(tif, view, options);
    if (compression == COMPRESSION_JPEG) {
        TIFFSetField(tif, TIFFTAG_JPEGQUALITY, std::clamp(options.jpegQuality, 1, 100));
        if (view.isColour())
            TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    }
    // A channel count of 0 marks 1-bit rows, packed 8 pixels to a byte. For example, a width of
    // 2550 gives 319 bytes.
    const uint32_t channels = view.isBw() ? 0 : (view.isGrey() ? 1 : (keepAlpha ? 4 : 3));
    const size_t rowBytes = channels ? size_t(view.width) * channels : (view.width + 7) / 8;
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP,
                 rowsPerStrip(view, compression, rowBytes, options.singleStrip));

    Thumbnail thumbnail;
    // The thumbnail is only attempted when asked for. makeThumbnail returns false for small pages,
    // and the page is then written without one.
    const bool withThumbnail = options.thumbnail && makeThumbnail(view, &thumbnail);
    if (withThumbnail) {
        uint64_t placeholder[1] = {0}; // libtiff fills in where the SubIFD lands
        // Declaring one SubIFD makes libtiff write the next directory as this page's child, not as
        // the next page.
        TIFFSetField(tif, TIFFTAG_SUBIFD, uint16_t(1), placeholder);
    }

    // Rows always go through our own buffer: libtiff's predictor rewrites the
    // row it is given, and the caller's image must stay as it was.
    std::vector<unsigned char> row(size_t(view.width) * 4 + 4);
    for (uint32_t y = 0; y < view.height; ++y) {
        if (view.isBw())
            rowToBits(view, y, row.data());
        else if (view.isGrey())
            std::memcpy(row.data(), view.row(y), view.width);
        else if (keepAlpha)
            rowToRgba(view, y, row.data());
        else
            rowToRgb(view, y, row.data());
        if (TIFFWriteScanline(tif, row.data(), y, 0) < 0)
            return failWith(XM_IMGFMT_ERROR);
    }
    // The page's directory must be finished before writeThumbnail starts, because the thumbnail
    // becomes its SubIFD.
    if (!TIFFWriteDirectory(tif))
        return failWith(XM_IMGFMT_ERROR);
    if (withThumbnail && writeThumbnail(thumbnail.view) != XM_OK)
        return failWith(XM_IMGFMT_ERROR);
    // The page count rises only after the page and its thumbnail both succeed, so a failed page is
    // never counted.
    ++m_pages;
    return XM_OK;
}

// Written right after its page, the directory becomes that page's SubIFD.
int TiffEncoder::writeThumbnail(const ImageView& view)
{
    TIFF* tif = tiffOf(m_tif);
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, view.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, view.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
    TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 75);
    // The thumbnail is written as a single strip.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, view.height);
    if (view.isGrey()) {
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    } else {
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    }
    for (uint32_t y = 0; y < view.height; ++y)
        if (TIFFWriteScanline(tif, const_cast<unsigned char*>(view.row(y)), y, 0) < 0)
            return XM_IMGFMT_ERROR;
    return TIFFWriteDirectory(tif) ? XM_OK : XM_IMGFMT_ERROR;
}

int TiffEncoder::close()
{
    if (!m_tif)
        return XM_OK;
    TIFF* tif = tiffOf(m_tif);
    // The handle is cleared first, so a second close() returns XM_OK without touching libtiff.
    m_tif = nullptr;
    if (m_broken) {
        // Dropping the unfinished directory keeps the chain of whole pages:
        // each finished page's directory is already on disk and linked.
        TIFFCleanup(tif);
        return XM_OK;
    }
    // TIFFClose writes the last directory through ioWrite. Any I/O failure during that write is
    // reported through result.
    TIFFClose(tif);
    return m_io->result;
}

std::vector<unsigned char>& TiffEncoder::memory()
{
    // The buffer stays owned by the Io. Callers may take it, as encodeG4 does by swapping.
    return m_io->memory;
}

int encodeG4(const ImageView& view, std::vector<unsigned char>* data)
{
    if (!view.isBw())
        return XM_INVALID_ARG;
    TiffEncoder encoder;
    int result = encoder.openMemory();
    TiffPageOptions options;
    options.compression = COMPRESSION_CCITTFAX4;
    // A single strip means that counts[0] below covers the whole page.
    options.singleStrip = true;
    if (result == XM_OK)
        result = encoder.writePage(view, options);
    if (result == XM_OK)
        result = encoder.close();
    if (result != XM_OK)
        return result;

    // A second Io, with fd -1 and position 0, reads the finished bytes through the same callbacks
    // in memory mode.
    TiffEncoder::Io reading;
    reading.memory.swap(encoder.memory());
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts)
        return XM_OUT_OF_MEMORY;
    TIFFOpenOptionsSetErrorHandlerExtR(opts, onTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, onTiffMessage, nullptr);
    TIFF* tif = TIFFClientOpenExt("page.tif", "r", &reading, ioRead, ioWrite, ioSeek, ioClose,
                                  ioSize, ioMap, ioUnmap, opts);
    TIFFOpenOptionsFree(opts);
    if (!tif)
        return XM_IMGFMT_ERROR;
    uint64_t* counts = nullptr;
    // Exactly one strip with a known byte count is required before the raw data is copied.
    if (TIFFNumberOfStrips(tif) != 1 || !TIFFGetField(tif, TIFFTAG_STRIPBYTECOUNTS, &counts)) {
        TIFFClose(tif);
        return XM_IMGFMT_ERROR;
    }
    data->resize(size_t(counts[0]));
    const tmsize_t n = TIFFReadRawStrip(tif, 0, data->data(), tmsize_t(data->size()));
    TIFFClose(tif);
    // The result is OK only if the whole strip was read back.
    return n == tmsize_t(data->size()) ? XM_OK : XM_IMGFMT_ERROR;
}

} // namespace imgfmt::writer

// The reading half of XMImgFmt.h: thin C entry points over the decoders.
// No exception crosses this boundary; each becomes a result code.
#include "ImageDecoder.h"
#include "ImgFmtCommon.h"
#include "OfdDecoder.h"
#include "PdfDecoder.h"
#include "TiffDecoder.h"

#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

// Reader handle for the generic API. acceptDamaged is fixed when the reader opens and governs both
// page counts and page loads.
struct XMImgReaderStruct
{
    std::unique_ptr<imgfmt::ImageDecoder> decoder;
    bool acceptDamaged = false;
};
// The PDF and TIFF handles hold only their decoder, which deleting the handle releases.
struct XMPdfReaderStruct
{
    std::unique_ptr<imgfmt::PdfDecoder> decoder;
};
struct XMTiffReaderStruct
{
    std::unique_ptr<imgfmt::TiffDecoder> decoder;
};

namespace {

// Runs body and turns any exception into a result code: bad_alloc becomes XM_OUT_OF_MEMORY and
// anything else becomes XM_FILE_DATA_ERROR.
template <typename Body> int guarded(Body body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return XM_OUT_OF_MEMORY;
    } catch (...) {
        return XM_FILE_DATA_ERROR;
    }
}

// minSide 0 or 1 asks for the standard thumbnail; larger values are pixels.
uint32_t thumbnailLongSide(uint32_t minSide)
{
    return minSide <= 1 ? imgfmt::kThumbnailLongSide : minSide;
}

// Reads up to kSniffBytes from the start of the file and sets format from their content.
// O_NONBLOCK keeps the open from waiting on a FIFO, and the read is retried on EINTR. An empty or
// unreadable file gives a data error with format left unknown. Content that looks like OFD counts
// only if the file is an OFD package.
int sniffFile(const char* file, uint32_t& format)
{
    format = XM_FMT_UNKNOWN;
    const int fd = ::open(file, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return imgfmt::resultFromErrno(errno);
    unsigned char head[imgfmt::kSniffBytes];
    ssize_t n;
    do
        n = ::pread(fd, head, sizeof head, 0);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n <= 0)
        return XM_FILE_DATA_ERROR;
    format = imgfmt::sniffFormat(head, size_t(n));
    if (format == XM_FMT_OFD && !imgfmt::isOfdPackageFile(file))
        format = XM_FMT_UNKNOWN;
    return XM_OK;
}

// Decoders answer XM_FILE_DAMAGED with their output filled; callers that
// did not ask for damaged parts get a data error and nothing.
int settleDamage(int rc, bool acceptDamaged, xm::ImagePtr& image)
{
    // For example, rc XM_FILE_DAMAGED with acceptDamaged false releases the image and gives
    // XM_FILE_DATA_ERROR. Any other rc, or accepted damage, passes through with the image kept.
    if (rc != XM_FILE_DAMAGED || acceptDamaged)
        return rc;
    image.reset();
    return XM_FILE_DATA_ERROR;
}

// Loads one page through a decoder: info, then pixels when asked.
int loadFromDecoder(imgfmt::ImageDecoder& decoder, uint32_t page, XMImgFmtPageInfo* info,
                    bool pixels, uint32_t thumbnailSide, bool acceptDamaged, XMImage* image)
{
    // Page info is read first, so a bad page number fails before any pixels are decoded. info is
    // copied out only after the pixels, if asked for, have loaded. The result may be
    // XM_FILE_DAMAGED when damage is accepted. A thumbnailSide of 0 selects the full page.
    XMImgFmtPageInfo full{};
    int rc = decoder.pageInfo(page, full);
    if (rc != XM_OK)
        return rc;
    if (pixels) {
        xm::ImagePtr loaded;
        rc = thumbnailSide ? decoder.loadThumbnail(page, thumbnailSide, loaded)
                           : decoder.loadPage(page, loaded);
        rc = settleDamage(rc, acceptDamaged, loaded);
        if (rc != XM_OK && rc != XM_FILE_DAMAGED)
            return rc;
        *image = loaded.release();
    }
    if (info)
        *info = full;
    return rc;
}

// Makes a reader handle around the decoder that open() fills; the caller's
// handle stays null unless opening succeeds.
template <typename Handle, typename Open>
int openHandle(const char* file, Handle** reader, Open open)
{
    // The reader pointer is checked first. Then *reader is set to null before the file check, so
    // even a null file leaves the caller's handle null.
    if (!reader)
        return XM_INVALID_ARG;
    *reader = nullptr;
    if (!file)
        return XM_INVALID_ARG;
    return guarded([&]() -> int {
        auto handle = std::make_unique<Handle>();
        const int rc = open(handle->decoder);
        if (rc != XM_OK)
            return rc;
        *reader = handle.release();
        return XM_OK;
    });
}

template <typename Handle>
int countPages(Handle* reader, uint32_t* count, bool acceptDamaged = false)
{
    if (!reader || !count)
        return XM_INVALID_ARG;
    *count = 0;
    // A damaged count passes through only when acceptDamaged is set; otherwise the count is reset
    // to 0 and a data error is returned. The PDF count never accepts damage.
    return guarded([&]() -> int {
        const int rc = reader->decoder->pageCount(*count);
        if (rc == XM_FILE_DAMAGED && !acceptDamaged) {
            *count = 0;
            return XM_FILE_DATA_ERROR;
        }
        return rc;
    });
}

template <typename Handle> int closeHandle(Handle* reader)
{
    if (!reader)
        return XM_INVALID_ARG;
    // The delete also destroys the decoder through its unique_ptr, so the handle must not be used
    // afterwards.
    delete reader;
    return XM_OK;
}

} // namespace

extern "C" {

int XMImgFmt_GetImgFmtTypeFromFileName(const char* file, uint32_t* type)
{
    if (!file || !type)
        return XM_INVALID_ARG;
    // Once the arguments are valid, the result is XM_OK unless an exception occurs. A readable,
    // non-empty file is judged by its bytes, which may still give XM_FMT_UNKNOWN; otherwise the
    // file is judged by its name.
    return guarded([&]() -> int {
        *type = XM_FMT_UNKNOWN;
        uint32_t format = XM_FMT_UNKNOWN;
        // Content decides for a readable file with bytes in it; an empty or
        // unreadable file, or none, is judged by its name.
        if (imgfmt::checkReadable(file) == XM_OK && sniffFile(file, format) == XM_OK) {
            *type = format;
            return XM_OK;
        }
        *type = imgfmt::formatFromFileName(file);
        return XM_OK;
    });
}

int XMImgFmt_LoadImage(const char* file, uint32_t flags, XMImgFmtPageInfo* info, uint32_t mode,
                       uint32_t minSide, XMImage* image)
{
    if (image)
        *image = nullptr;
    if (!file || (!image && !info))
        return XM_INVALID_ARG;
    return guarded([&]() -> int {
        std::unique_ptr<imgfmt::ImageDecoder> decoder;
        const int rc = imgfmt::createDecoder(file, decoder);
        if (rc != XM_OK)
            return rc;
        // Only page 0 is loaded. minSide matters only in thumbnail mode, where 0 or 1 means the
        // standard long side. With image null, only info is filled.
        const uint32_t side = mode == XM_LOAD_THUMBNAIL ? thumbnailLongSide(minSide) : 0;
        return loadFromDecoder(*decoder, 0, info, image != nullptr, side,
                               (flags & XM_LOAD_ACCEPT_DAMAGED) != 0, image);
    });
}

int XMImgFmt_OpenImageReader(const char* file, uint32_t flags, XMImgReader* reader)
{
    const int rc = openHandle(file, reader,
                              [&](auto& decoder) { return imgfmt::createDecoder(file, decoder); });
    // The damage flag can be set only after a successful open, because *reader is null otherwise.
    if (rc == XM_OK)
        (*reader)->acceptDamaged = (flags & XM_LOAD_ACCEPT_DAMAGED) != 0;
    return rc;
}

int XMImgFmt_GetImagePageCount(XMImgReader reader, uint32_t* count)
{
    return countPages(reader, count, reader && reader->acceptDamaged);
}

int XMImgFmt_LoadImageFromReader(XMImgReader reader, uint32_t page, XMImgFmtPageInfo* info,
                                 uint32_t reserved, uint32_t loadPixels, XMImage* image)
{
    (void)reserved;
    if (image)
        *image = nullptr;
    // Pixels load only when loadPixels is nonzero and image is given; asking for neither pixels
    // nor info is an invalid argument. This API never loads thumbnails.
    const bool pixels = loadPixels && image;
    if (!reader || (!pixels && !info))
        return XM_INVALID_ARG;
    return guarded([&]() -> int {
        return loadFromDecoder(*reader->decoder, page, info, pixels, 0, reader->acceptDamaged,
                               image);
    });
}

int XMImgFmt_CloseImageReader(XMImgReader reader)
{
    return closeHandle(reader);
}

int XMImgFmt_OpenPdfReader(const char* file, XMPdfReader* reader)
{
    return openHandle(file, reader,
                      [&](auto& decoder) { return imgfmt::openPdfDecoder(file, decoder); });
}

int XMImgFmt_GetPdfPageCount(XMPdfReader reader, uint32_t* count)
{
    return countPages(reader, count);
}

int XMImgFmt_LoadImageFromPdfReader(XMPdfReader reader, uint32_t page, float xZoom, float yZoom,
                                    uint32_t flags, uint32_t loadPixels, XMImage* image)
{
    (void)flags;
    if (image)
        *image = nullptr;
    // PDF pages can only be rendered, so image and loadPixels are required. flags is ignored, and
    // the zoom factors go straight to the decoder.
    if (!reader || !image || !loadPixels)
        return XM_INVALID_ARG;
    return guarded([&]() -> int {
        xm::ImagePtr rendered;
        const int rc = reader->decoder->render(page, xZoom, yZoom, rendered);
        if (rc == XM_OK)
            *image = rendered.release();
        return rc;
    });
}

int XMImgFmt_ClosePdfReader(XMPdfReader reader)
{
    return closeHandle(reader);
}

int XMImgFmt_OpenTiffReader(const char* file, XMTiffReader* reader)
{
    return openHandle(file, reader,
                      [&](auto& decoder) { return imgfmt::openTiffDecoder(file, decoder); });
}

int XMImgFmt_LoadImageFromTiffReader(XMTiffReader reader, uint32_t page, XMTiffPageInfo* info,
                                     uint32_t reserved, uint32_t loadPixels, XMImage* image)
{
    (void)reserved;
    if (image)
        *image = nullptr;
    const bool pixels = loadPixels && image;
    if (!reader || (!pixels && !info))
        return XM_INVALID_ARG;
    return guarded([&]() -> int {
        XMTiffPageInfo tiffInfo{};
        // TIFF pages report TIFF-specific info, and damage is never accepted here: a damaged page
        // becomes a data error. info is written only when every step succeeded, and success is
        // always XM_OK.
        int rc = reader->decoder->tiffPageInfo(page, tiffInfo);
        if (rc != XM_OK)
            return rc;
        if (pixels) {
            xm::ImagePtr loaded;
            rc = settleDamage(reader->decoder->loadPage(page, loaded), false, loaded);
            if (rc != XM_OK)
                return rc;
            *image = loaded.release();
        }
        if (info)
            *info = tiffInfo;
        return XM_OK;
    });
}

int XMImgFmt_CloseTiffReader(XMTiffReader reader)
{
    return closeHandle(reader);
}

} // extern "C"

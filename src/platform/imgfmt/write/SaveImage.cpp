// XMImgFmt_SaveImage: one page to one file, the format from the type or the
// file's suffix.
#include "BmpEncoder.h"
#include "GifEncoder.h"
#include "ImgFmtCommon.h"
#include "JpegEncoder.h"
#include "OutputFile.h"
#include "PageDocument.h"
#include "PngEncoder.h"
#include "PnmEncoder.h"
#include "ThumbnailData.h"
#include "TiffEncoder.h"
#include "XMImgFmt.h"

#include <cstring>

namespace imgfmt::writer {

namespace {

// The format a save call means: type 0 follows the suffix; any format type
// (4 TIFF above all, used for files handed to text recognition under a
// ".pdf" or ".ofd" name) wins over the suffix.
uint32_t targetFormat(uint32_t type, const char* file)
{
    // Type 0 picks the format from the file's suffix.
    if (type == XM_FMT_UNKNOWN)
        return ::imgfmt::formatFromFileName(file);
    // Any type above XM_FMT_PBM becomes unknown, which saveImage reports as XM_IMGFMT_ERROR.
    return type <= XM_FMT_PBM ? type : uint32_t(XM_FMT_UNKNOWN);
}

// Runs a one-shot encoder into a buffered sink on the open file. The final flush runs only after
// the encoder succeeds, and its error is returned when it fails.
int encodeSingle(uint32_t format, const ImageView& view, const ImageSaveInfo& info, int fd)
{
    FdSink sink(fd, 256 * 1024, true);
    int result = XM_IMGFMT_ERROR;
    switch (format) {
    case XM_FMT_JPEG: {
        std::vector<unsigned char> exif;
        JpegOptions options;
        options.quality = int(info.jpegQuality);
        // Without a thumbnail the JPEG is still written, just without the Exif segment.
        if (makeExifThumbnail(view, &exif) == XM_OK)
            options.app1 = &exif;
        result = encodeJpeg(view, options, sink);
        break;
    }
    case XM_FMT_PNG:
        result = encodePng(view, sink);
        break;
    case XM_FMT_BMP:
        result = encodeBmp(view, sink);
        break;
    case XM_FMT_PPM:
        result = encodePnm(view, PnmKind::Ppm, sink);
        break;
    case XM_FMT_PGM:
        result = encodePnm(view, PnmKind::Pgm, sink);
        break;
    case XM_FMT_PBM:
        result = encodePnm(view, PnmKind::Pbm, sink);
        break;
    case XM_FMT_GIF:
        result = encodeSingleGif(view, sink);
        break;
    default:
        break;
    }
    if (result == XM_OK && !sink.flush())
        result = sink.error();
    return result;
}

int saveTiff(const ImageView& view, const ImageSaveInfo& info, AtomicFile& file)
{
    TiffEncoder encoder;
    int result = encoder.openFd(file.fd());
    TiffPageOptions options;
    options.compression = info.tiffCompression;
    options.jpegQuality = int(info.tiffJpegQuality);
    options.thumbnail = true;
    if (result == XM_OK)
        result = encoder.writePage(view, options);
    // close() runs even after a failure so the encoder releases the file. The first error wins.
    const int closed = encoder.close();
    return result != XM_OK ? result : closed;
}

// PDF and OFD go through the multi-page writers with a single page and no text, so
// makePageDocument never returns null for them here.
int saveDocument(uint32_t format, const ImageView& view, const ImageSaveInfo& info,
                 const char* file)
{
    std::unique_ptr<PageDocument> document = makePageDocument(format);
    int result = document->open(file);
    if (result == XM_OK)
        result = document->addPage(view, info, nullptr);
    if (result != XM_OK)
        return result; // destroying the document discards it
    return document->close();
}

} // namespace

int saveImage(XMImage image, uint32_t type, const ImageSaveInfo* info, const char* file)
{
    ImageView view;
    // Rejects a null or empty name and one ending in '/', which names a directory rather than a
    // file.
    if (!file || !*file || file[std::strlen(file) - 1] == '/' || viewImage(image, &view) != XM_OK)
        return XM_INVALID_ARG;
    const uint32_t format = targetFormat(type, file);
    if (format == XM_FMT_UNKNOWN)
        return XM_IMGFMT_ERROR;
    // The defaults depend on the image type, for example G4 inside TIFF for 1-bit images.
    const ImageSaveInfo settings = saveInfoOrDefaults(info, view.type);
    // These writers manage their own target and scratch files, so no AtomicFile is opened here.
    if (format == XM_FMT_PDF || format == XM_FMT_OFD)
        return saveDocument(format, view, settings, file);
    AtomicFile out;
    int result = out.open(file);
    if (result != XM_OK)
        return result;
    result = format == XM_FMT_TIFF ? saveTiff(view, settings, out)
                                   : encodeSingle(format, view, settings, out.fd());
    if (result != XM_OK)
        return result; // out's destructor removes the unfinished file
    return out.commit();
}

} // namespace imgfmt::writer

// Keeps C++ exceptions, such as a failed allocation, from crossing the C interface.
extern "C" int XMImgFmt_SaveImage(XMImage image, uint32_t type, const ImageSaveInfo* info,
                                  const char* file)
{
    try {
        return imgfmt::writer::saveImage(image, type, info, file);
    } catch (const std::bad_alloc&) {
        return XM_OUT_OF_MEMORY;
    } catch (...) {
        return XM_IMGFMT_ERROR;
    }
}

// XMImgFmt_OpenTiffWriter and friends: a TIFF with explicit compression and
// resolution (used when a page is saved back into a TIFF file, keeping the
// file's compression). Further pages may follow the first one.
#include "OutputFile.h"
#include "PixelRows.h"
#include "TiffEncoder.h"
#include "XMImgFmt.h"

#include <new>

struct XMTiffWriterStruct
{
    imgfmt::writer::AtomicFile file;
    imgfmt::writer::TiffEncoder encoder;
};

extern "C" {

int XMImgFmt_OpenTiffWriter(const char* file, XMTiffWriter* writer)
{
    if (!file || !writer)
        return XM_INVALID_ARG;
    *writer = nullptr;
    try {
        auto handle = std::make_unique<XMTiffWriterStruct>();
        int result = handle->file.open(file);
        if (result == XM_OK)
            result = handle->encoder.openFd(handle->file.fd());
        if (result != XM_OK)
            return result;
        *writer = handle.release();
        return XM_OK;
    } catch (const std::bad_alloc&) {
        return XM_OUT_OF_MEMORY;
    }
}

// info 0: LZW for grey and colour, G4 for 1-bit, JPEG quality 80, the image's
// own resolution.
int XMImgFmt_SaveImageToTiffWriter(XMTiffWriter writer, XMImage image, const TiffSaveInfo* info)
{
    imgfmt::writer::ImageView view;
    if (!writer || imgfmt::writer::viewImage(image, &view) != XM_OK)
        return XM_INVALID_ARG;
    imgfmt::writer::TiffPageOptions options;
    options.compression = view.isBw() ? 4 : 5;
    if (info) {
        options.compression = info->compression;
        options.jpegQuality = int(info->jpegQuality);
        options.resolutionUnit = info->resolutionUnit;
        options.xResolution = info->xResolution;
        options.yResolution = info->yResolution;
    }
    options.pageSubfile = writer->encoder.pageCount() > 0;
    options.thumbnail = writer->encoder.pageCount() == 0;
    try {
        return writer->encoder.writePage(view, options);
    } catch (const std::bad_alloc&) {
        return XM_OUT_OF_MEMORY;
    }
}

int XMImgFmt_CloseTiffWriter(XMTiffWriter writer)
{
    if (!writer)
        return XM_INVALID_ARG;
    std::unique_ptr<XMTiffWriterStruct> owned(writer);
    const int closed = owned->encoder.close();
    if (owned->encoder.pageCount() == 0)
        return XM_FAILED;
    if (closed != XM_OK)
        return closed;
    return owned->file.commit();
}

} // extern "C"

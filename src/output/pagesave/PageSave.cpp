/*
 * Writes one image to a file through the image library. It either rewrites a listed file in its
 * own format or writes an export target, optionally through text recognition. A TIFF that is being
 * rewritten keeps the compression stored in its first page when that compression is in a known
 * set, and falls back to 5 otherwise. Library handles opened here are closed or destroyed before
 * each function returns.
 */
#include "PageSave.h"

#include "XMImgProc.h"

#include <QFile>

namespace PageSave {

namespace {

int writeTiff(XMImage image, const QByteArray& file, const TiffSaveInfo& info)
{
    XMTiffWriter writer = nullptr;
    int rc = XMImgFmt_OpenTiffWriter(file.constData(), &writer);
    if (rc != XM_OK)
        return rc;
    if (!writer)
        return XM_FAILED;
    rc = XMImgFmt_SaveImageToTiffWriter(writer, image, &info);
    // Closing commits the file; a page that failed must not replace it, so
    // the writer is still closed (to release it) but its result only counts
    // when the page went in.
    const int closeRc = XMImgFmt_CloseTiffWriter(writer);
    return rc != XM_OK ? rc : closeRc;
}

int recogniseToFile(XMImage image, const QByteArray& file)
{
    // A recognition manager is made for each call and destroyed whether or not the recognition
    // succeeded.
    XMOCRMgr manager = nullptr;
    int rc = XMImgProc_CreateOCRMgr(0, &manager);
    if (rc != XM_OK)
        return rc;
    rc = XMImgProc_ImageOCRToFile(manager, image, 0, file.constData());
    XMImgProc_DestroyOCRMgr(manager);
    return rc;
}

} // namespace

uint32_t tiffCompressionOf(const QString& file)
{
    const QByteArray name = QFile::encodeName(file);
    XMTiffReader reader = nullptr;
    // A file that cannot be opened as a TIFF gives the fallback 5 instead of an error.
    if (XMImgFmt_OpenTiffReader(name.constData(), &reader) != XM_OK || !reader)
        return 5;
    XMTiffPageInfo info{};
    const int rc = XMImgFmt_LoadImageFromTiffReader(reader, 0, &info, 0, 0, nullptr);
    XMImgFmt_CloseTiffReader(reader);
    // A stored compression of 0, or a failed read of the first page, also gives 5.
    return rc == XM_OK && info.compression != 0 ? info.compression : 5;
}

uint32_t tiffRewriteCompression(uint32_t stored)
{
    switch (stored) {
    case 1:     // none
    case 3:     // CCITT Group 3
    case 4:     // CCITT Group 4
    case 5:     // LZW
    case 7:     // JPEG
    case 8:     // Deflate
    case 32773: // PackBits
        return stored;
    default:
        // Any code outside the list, such as 2, is rewritten as 5.
        return 5;
    }
}

TiffSaveInfo tiffRewriteInfo(XMImage image, uint32_t compression)
{
    uint32_t xDpi = 0, yDpi = 0;
    // The file keeps the image's own DPI; a failed query leaves both values at 0.
    XMBase_GetImageDpi(image, &xDpi, &yDpi);
    TiffSaveInfo info{};
    info.compression = compression;
    info.jpegQuality = 80;
    info.resolutionUnit = 2;
    info.xResolution = float(xDpi);
    info.yResolution = float(yDpi);
    return info;
}

int rewriteOwnFile(XMImage image, const QString& file)
{
    if (!image)
        return XM_INVALID_ARG;
    const QByteArray name = QFile::encodeName(file);
    uint32_t type = 0;
    XMImgFmt_GetImgFmtTypeFromFileName(name.constData(), &type);
    if (type == XM_FMT_TIFF) {
        // The old file's compression must be read here, before writeTiff opens a writer on the
        // same name.
        const uint32_t compression = tiffRewriteCompression(tiffCompressionOf(file));
        return writeTiff(image, name, tiffRewriteInfo(image, compression));
    }
    // Non-TIFF formats, and names whose type query fails (type stays 0), are saved with no save
    // info.
    return XMImgFmt_SaveImage(image, 0, nullptr, name.constData());
}

int writeToTarget(XMImage image, const ImageSaveInfo& info, bool ocr, const QString& target)
{
    if (!image)
        return XM_INVALID_ARG;
    const QByteArray name = QFile::encodeName(target);
    // The recognition path ignores info; only the plain save uses it.
    if (ocr)
        return recogniseToFile(image, name);
    return XMImgFmt_SaveImage(image, 0, &info, name.constData());
}

} // namespace PageSave

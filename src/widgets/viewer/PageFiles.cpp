/*
 * Reads the page count of an image file, or one page of it as an xm::ImagePtr, through the
 * XMImgFmt readers. loadPage tries the PDF reader first and uses the general image reader only
 * when the PDF open fails. pageCount uses only the general reader and always accepts damaged
 * files. Damage is reported through an optional flag, and the general reader accepts damaged data
 * only when that flag is given. Each reader is closed before its function returns.
 */
#include "PageFiles.h"

#include "XMImgFmt.h"

#include <QFile>

namespace PageFiles {

namespace {

xm::ImagePtr loadPdfPage(XMPdfReader pdf, int page)
{
    // PDF coordinates are in points at 72 per inch, so this zoom renders the page at kPdfDpi in
    // both directions.
    const float zoom = float(kPdfDpi) / 72.0f;
    XMImage raw = nullptr;
    const int rc = XMImgFmt_LoadImageFromPdfReader(pdf, uint32_t(page), zoom, zoom, 0, 1, &raw);
    // The raw handle is wrapped before the status is checked, so whatever the load returned is
    // held by the pointer on every path.
    xm::ImagePtr image(raw);
    if (rc != XM_OK)
        return nullptr;
    // The page is stamped with kPdfDpi so that later users of the image see the resolution it was
    // rendered at.
    if (image)
        XMBase_SetImageDpi(image.get(), kPdfDpi, kPdfDpi);
    return image;
}

xm::ImagePtr loadOtherPage(const QByteArray& file, int page, bool* damaged)
{
    // Damaged files are accepted only when the caller passed a flag that can receive the report.
    const uint32_t flags = damaged ? XM_LOAD_ACCEPT_DAMAGED : 0u;
    XMImgReader reader = nullptr;
    const int opened = XMImgFmt_OpenImageReader(file.constData(), flags, &reader);
    // An open that reports damage still goes on to load.
    if ((opened != XM_OK && opened != XM_FILE_DAMAGED) || !reader)
        return nullptr;
    XMImage raw = nullptr;
    const int rc = XMImgFmt_LoadImageFromReader(reader, uint32_t(page), nullptr, 0, 1, &raw);
    XMImgFmt_CloseImageReader(reader);
    xm::ImagePtr image(raw);
    // A load that reports damage is kept only when the caller asked for damaged files. Without a
    // flag, any non-OK status returns null.
    if (!image || (rc != XM_OK && !(damaged && rc == XM_FILE_DAMAGED)))
        return nullptr;
    // The flag is set when either the open or the load reported damage.
    if (damaged)
        *damaged = rc == XM_FILE_DAMAGED || opened == XM_FILE_DAMAGED;
    return image;
}

} // namespace

int pageCount(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    XMImgReader reader = nullptr;
    const int opened = XMImgFmt_OpenImageReader(file.constData(), XM_LOAD_ACCEPT_DAMAGED, &reader);
    if ((opened != XM_OK && opened != XM_FILE_DAMAGED) || !reader)
        return 0;
    uint32_t count = 0;
    const int rc = XMImgFmt_GetImagePageCount(reader, &count);
    XMImgFmt_CloseImageReader(reader);
    // A damaged file still gives its count. Any failure gives 0, so 0 also means the file could
    // not be read.
    return rc == XM_OK || rc == XM_FILE_DAMAGED ? int(count) : 0;
}

xm::ImagePtr loadPage(const QString& path, int page, bool* damaged)
{
    // The flag is cleared first, so every early return leaves it false.
    if (damaged)
        *damaged = false;
    if (page < 0)
        return nullptr;
    const QByteArray file = QFile::encodeName(path);
    XMPdfReader pdf = nullptr;
    if (XMImgFmt_OpenPdfReader(file.constData(), &pdf) == XM_OK && pdf) {
        xm::ImagePtr image = loadPdfPage(pdf, page);
        XMImgFmt_ClosePdfReader(pdf);
        return image;
    }
    return loadOtherPage(file, page, damaged);
}

} // namespace PageFiles

#include "PageFiles.h"

#include "XMImgFmt.h"

#include <QFile>

namespace PageFiles {

namespace {

xm::ImagePtr loadPdfPage(XMPdfReader pdf, int page)
{
    const float zoom = float(kPdfDpi) / 72.0f;
    XMImage raw = nullptr;
    const int rc = XMImgFmt_LoadImageFromPdfReader(pdf, uint32_t(page), zoom, zoom, 0, 1, &raw);
    xm::ImagePtr image(raw);
    if (rc != XM_OK)
        return nullptr;
    if (image)
        XMBase_SetImageDpi(image.get(), kPdfDpi, kPdfDpi);
    return image;
}

xm::ImagePtr loadOtherPage(const QByteArray& file, int page)
{
    XMImgReader reader = nullptr;
    if (XMImgFmt_OpenImageReader(file.constData(), 0, &reader) != XM_OK || !reader)
        return nullptr;
    XMImage raw = nullptr;
    const int rc = XMImgFmt_LoadImageFromReader(reader, uint32_t(page), nullptr, 0, 1, &raw);
    XMImgFmt_CloseImageReader(reader);
    xm::ImagePtr image(raw);
    return rc == XM_OK ? std::move(image) : nullptr;
}

} // namespace

int pageCount(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    XMImgReader reader = nullptr;
    if (XMImgFmt_OpenImageReader(file.constData(), 0, &reader) != XM_OK || !reader)
        return 0;
    uint32_t count = 0;
    const int rc = XMImgFmt_GetImagePageCount(reader, &count);
    XMImgFmt_CloseImageReader(reader);
    return rc == XM_OK ? int(count) : 0;
}

xm::ImagePtr loadPage(const QString& path, int page)
{
    if (page < 0)
        return nullptr;
    const QByteArray file = QFile::encodeName(path);
    XMPdfReader pdf = nullptr;
    if (XMImgFmt_OpenPdfReader(file.constData(), &pdf) == XM_OK && pdf) {
        xm::ImagePtr image = loadPdfPage(pdf, page);
        XMImgFmt_ClosePdfReader(pdf);
        return image;
    }
    return loadOtherPage(file, page);
}

} // namespace PageFiles

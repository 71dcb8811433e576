/*
 * Builds and reads the page list that the virtual scanner feeds when its content is a folder,
 * using the XMImgFmt library. list() sorts the folder's file names with naturalLess, keeps the
 * files whose name maps to a known image format, and adds one PageRef for each page of each kept
 * file. load() reopens the file of one PageRef, decodes that page and converts it with toQImage
 * into an RGB32 image. Reader and Image hold the library handles in unique_ptr, so each return
 * path closes or destroys them.
 */
#include "VirtualFolder.h"

#include "XMImgFmt.h"
#include "XMTwain.h"

#include <QDir>

#include <algorithm>
#include <memory>

namespace xmscan {

namespace {

struct ReaderCloser
{
    void operator()(XMImgReaderStruct* reader) const { XMImgFmt_CloseImageReader(reader); }
};
using Reader = std::unique_ptr<XMImgReaderStruct, ReaderCloser>;

struct ImageDestroyer
{
    void operator()(XMImageStruct* image) const { XMBase_DestroyImage(image); }
};
using Image = std::unique_ptr<XMImageStruct, ImageDestroyer>;

// Returns an empty Reader when the library cannot open the file, so callers can test the result as
// a bool.
Reader openReader(const QString& file)
{
    XMImgReader reader = nullptr;
    if (XMImgFmt_OpenImageReader(file.toLocal8Bit().constData(), 0, &reader) != XM_OK)
        return Reader();
    return Reader(reader);
}

// Rows are read at widthStep apart rather than width, so any bytes past the pixels of a row are
// skipped. A failed info or data query, or a failed allocation, gives a null QImage.
QImage toQImage(XMImage image)
{
    XMImageInfo info{};
    unsigned char* data = nullptr;
    if (XMBase_GetImageInfo(image, &info) != XM_OK || XMBase_GetImageData(image, &data) != XM_OK)
        return QImage();
    QImage out(static_cast<int>(info.width), static_cast<int>(info.height), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    for (uint32_t y = 0; y < info.height; ++y) {
        const unsigned char* in = data + static_cast<size_t>(y) * info.widthStep;
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(static_cast<int>(y)));
        for (uint32_t x = 0; x < info.width; ++x) {
            switch (info.type) {
            case XM_IMAGE_BW:
                // One bit per pixel, highest bit first, and a set bit is black. For example, x =
                // 10 reads byte 1 with mask 0x20.
                row[x] = (in[x >> 3] & (0x80 >> (x & 7))) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                break;
            case XM_IMAGE_GRAY:
                row[x] = qRgb(in[x], in[x], in[x]);
                break;
            case XM_IMAGE_BGR:
                row[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
                break;
            case XM_IMAGE_RGB:
                row[x] = qRgb(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
                break;
            // The fourth byte is not read, so the output has no alpha.
            case XM_IMAGE_BGRA:
                row[x] = qRgb(in[4 * x + 2], in[4 * x + 1], in[4 * x]);
                break;
            // Any other type is read as four bytes per pixel, in red, green, blue order.
            default:
                row[x] = qRgb(in[4 * x], in[4 * x + 1], in[4 * x + 2]);
                break;
            }
        }
    }
    return out;
}

} // namespace

bool VirtualFolder::naturalLess(const QString& a, const QString& b)
{
    int i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            int ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // Compare the runs as numbers of any length: leading zeros off, then
            // the longer run is larger, then digit by digit.
            QStringRef na = a.midRef(i, ei - i), nb = b.midRef(j, ej - j);
            // Stops at one digit, so "000" becomes "0" rather than empty.
            while (na.size() > 1 && na.startsWith(QLatin1Char('0')))
                na = na.mid(1);
            while (nb.size() > 1 && nb.startsWith(QLatin1Char('0')))
                nb = nb.mid(1);
            if (na.size() != nb.size())
                return na.size() < nb.size();
            if (const int c = na.compare(nb))
                return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        // Characters other than digits compare one at a time, ignoring case.
        const int c = QString::compare(a.mid(i, 1), b.mid(j, 1), Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
        ++i;
        ++j;
    }
    // After equal runs, the name with fewer characters left sorts first. Names still equal, such
    // as "page02" and "page2", fall back to plain comparison, which puts "page02" first.
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    return a < b;
}

int VirtualFolder::list(const QString& folder)
{
    // Cleared first, so a failed listing leaves no pages.
    m_pages.clear();
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists() || !dir.isReadable())
        return XMTWAIN_IO_ERROR;
    QStringList names = dir.entryList(QDir::Files | QDir::Readable);
    std::sort(names.begin(), names.end(), naturalLess);
    for (const QString& name : names) {
        const QString file = dir.filePath(name);
        uint32_t type = 0;
        if (XMImgFmt_GetImgFmtTypeFromFileName(file.toLocal8Bit().constData(), &type) != XM_OK ||
            type == XM_FMT_UNKNOWN)
            continue;
        // The count stays 1 when the file cannot be opened as a reader or the count query fails,
        // and a count of 0 is raised to 1 below. Each kept file therefore gives at least one page.
        uint32_t count = 1;
        if (Reader reader = openReader(file))
            XMImgFmt_GetImagePageCount(reader.get(), &count);
        for (uint32_t page = 0; page < std::max(count, 1u); ++page)
            m_pages.push_back({file, static_cast<int>(page)});
    }
    return XM_OK;
}

int VirtualFolder::load(const PageRef& ref, QImage* image, int* dpi)
{
    Reader reader = openReader(ref.file);
    if (!reader)
        return XMTWAIN_IO_ERROR;
    XMImgFmtPageInfo info{};
    XMImage loaded = nullptr;
    if (XMImgFmt_LoadImageFromReader(reader.get(), static_cast<uint32_t>(ref.page), &info, 0, 1,
                                     &loaded) != XM_OK ||
        !loaded)
        return XMTWAIN_IO_ERROR;
    // Owned from here on, so the decoded image is destroyed on every return path.
    Image owned(loaded);
    uint32_t xDpi = 0, yDpi = 0;
    XMBase_GetImageDpi(loaded, &xDpi, &yDpi);
    *dpi = static_cast<int>(xDpi ? xDpi : info.xDpi);
    *image = toQImage(loaded);
    return image->isNull() ? static_cast<int>(XMTWAIN_IO_ERROR) : static_cast<int>(XM_OK);
}

} // namespace xmscan

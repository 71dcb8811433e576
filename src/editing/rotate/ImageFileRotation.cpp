/*
 * Rotates one image file in place. Files that are not a single page, including those whose page
 * count cannot be read, are skipped untouched. A JPEG is first turned losslessly on its compressed
 * data and written through an atomic output file. Any other file, or a JPEG the lossless path
 * declines, is decoded, turned and saved back.
 */
#include "ImageFileRotation.h"

#include "JpegLosslessTurn.h"
#include "OutputFile.h"
#include "XMImgFmt.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace {

struct ReaderCloser
{
    void operator()(XMImgReaderStruct* reader) const { XMImgFmt_CloseImageReader(reader); }
};
using ReaderPtr = std::unique_ptr<XMImgReaderStruct, ReaderCloser>;

FileRotation failed(int code)
{
    return FileRotation{FileRotation::Failed, code};
}

// Retries on EINTR and continues after short writes. A write of zero bytes is reported as ENOSPC.
int writeAll(int fd, const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return imgfmt::writer::resultFromErrno(n < 0 ? errno : ENOSPC);
        done += size_t(n);
    }
    return XM_OK;
}

// The compressed turn; false when the file must be decoded instead.
bool turnLosslessly(const QString& path, PageTurn turn, int* code)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A short read returns false, so the file falls back to decoding rather than failing.
    std::vector<uint8_t> data(size_t(file.size()));
    if (file.read(reinterpret_cast<char*>(data.data()), file.size()) != file.size())
        return false;
    file.close();
    std::vector<uint8_t> turned;
    // Past this check true is returned whatever happens, so a write error comes back through code
    // instead of falling back to decoding.
    if (!jpeglossless::turn(data, turn, &turned))
        return false;
    imgfmt::writer::AtomicFile out;
    const QByteArray local = path.toLocal8Bit();
    *code = out.open(local.constData());
    if (*code == XM_OK)
        *code = writeAll(out.fd(), turned);
    if (*code == XM_OK)
        *code = out.commit();
    return true;
}

// Opens the file afresh: the look at its format closed its reader first, so
// no reader is open while the file is replaced.
FileRotation turnByDecoding(const QByteArray& local, PageTurn turn)
{
    XMImgReader raw = nullptr;
    if (const int rc = XMImgFmt_OpenImageReader(local.constData(), 0, &raw); rc != XM_OK)
        return failed(rc);
    ReaderPtr reader(raw);
    XMImage page = nullptr;
    if (const int rc = XMImgFmt_LoadImageFromReader(raw, 0, nullptr, 0, 1, &page); rc != XM_OK)
        return failed(rc);
    xm::ImagePtr loaded(page);
    reader.reset();
    xm::ImagePtr turned;
    if (const int rc = turnedImage(page, turn, &turned); rc != XM_OK)
        return failed(rc);
    // The source page is freed once the turned copy exists, before saving.
    loaded.reset();
    if (const int rc = XMImgFmt_SaveImage(turned.get(), 0, nullptr, local.constData()); rc != XM_OK)
        return failed(rc);
    return FileRotation{FileRotation::Turned, XM_OK};
}

} // namespace

FileRotation rotateImageFile(const QString& path, PageTurn turn)
{
    const QByteArray local = path.toLocal8Bit();
    XMImgReader raw = nullptr;
    if (const int rc = XMImgFmt_OpenImageReader(local.constData(), 0, &raw); rc != XM_OK)
        return failed(rc);
    ReaderPtr reader(raw);
    uint32_t pages = 0;
    if (XMImgFmt_GetImagePageCount(raw, &pages) != XM_OK || pages != 1)
        return FileRotation{FileRotation::Skipped, XM_OK};
    XMImgFmtPageInfo info{};
    // Called with no image output, only to fill info with the page's format.
    if (const int rc = XMImgFmt_LoadImageFromReader(raw, 0, &info, 0, 0, nullptr); rc != XM_OK)
        return failed(rc);
    reader.reset();
    if (info.format == XM_FMT_JPEG) {
        int code = XM_OK;
        if (turnLosslessly(path, turn, &code))
            return code == XM_OK ? FileRotation{FileRotation::TurnedLossless, XM_OK} : failed(code);
    }
    return turnByDecoding(local, turn);
}

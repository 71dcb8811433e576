/*
 * Helpers for the image reader tests. They run external programs and decode a frame with
 * ImageMagick's identify and convert as a reference. They load a page through the XMImgFmt reader
 * and measure how far two images differ per channel. They also draw a synthetic test card, write
 * zip packages with libzip, read and write whole files, and encode integers in a fixed byte order.
 * peerDecode is built on run, and compare is meant to set its result beside toRgba of what
 * loadPage returns.
 */
#include "ReadTestSupport.h"

#include <QtEndian>

#include "ImageFixtures.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <zip.h>

#include <cstdlib>

namespace ReadTest {

bool haveProgram(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// Returns true only if the program starts within 10 s, ends within timeoutMs, exits normally and
// exits with code 0. On timeout it is killed and reaped. Stdout is stored even when the exit code
// is nonzero.
bool run(const QString& program, const QStringList& args, QByteArray* output, QString* log,
         int timeoutMs)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(10000)) {
        if (log)
            *log = program + ": not started";
        return false;
    }
    // Closing stdin means a program that reads input sees its end instead of waiting.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        if (log)
            *log = program + ": timed out";
        return false;
    }
    const QByteArray out = process.readAllStandardOutput();
    if (output)
        *output = out;
    if (log)
        *log = QString::fromLocal8Bit(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Asks identify for "%w %h" of file[frame], then asks convert for raw 8-bit RGBA on stdout. If any
// step fails, or the byte count is not w*h*4 (76800 for 160x120), it returns a null image.
QImage peerDecode(const QString& file, int frame)
{
    QByteArray size, pixels;
    const QString source = QStringLiteral("%1[%2]").arg(file).arg(frame);
    if (!run(QStringLiteral("identify"), {"-format", "%w %h", source}, &size))
        return QImage();
    const QStringList wh = QString::fromLatin1(size).split(' ');
    if (wh.size() != 2)
        return QImage();
    const int w = wh[0].toInt(), h = wh[1].toInt();
    if (!run(QStringLiteral("convert"), {source, "-depth", "8", "rgba:-"}, &pixels) ||
        pixels.size() != w * h * 4)
        return QImage();
    QImage image(w, h, QImage::Format_RGBA8888);
    for (int y = 0; y < h; ++y)
        memcpy(image.scanLine(y), pixels.constData() + size_t(y) * w * 4, size_t(w) * 4);
    return image;
}

// The reader is closed whether or not the load succeeded. *rc receives the open result or, if the
// open succeeded, the load result, and a failed load yields an empty pointer.
xm::ImagePtr loadPage(const QString& file, uint32_t page, int* rc, XMImgFmtPageInfo* info)
{
    XMImgReader reader = nullptr;
    int result = XMImgFmt_OpenImageReader(file.toUtf8().constData(), 0, &reader);
    XMImage image = nullptr;
    if (result == XM_OK) {
        result = XMImgFmt_LoadImageFromReader(reader, page, info, 0, 1, &image);
        XMImgFmt_CloseImageReader(reader);
    }
    if (rc)
        *rc = result;
    return xm::ImagePtr(image);
}

QImage toRgba(XMImage image)
{
    return Fixtures::toQImage(image).convertToFormat(QImage::Format_RGBA8888);
}

Difference compare(const QImage& a, const QImage& b)
{
    Difference d;
    // Mismatched sizes or a null image return the default (255, 255), the worst values, so any
    // tolerance check fails.
    if (a.size() != b.size() || a.isNull())
        return d;
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888);
    const QImage y = b.convertToFormat(QImage::Format_RGBA8888);
    int64_t sum = 0;
    int max = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 4; ++i) {
            const int diff = std::abs(int(p[i]) - int(q[i]));
            sum += diff;
            max = std::max(max, diff);
        }
    }
    d.max = max;
    // The mean is taken over all four channels, alpha included. For example, a 2x1 pair with one
    // channel off by 8 gives max 8 and mean 8/8 = 1.0.
    d.mean = double(sum) / (double(x.width()) * x.height() * 4);
    return d;
}

// Red ramps 0..255 across and green ramps down, while blue alternates 200/40 in 8-pixel squares.
// Alpha falls from 255 to 55 across, so at width 160, x=159 gives r=255 and a=55. std::max(1, ...)
// avoids division by zero on one-pixel sides.
QImage testCard(int width, int height, bool alpha)
{
    QImage card(width, height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int r = x * 255 / std::max(1, width - 1);
            const int g = y * 255 / std::max(1, height - 1);
            const int b = ((x / 8 + y / 8) % 2) ? 200 : 40;
            const int a = alpha ? 255 - (x * 200 / std::max(1, width - 1)) : 255;
            card.setPixelColor(x, y, QColor(r, g, b, a));
        }
    QPainter p(&card);
    p.fillRect(2, 2, width / 4, height / 4, QColor(255, 0, 0));
    p.fillRect(width / 2, height / 2, width / 4, height / 4, QColor(0, 0, 0));
    p.fillRect(width / 4, height / 2, width / 8, height / 8, QColor(128, 128, 128));
    return card;
}

bool writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries, bool store)
{
    int error = 0;
    // ZIP_TRUNCATE replaces any existing archive; nothing reaches disk until zip_close.
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    bool ok = true;
    for (const auto& entry : entries) {
        // zip_source_buffer keeps the pointer until zip_close: copy it.
        void* copy = std::malloc(size_t(std::max(1, int(entry.second.size()))));
        memcpy(copy, entry.second.constData(), size_t(entry.second.size()));
        zip_source_t* source =
            zip_source_buffer(archive, copy, zip_uint64_t(entry.second.size()), 1);
        const zip_int64_t index = source ? zip_file_add(archive, entry.first.toUtf8().constData(),
                                                        source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                                         : -1;
        if (index < 0) {
            zip_source_free(source);
            ok = false;
            break;
        }
        // Compression is chosen per entry after it is added; 0 asks for the default level.
        zip_set_file_compression(archive, zip_uint64_t(index),
                                 store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    if (!ok) {
        // On any failure the archive is discarded, so no partial package is written.
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // An unreadable file yields an empty array, which cannot be told apart from an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

namespace {
// Stores v in a sizeof(T) array through the qTo*Endian pointer overload. For example, le32(42)
// gives 2A 00 00 00, and be16(42) gives 00 2A.
template <typename T, void (*Store)(T, void*)> QByteArray bytesOf(T v)
{
    QByteArray b(int(sizeof(T)), 0);
    Store(v, b.data());
    return b;
}
} // namespace

QByteArray le16(uint16_t v)
{
    return bytesOf<uint16_t, qToLittleEndian<uint16_t>>(v);
}
QByteArray le32(uint32_t v)
{
    return bytesOf<uint32_t, qToLittleEndian<uint32_t>>(v);
}
QByteArray be16(uint16_t v)
{
    return bytesOf<uint16_t, qToBigEndian<uint16_t>>(v);
}
QByteArray be32(uint32_t v)
{
    return bytesOf<uint32_t, qToBigEndian<uint32_t>>(v);
}

} // namespace ReadTest

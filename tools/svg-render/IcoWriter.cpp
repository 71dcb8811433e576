/*
 * Builds a Windows icon in memory: a 6-byte header, one 16-byte directory entry per image, then
 * the image bodies in the same order. The bodies are encoded first so each entry can state its
 * body's size and offset. All multi-byte fields are little-endian through putU16 and putU32.
 */
#include "IcoWriter.h"

#include <QBuffer>
#include <QtEndian>

namespace {

void putU16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void putU32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// Encodes the image as PNG into memory for the 256-pixel entry.
QByteArray pngData(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return data;
}

// BITMAPINFOHEADER, bottom-up BGRA rows, then the 1-bit AND mask (set bits are
// transparent) with rows padded to 32 bits; the header's height counts both.
QByteArray dibData(const QImage& source)
{
    // Converted to ARGB32 so each pixel is one QRgb read straight from the scan line.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    // Mask rows are padded to whole 32-bit words: 16 pixels take 4 bytes, 48 take 8.
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray out;
    putU32(out, 40);
    putU32(out, quint32(w));
    // Twice the height, because the colour rows and the mask rows both count.
    putU32(out, quint32(2 * h));
    putU16(out, 1);
    putU16(out, 32);
    putU32(out, 0);
    // Pixel and mask bytes together; 16 x 16 gives 16 * 16 * 4 + 4 * 16 = 1088.
    putU32(out, quint32(w * h * 4 + maskStride * h));
    // Resolution and colour-count fields, all zero; with them the header is 40 bytes.
    for (int i = 0; i < 4; ++i)
        putU32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            putU32(out, row[x]); // 0xAARRGGBB little-endian is B, G, R, A
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray maskRow(maskStride, '\0');
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(row[x]) == 0)
                maskRow[x / 8] = char(maskRow[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(maskRow);
    }
    return out;
}

} // namespace

QByteArray encodeIco(const QVector<QImage>& images)
{
    QVector<QByteArray> bodies;
    for (const QImage& image : images) {
        // Any null image or side over 256 rejects the whole list before any byte is written. An
        // empty list yields a 6-byte header with a count of 0.
        if (image.isNull() || image.width() > 256 || image.height() > 256)
            return QByteArray();
        // Only the width is tested: a width of 256 gives a PNG body, any other size a bitmap.
        bodies.append(image.width() == 256 ? pngData(image) : dibData(image));
    }
    QByteArray out;
    // Reserved 0, then type 1, which marks an icon rather than a cursor.
    putU16(out, 0);
    putU16(out, 1);
    putU16(out, quint16(images.size()));
    // The first body starts after the header and all entries: with three images, 6 + 48 = 54.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        // A side of 256 is stored as 0 in the one-byte fields.
        out.append(char(images[i].width() & 0xFF));
        out.append(char(images[i].height() & 0xFF));
        out.append('\0'); // no palette
        out.append('\0');
        // One colour plane, 32 bits per pixel.
        putU16(out, 1);
        putU16(out, 32);
        putU32(out, quint32(bodies[i].size()));
        putU32(out, offset);
        offset += quint32(bodies[i].size());
    }
    for (const QByteArray& body : bodies)
        out.append(body);
    return out;
}

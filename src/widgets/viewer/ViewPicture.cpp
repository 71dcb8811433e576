/*
 * Lets Qt see the pixels of an XMImage. wrap builds a QImage over the image's own buffer, choosing
 * the format from the image type. pixelColour reads one pixel straight from that buffer using the
 * same per-type byte layouts, and colourText formats that colour for the tooltip. Both readers
 * fetch the info and the data pointer first, and they give a null image or false when either
 * fails.
 */
#include "ViewPicture.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace ViewPicture {

namespace {
// An unknown type, and BGRA on a big-endian machine, give Format_Invalid, which wrap turns into a
// null QImage.
QImage::Format formatFor(uint32_t type)
{
    switch (type) {
    case XM_IMAGE_BW:
        return QImage::Format_Mono;
    case XM_IMAGE_GRAY:
        return QImage::Format_Grayscale8;
    case XM_IMAGE_BGR:
        return QImage::Format_BGR888;
    case XM_IMAGE_RGB:
        return QImage::Format_RGB888;
    // ARGB32 is one 32-bit word per pixel: B, G, R, A in memory only when
    // the machine is little-endian.
    case XM_IMAGE_BGRA:
        return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QImage::Format_ARGB32
                                                             : QImage::Format_Invalid;
    case XM_IMAGE_RGBA:
        return QImage::Format_RGBA8888;
    default:
        return QImage::Format_Invalid;
    }
}
} // namespace

QImage wrap(XMImage image)
{
    XMImageInfo info;
    unsigned char* data = nullptr;
    if (!image || XMBase_GetImageInfo(image, &info) != XM_OK ||
        XMBase_GetImageData(image, &data) != XM_OK || !data)
        return QImage();
    const QImage::Format format = formatFor(info.type);
    if (format == QImage::Format_Invalid)
        return QImage();
    // The writable-buffer constructor, so that setting the colour table
    // below does not detach into a copy of the pixels.
    QImage picture(data, int(info.width), int(info.height), int(info.widthStep), format);
    // Bit 0 maps to white and bit 1 to black, which matches how pixelColour reads BW pixels.
    if (format == QImage::Format_Mono)
        picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    return picture;
}

bool pixelColour(XMImage image, int x, int y, Rgb* colour)
{
    XMImageInfo info;
    unsigned char* data = nullptr;
    if (!image || !colour || XMBase_GetImageInfo(image, &info) != XM_OK ||
        XMBase_GetImageData(image, &data) != XM_OK || !data)
        return false;
    // The negative checks come first, so the unsigned casts compare only non-negative values with
    // the image size.
    if (x < 0 || y < 0 || uint32_t(x) >= info.width || uint32_t(y) >= info.height)
        return false;
    // The row offset is computed in size_t so that a large widthStep times y does not overflow
    // int.
    const unsigned char* row = data + size_t(info.widthStep) * size_t(y);
    switch (info.type) {
    case XM_IMAGE_BW: {
        // Pixels are packed with the most significant bit first, and a set bit means black. For x
        // = 10, the bit is in byte 1, shifted right by 5.
        const bool black = (row[x >> 3] >> (7 - (x & 7))) & 1;
        const int v = black ? 0 : 255;
        *colour = {v, v, v};
        return true;
    }
    case XM_IMAGE_GRAY:
        *colour = {row[x], row[x], row[x]};
        return true;
    case XM_IMAGE_BGR: {
        const unsigned char* p = row + 3 * size_t(x);
        *colour = {p[2], p[1], p[0]};
        return true;
    }
    case XM_IMAGE_RGB: {
        const unsigned char* p = row + 3 * size_t(x);
        *colour = {p[0], p[1], p[2]};
        return true;
    }
    case XM_IMAGE_BGRA: {
        const unsigned char* p = row + 4 * size_t(x);
        *colour = {p[2], p[1], p[0]};
        return true;
    }
    case XM_IMAGE_RGBA: {
        const unsigned char* p = row + 4 * size_t(x);
        *colour = {p[0], p[1], p[2]};
        return true;
    }
    default:
        return false;
    }
}

QString colourText(int x, int y, const Rgb& c)
{
    // The translated format must keep its eight conversions in the same order, because asprintf
    // fills them by position and r, g, b are passed twice. For r = 255, g = 128, b = 0 the text
    // shows "RGB(255, 128, 0)" and "HTML(#FF8000)".
    const QString format = QCoreApplication::translate(
        "XMImgView", "X: %d, Y: %d\nRGB(%d, %d, %d)\nHTML(#%02X%02X%02X)");
    return QString::asprintf(format.toUtf8().constData(), x, y, c.r, c.g, c.b, c.r, c.g, c.b);
}

} // namespace ViewPicture

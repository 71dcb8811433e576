/*
 * Builds synthetic images in the library's image type and converts them to and from QImage.
 * makeImage and makePageQImage draw deterministic patterns. toQImage and fromQImage map library
 * types 1 to 6 onto Qt formats. samePixels compares two library images row by row, each through
 * its own stride. rowBytes gives the meaningful bytes per row that both copying and comparing use,
 * so row padding up to widthStep is left out.
 */
#include "ImageFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <cstring>

namespace Fixtures {

namespace {
uint32_t rowBytes(const XMImageInfo& info)
{
    // Bits per pixel, indexed by image type: 1 bit, 8-bit gray, two 24-bit types and two 32-bit
    // types. A row rounds up to whole bytes, e.g. width 10 of type 1 gives (10 + 7) / 8 = 2.
    static const uint32_t bits[] = {0, 1, 8, 24, 24, 32, 32};
    return (info.width * bits[info.type] + 7) / 8;
}
} // namespace

xm::ImagePtr makeImage(uint32_t type, uint32_t width, uint32_t height, uint32_t seed)
{
    XMImage raw = nullptr;
    if (XMBase_CreateImage(width, height, type, 1, &raw) != XM_OK)
        return nullptr;
    xm::ImagePtr img(raw);
    XMImageInfo info;
    XMBase_GetImageInfo(raw, &info);
    unsigned char* data = nullptr;
    XMBase_GetImageData(raw, &data);
    const uint32_t channels = type == 2 ? 1 : (type <= 4 ? 3 : 4);
    for (uint32_t y = 0; y < height; ++y) {
        unsigned char* row = data + size_t(y) * info.widthStep;
        for (uint32_t x = 0; x < width; ++x) {
            // Ink marks the border, a vertical line at half the width, a horizontal line at a
            // third of the height, and diagonals every 7 pixels shifted by the seed.
            const bool ink = x == 0 || y == 0 || x == width - 1 || y == height - 1 ||
                             x == width / 2 || y == height / 3 || ((x + y + seed) % 7 == 0);
            if (type == 1) {
                if (ink)
                    row[x >> 3] |= uint8_t(0x80u >> (x & 7));
                continue;
            }
            for (uint32_t c = 0; c < channels; ++c) {
                // Each channel gets its own gradient slope, e.g. channel 0 at x 2, y 1, seed 0
                // gives 2*37 + 1*53 = 127. Alpha instead falls from 255 to 128 along the diagonal.
                // Ink forces the colour channels to 0.
                uint32_t v = (x * (37 + c * 11) + y * (53 + c * 7) + seed * 13 + c * 40) & 0xFF;
                if (c == 3)
                    v = 255 - ((x + y) & 0x7F);
                row[x * channels + c] = uint8_t(ink && c < 3 ? 0 : v);
            }
        }
    }
    return img;
}

QImage makePageQImage(int width, int height, QImage::Format format)
{
    QImage page(width, height, QImage::Format_RGB888);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 30));
    const int margin = width / 10, lineH = qMax(2, height / 60);
    // Bars are lineH tall with a gap of one bar height, inside a margin of a tenth of the width.
    // Their lengths cycle between 60 and 99 percent of the text width, e.g. width 600 gives 480 *
    // 60 / 100 = 288 pixels for the first bar.
    for (int y = margin, i = 0; y + lineH < height - margin; y += lineH * 2, ++i) {
        const int len = (width - 2 * margin) * (60 + (i * 37) % 40) / 100;
        p.drawRect(margin, y, len, lineH);
    }
    p.end();
    return page.convertToFormat(format);
}

QImage toQImage(XMImage image)
{
    XMImageInfo info;
    if (!image || XMBase_GetImageInfo(image, &info) != XM_OK)
        return QImage();
    unsigned char* data = nullptr;
    XMBase_GetImageData(image, &data);
    QImage::Format format;
    switch (info.type) {
    case 1:
        format = QImage::Format_Mono;
        break;
    case 2:
        format = QImage::Format_Grayscale8;
        break;
    case 3:
    case 4:
        format = QImage::Format_RGB888;
        break;
    default:
        format = QImage::Format_RGBA8888;
        break;
    }
    QImage out(int(info.width), int(info.height), format);
    if (format == QImage::Format_Mono)
        out.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    const uint32_t bytes = rowBytes(info);
    for (uint32_t y = 0; y < info.height; ++y) {
        unsigned char* dst = out.scanLine(int(y));
        const unsigned char* src = data + size_t(y) * info.widthStep;
        std::memcpy(dst, src, bytes);
        // Types 3 and 5 hold the first and third bytes of each pixel the other way round from Qt's
        // RGB888 and RGBA8888, so those bytes are swapped after the copy.
        if (info.type == 3 || info.type == 5) {
            const uint32_t n = info.type == 3 ? 3 : 4;
            for (uint32_t x = 0; x < info.width; ++x)
                std::swap(dst[x * n], dst[x * n + 2]);
        }
    }
    return out;
}

xm::ImagePtr fromQImage(const QImage& source)
{
    QImage image = source;
    uint32_t type;
    switch (image.format()) {
    case QImage::Format_Mono:
        type = 1;
        // Our convention is 1 = black: flip the bits when index 1 is the lighter colour.
        if (image.colorCount() == 2 && qGray(image.color(1)) > qGray(image.color(0))) {
            image.invertPixels();
        }
        break;
    case QImage::Format_Grayscale8:
        type = 2;
        break;
    case QImage::Format_RGB888:
        type = 4;
        break;
    default:
        image = image.convertToFormat(QImage::Format_RGBA8888);
        type = 6;
        break;
    }
    XMImageInfo info{uint32_t(image.width()), uint32_t(image.height()), type,
                     uint32_t(image.bytesPerLine()), 1};
    XMImage raw = nullptr;
    if (XMBase_CreateImageWithData(image.constBits(), &info, &raw) != XM_OK)
        return nullptr;
    return xm::ImagePtr(raw);
}

bool samePixels(XMImage a, XMImage b)
{
    XMImageInfo ia, ib;
    // Any nonzero status from either lookup counts as a failure, making the images unequal.
    if (XMBase_GetImageInfo(a, &ia) || XMBase_GetImageInfo(b, &ib))
        return false;
    if (ia.width != ib.width || ia.height != ib.height || ia.type != ib.type)
        return false;
    unsigned char *da = nullptr, *db = nullptr;
    XMBase_GetImageData(a, &da);
    XMBase_GetImageData(b, &db);
    const uint32_t full = ia.type == 1 ? ia.width / 8 : rowBytes(ia);
    const uint32_t restBits = ia.type == 1 ? ia.width % 8 : 0;
    for (uint32_t y = 0; y < ia.height; ++y) {
        const unsigned char* ra = da + size_t(y) * ia.widthStep;
        const unsigned char* rb = db + size_t(y) * ib.widthStep;
        if (std::memcmp(ra, rb, full) != 0)
            return false;
        if (restBits) {
            // Keeps only the leading restBits bits of the last partial byte, e.g. width 11 gives
            // restBits 3 and mask 0xE0, so unused trailing bits cannot cause a mismatch.
            const unsigned char mask = uint8_t(0xFF00u >> restBits);
            if ((ra[full] & mask) != (rb[full] & mask))
                return false;
        }
    }
    return true;
}

QString writeQImage(const QImage& image, const QString& path, const char* format, int quality)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The parent folder is created first; a failed save returns an empty string instead of the
    // path.
    return image.save(path, format, quality) ? path : QString();
}

} // namespace Fixtures

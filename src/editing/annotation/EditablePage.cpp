/*
 * Converts between XM image handles and QImage. wrap reads the handle's info, data pointer and DPI
 * and builds a QImage on the handle's pixel buffer. It gives a one-bit page a white-0, black-1
 * colour table and flips pages whose origin is not 1. toPage goes the other way: it describes a
 * rendered QImage to XMBase_CreateImageWithData with origin 1 and sets its DPI. Only four formats
 * are mapped each way (one-bit, grey, RGB, RGBA); any other format gives a null result.
 */
#include "EditablePage.h"

#include <cmath>

namespace {

// Dots per inch divided by this gives dots per metre, the unit QImage stores.
constexpr double metersPerInch = 0.0254;

// Any other XM type maps to Format_Invalid, and wrap then returns a null image.
QImage::Format formatForType(uint32_t type)
{
    switch (type) {
    case XM_IMAGE_BW:
        return QImage::Format_Mono;
    case XM_IMAGE_GRAY:
        return QImage::Format_Grayscale8;
    case XM_IMAGE_RGB:
        return QImage::Format_RGB888;
    case XM_IMAGE_RGBA:
        return QImage::Format_RGBA8888;
    default:
        return QImage::Format_Invalid;
    }
}

// Returns 0 for any other format, for example Format_RGB32, and toPage then returns null.
uint32_t typeForFormat(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Mono:
        return XM_IMAGE_BW;
    case QImage::Format_Grayscale8:
        return XM_IMAGE_GRAY;
    case QImage::Format_RGB888:
        return XM_IMAGE_RGB;
    case QImage::Format_RGBA8888:
        return XM_IMAGE_RGBA;
    default:
        return 0;
    }
}

} // namespace

QImage EditablePage::wrap(XMImage image)
{
    XMImageInfo info{};
    unsigned char* data = nullptr;
    if (!image || XMBase_GetImageInfo(image, &info) != XM_OK ||
        XMBase_GetImageData(image, &data) != XM_OK || !data)
        return QImage();
    const QImage::Format format = formatForType(info.type);
    if (format == QImage::Format_Invalid)
        return QImage();
    // This constructor uses the handle's buffer without copying, so an unflipped image must not
    // outlive the handle. widthStep is taken as the row length in bytes, so padded rows are read
    // correctly.
    QImage wrapped(data, int(info.width), int(info.height), int(info.widthStep), format);
    if (wrapped.isNull())
        return QImage();
    // The base layer's one-bit pages store 1 for black.
    if (format == QImage::Format_Mono)
        wrapped.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Rows stored bottom first would show the page upside down.
    if (info.origin != 1)
        wrapped = wrapped.mirrored(false, true);
    uint32_t xDpi = 0;
    uint32_t yDpi = 0;
    if (XMBase_GetImageDpi(image, &xDpi, &yDpi) == XM_OK && xDpi > 0 && yDpi > 0) {
        // Example: 300 dpi / 0.0254 = 11811.02, rounded to 11811 dots per metre. A DPI that is
        // zero or unreadable leaves QImage's default.
        wrapped.setDotsPerMeterX(int(std::lround(xDpi / metersPerInch)));
        wrapped.setDotsPerMeterY(int(std::lround(yDpi / metersPerInch)));
    }
    return wrapped;
}

xm::ImagePtr EditablePage::toPage(const QImage& rendered, uint32_t xDpi, uint32_t yDpi)
{
    if (rendered.isNull())
        return nullptr;
    XMImageInfo info{};
    info.width = uint32_t(rendered.width());
    info.height = uint32_t(rendered.height());
    info.type = typeForFormat(rendered.format());
    // QImage pads each row to 4 bytes, so a 1001-pixel RGB888 row is 3004 bytes, not 3003; passing
    // bytesPerLine keeps the rows aligned.
    info.widthStep = uint32_t(rendered.bytesPerLine());
    // Top row first, the order QImage uses, and the same value wrap treats as needing no flip.
    info.origin = 1;
    XMImage page = nullptr;
    if (info.type == 0 || XMBase_CreateImageWithData(rendered.constBits(), &info, &page) != XM_OK)
        return nullptr;
    // The handle is only put into an owner once creation has succeeded.
    xm::ImagePtr owned(page);
    XMBase_SetImageDpi(page, xDpi, yDpi);
    return owned;
}

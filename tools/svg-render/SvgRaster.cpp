/*
 * Renders an SVG with QSvgRenderer, stretching it onto a transparent image of exactly the
 * requested size, and returns it as straight ARGB32; an unreadable file gives a null image with
 * *error set.
 */
#include "SvgRaster.h"

#include <QPainter>
#include <QSvgRenderer>

QImage renderSvg(const QString& svgPath, const QSize& size, QString* error)
{
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid()) {
        *error = QStringLiteral("%1: not a readable SVG").arg(svgPath);
        return QImage();
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

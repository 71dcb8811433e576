#include "AnnotationRenderer.h"

#include <QGraphicsScene>
#include <QPainter>

QImage AnnotationRenderer::render(QGraphicsScene& scene, const QRectF& source, const QSize& size,
                                  int dotsPerMeterX, int dotsPerMeterY)
{
    if (size.isEmpty())
        return QImage();
    // Painting into 32-bit pixels is the fast path of the raster engine; the
    // page is converted to 24 bits once at the end.
    QImage canvas(size, QImage::Format_RGB32);
    if (canvas.isNull())
        return QImage();
    // A page with transparency is flattened onto white paper.
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        scene.render(&painter, QRectF(), source, Qt::KeepAspectRatio);
    }
    QImage page = canvas.convertToFormat(QImage::Format_RGB888);
    page.setDotsPerMeterX(dotsPerMeterX);
    page.setDotsPerMeterY(dotsPerMeterY);
    return page;
}

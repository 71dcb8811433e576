// Burns a scene into a page: the source rectangle of the scene painted into
// a new 24-bit colour image of the page's size and resolution, keeping the
// aspect ratio. For the editor's scene the source is the page itself, so
// page pixels that no annotation covers come back unchanged.
#ifndef TALOMA_ANNOTATIONRENDERER_H
#define TALOMA_ANNOTATIONRENDERER_H

#include <QImage>
#include <QRectF>
#include <QSize>

class QGraphicsScene;

namespace AnnotationRenderer {

// A Format_RGB888 image of size with the given dots per metre; null for an
// empty size or when the image cannot be allocated.
QImage render(QGraphicsScene& scene, const QRectF& source, const QSize& size, int dotsPerMeterX,
              int dotsPerMeterY);

} // namespace AnnotationRenderer

#endif

// The outline of a filled arrow from a start point to an end point: the tip
// at the end, two barbs and two notches 25 and 22 pixels back from it, and
// the tail at the start. Pure geometry, so the shape is tested on its own.
#ifndef TALOMA_ARROWPATH_H
#define TALOMA_ARROWPATH_H

#include <QPainterPath>
#include <QPointF>
#include <QVector>

namespace ArrowPath {

// The closed outline in drawing order: end, lower barb, lower notch, start,
// upper notch, upper barb, end ("lower" is the -v side of the arrow's frame).
QVector<QPointF> points(const QPointF& start, const QPointF& end);

// The same outline as a closed path.
QPainterPath path(const QPointF& start, const QPointF& end);

} // namespace ArrowPath

#endif

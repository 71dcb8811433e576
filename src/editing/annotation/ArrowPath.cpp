#include "ArrowPath.h"

#include <cmath>

namespace {

// Barbs and notches, measured back from the tip along the shaft and out
// from it.
constexpr float barbBack = 25.0f;
constexpr float barbOut = 15.0f;
constexpr float notchBack = 22.0f;
constexpr float notchOut = 10.0f;

} // namespace

QVector<QPointF> ArrowPath::points(const QPointF& start, const QPointF& end)
{
    // Single precision keeps the outline identical to the one the arrows of
    // earlier pages were drawn with.
    const float dx = float(end.x() - start.x());
    const float dy = float(end.y() - start.y());
    const float angle = std::atan2(dy, dx);
    const float length = std::sqrt(dx * dx + dy * dy);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const auto place = [&](float u, float v) {
        return QPointF(start.x() + double(u * c - v * s), start.y() + double(u * s + v * c));
    };
    return {end,   place(length - barbBack, -barbOut),  place(length - notchBack, -notchOut),
            start, place(length - notchBack, notchOut), place(length - barbBack, barbOut),
            end};
}

QPainterPath ArrowPath::path(const QPointF& start, const QPointF& end)
{
    const QVector<QPointF> outline = points(start, end);
    QPainterPath path(outline.first());
    for (int i = 1; i < outline.size(); ++i)
        path.lineTo(outline[i]);
    path.closeSubpath();
    return path;
}

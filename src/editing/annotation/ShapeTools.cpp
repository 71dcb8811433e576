/*
 * Drawing tools for the editor scene. forMode maps a mode number to a tool. Each tool's begin
 * makes a new graphics item styled from AnnotationStyle and remembers the start point, and extend
 * reshapes that item from the start to the pointer. The rectangle is outlined and filled in the
 * brush colour, the ellipse and line use the pen, and the arrow is outlined with the pen and
 * filled in the pen colour. The pen tool adds each position to one QPainterPath held in a
 * StrokeItem, which caches its bounds.
 */
#include "ShapeTools.h"

#include "ArrowPath.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>

namespace {

// Example: (10,10) to (4,2) gives a box at (4,2) of size 6x8, so dragging up or left still works.
QRectF spanned(const QPointF& a, const QPointF& b)
{
    return QRectF(a, b).normalized();
}

} // namespace

// A stroke of many points: its bounds come from the points and the pen's
// half width, not from stroking the whole outline again on every move.
class StrokeItem : public QGraphicsPathItem
{
public:
    using QGraphicsPathItem::QGraphicsPathItem;

    // Clears the cached bounds so the next boundingRect() measures the new path.
    void setStroke(const QPainterPath& path)
    {
        setPath(path);
        m_bounds = QRectF();
    }
    QRectF boundingRect() const override
    {
        // A null rectangle means the bounds have not been measured since the last setStroke.
        if (m_bounds.isNull()) {
            const qreal half = pen().widthF() / 2 + 1;
            // Example: an 8-pixel pen pads the control-point box by 8/2 + 1 = 5 on each side.
            m_bounds = path().controlPointRect().adjusted(-half, -half, half, half);
        }
        return m_bounds;
    }

private:
    mutable QRectF m_bounds;
};

std::unique_ptr<ShapeTool> ShapeTool::forMode(int mode)
{
    switch (mode) {
    // The numbers are GraphicsScene::Mode values; 0 and 4 (text) give no tool.
    case 1:
        return std::make_unique<RectTool>();
    case 2:
        return std::make_unique<EllipseTool>();
    case 3:
        return std::make_unique<LineTool>();
    case 5:
        return std::make_unique<ArrowTool>();
    case 6:
        return std::make_unique<PenTool>();
    default:
        return nullptr;
    }
}

QGraphicsItem* RectTool::begin(const QPointF& start, const AnnotationStyle& style)
{
    m_start = start;
    // Starts at 1x1 so a click alone leaves a visible box.
    m_item = new QGraphicsRectItem(QRectF(start, QSizeF(1, 1)));
    // The outline takes only the brush's colour, not the chosen pen width or style.
    m_item->setPen(QPen(style.brush.color()));
    m_item->setBrush(style.brush);
    return m_item;
}

void RectTool::extend(const QPointF& pos)
{
    m_item->setRect(spanned(m_start, pos));
}

QGraphicsItem* EllipseTool::begin(const QPointF& start, const AnnotationStyle& style)
{
    m_start = start;
    m_item = new QGraphicsEllipseItem(QRectF(start, QSizeF(1, 1)));
    m_item->setPen(style.pen);
    return m_item;
}

void EllipseTool::extend(const QPointF& pos)
{
    m_item->setRect(spanned(m_start, pos));
}

QGraphicsItem* LineTool::begin(const QPointF& start, const AnnotationStyle& style)
{
    m_start = start;
    // A zero-length line at the press, stretched by each move.
    m_item = new QGraphicsLineItem(QLineF(start, start));
    m_item->setPen(style.pen);
    return m_item;
}

void LineTool::extend(const QPointF& pos)
{
    m_item->setLine(QLineF(m_start, pos));
}

QGraphicsItem* ArrowTool::begin(const QPointF& start, const AnnotationStyle& style)
{
    m_start = start;
    // With start and end equal, the angle is atan2(0,0) = 0, so a small head with barbs 25 back
    // and 15 out appears pointing right at the press.
    m_item = new QGraphicsPathItem(ArrowPath::path(start, start));
    m_item->setPen(style.pen);
    // Filled in the pen colour so the head and shaft are solid.
    m_item->setBrush(QBrush(style.pen.color(), Qt::SolidPattern));
    return m_item;
}

void ArrowTool::extend(const QPointF& pos)
{
    m_item->setPath(ArrowPath::path(m_start, pos));
}

QGraphicsItem* PenTool::begin(const QPointF& start, const AnnotationStyle& style)
{
    // A press alone leaves a dot.
    m_path = QPainterPath(start);
    // The one-pixel diagonal gives the path some length, so the round-capped pen draws a dot.
    m_path.lineTo(start + QPointF(1, 1));
    m_item = new StrokeItem(m_path);
    m_item->setPen(style.pen);
    return m_item;
}

void PenTool::extend(const QPointF& pos)
{
    // Each move adds one segment; the whole path goes back into the item and its bounds are
    // measured again.
    m_path.lineTo(pos);
    m_item->setStroke(m_path);
}

// The drawing tools of the annotation editor, one small class each: a press
// makes the tool's item, each move while the button is held reshapes it.
// The scene adds the item and owns it; a tool only keeps a pointer to the
// item it is drawing until the next press.
#ifndef TALOMA_SHAPETOOLS_H
#define TALOMA_SHAPETOOLS_H

#include "AnnotationStyle.h"

#include <QPainterPath>
#include <QPointF>

#include <memory>

class QGraphicsItem;
class QGraphicsEllipseItem;
class QGraphicsLineItem;
class QGraphicsPathItem;
class QGraphicsRectItem;

class ShapeTool
{
public:
    virtual ~ShapeTool() = default;
    // The new item for a press at start (not yet in a scene).
    virtual QGraphicsItem* begin(const QPointF& start, const AnnotationStyle& style) = 0;
    // Reshapes the item begun last for the pointer at pos.
    virtual void extend(const QPointF& pos) = 0;

    // The tool of an editor mode (1 rectangle, 2 ellipse, 3 line, 5 arrow,
    // 6 pen), or none (0 none, 4 text).
    static std::unique_ptr<ShapeTool> forMode(int mode);
};

// A filled box, outlined and filled in the brush's colour.
class RectTool : public ShapeTool
{
public:
    QGraphicsItem* begin(const QPointF& start, const AnnotationStyle& style) override;
    void extend(const QPointF& pos) override;

private:
    QGraphicsRectItem* m_item = nullptr;
    QPointF m_start;
};

// An unfilled ellipse inside the dragged box.
class EllipseTool : public ShapeTool
{
public:
    QGraphicsItem* begin(const QPointF& start, const AnnotationStyle& style) override;
    void extend(const QPointF& pos) override;

private:
    QGraphicsEllipseItem* m_item = nullptr;
    QPointF m_start;
};

// A straight line from the press to the pointer.
class LineTool : public ShapeTool
{
public:
    QGraphicsItem* begin(const QPointF& start, const AnnotationStyle& style) override;
    void extend(const QPointF& pos) override;

private:
    QGraphicsLineItem* m_item = nullptr;
    QPointF m_start;
};

// A filled arrow from the press to the pointer.
class ArrowTool : public ShapeTool
{
public:
    QGraphicsItem* begin(const QPointF& start, const AnnotationStyle& style) override;
    void extend(const QPointF& pos) override;

private:
    QGraphicsPathItem* m_item = nullptr;
    QPointF m_start;
};

// A free-hand stroke through every pointer position.
class PenTool : public ShapeTool
{
public:
    QGraphicsItem* begin(const QPointF& start, const AnnotationStyle& style) override;
    void extend(const QPointF& pos) override;

private:
    class StrokeItem* m_item = nullptr;
    QPainterPath m_path;
};

#endif

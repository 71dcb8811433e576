/*
 * Draws each scroll bar element from the geometry's rectangles and the image set, choosing each
 * element's state from the pressed and hovered parts. paintPart skips any element whose rectangle
 * is empty, so hidden bars draw nothing. Arrows and the corner are scaled whole, while grooves and
 * sliders are drawn as nine-patches using the stretch rectangle stored for that part and state.
 */
#include "XMScrollBarPainter.h"

#include <QPainter>

namespace {

bool sameBar(int a, int b)
{
    return (xmIsHorizontalPart(a) && xmIsHorizontalPart(b)) ||
           (xmIsVerticalPart(a) && xmIsVerticalPart(b));
}

bool isArrow(int part)
{
    return part == XM_SCROLL_LEFT || part == XM_SCROLL_RIGHT || part == XM_SCROLL_UP ||
           part == XM_SCROLL_DOWN;
}

bool isSlider(int part)
{
    return part == XM_SCROLL_HSLIDER || part == XM_SCROLL_VSLIDER;
}

void paintPart(QPainter& painter, const XMScrollGeometry& geometry, const XMScrollImages& images,
               int part, int pressedPart, int hoverPart)
{
    const QRect r = geometry.partRect(part);
    if (r.isEmpty())
        return;
    const int state = xmScrollPartState(part, pressedPart, hoverPart);
    const QImage& image = images.image(part, state);
    if (image.isNull()) {
        painter.fillRect(r, xmScrollPartColour(part, state));
        return;
    }
    if (isArrow(part) || part == XM_SCROLL_CORNER)
        painter.drawImage(r, image);
    else
        xmDrawNinePatch(painter, r, image, images.stretchRect(part, state));
}

} // namespace

int xmScrollPartState(int part, int pressedPart, int hoverPart)
{
    if (!isArrow(part) && !isSlider(part))
        return XM_STATE_NORMAL;
    if (pressedPart == part)
        return XM_STATE_PUSH;
    // Pressing a different part of the same bar, or hovering over any part of it, makes this arrow
    // or slider hot.
    if (sameBar(part, pressedPart) || sameBar(part, hoverPart))
        return XM_STATE_HOT;
    return XM_STATE_NORMAL;
}

QColor xmScrollPartColour(int part, int state)
{
    if (part == XM_SCROLL_CORNER)
        return Qt::white;
    // These tables are indexed directly by state, so state must be a valid state code; grooves and
    // any other part keep the default grey of 220.
    static const int arrow[3] = {220, 180, 140};
    static const int slider[3] = {180, 140, 100};
    int grey = 220;
    if (isArrow(part))
        grey = arrow[state];
    else if (isSlider(part))
        grey = slider[state];
    return QColor(grey, grey, grey);
}

void xmPaintScrollBars(QPainter& painter, const XMScrollGeometry& geometry,
                       const XMScrollImages& images, int pressedPart, int hoverPart)
{
    // Each groove is drawn before its arrows and slider so they paint over it, and the corner is
    // drawn last.
    static const int order[] = {XM_SCROLL_HGROOVE, XM_SCROLL_LEFT,    XM_SCROLL_RIGHT,
                                XM_SCROLL_HSLIDER, XM_SCROLL_VGROOVE, XM_SCROLL_UP,
                                XM_SCROLL_DOWN,    XM_SCROLL_VSLIDER, XM_SCROLL_CORNER};
    for (int part : order)
        paintPart(painter, geometry, images, part, pressedPart, hoverPart);
}

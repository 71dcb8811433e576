// Paints the shown scroll bars of a self-drawn widget, last in its paint
// event: horizontal groove, left and right arrows, slider; vertical groove,
// up and down arrows, slider; the corner when both bars are shown. Each
// element uses its image from the set, or a plain colour when none is set.
// pressedPart and hoverPart are scroll part codes the widget keeps from its
// mouse handling. GUI thread.
#ifndef TALOMA_XMSCROLLBARPAINTER_H
#define TALOMA_XMSCROLLBARPAINTER_H

#include "XMScrollGeometry.h"
#include "XMScrollImages.h"

#include <QColor>

class QPainter;

// The state an arrow or slider is drawn in: pushed while it is pressed, hot
// while any part of its bar is pressed or hovered, otherwise normal.
int xmScrollPartState(int part, int pressedPart, int hoverPart);

// The colour of an element without image.
QColor xmScrollPartColour(int part, int state);

void xmPaintScrollBars(QPainter& painter, const XMScrollGeometry& geometry,
                       const XMScrollImages& images, int pressedPart, int hoverPart);

#endif

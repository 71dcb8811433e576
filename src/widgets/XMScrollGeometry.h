// Geometry of the self-drawn scroll bars shared by the thumbnail bar and the
// viewer: part codes, the floating-point content rectangle and the bar
// rectangles, slider and hit test computed from them.
//
// How a widget uses it (GUI thread, plain values, no Qt object):
//   XMContentRect content{...};             // where the content lies, widget coords
//   XMScrollGeometry g(size(), thickness, sliderMin, hShown, vShown, content);
//   g.partRect(XM_SCROLL_HSLIDER);          // rectangles to paint (empty if hidden)
//   int part = g.hitTest(pos);              // XM_SCROLL_NONE when no bar part is hit
//   content.translate(g.hDragShift(dx), 0); // slider drag by dx pixels
// Paint the bars with XMScrollBarPainter (XMScrollBarPainter.h) from an
// XMScrollImages set.
#ifndef TALOMA_XMSCROLLGEOMETRY_H
#define TALOMA_XMSCROLLGEOMETRY_H

#include <QPoint>
#include <QRect>
#include <QSize>

// Scroll part codes; the numbers are shared by every self-drawn widget.
enum XMScrollPart
{
    XM_SCROLL_NONE = 0,
    XM_SCROLL_HGROOVE = 1,
    XM_SCROLL_HSLIDER = 2,
    XM_SCROLL_LEFT = 3,
    XM_SCROLL_RIGHT = 4,
    XM_SCROLL_VGROOVE = 5,
    XM_SCROLL_VSLIDER = 6,
    XM_SCROLL_UP = 7,
    XM_SCROLL_DOWN = 8,
    XM_SCROLL_CORNER = 9
};

// True for the parts 1..4 (horizontal bar) and 5..8 (vertical bar).
inline bool xmIsHorizontalPart(int part)
{
    return part >= 1 && part <= 4;
}
inline bool xmIsVerticalPart(int part)
{
    return part >= 5 && part <= 8;
}

// Rounds to the nearest integer, halves away from zero.
int xmNearest(double v);

// The content in widget coordinates; right and bottom are exclusive edges.
struct XMContentRect
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
    void translate(double dx, double dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // No gap at the far end unless the content is smaller than the view, and
    // never starting after 0.
    void clampHorizontally(double viewWidth);
    void clampVertically(double viewHeight);
    void centreHorizontally(double viewWidth);
    void centreVertically(double viewHeight);
    // Content coordinates of a widget point: (p.x - nearest(left), p.y - nearest(top)).
    QPoint toContent(const QPoint& widgetPoint) const;
    QPoint toWidget(const QPoint& contentPoint) const;
};

class XMScrollGeometry
{
public:
    XMScrollGeometry(const QSize& widgetSize, int thickness, int sliderMin, bool hShown,
                     bool vShown, const XMContentRect& content);

    bool hShown() const { return m_hShown; }
    bool vShown() const { return m_vShown; }
    // The view without the shown bars: W - vb and H - hb.
    int viewWidth() const;
    int viewHeight() const;

    // The rectangle of a part; empty when its bar (or, for the corner, one of
    // the bars) is hidden.
    QRect partRect(int part) const;

    // The part under p in the fixed order slider, arrows, groove (horizontal
    // then vertical), corner; XM_SCROLL_NONE when none.
    int hitTest(const QPoint& p) const;
    // True when p is on any part of a shown bar or the corner.
    bool isOnBar(const QPoint& p) const { return hitTest(p) != XM_SCROLL_NONE; }

    // Slider drags: how far the content moves (added to left or top) when the
    // slider is dragged by d pixels, so the slider follows the mouse.
    double hDragShift(int dx) const;
    double vDragShift(int dy) const;

private:
    struct Slider
    {
        int pos = 0;
        int len = 0;
        bool atMinimum = false;
    };
    Slider slider(double start, double contentLength, int trackLength, int viewLength) const;
    Slider hSlider() const;
    Slider vSlider() const;
    double dragShift(int d, double contentLength, int trackLength, int viewLength,
                     bool atMinimum) const;

    int m_w;
    int m_h;
    int m_b;
    int m_min;
    bool m_hShown;
    bool m_vShown;
    XMContentRect m_content;
};

#endif

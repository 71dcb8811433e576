/*
 * Works out where a self-drawn widget's scroll bars and their parts lie, from the widget size, bar
 * thickness, minimum slider length, which bars are shown and the content rectangle in widget
 * coordinates. XMContentRect keeps the content placed against the view by clamping or centring,
 * and converts points between widget and content coordinates. XMScrollGeometry derives part
 * rectangles, hit tests them and maps slider drags back to content shifts. Slider position and
 * length scale the content offset and the visible length onto the track between the two arrows.
 */
#include "XMScrollGeometry.h"

#include <cmath>

// std::lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int xmNearest(double v)
{
    return static_cast<int>(std::lround(v));
}

// A gap at the right is closed first, then a positive left is pulled back to 0, so content
// narrower than the view ends at left 0: left 10, width 50 in view 100 moves to left 50, then to
// 0.
void XMContentRect::clampHorizontally(double viewWidth)
{
    if (viewWidth > right)
        translate(viewWidth - right, 0);
    if (left > 0)
        translate(-left, 0);
}

void XMContentRect::clampVertically(double viewHeight)
{
    if (viewHeight > bottom)
        translate(0, viewHeight - bottom);
    if (top > 0)
        translate(0, -top);
}

void XMContentRect::centreHorizontally(double viewWidth)
{
    // Places the content's middle at the view's middle, e.g. width 50 in view 100 gives left 25.
    translate((viewWidth - width()) / 2 - left, 0);
}

void XMContentRect::centreVertically(double viewHeight)
{
    translate(0, (viewHeight - height()) / 2 - top);
}

QPoint XMContentRect::toContent(const QPoint& p) const
{
    // The content origin is rounded to whole pixels so the two conversions are exact inverses.
    return QPoint(p.x() - xmNearest(left), p.y() - xmNearest(top));
}

QPoint XMContentRect::toWidget(const QPoint& p) const
{
    return QPoint(p.x() + xmNearest(left), p.y() + xmNearest(top));
}

XMScrollGeometry::XMScrollGeometry(const QSize& widgetSize, int thickness, int sliderMin,
                                   bool hShown, bool vShown, const XMContentRect& content)
    : m_w(widgetSize.width()), m_h(widgetSize.height()), m_b(thickness), m_min(sliderMin),
      m_hShown(hShown), m_vShown(vShown), m_content(content)
{}

int XMScrollGeometry::viewWidth() const
{
    return m_w - (m_vShown ? m_b : 0);
}

int XMScrollGeometry::viewHeight() const
{
    return m_h - (m_hShown ? m_b : 0);
}

QRect XMScrollGeometry::partRect(int part) const
{
    const int b = m_b;
    const int hb = m_hShown ? b : 0;
    const int vb = m_vShown ? b : 0;
    if (xmIsHorizontalPart(part) && !m_hShown)
        return QRect();
    if (xmIsVerticalPart(part) && !m_vShown)
        return QRect();
    switch (part) {
    case XM_SCROLL_HGROOVE:
        // The horizontal groove leaves out the vertical bar's width, so it stops where the corner
        // square begins.
        return QRect(0, m_h - b, m_w - vb, b);
    case XM_SCROLL_LEFT:
        return QRect(0, m_h - b, b, b);
    case XM_SCROLL_RIGHT:
        return QRect(m_w - b - vb, m_h - b, b, b);
    case XM_SCROLL_HSLIDER: {
        const Slider s = hSlider();
        // The slider position is measured from the end of the leading arrow, hence the offset by
        // b.
        return QRect(b + s.pos, m_h - b, s.len, b);
    }
    case XM_SCROLL_VGROOVE:
        return QRect(m_w - b, 0, b, m_h - hb);
    case XM_SCROLL_UP:
        return QRect(m_w - b, 0, b, b);
    case XM_SCROLL_DOWN:
        return QRect(m_w - b, m_h - b - hb, b, b);
    case XM_SCROLL_VSLIDER: {
        const Slider s = vSlider();
        return QRect(m_w - b, b + s.pos, b, s.len);
    }
    case XM_SCROLL_CORNER:
        return (m_hShown && m_vShown) ? QRect(m_w - b, m_h - b, b, b) : QRect();
    default:
        return QRect();
    }
}

int XMScrollGeometry::hitTest(const QPoint& p) const
{
    // Sliders and arrows lie inside their groove, so they are tried before it.
    static const int order[] = {XM_SCROLL_HSLIDER, XM_SCROLL_LEFT,    XM_SCROLL_RIGHT,
                                XM_SCROLL_HGROOVE, XM_SCROLL_VSLIDER, XM_SCROLL_UP,
                                XM_SCROLL_DOWN,    XM_SCROLL_VGROOVE, XM_SCROLL_CORNER};
    for (int part : order) {
        const QRect r = partRect(part);
        if (!r.isEmpty() && r.contains(p))
            return part;
    }
    return XM_SCROLL_NONE;
}

XMScrollGeometry::Slider XMScrollGeometry::slider(double start, double contentLength,
                                                  int trackLength, int viewLength) const
{
    Slider s;
    // Empty content makes the slider fill the whole track.
    if (contentLength <= 0) {
        s.len = trackLength;
        return s;
    }
    const double L = trackLength;
    // start is 0 or negative once scrolled. With track 100, content 400, view 200 and start -100:
    // pos is 25, end is round(300*100/400)=75 and len is 50.
    s.pos = xmNearest(-start * L / contentLength);
    const int end = xmNearest((viewLength - start) * L / contentLength);
    s.len = end - s.pos;
    // A slider shorter than the minimum is lengthened, and the scroll range is mapped onto the
    // remaining track. With min 20, track 100, content 10000, view 100 and start -4950: pos is
    // round(80*4950/9900)=40.
    if (s.len < m_min) {
        s.len = m_min;
        s.atMinimum = true;
        const double overflow = contentLength - viewLength;
        s.pos = overflow > 0 ? xmNearest((L - m_min) * (-start) / overflow) : 0;
    }
    return s;
}

XMScrollGeometry::Slider XMScrollGeometry::hSlider() const
{
    const int vb = m_vShown ? m_b : 0;
    // The track is the width less both arrows and any vertical bar, and the view is the width less
    // that bar.
    return slider(m_content.left, m_content.width(), m_w - 2 * m_b - vb, m_w - vb);
}

XMScrollGeometry::Slider XMScrollGeometry::vSlider() const
{
    const int hb = m_hShown ? m_b : 0;
    return slider(m_content.top, m_content.height(), m_h - 2 * m_b - hb, m_h - hb);
}

double XMScrollGeometry::dragShift(int d, double contentLength, int trackLength, int viewLength,
                                   bool atMinimum) const
{
    // This reverses the slider mapping, and the sign is negative because dragging right moves the
    // content left. A minimum-length slider travels over trackLength minus m_min; otherwise each
    // track pixel is content/track, e.g. track 100, content 400 and d 10 give -40.
    if (atMinimum && trackLength > m_min)
        return -d * (contentLength - viewLength) / (trackLength - m_min);
    if (trackLength <= 0)
        return 0;
    return -d * contentLength / trackLength;
}

double XMScrollGeometry::hDragShift(int dx) const
{
    const int vb = m_vShown ? m_b : 0;
    // The slider is recomputed to learn whether it is at its minimum length, which selects the
    // mapping.
    return dragShift(dx, m_content.width(), m_w - 2 * m_b - vb, m_w - vb, hSlider().atMinimum);
}

double XMScrollGeometry::vDragShift(int dy) const
{
    const int hb = m_hShown ? m_b : 0;
    return dragShift(dy, m_content.height(), m_h - 2 * m_b - hb, m_h - hb, vSlider().atMinimum);
}

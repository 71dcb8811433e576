/*
 * Keeps the on-screen rectangle where an image is drawn inside a view, and derives zoom, pan and
 * pixel hit tests from it. Each zoom command settles the scroll bar flags for its target size,
 * sets the rectangle (mostly through rescale) and then calls normalise. normalise centres the
 * rectangle on an axis where it fits and otherwise leaves no gap at either edge. Panning goes
 * through moveBy, which also ends in normalise. setRect keeps only rectangles at least kEpsilon
 * wide and high; m_valid records whether the current one qualifies, and scale, pixelAt and the pan
 * calls do nothing without it.
 */
#include "ViewZoomModel.h"

#include <algorithm>
#include <cmath>

namespace {
// Tolerance in pixels: sizes closer than this count as equal, and rectangles narrower or lower
// than this are rejected as invalid.
constexpr float kEpsilon = 0.001f;
}

void ViewZoomModel::setImageSize(const QSize& size)
{
    // Any empty size is stored as a default QSize, and an empty image also drops the rectangle and
    // hides both bars through clear.
    m_image = size.isEmpty() ? QSize() : size;
    if (m_image.isEmpty())
        clear();
}

double ViewZoomModel::scale() const
{
    if (!hasImage() || !m_valid)
        return 0.0;
    // Scale is read from the width alone, e.g. a 400 px wide image drawn 600 px wide gives 1.5.
    return double(m_rect.width()) / double(m_image.width());
}

ViewRect ViewZoomModel::fittedRect() const
{
    ViewRect r;
    if (!hasImage())
        return r;
    const int W = m_view.width(), H = m_view.height();
    const int w = m_image.width(), h = m_image.height();
    float width = float(w), height = float(h), left, top;
    // Only an image larger than the view on some axis is shrunk; one that fits keeps its real size
    // and is centred.
    if (w > W || h > H) {
        // Compares aspect ratios without division, in 64 bits so the products cannot overflow int;
        // true means width is the limiting side. E.g. view 800x600, image 1600x900: 600*1600 >=
        // 800*900, so the image becomes 800x450 with top (600-450)/2 = 75.
        if (qint64(H) * w >= qint64(W) * h) {
            width = float(W);
            height = float(W) * float(h) / float(w);
            left = 0;
            top = (float(H) - height) / 2;
        } else {
            height = float(H);
            width = float(H) * float(w) / float(h);
            top = 0;
            left = (float(W) - width) / 2;
        }
    } else {
        left = float(W - w) / 2;
        top = float(H - h) / 2;
    }
    r.left = left;
    r.top = top;
    r.right = left + width;
    r.bottom = top + height;
    return r;
}

QSizeF ViewZoomModel::fittedSize() const
{
    const ViewRect r = fittedRect();
    return QSizeF(r.width(), r.height());
}

void ViewZoomModel::clear()
{
    m_rect = ViewRect();
    m_valid = false;
    hideBars();
}

void ViewZoomModel::setRect(const ViewRect& rect)
{
    // The later divisions by the rectangle's size in rescale and pixelAt rely on this, since both
    // check m_valid first.
    m_valid = rect.width() >= kEpsilon && rect.height() >= kEpsilon;
    m_rect = m_valid ? rect : ViewRect();
}

void ViewZoomModel::fitWindowSize()
{
    // The fitted rectangle is never larger than the view, so no bar is shown.
    hideBars();
    setRect(fittedRect());
    normalise();
}

void ViewZoomModel::realSize()
{
    decideBars(float(m_image.width()), float(m_image.height()));
    // No anchor point, so the rectangle grows or shrinks about its current centre to exactly the
    // image size.
    rescale(float(m_image.width()), float(m_image.height()), nullptr);
    normalise();
}

QSizeF ViewZoomModel::fitWidthTarget(int viewWidth) const
{
    const QSizeF fitted = fittedSize();
    const float w = float(m_image.width()), h = float(m_image.height());
    // Width is the view width, raised to the fitted width if smaller and capped at kMaxZoom times
    // the image; height follows the image aspect for that width, clamped the same way. E.g. image
    // 1000x2000, view 500x400: fitted is 200x400, so the target is 500x1000 unless kMaxZoom caps
    // it.
    const float tw = std::min(std::max(float(fitted.width()), float(viewWidth)), kMaxZoom * w);
    const float th =
        std::min(std::max(float(fitted.height()), h * float(viewWidth) / w), kMaxZoom * h);
    return QSizeF(tw, th);
}

void ViewZoomModel::fitWindowWidth()
{
    hideBars();
    QSizeF target = fitWidthTarget(m_view.width());
    // If the width fit overflows the view height a vertical bar is set and the target recomputed
    // for a width of m_view.width() - m_b; if that narrower target fits the height after all, the
    // bar is dropped and the full-width target restored.
    if (m_scrollEnabled && target.height() > m_view.height()) {
        m_vBar = true;
        target = fitWidthTarget(m_view.width() - m_b);
        if (m_view.height() >= target.height()) {
            m_vBar = false;
            target = fitWidthTarget(m_view.width());
        }
    }
    rescale(float(target.width()), float(target.height()), nullptr);
    normalise();
}

bool ViewZoomModel::sameSize(const QSizeF& a, const QSizeF& b) const
{
    return std::fabs(float(a.width()) - float(b.width())) < kEpsilon &&
           std::fabs(float(a.height()) - float(b.height())) < kEpsilon;
}

bool ViewZoomModel::samePercent(float a, float b) const
{
    const float w = float(m_image.width());
    // Compares two widths as whole percentages of the image width, e.g. with a 1000 px image 1996
    // and 2004 both round to 200 and count as equal.
    return std::lround(100.0f * a / w) == std::lround(100.0f * b / w);
}

QSizeF ViewZoomModel::zoomTarget(bool in, bool fine) const
{
    const float cw = m_rect.width(), ch = m_rect.height();
    if (fine) {
        // Fine steps add or remove 1% of the image per axis, at least one pixel (5 px for a 500 px
        // wide image); coarse steps multiply or divide by kStep.
        const float sx = std::max(1.0f, 0.01f * float(m_image.width()));
        const float sy = std::max(1.0f, 0.01f * float(m_image.height()));
        return in ? QSizeF(cw + sx, ch + sy) : QSizeF(cw - sx, ch - sy);
    }
    return in ? QSizeF(cw * kStep, ch * kStep) : QSizeF(cw / kStep, ch / kStep);
}

bool ViewZoomModel::zoomIn(const QPointF* about, bool fine)
{
    if (!hasImage())
        return false;
    const QSizeF limit(kMaxZoom * float(m_image.width()), kMaxZoom * float(m_image.height()));
    // Already at the maximum: false tells the caller there is nothing to repaint.
    if (sameSize(QSizeF(m_rect.width(), m_rect.height()), limit))
        return false;
    QSizeF target = zoomTarget(true, fine);
    const bool belowLimit = float(limit.width()) - float(target.width()) >= kEpsilon &&
                            float(limit.height()) - float(target.height()) >= kEpsilon;
    // A step that would pass the limit, or that lands in the same whole percent as it, snaps to
    // the limit exactly, so the next call sees sameSize and stops.
    if (!belowLimit || samePercent(float(target.width()), float(limit.width())))
        target = limit;
    decideBars(float(target.width()), float(target.height()));
    rescale(float(target.width()), float(target.height()), about);
    normalise();
    return true;
}

bool ViewZoomModel::zoomOut(const QPointF* about, bool fine)
{
    if (!hasImage())
        return false;
    // The fitted size is the smallest zoom allowed.
    const QSizeF limit = fittedSize();
    if (sameSize(QSizeF(m_rect.width(), m_rect.height()), limit))
        return false;
    QSizeF target = zoomTarget(false, fine);
    const bool aboveLimit = float(target.width()) - float(limit.width()) >= kEpsilon &&
                            float(target.height()) - float(limit.height()) >= kEpsilon;
    if (!aboveLimit || samePercent(float(target.width()), float(limit.width())))
        target = limit;
    decideBars(float(target.width()), float(target.height()));
    rescale(float(target.width()), float(target.height()), about);
    normalise();
    return true;
}

void ViewZoomModel::decideBars(float nw, float nh)
{
    hideBars();
    if (!m_scrollEnabled)
        return;
    const float W = float(m_view.width()), H = float(m_view.height()), b = float(m_b);
    // Once one bar is on, the other axis is compared against the view size less b. E.g. view
    // 800x600, b 16, content 1000x590: horizontal bar, and 590 > 584 adds the vertical one too.
    if (nw > W) {
        m_hBar = true;
        m_vBar = nh > H - b;
    } else if (nh > H) {
        m_vBar = true;
        m_hBar = nw > W - b;
    }
}

void ViewZoomModel::rescale(float nw, float nh, const QPointF* about)
{
    ViewRect r = m_rect;
    const float ow = r.width(), oh = r.height();
    // A rectangle with no size has no point to keep still; grow it from
    // its centre instead of dividing by zero.
    if (about && m_valid) {
        const float px = float(about->x()), py = float(about->y());
        // Keeps the point under about fixed: its offset from the edge scales by nw/ow. E.g. px
        // 100, left 0, ow 200, nw 400: left becomes -100, so the point that sat halfway is still
        // at x 100.
        r.left = px - (px - r.left) * nw / ow;
        r.top = py - (py - r.top) * nh / oh;
    } else {
        r.left -= (nw - ow) / 2;
        r.top -= (nh - oh) / 2;
    }
    r.right = r.left + nw;
    r.bottom = r.top + nh;
    setRect(r);
}

void ViewZoomModel::normalise()
{
    if (!m_valid)
        return;
    const float vw = float(viewWidth()), vh = float(viewHeight());
    ViewRect& r = m_rect;
    // Narrower content is centred; wider content is shifted so its right edge is not inside the
    // view, then so its left edge is not past 0. E.g. vw 800, left -300, right 700: shifted by 100
    // to span -200..800.
    if (vw >= r.width()) {
        r.translate((vw - r.width()) / 2 - r.left, 0);
    } else {
        if (vw > r.right)
            r.translate(vw - r.right, 0);
        if (r.left > 0)
            r.translate(-r.left, 0);
    }
    if (vh >= r.height()) {
        r.translate(0, (vh - r.height()) / 2 - r.top);
    } else {
        if (vh > r.bottom)
            r.translate(0, vh - r.bottom);
        if (r.top > 0)
            r.translate(0, -r.top);
    }
}

void ViewZoomModel::moveBy(float dx, float dy)
{
    if (!m_valid)
        return;
    // Moves first and lets normalise clamp, so a pan past an edge stops at that edge.
    m_rect.translate(dx, dy);
    normalise();
}

void ViewZoomModel::stepHorizontally(bool positive)
{
    // One arrow step is a tenth of the content size, e.g. 120 px for 1200 px wide content;
    // positive moves the rectangle right.
    const float d = m_rect.width() / 10;
    moveBy(positive ? d : -d, 0);
}

void ViewZoomModel::stepVertically(bool positive)
{
    const float d = m_rect.height() / 10;
    moveBy(0, positive ? d : -d);
}

void ViewZoomModel::dragHSlider(int dx)
{
    // The scroll geometry turns the slider movement into a content shift, which is then applied
    // like a pan.
    moveBy(float(scrollGeometry().hDragShift(dx)), 0);
}

void ViewZoomModel::dragVSlider(int dy)
{
    moveBy(0, float(scrollGeometry().vDragShift(dy)));
}

bool ViewZoomModel::pixelAt(const QPointF& point, int* px, int* py) const
{
    if (!hasImage() || !m_valid)
        return false;
    const int w = m_image.width(), h = m_image.height();
    // Offsets are truncated to whole view pixels, then scaled by image size over rectangle size,
    // e.g. at scale 2 a view offset of 7.6 becomes 7 and maps to pixel 3.
    const float dx = std::trunc(float(point.x()) - m_rect.left);
    const float dy = std::trunc(float(point.y()) - m_rect.top);
    const int x = int(std::trunc(float(w) * dx / m_rect.width()));
    const int y = int(std::trunc(float(h) * dy / m_rect.height()));
    if (x < 0 || x >= w || y < 0 || y >= h)
        return false;
    if (px)
        *px = x;
    if (py)
        *py = y;
    return true;
}

XMScrollGeometry ViewZoomModel::scrollGeometry() const
{
    XMContentRect content;
    content.left = m_rect.left;
    content.top = m_rect.top;
    content.right = m_rect.right;
    content.bottom = m_rect.bottom;
    // Built fresh on each call from the current rectangle, view, bar flags and sizes, so it always
    // matches the last zoom or pan.
    return XMScrollGeometry(m_view, m_b, m_sliderMin, m_hBar, m_vBar, content);
}

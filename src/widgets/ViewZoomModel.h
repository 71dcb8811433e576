// The viewer's geometry without a widget: where the image lies in the view
// (the content rectangle), which scroll bars are shown, and how fitting,
// zooming, scrolling and panning move the rectangle. The image viewer keeps
// one and calls it from its operations and event handlers; tests call it
// directly. Plain copyable value, any thread.
//
// Positions and sizes are single precision on purpose: zoom steps of 1.2
// land on the same sizes (120, 144, 172.8 percent ...) on every run, and the
// "same whole percentage" tests of the zoom limits depend on them.
#ifndef TALOMA_VIEWZOOMMODEL_H
#define TALOMA_VIEWZOOMMODEL_H

#include "XMScrollGeometry.h"

#include <QPointF>
#include <QSize>
#include <QSizeF>

struct ViewRect
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    float width() const { return right - left; }
    float height() const { return bottom - top; }
    void translate(float dx, float dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
};

class ViewZoomModel
{
public:
    // The largest zoom, as a multiple of the image size.
    static constexpr float kMaxZoom = 20.0f;
    static constexpr float kStep = 1.2f;

    // Widget settings (the widget checks ranges and its own state).
    void setScrollEnabled(bool on) { m_scrollEnabled = on; }
    void setScrollSize(int b) { m_b = b; }
    void setSliderMinimum(int m) { m_sliderMin = m; }
    bool scrollEnabled() const { return m_scrollEnabled; }
    int scrollSize() const { return m_b; }
    int sliderMinimum() const { return m_sliderMin; }

    // The widget size. Changing it alone moves nothing; the widget refits.
    void setViewSize(const QSize& size) { m_view = size; }
    QSize viewSize() const { return m_view; }

    // A new image size; an empty size clears the rectangle and the bars.
    // The rectangle is not changed otherwise: the caller decides whether
    // to keep the zoom or to fit.
    void setImageSize(const QSize& size);
    QSize imageSize() const { return m_image; }
    bool hasImage() const { return !m_image.isEmpty(); }

    const ViewRect& rect() const { return m_rect; }
    bool isValid() const { return m_valid; }
    bool hBarShown() const { return m_hBar; }
    bool vBarShown() const { return m_vBar; }
    // Content width / image width; 0 without an image or a valid rectangle.
    double scale() const;

    // The fitted rectangle for the current image and view: a large image is
    // shrunk to fit whole, a small one is shown at its own size; centred.
    ViewRect fittedRect() const;
    QSizeF fittedSize() const;

    // The commands. Each leaves the rectangle normalised.
    void fitWindowSize();
    void fitWindowWidth();
    void realSize();
    // One zoom step about a widget point, or about the rectangle's centre
    // when about is null; fine = the 1 percent step. False when the size
    // is already at its limit and nothing changed.
    bool zoomIn(const QPointF* about, bool fine);
    bool zoomOut(const QPointF* about, bool fine);

    // Moves the content (pan, arrows, wheel on a bar) and normalises.
    void moveBy(float dx, float dy);
    // One tenth of the content size in the direction of an arrow or wheel
    // turn over a bar: positive = the content moves right/down.
    void stepHorizontally(bool positive);
    void stepVertically(bool positive);
    // A slider dragged by d pixels; the slider follows the mouse.
    void dragHSlider(int dx);
    void dragVSlider(int dy);

    // The building blocks, public so tests can hold them to their rules.
    void clear();
    void hideBars() { m_hBar = m_vBar = false; }
    void decideBars(float nw, float nh);
    void rescale(float nw, float nh, const QPointF* about);
    void normalise();
    void setRect(const ViewRect& rect);

    // The image pixel under a widget point; false when it is off the image.
    bool pixelAt(const QPointF& point, int* px, int* py) const;

    // The bars' geometry for painting and hit tests.
    XMScrollGeometry scrollGeometry() const;
    // The view without the shown bars.
    int viewWidth() const { return m_view.width() - (m_vBar ? m_b : 0); }
    int viewHeight() const { return m_view.height() - (m_hBar ? m_b : 0); }

private:
    QSizeF zoomTarget(bool in, bool fine) const;
    QSizeF fitWidthTarget(int viewWidth) const;
    bool sameSize(const QSizeF& a, const QSizeF& b) const;
    bool samePercent(float a, float b) const;

    QSize m_view;
    QSize m_image;
    ViewRect m_rect;
    bool m_valid = false;
    bool m_hBar = false;
    bool m_vBar = false;
    bool m_scrollEnabled = false;
    int m_b = 10;
    int m_sliderMin = 8;
};

#endif

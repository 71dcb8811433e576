/*
 * A widget that shows one owned image through a ViewZoomModel for geometry and a ViewPicture for
 * drawing. replaceImage swaps the image and rewraps the picture. A change of image size resets the
 * zoom model and refits it to the window, while a same-size change keeps the current zoom.
 * Commands return XM_OK, a library code, or kRefused while a scroll part is pressed or a pan or
 * drop runs; zoom and rotate also need an image, and appearance settings are refused once one is
 * loaded. A zero-delay single-shot timer keeps calling the picture's prefetch for the visible area
 * while it returns true.
 */
#include "XMImgView.h"

#include "ViewPicture.h"

#include <QDebug>
#include <QGuiApplication>
#include <QToolTip>

namespace {
// Codes returned next to XM_OK: kRefused for a view that is busy or in the wrong state,
// kInvalidArg for a null or out-of-range argument.
constexpr int kRefused = 1;
constexpr int kInvalidArg = 3;

bool fineStepHeld()
{
    // Exactly Ctrl, with no other modifier, selects fine zoom steps.
    return QGuiApplication::queryKeyboardModifiers() == Qt::ControlModifier;
}
} // namespace

XMImgView::XMImgView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    // Needed so moves without a button held still reach mouseMoveEvent for hover and pixel
    // reports.
    setMouseTracking(true);
    setAcceptDrops(true);
    // Every pixel is painted in paintEvent; skipping Qt's own background
    // fill saves a full-widget fill per frame while panning.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_zoom.setViewSize(size());
    // Zero interval and single shot: each slice runs once control returns to the event loop, and
    // the lambda re-arms it only while there is more work.
    m_prefetch.setSingleShot(true);
    m_prefetch.setInterval(0);
    connect(&m_prefetch, &QTimer::timeout, this, [this] {
        // A few milliseconds at a time, so input is never kept waiting.
        if (m_image && m_zoom.isValid() && m_picture.prefetch(m_zoom.rect(), rect(), 4))
            m_prefetch.start();
    });
}

XMImgView::~XMImgView()
{
    // clearImage drops the picture before the image it wraps.
    clearImage();
    m_scrollImages = XMScrollImages();
    qDebug() << "~XMImgView";
}

bool XMImgView::isBusy() const
{
    return m_pressedPart != XM_SCROLL_NONE || m_panning || m_dropping;
}

bool XMImgView::refusesZoom() const
{
    return isBusy() || !m_image;
}

bool XMImgView::refusesSetting() const
{
    // Settings are accepted only with no image loaded and nothing in progress.
    return isBusy() || m_image;
}

void XMImgView::endPanAndDrop()
{
    m_panning = false;
    // (-1, -1) marks that no pan position is held.
    m_panPos = QPoint(-1, -1);
    m_dropping = false;
}

void XMImgView::replaceImage(xm::ImagePtr image)
{
    // The picture shares the old buffer; let go of it before the buffer goes.
    m_picture.clear();
    m_image = std::move(image);
    m_picture.setPicture(ViewPicture::wrap(m_image.get()));
}

void XMImgView::emitScale()
{
    emit scaleChanged(m_zoom.scale());
}

void XMImgView::refit()
{
    m_zoom.setViewSize(size());
    m_zoom.fitWindowSize();
}

int XMImgView::setImage(XMImage image)
{
    XMImage raw = nullptr;
    // The view keeps its own clone and does not take over the caller's image; on a failed clone
    // the library's code is returned and nothing changes.
    const int rc = XMBase_CloneImage(image, 0, 1, &raw);
    if (rc != XM_OK)
        return rc;
    return setImage(xm::ImagePtr(raw));
}

int XMImgView::setImage(xm::ImagePtr image)
{
    if (!image)
        return kInvalidArg;
    xm::ImagePtr copy = std::move(image);
    XMImageInfo info;
    XMBase_GetImageInfo(copy.get(), &info);
    const QSize newSize(int(info.width), int(info.height));
    // A new image of the same size keeps zoom, pan and bars; only a size change refits and emits a
    // new scale.
    const bool sameSize = m_image && newSize == m_zoom.imageSize();
    endPanAndDrop();
    replaceImage(std::move(copy));
    if (sameSize) {
        update();
        return XM_OK;
    }
    m_zoom.setImageSize(newSize);
    refit();
    updateCursor();
    emitScale();
    update();
    return XM_OK;
}

int XMImgView::clearImage()
{
    endPanAndDrop();
    m_picture.clear();
    m_image.reset();
    m_zoom.setImageSize(QSize());
    updateCursor();
    update();
    // Scale 0 tells listeners no image is shown.
    emit scaleChanged(0.0);
    return XM_OK;
}

int XMImgView::getImage(XMImage* image) const
{
    if (!image)
        return kInvalidArg;
    *image = m_image.get();
    return XM_OK;
}

void XMImgView::afterZoom()
{
    updateCursor();
    update();
    emitScale();
}

int XMImgView::fitWindowSize()
{
    if (refusesZoom())
        return kRefused;
    m_zoom.fitWindowSize();
    afterZoom();
    return XM_OK;
}

int XMImgView::fitWindowWidth()
{
    if (refusesZoom())
        return kRefused;
    m_zoom.fitWindowWidth();
    afterZoom();
    return XM_OK;
}

int XMImgView::realSize()
{
    if (refusesZoom())
        return kRefused;
    m_zoom.realSize();
    afterZoom();
    return XM_OK;
}

int XMImgView::zoomAt(bool in, const QPoint* center, bool fine)
{
    if (refusesZoom())
        return kRefused;
    // A null centre lets the model zoom about the middle of the current rectangle.
    const QPointF about = center ? QPointF(*center) : QPointF();
    const QPointF* point = center ? &about : nullptr;
    // afterZoom runs only when the model reports a change, so zooming at a limit emits nothing,
    // yet XM_OK is still returned.
    if (in ? m_zoom.zoomIn(point, fine) : m_zoom.zoomOut(point, fine))
        afterZoom();
    return XM_OK;
}

int XMImgView::zoomIn(const QPoint* center)
{
    return zoomAt(true, center, fineStepHeld());
}

int XMImgView::zoomOut(const QPoint* center)
{
    return zoomAt(false, center, fineStepHeld());
}

int XMImgView::rotate180()
{
    if (refusesZoom())
        return kRefused;
    XMImageInfo info;
    XMBase_GetImageInfo(m_image.get(), &info);
    // The base layer turns into a second buffer only.
    XMImage raw = nullptr;
    int rc = XMBase_CreateImage(info.width, info.height, info.type, 1, &raw);
    if (rc != XM_OK)
        return rc;
    xm::ImagePtr turned(raw);
    uint32_t xDpi = 0, yDpi = 0;
    XMBase_GetImageDpi(m_image.get(), &xDpi, &yDpi);
    XMBase_SetImageDpi(raw, xDpi, yDpi);
    // On failure turned releases the new buffer and the shown image is untouched.
    rc = XMBase_ImageRotate180(m_image.get(), raw);
    if (rc != XM_OK)
        return rc;
    replaceImage(std::move(turned));
    update();
    return XM_OK;
}

int XMImgView::rotateQuarter(bool left)
{
    if (refusesZoom())
        return kRefused;
    XMImageInfo info;
    XMBase_GetImageInfo(m_image.get(), &info);
    XMImage raw = nullptr;
    // Width and height swap for a quarter turn.
    int rc = XMBase_CreateImage(info.height, info.width, info.type, 1, &raw);
    if (rc != XM_OK)
        return rc;
    xm::ImagePtr turned(raw);
    // A quarter turn exchanges the axes, and with them the resolutions.
    uint32_t xDpi = 0, yDpi = 0;
    XMBase_GetImageDpi(m_image.get(), &xDpi, &yDpi);
    XMBase_SetImageDpi(raw, yDpi, xDpi);
    rc = left ? XMBase_ImageRotateLeft(m_image.get(), raw)
              : XMBase_ImageRotateRight(m_image.get(), raw);
    if (rc != XM_OK)
        return rc;
    replaceImage(std::move(turned));
    // The zoom model is reset and refitted like a new image, even for a square one.
    m_zoom.setImageSize(QSize(int(info.height), int(info.width)));
    refit();
    updateCursor();
    update();
    emitScale();
    return XM_OK;
}

int XMImgView::rotateLeft()
{
    return rotateQuarter(true);
}

int XMImgView::rotateRight()
{
    return rotateQuarter(false);
}

int XMImgView::enableScroll(bool enable)
{
    if (refusesSetting())
        return kRefused;
    m_zoom.setScrollEnabled(enable);
    return XM_OK;
}

int XMImgView::setScrollSize(int size)
{
    if (refusesSetting())
        return kRefused;
    // Sizes outside 10..20 are rejected; setScrollSliderMinSize below does the same for 8..64.
    if (size < 10 || size > 20)
        return kInvalidArg;
    m_zoom.setScrollSize(size);
    return XM_OK;
}

int XMImgView::setScrollSliderMinSize(int size)
{
    if (refusesSetting())
        return kRefused;
    if (size < 8 || size > 64)
        return kInvalidArg;
    m_zoom.setSliderMinimum(size);
    return XM_OK;
}

int XMImgView::showColorInfo(bool show)
{
    if (isBusy())
        return kRefused;
    m_colorInfo = show;
    QToolTip::hideText();
    updateCursor();
    return XM_OK;
}

void XMImgView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    endPanAndDrop();
    m_zoom.setViewSize(size());
    if (m_image) {
        // Any resize drops the current zoom and fits the image to the new size.
        m_zoom.fitWindowSize();
        emitScale();
    }
    updateCursor();
    update();
}

// Painting and the scroll bar pictures of the viewer.
#include "XMImgView.h"

#include "XMScrollBarPainter.h"

#include <QPaintEvent>
#include <QPainter>

namespace {
// Must stay equal to kRefused in XMImgView.cpp, since both files return it from the same class.
constexpr int kRefused = 1;
} // namespace

void XMImgView::setBackground(const QColor& colour)
{
    m_background = colour;
    update();
}

void XMImgView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The widget is marked opaque, so this fill is the only clearing of the dirty area, and with
    // no image it is all that is drawn.
    painter.fillRect(event->rect(), m_background);
    if (!m_image || m_picture.isNull() || !m_zoom.isValid())
        return;
    // Smooth filtering for the scaled picture.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_picture.paint(painter, m_zoom.rect(), event->rect());
    // Each paint re-arms the prefetch timer, which then runs once the event loop is free.
    m_prefetch.start();
    // Bars are drawn last, over the picture, with the pressed and hover parts choosing their state
    // images.
    xmPaintScrollBars(painter, m_zoom.scrollGeometry(), m_scrollImages, m_pressedPart, m_hoverPart);
}

int XMImgView::setScrollImages(const XMScrollImages& images)
{
    // Like every setter here, bar pictures change only while no image is shown and nothing is in
    // progress.
    if (refusesSetting())
        return kRefused;
    m_scrollImages = images;
    return XM_OK;
}

int XMImgView::setNullScrollImage(const QImage* image)
{
    if (refusesSetting())
        return kRefused;
    m_scrollImages.setNullScrollImage(image);
    return XM_OK;
}

int XMImgView::setHScrollImage(const QImage* image, const XMStretch& stretch)
{
    if (refusesSetting())
        return kRefused;
    m_scrollImages.setHScrollImage(image, stretch);
    return XM_OK;
}

int XMImgView::setVScrollImage(const QImage* image, const XMStretch& stretch)
{
    if (refusesSetting())
        return kRefused;
    m_scrollImages.setVScrollImage(image, stretch);
    return XM_OK;
}

int XMImgView::setLeftImage(const QImage* normal, const QImage* hot, const QImage* push)
{
    if (refusesSetting())
        return kRefused;
    m_scrollImages.setLeftImage(normal, hot, push);
    return XM_OK;
}

int XMImgView::setRightImage(const QImage* normal, const QImage* hot, const QImage* push)
{
    if (refusesSetting())
        return kRefused;
    m_scrollImages.setRightImage(normal, hot, push);
    return XM_OK;
}

int XMImgView::setTopImage(const QImage* normal, const QImage* hot, const QImage* push)
{
    if (refusesSetting())
        return kRefused;
    m_scrollImages.setTopImage(normal, hot, push);
    return XM_OK;
}

int XMImgView::setBottomImage(const QImage* normal, const QImage* hot, const QImage* push)
{
    if (refusesSetting())
        return kRefused;
    m_scrollImages.setBottomImage(normal, hot, push);
    return XM_OK;
}

int XMImgView::setHScrollSliderImage(const QImage* normal, const XMStretch& normalStretch,
                                     const QImage* hot, const XMStretch& hotStretch,
                                     const QImage* push, const XMStretch& pushStretch)
{
    if (refusesSetting())
        return kRefused;
    m_scrollImages.setHScrollSliderImage(normal, normalStretch, hot, hotStretch, push, pushStretch);
    return XM_OK;
}

int XMImgView::setVScrollSliderImage(const QImage* normal, const XMStretch& normalStretch,
                                     const QImage* hot, const XMStretch& hotStretch,
                                     const QImage* push, const XMStretch& pushStretch)
{
    if (refusesSetting())
        return kRefused;
    m_scrollImages.setVScrollSliderImage(normal, normalStretch, hot, hotStretch, push, pushStretch);
    return XM_OK;
}

// Mouse, wheel, keyboard, cursor and drag-and-drop handling of the viewer.
#include "XMImgView.h"

#include "ViewPicture.h"
#include "XMDropPaths.h"

#include <QCursor>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>

namespace {
bool isArrow(int part)
{
    return part == XM_SCROLL_LEFT || part == XM_SCROLL_RIGHT || part == XM_SCROLL_UP ||
           part == XM_SCROLL_DOWN;
}
} // namespace

int XMImgView::scrollPartAt(const QPoint& pos) const
{
    // While busy or with the pointer outside, no part is reported, so hover stays unchanged during
    // a drag.
    if (isBusy() || !m_mouseInside)
        return XM_SCROLL_NONE;
    return m_zoom.scrollGeometry().hitTest(pos);
}

void XMImgView::updateCursor()
{
    // Reads the global cursor position so it can run after zoom or state changes that come with no
    // mouse event.
    const QPoint pos = mapFromGlobal(QCursor::pos());
    m_hoverPart = scrollPartAt(pos);
    Qt::CursorShape shape = Qt::ArrowCursor;
    // Closed hand while panning; a cross only with colour info on, the pointer over an image pixel
    // outside the bars, and no press or drop running; an arrow otherwise.
    if (m_panning) {
        shape = Qt::ClosedHandCursor;
    } else if (m_pressedPart == XM_SCROLL_NONE && !m_dropping && m_image && m_colorInfo &&
               m_hoverPart == XM_SCROLL_NONE && m_mouseInside && rect().contains(pos) &&
               m_zoom.pixelAt(pos, nullptr, nullptr)) {
        shape = Qt::CrossCursor;
    }
    // Skips setCursor when the shape is already right.
    if (cursor().shape() != shape)
        setCursor(shape);
}

void XMImgView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->pos();
    const int part = scrollPartAt(pos);
    // Bars take the press before the image, so a click on a bar never starts a pan.
    if (part != XM_SCROLL_NONE) {
        m_pressedPart = part;
        m_scrollPressPos = pos;
        updateCursor();
        update();
        return;
    }
    // A pan needs an image with a valid rectangle; otherwise the press is ignored.
    if (m_image && m_zoom.isValid()) {
        m_panning = true;
        m_panPos = pos;
        QToolTip::hideText();
        updateCursor();
    }
}

void XMImgView::moveSlider(const QPoint& pos)
{
    // Uses the movement since the last event, not since the press, because m_scrollPressPos is
    // advanced after each step.
    if (m_pressedPart == XM_SCROLL_HSLIDER)
        m_zoom.dragHSlider(pos.x() - m_scrollPressPos.x());
    else
        m_zoom.dragVSlider(pos.y() - m_scrollPressPos.y());
    m_scrollPressPos = pos;
}

void XMImgView::reportPointer(const QPoint& pos, const QPoint& globalPos)
{
    int px = 0, py = 0;
    // Position (0, 0) and no tooltip are reported whenever the pointer is off the image or a press
    // or drop is running.
    const bool onPixel =
        m_image && m_zoom.isValid() && !m_dropping && m_pressedPart == XM_SCROLL_NONE &&
        m_zoom.scrollGeometry().hitTest(pos) == XM_SCROLL_NONE && m_zoom.pixelAt(pos, &px, &py);
    if (!onPixel) {
        emit mousePos(0, 0);
        QToolTip::hideText();
        return;
    }
    emit mousePos(px, py);
    ViewPicture::Rgb colour;
    // The tooltip appears only with colour info on and a colour that could be read.
    if (m_colorInfo && ViewPicture::pixelColour(m_image.get(), px, py, &colour))
        QToolTip::showText(globalPos, ViewPicture::colourText(px, py, colour), this);
}

void XMImgView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    const int oldHover = m_hoverPart;
    // A slider drag wins over panning; with neither, the move only updates the pointer report.
    if (m_pressedPart == XM_SCROLL_HSLIDER || m_pressedPart == XM_SCROLL_VSLIDER) {
        moveSlider(pos);
        update();
    } else if (m_panning) {
        m_zoom.moveBy(float(pos.x() - m_panPos.x()), float(pos.y() - m_panPos.y()));
        m_panPos = pos;
        update();
    } else {
        reportPointer(pos, event->globalPos());
    }
    updateCursor();
    // The picture only changes with the hover state of the bars here.
    if (m_hoverPart != oldHover)
        update();
}

void XMImgView::releaseOnArrow(int pressed, const QPoint& pos)
{
    // An arrow acts only if released over the same arrow it was pressed on; sliding off cancels
    // it.
    if (!isArrow(pressed) || scrollPartAt(pos) != pressed)
        return;
    switch (pressed) {
    case XM_SCROLL_LEFT:
        m_zoom.stepHorizontally(true);
        break;
    case XM_SCROLL_RIGHT:
        m_zoom.stepHorizontally(false);
        break;
    case XM_SCROLL_UP:
        m_zoom.stepVertically(true);
        break;
    default:
        m_zoom.stepVertically(false);
        break;
    }
}

void XMImgView::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = m_pressedPart;
    // State is cleared before releaseOnArrow because scrollPartAt reports no part while busy; with
    // m_pressedPart still set the arrow would never match.
    m_pressedPart = XM_SCROLL_NONE;
    m_scrollPressPos = QPoint(-1, -1);
    endPanAndDrop();
    releaseOnArrow(pressed, event->pos());
    updateCursor();
    update();
}

void XMImgView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (isBusy())
        return;
    // A double click on a bar goes to the base class and does not emit doubleClicked.
    if (scrollPartAt(event->pos()) != XM_SCROLL_NONE) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    emit doubleClicked();
}

void XMImgView::wheelEvent(QWheelEvent* event)
{
    if (isBusy())
        return;
    const QPoint pos = event->position().toPoint();
    const QPoint angle = event->angleDelta();
    // The vertical delta decides direction and a horizontal-only wheel falls back to x, e.g. (0,
    // 120) counts as positive and zooms in.
    const bool positive = (angle.y() != 0 ? angle.y() : angle.x()) > 0;
    const int part = scrollPartAt(pos);
    if (xmIsHorizontalPart(part)) {
        m_zoom.stepHorizontally(positive);
        update();
    } else if (xmIsVerticalPart(part)) {
        m_zoom.stepVertically(positive);
        update();
    } else if (part == XM_SCROLL_CORNER) {
        update();
    } else {
        // Elsewhere the wheel zooms about the pointer, in fine steps only when exactly Ctrl is
        // held.
        zoomAt(positive, &pos, event->modifiers() == Qt::ControlModifier);
    }
}

void XMImgView::keyPressEvent(QKeyEvent* event)
{
    if (isBusy())
        return;
    if (event->key() == Qt::Key_Escape)
        emit escape();
}

void XMImgView::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    m_mouseInside = true;
    updateCursor();
}

void XMImgView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Leaving ends a pan but keeps a pressed bar part until release.
    m_panning = false;
    m_panPos = QPoint(-1, -1);
    m_mouseInside = false;
    m_hoverPart = XM_SCROLL_NONE;
    QToolTip::hideText();
    update();
    emit mousePos(0, 0);
}

void XMImgView::dragEnterEvent(QDragEnterEvent* event)
{
    qDebug() << "dragEnterEvent";
    // Only drags with URLs are accepted; anything else is left unaccepted, so no drop follows.
    if (!event->mimeData() || !event->mimeData()->hasUrls())
        return;
    m_dropping = true;
    QToolTip::hideText();
    updateCursor();
    event->acceptProposedAction();
}

void XMImgView::dragLeaveEvent(QDragLeaveEvent* event)
{
    qDebug() << "dragLeaveEvent";
    QWidget::dragLeaveEvent(event);
    m_dropping = false;
    updateCursor();
}

void XMImgView::dropEvent(QDropEvent* event)
{
    // Drop state is cleared before the signal, so a slot can run zoom commands without being
    // refused.
    const QStringList paths = droppedLocalPaths(event->mimeData());
    m_dropping = false;
    event->acceptProposedAction();
    updateCursor();
    emit drop(event->source(), paths);
}

// Mouse, wheel, keyboard, enter, leave and resize handling of the bar.
#include "XMImgThumb.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cstdlib>

namespace {

// Exactly Ctrl, exactly Shift, or nothing (any other mix counts as none).
int exactModifiers(Qt::KeyboardModifiers mods)
{
    // The keypad flag is ignored, so keypad arrows count like the ordinary ones. Ctrl together
    // with Shift counts as no modifier.
    mods &= ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier)
        return Qt::ControlModifier;
    if (mods == Qt::ShiftModifier)
        return Qt::ShiftModifier;
    return Qt::NoModifier;
}

bool isArrowPart(int part)
{
    return part == XM_SCROLL_LEFT || part == XM_SCROLL_RIGHT || part == XM_SCROLL_UP ||
           part == XM_SCROLL_DOWN;
}

} // namespace

XMImgThumb::Hit XMImgThumb::hitTest(const QPoint& pos) const
{
    Hit hit;
    // A default Hit comes back while the layout is invalid, the bar is busy or the pointer is
    // outside. Scroll bar parts take precedence over items.
    if (!m_geo.contentValid || isBusy() || !m_mouseInside || !rect().contains(pos))
        return hit;
    hit.part = m_geo.scrollGeometry().hitTest(pos);
    if (hit.part == XM_SCROLL_NONE)
        hit.item = m_geo.itemAt(pos);
    return hit;
}

void XMImgThumb::updateHover()
{
    const Hit hit = hitTest(m_lastMousePos);
    m_hoverPart = hit.part;
    m_hot = hit.item;
}

void XMImgThumb::clearHover()
{
    // leaveEvent is reused to drop the press and hover state without a real leave event.
    leaveEvent(nullptr);
}

// ---- Press -------------------------------------------------------------------------

void XMImgThumb::pressOnItem(int i, Qt::MouseButton button, int mods)
{
    if (button == Qt::RightButton) {
        // A right press with Ctrl does nothing. A right press on an unselected item selects only
        // that item.
        if (mods == Qt::ControlModifier)
            return;
        if (!m_items.at(i).selected)
            selectOnly(i);
        m_curr = m_pressedIndex = m_anchor = i;
        return;
    }
    // Shift extends the selection from the anchor without moving the anchor. Ctrl leaves the
    // selection as it is, because mouseReleaseEvent toggles it.
    if (mods == Qt::ShiftModifier) {
        if (m_anchor >= 0)
            selectRange(m_anchor, i);
        else
            selectOnly(i);
        m_curr = m_pressedIndex = i;
    } else if (mods == Qt::ControlModifier) {
        m_curr = m_pressedIndex = m_anchor = i;
    } else {
        // A plain press on a selected item keeps the whole selection so that it can be dragged;
        // the release trims it down to that item.
        if (!m_items.at(i).selected)
            selectOnly(i);
        m_curr = m_pressedIndex = m_anchor = i;
    }
}

void XMImgThumb::mousePressEvent(QMouseEvent* event)
{
    m_mouseInside = true;
    m_lastMousePos = event->pos();
    const Hit hit = hitTest(event->pos());
    // On a scroll bar part only the left button is recorded; other buttons are swallowed.
    if (hit.part != XM_SCROLL_NONE) {
        if (event->button() == Qt::LeftButton) {
            m_pressedPart = hit.part;
            m_scrollPressPos = event->pos();
            update();
        }
        return;
    }
    const Snapshot before = snapshot();
    const int mods = exactModifiers(event->modifiers());
    m_pressedButton = event->button();
    m_pressedModifiers = mods;
    m_pressedHit = hit.item;
    if (hit.item >= 0) {
        pressOnItem(hit.item, event->button(), mods);
    } else if (event->button() == Qt::LeftButton && m_items.count() > 0) {
        // A pending value of 2 marks a possible rubber band started from empty space; a value of 1
        // marks a possible drag of the items.
        m_pendingDrag = 2;
        m_pressPos = event->pos();
    }
    // pressOnItem makes the item current for every left press, so every left press on an item
    // becomes a drag candidate.
    if (event->button() == Qt::LeftButton && hit.item >= 0 && hit.item == m_curr) {
        m_pendingDrag = 1;
        m_pressPos = event->pos();
    }
    if (hit.item >= 0)
        m_geo.ensureItemVisible(hit.item);
    updateHover();
    update();
    emitChanges(before);
}

// ---- Move ---------------------------------------------------------------------------

void XMImgThumb::moveRubberBand(const QPoint& pos)
{
    const QPoint end = m_geo.content.toContent(pos);
    // The band is kept normalised in content coordinates, and the selection is rebuilt from
    // scratch on each move.
    m_band = QRect(QPoint(std::min(m_bandStart.x(), end.x()), std::min(m_bandStart.y(), end.y())),
                   QPoint(std::max(m_bandStart.x(), end.x()), std::max(m_bandStart.y(), end.y())));
    m_bandShown = true;
    selectAll(false);
    for (int i : m_geo.itemsInContentRect(m_band))
        m_items.at(i).selected = true;
    double dx = 0, dy = 0;
    // The overshoot past an edge becomes the scroll amount. For example, x=-30 gives dx=30, the
    // same sign the left arrow uses.
    if (pos.x() < 0)
        dx = -pos.x();
    else if (pos.x() > width())
        dx = width() - pos.x();
    if (pos.y() < 0)
        dy = -pos.y();
    else if (pos.y() > height())
        dy = height() - pos.y();
    if (dx != 0 || dy != 0) {
        m_geo.scrollBy(dx, dy);
        // The timer keeps scrolling while the pointer rests outside the widget.
        if (!m_autoScroll.isActive())
            m_autoScroll.start();
    } else {
        m_autoScroll.stop();
    }
}

void XMImgThumb::autoScrollTick()
{
    if (!m_bandActive) {
        m_autoScroll.stop();
        return;
    }
    // The pointer rests outside: keep scrolling as if it moved there again.
    const Snapshot before = snapshot();
    moveRubberBand(m_lastMousePos);
    update();
    emitChanges(before);
}

void XMImgThumb::startRubberBand(const QPoint& pos)
{
    // The band starts at the press point rather than the current point, so it covers the distance
    // moved before the threshold.
    m_bandStart = m_geo.content.toContent(m_pressPos);
    m_pendingDrag = 0;
    m_pressPos = QPoint(-1, -1);
    m_pressedButton = 0;
    m_pressedModifiers = 0;
    m_pressedHit = -1;
    selectAll(false);
    m_bandActive = true;
    moveRubberBand(pos);
}

void XMImgThumb::dragSlider(const QPoint& pos)
{
    const XMScrollGeometry bars = m_geo.scrollGeometry();
    if (m_pressedPart == XM_SCROLL_HSLIDER)
        m_geo.scrollBy(bars.hDragShift(pos.x() - m_scrollPressPos.x()), 0);
    else
        m_geo.scrollBy(0, bars.vDragShift(pos.y() - m_scrollPressPos.y()));
    // The stored point moves along, so each move scrolls only by its own delta.
    m_scrollPressPos = pos;
}

void XMImgThumb::mouseMoveEvent(QMouseEvent* event)
{
    m_lastMousePos = event->pos();
    const Snapshot before = snapshot();
    const bool leftHeld = event->buttons() & Qt::LeftButton;
    // This is a Manhattan distance, compared with the platform's start-drag distance.
    const int distance = (event->pos() - m_pressPos).manhattanLength();
    if (m_bandActive) {
        moveRubberBand(event->pos());
    } else if (m_pressedPart == XM_SCROLL_HSLIDER || m_pressedPart == XM_SCROLL_VSLIDER) {
        dragSlider(event->pos());
    } else if (m_pendingDrag == 2 && leftHeld) {
        if (distance >= QApplication::startDragDistance())
            startRubberBand(event->pos());
    } else if (m_pendingDrag == 1 && leftHeld && distance >= QApplication::startDragDistance() &&
               m_curr >= 0 && m_items.at(m_curr).selected) {
        // startItemDrag returns only after the drag has ended.
        startItemDrag();
        return;
    }
    updateHover();
    update();
    emitChanges(before);
}

// ---- Release, double click, context menu ----------------------------------------------

void XMImgThumb::releaseArrow(int pressedPart, const QPoint& pos)
{
    if (!isArrowPart(pressedPart) || m_geo.scrollGeometry().hitTest(pos) != pressedPart)
        return;
    const double step = m_geo.params.itemSize / 2;
    switch (pressedPart) {
    case XM_SCROLL_LEFT:
        m_geo.scrollBy(step, 0);
        break;
    case XM_SCROLL_RIGHT:
        m_geo.scrollBy(-step, 0);
        break;
    case XM_SCROLL_UP:
        m_geo.scrollBy(0, step);
        break;
    default:
        m_geo.scrollBy(0, -step);
        break;
    }
}

void XMImgThumb::mouseReleaseEvent(QMouseEvent* event)
{
    m_lastMousePos = event->pos();
    const Snapshot before = snapshot();
    // The press details are saved because cancelInteractions clears them.
    const int pressedPart = m_pressedPart;
    const int button = m_pressedButton;
    const int mods = m_pressedModifiers;
    const int hit = m_pressedHit;
    cancelInteractions();
    // A right release on empty space clears the selection, a Ctrl+left release on an item toggles
    // it, and a plain left release keeps only the pressed item. A Shift release changes nothing.
    if (button == Qt::RightButton && hit < 0 && mods == Qt::NoModifier) {
        selectAll(false);
    } else if (button == Qt::LeftButton && mods == Qt::ControlModifier && hit >= 0) {
        setSelected(hit, !m_items.at(hit).selected);
    } else if (button == Qt::LeftButton && mods == Qt::NoModifier) {
        if (hit < 0)
            selectAll(false);
        else
            for (int i = 0; i < m_items.count(); ++i)
                if (i != hit)
                    m_items.at(i).selected = false;
    }
    // An arrow scrolls on release, and only if the pointer is still over the arrow that was
    // pressed.
    releaseArrow(pressedPart, event->pos());
    updateHover();
    update();
    emitChanges(before);
}

void XMImgThumb::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (isBusy())
        return;
    m_lastMousePos = event->pos();
    if (m_geo.contentValid && m_geo.scrollGeometry().hitTest(event->pos()) != XM_SCROLL_NONE) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The double-clicked index comes straight from itemAt.
    emit itemDoubleClicked(m_geo.itemAt(event->pos()));
}

void XMImgThumb::contextMenuEvent(QContextMenuEvent* event)
{
    if (isBusy())
        return;
    // The pressed index is cleared and repainted before the signal, which shares this handler's
    // name.
    m_pressedIndex = -1;
    update();
    if (m_geo.contentValid && m_geo.scrollGeometry().hitTest(event->pos()) != XM_SCROLL_NONE)
        return;
    emit contextMenuEvent(m_geo.itemAt(event->pos()));
}

// ---- Wheel and keys ---------------------------------------------------------------------

void XMImgThumb::wheelEvent(QWheelEvent* event)
{
    if (isBusy() || m_items.count() == 0)
        return;
    const QPoint angle = event->angleDelta();
    // The vertical wheel delta is preferred, and the horizontal one is used when it is zero.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (exactModifiers(event->modifiers()) == Qt::ControlModifier) {
        // Ctrl with the wheel zooms instead of scrolling; a zero delta zooms out.
        if (delta > 0)
            zoomInItems();
        else
            zoomOutItems();
        return;
    }
    // The wheel scrolls by half an item. For example, with an item size of 100 and the wheel
    // turned up, the bar scrolls by 50 along its axis, horizontally when type is 0.
    const double step = (delta > 0 ? 1 : -1) * (m_geo.params.itemSize / 2);
    if (m_geo.params.type == 0)
        m_geo.scrollBy(step, 0);
    else
        m_geo.scrollBy(0, step);
    updateHover();
    update();
}

void XMImgThumb::handleNavigationKey(int key, int mods)
{
    const int n = m_items.count();
    if (mods == Qt::ShiftModifier) {
        // Shift needs an anchor. A missing current item starts from the anchor, and the range from
        // the anchor to the target is selected.
        if (m_anchor < 0)
            return;
        if (m_curr < 0)
            m_curr = m_anchor;
        const int target = thumbKeyTarget(key, m_geo.params.type, m_curr, n, m_geo.columns());
        if (target < 0)
            return;
        m_curr = target;
        selectRange(m_anchor, m_curr);
        return;
    }
    const int target = thumbKeyTarget(key, m_geo.params.type, m_curr, n, m_geo.columns());
    // A negative target from thumbKeyTarget means the key has no move to make.
    if (target < 0)
        return;
    m_curr = target;
    selectOnly(m_curr);
}

void XMImgThumb::keyPressEvent(QKeyEvent* event)
{
    if (isBusy() || m_items.count() == 0)
        return;
    const int key = event->key();
    const int mods = exactModifiers(event->modifiers());
    const Snapshot before = snapshot();
    if (key == Qt::Key_A && mods == Qt::ControlModifier) {
        selectAll(true);
    } else if (key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Left ||
               key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
        // Ctrl with a navigation key is ignored here, like any key not listed.
        if (mods == Qt::ControlModifier)
            return;
        handleNavigationKey(key, mods);
        if (m_curr >= 0)
            m_geo.ensureItemVisible(m_curr);
    } else {
        return;
    }
    updateHover();
    update();
    emitChanges(before);
}

// ---- Enter, leave, resize ---------------------------------------------------------------

void XMImgThumb::enterEvent(QEvent*)
{
    m_mouseInside = true;
}

void XMImgThumb::leaveEvent(QEvent*)
{
    // Unlike cancelInteractions, this also clears hover and m_mouseInside and emits no busyEnded.
    // The drop state and the band rectangle stay as they are.
    m_pressedPart = 0;
    m_scrollPressPos = QPoint(-1, -1);
    m_pressedIndex = -1;
    m_pendingDrag = 0;
    m_pressPos = QPoint(-1, -1);
    m_pressedButton = 0;
    m_pressedModifiers = 0;
    m_pressedHit = -1;
    m_bandActive = false;
    m_bandShown = false;
    m_autoScroll.stop();
    m_hoverPart = 0;
    m_mouseInside = false;
    m_hot = -1;
    update();
}

void XMImgThumb::resizeEvent(QResizeEvent*)
{
    // A resize drops any interaction, since pressed positions and the band no longer match the new
    // layout.
    cancelInteractions();
    relayout();
    updateHover();
    update();
}

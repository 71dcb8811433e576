// Dragging selected items out as file URLs and accepting dropped files.
#include "XMImgThumb.h"

#include "XMBase.h"
#include "XMDropPaths.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QUrl>

QList<QUrl> XMImgThumb::selectedUrls() const
{
    // Selected items become local-file URLs, in list order.
    QList<QUrl> urls;
    for (int i = 0; i < m_items.count(); ++i)
        if (m_items.at(i).selected)
            urls.append(QUrl::fromLocalFile(m_items.at(i).fileName));
    return urls;
}

QPixmap XMImgThumb::dragPixmap() const
{
    // The picture falls back from the current item's thumbnail to the default thumbnail; with
    // neither, no pixmap is used.
    QImage picture;
    if (m_curr >= 0 && m_curr < m_items.count())
        picture = m_items.picture(m_curr).thumbnail;
    if (picture.isNull())
        picture = m_defItemThumb;
    if (picture.isNull())
        return QPixmap();
    QPixmap pixmap = QPixmap::fromImage(picture);
    QPainter painter(&pixmap);
    QFont font(QStringLiteral("Microsoft YaHei"));
    // The count of selected files is drawn over the picture at a quarter of its width in points.
    // For example, a width of 96 gives 24 points, with a minimum of 1.
    font.setPointSize(std::max(1, pixmap.width() / 4));
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, 200));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::number(selectedUrls().size()));
    return pixmap;
}

void XMImgThumb::startItemDrag()
{
    // The QDrag, parented to the bar, takes ownership of the mime data.
    auto* mime = new QMimeData;
    mime->setUrls(selectedUrls());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const QPixmap pixmap = dragPixmap();
    if (!pixmap.isNull()) {
        drag->setPixmap(pixmap);
        // The hotspot sits at the horizontal centre and four fifths of the way down.
        drag->setHotSpot(QPoint(pixmap.width() / 2, pixmap.height() * 4 / 5));
    }
    // The press state is cleared before exec(), which blocks in its own event loop until the drop,
    // so the bar is not left busy meanwhile.
    m_pressedIndex = -1;
    m_pendingDrag = 0;
    m_pressPos = QPoint(-1, -1);
    m_pressedButton = 0;
    m_pressedHit = -1;
    update();
    drag->exec(Qt::CopyAction);
}

void XMImgThumb::dragEnterEvent(QDragEnterEvent* event)
{
    XMBase_WriteInfo(2, "dragEnterEvent");
    // Only drags that carry URLs are accepted; m_dropping then keeps the bar busy until the drag
    // leaves or drops.
    if (!event->mimeData() || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    m_dropping = true;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void XMImgThumb::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_dropping) {
        event->ignore();
        return;
    }
    const ThumbInsertPos ins = m_geo.insertPosition(event->pos());
    // The marker line is shifted by the rounded content offsets, and the area it spans is scrolled
    // into view only when the insert position changes.
    if (ins.markerValid && ins.pos != m_insertPos) {
        const QPoint origin(xmNearest(m_geo.content.left), xmNearest(m_geo.content.top));
        const QLine line = ins.marker.translated(origin);
        m_geo.ensureRectVisible(QRect(line.p1(), line.p2()).normalized());
    }
    if (ins.pos != m_insertPos)
        XMBase_WriteInfo(2, "current insert pos=%d", ins.pos);
    m_insertPos = ins.pos;
    m_markerValid = ins.markerValid;
    m_marker = ins.marker;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    update();
}

void XMImgThumb::dragLeaveEvent(QDragLeaveEvent*)
{
    XMBase_WriteInfo(2, "dragLeaveEvent");
    m_insertPos = -1;
    m_dropping = false;
    m_markerValid = false;
    update();
}

// The bar does not insert anything itself: it reports the source, the local paths and the last
// insert position, which is -1 if no move event came first.
void XMImgThumb::dropEvent(QDropEvent* event)
{
    const QStringList paths = droppedLocalPaths(event->mimeData());
    const int pos = m_insertPos;
    m_insertPos = -1;
    m_dropping = false;
    m_markerValid = false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    updateHover();
    update();
    emit drop(event->source(), paths, pos);
}

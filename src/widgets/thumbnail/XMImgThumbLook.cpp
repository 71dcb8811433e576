// Appearance setters and painting of the thumbnail bar.
#include "XMImgThumb.h"

#include "CachePath.h"
#include "ThumbLoader.h"
#include "ThumbPaths.h"
#include "XMScrollBarPainter.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// The family string is a function-local static, so it is built once on first use and then shared
// by every font the bar makes.
const QString& fontFamily()
{
    static const QString family = QStringLiteral("Microsoft YaHei");
    return family;
}

QFont barFont(int pointSize)
{
    QFont font(fontFamily());
    // setPointSize needs a positive size, so any size below 1 from a caller's arithmetic is raised
    // to 1.
    font.setPointSize(std::max(1, pointSize));
    return font;
}

} // namespace

// ---- Setters ------------------------------------------------------------------

bool XMImgThumb::appearanceLocked() const
{
    // Appearance can change only while no load is running and the list is empty, so every setter
    // guarded by this must be called before items are added.
    return isBusy() || m_items.count() != 0;
}

void XMImgThumb::rebuildDefThumbnail()
{
    // The default thumbnail is always scaled again from the full stored default image, never from
    // an older thumbnail, so it matches the item size in use after either of them changes.
    m_defItemThumb = ThumbLoader::scaleToItem(m_defItemImage, m_geo.params.itemSize);
}

// The checks run in a fixed order: busy is refused first, then a size outside 60 to 240 gives
// InvalidArgument, then a non-empty list is refused. The loader is told the size before the
// geometry changes, so thumbnails loaded later are made at the new size, and the default thumbnail
// is rebuilt last.
int XMImgThumb::setItemSize(int size)
{
    if (isBusy())
        return Refused;
    if (size < 60 || size > 240)
        return InvalidArgument;
    if (m_items.count() != 0)
        return Refused;
    m_loader->setItemSize(size);
    m_geo.params.itemSize = size;
    rebuildDefThumbnail();
    return Ok;
}

int XMImgThumb::setItemTextHeight(int height)
{
    if (isBusy())
        return Refused;
    if (height < 0 || height > 40)
        return InvalidArgument;
    if (m_items.count() != 0)
        return Refused;
    m_geo.params.textHeight = height;
    return Ok;
}

int XMImgThumb::setScrollSize(int size)
{
    if (isBusy())
        return Refused;
    if (size < 10 || size > 20)
        return InvalidArgument;
    if (m_items.count() != 0)
        return Refused;
    m_geo.params.scrollSize = size;
    return Ok;
}

int XMImgThumb::setScrollSliderMinSize(int size)
{
    if (isBusy())
        return Refused;
    if (size < 8 || size > 64)
        return InvalidArgument;
    if (m_items.count() != 0)
        return Refused;
    m_geo.params.sliderMin = size;
    return Ok;
}

// Unlike the other setters, the type may change while items are listed. The layout is rebuilt at
// once, the hover is worked out again because the cell under the cursor may have moved, and a
// repaint is queued.
int XMImgThumb::setType(int type)
{
    if (isBusy())
        return Refused;
    if (type < 0 || type > 2)
        return InvalidArgument;
    m_geo.params.type = type;
    relayout(true);
    updateHover();
    update();
    return Ok;
}

int XMImgThumb::setDefItemImage(const QImage* image)
{
    if (appearanceLocked())
        return Refused;
    // A null pointer clears both the default image and its thumbnail and succeeds, while a
    // non-null but empty image is refused and leaves the old default in place.
    if (!image) {
        m_defItemImage = QImage();
        m_defItemThumb = QImage();
        return Ok;
    }
    if (image->isNull())
        return Refused;
    // copy() takes a deep copy, so the caller may change or free its image after this returns.
    m_defItemImage = image->copy();
    rebuildDefThumbnail();
    return Ok;
}

// Each scroll-bar setter from here on only stores into m_scrollImages under the same lock, and
// paintEvent hands that set to xmPaintScrollBars on every repaint.
int XMImgThumb::setScrollImages(const XMScrollImages& images)
{
    if (appearanceLocked())
        return Refused;
    m_scrollImages = images;
    return Ok;
}

int XMImgThumb::setNullScrollImage(const QImage* image)
{
    if (appearanceLocked())
        return Refused;
    m_scrollImages.setNullScrollImage(image);
    return Ok;
}

int XMImgThumb::setHScrollImage(const QImage* image, const XMStretch& stretch)
{
    if (appearanceLocked())
        return Refused;
    m_scrollImages.setHScrollImage(image, stretch);
    return Ok;
}

int XMImgThumb::setVScrollImage(const QImage* image, const XMStretch& stretch)
{
    if (appearanceLocked())
        return Refused;
    m_scrollImages.setVScrollImage(image, stretch);
    return Ok;
}

int XMImgThumb::setLeftImage(const QImage* normal, const QImage* hot, const QImage* push)
{
    if (appearanceLocked())
        return Refused;
    m_scrollImages.setLeftImage(normal, hot, push);
    return Ok;
}

int XMImgThumb::setRightImage(const QImage* normal, const QImage* hot, const QImage* push)
{
    if (appearanceLocked())
        return Refused;
    m_scrollImages.setRightImage(normal, hot, push);
    return Ok;
}

int XMImgThumb::setTopImage(const QImage* normal, const QImage* hot, const QImage* push)
{
    if (appearanceLocked())
        return Refused;
    m_scrollImages.setTopImage(normal, hot, push);
    return Ok;
}

int XMImgThumb::setBottomImage(const QImage* normal, const QImage* hot, const QImage* push)
{
    if (appearanceLocked())
        return Refused;
    m_scrollImages.setBottomImage(normal, hot, push);
    return Ok;
}

int XMImgThumb::setHScrollSliderImage(const QImage* normal, const XMStretch& normalStretch,
                                      const QImage* hot, const XMStretch& hotStretch,
                                      const QImage* push, const XMStretch& pushStretch)
{
    if (appearanceLocked())
        return Refused;
    m_scrollImages.setHScrollSliderImage(normal, normalStretch, hot, hotStretch, push, pushStretch);
    return Ok;
}

int XMImgThumb::setVScrollSliderImage(const QImage* normal, const XMStretch& normalStretch,
                                      const QImage* hot, const XMStretch& hotStretch,
                                      const QImage* push, const XMStretch& pushStretch)
{
    if (appearanceLocked())
        return Refused;
    m_scrollImages.setVScrollSliderImage(normal, normalStretch, hot, hotStretch, push, pushStretch);
    return Ok;
}

// ---- Painting -------------------------------------------------------------------------

bool XMImgThumb::paintItem(QPainter& painter, int index)
{
    // t is the side of the square picture area and x is the height of the file-name strip under
    // it.
    const int t = m_geo.params.itemSize, x = m_geo.params.textHeight;
    const QRect cell = m_geo.cellInWidget(index);
    const QRect square(cell.topLeft(), QSize(t, t));
    ThumbItemList::Picture picture = m_items.picture(index);
    // The thumbnail counts as loaded only when it fits in t by t and its longer side reaches the
    // smaller of t and the picture's longer side. With t = 120, a 3000×2000 picture needs a
    // 120-pixel side, and an 80×50 picture needs 80. This is worked out before the default picture
    // is substituted, so a default never counts as loaded.
    const bool loaded = !picture.thumbnail.isNull() && picture.thumbnail.width() <= t &&
                        picture.thumbnail.height() <= t &&
                        qMax(picture.thumbnail.width(), picture.thumbnail.height()) >=
                            qMin(t, qMax(picture.width, picture.height));
    // When there is no thumbnail, the default one is used with the default image's own size, so
    // thumbImageRect fits it like a real picture.
    if (picture.thumbnail.isNull() && !m_defItemThumb.isNull()) {
        picture.thumbnail = m_defItemThumb;
        picture.width = m_defItemImage.width();
        picture.height = m_defItemImage.height();
    }
    if (!picture.thumbnail.isNull()) {
        const QRect target =
            thumbImageRect(picture.width, picture.height, t).translated(cell.topLeft());
        if (!target.isEmpty())
            painter.drawImage(target, picture.thumbnail);
    }
    const ThumbItem& item = m_items.at(index);
    // The 1-based index is drawn faintly over the picture at a quarter of the item size, for
    // example at 30 points for t = 120.
    painter.setFont(barFont(t / 4));
    painter.setPen(QColor(0, 0, 0, 100));
    painter.drawText(square, Qt::AlignCenter, QString::number(index + 1));
    painter.setPen(QColor(0, 0, 0));
    // A star in the 20×20 corner at the top left marks files for which isCachedScan holds under
    // m_cachePath.
    if (isCachedScan(item.fileName, m_cachePath)) {
        painter.setFont(barFont(10));
        painter.drawText(QRect(cell.topLeft(), QSize(20, 20)), Qt::AlignCenter,
                         QStringLiteral("*"));
    }
    if (picture.pageCount > 1)
        paintPageCountMark(painter, square, picture.pageCount);
    // The name is drawn only when the text height is positive, in a t-wide strip just below the
    // square.
    if (x > 0) {
        painter.setFont(barFont(8));
        painter.drawText(QRect(cell.x(), cell.y() + t, t, x), Qt::AlignCenter,
                         thumbFileName(item.fileName));
    }
    // The selection shade covers the square and the text strip together, and it is drawn last so
    // it darkens everything drawn before it.
    if (item.selected)
        painter.fillRect(QRect(cell.topLeft(), QSize(t, t + x)), QColor(0, 0, 0, 128));
    return loaded;
}

// A multi-page file shows its page count in a dark tab at the lower right
// of its picture, so it is not taken for a single page.
void XMImgThumb::paintPageCountMark(QPainter& painter, const QRect& square, int pages)
{
    // The font grows with the square: a 120-pixel square gives 10 points. The floor of 7 points
    // applies below 84 pixels.
    const QFont font = barFont(qMax(7, square.width() / 12));
    const QFontMetrics metrics(font);
    const QString text = QString::number(pages);
    // The tab is one text line plus 2 pixels high, and at least as wide as it is high, so one
    // digit gives a tab about as wide as it is tall. Longer counts get 8 pixels of padding.
    const int h = metrics.height() + 2, w = qMax(h, metrics.horizontalAdvance(text) + 8);
    const QRect mark(square.right() - w - 2, square.bottom() - h - 2, w, h);
    // save and restore keep the antialiasing, brush, white pen and font from reaching paintItem's
    // later drawing, which still relies on the black pen it set earlier.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(46, 58, 70, 220));
    painter.drawRoundedRect(mark, 3, 3);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(mark, Qt::AlignCenter, text);
    painter.restore();
}

void XMImgThumb::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect view = rect();
    // The whole widget is cleared on every paint, so cells and overlays never leave stale pixels
    // behind.
    painter.fillRect(view, QColor(250, 250, 250));
    const int count = m_items.count();
    // Cells are drawn only when the content geometry is valid and items exist. The marker, the
    // band and the scroll bars below are painted either way.
    if (m_geo.contentValid && count > 0) {
        // first = 0 and last = -1 make the loop run zero times if visibleRange leaves them
        // unchanged.
        int first = 0, last = -1;
        m_geo.visibleRange(&first, &last);
        QStringList waiting;
        for (int i = first; i <= last; ++i) {
            if (!m_geo.cellInWidget(i).intersects(view))
                continue;
            // Visible items without a full thumbnail are collected and passed to the loader after
            // the loop, so what is on screen is asked for first.
            if (!paintItem(painter, i))
                waiting.append(m_items.at(i).fileName);
        }
        m_loader->prioritise(waiting);
        // The overlay skips indices out of range, such as -1, and selected items, which already
        // carry paintItem's darker shade. The pressed shade is drawn after the hot one, so both
        // stack on the same cell.
        auto overlay = [&](int index, int alpha) {
            if (index >= 0 && index < count && !m_items.at(index).selected)
                painter.fillRect(m_geo.cellInWidget(index), QColor(0, 0, 0, alpha));
        };
        overlay(m_hot, 64);
        overlay(m_pressedIndex, 96);
        if (m_curr >= 0 && m_curr < count) {
            const QRect cell = m_geo.cellInWidget(m_curr);
            painter.setPen(QPen(QColor(0, 0, 0, 128), 1));
            painter.setBrush(Qt::NoBrush);
            // Width and height less 1 keep the one-pixel outline inside the cell, because drawRect
            // with a pen reaches one pixel past the right and bottom edges.
            painter.drawRect(cell.x(), cell.y(), cell.width() - 1, cell.height() - 1);
        }
    }
    // The marker and the band are stored relative to the content origin, rounded here to whole
    // pixels and moved into widget coordinates.
    const QPoint origin(xmNearest(m_geo.content.left), xmNearest(m_geo.content.top));
    if (m_markerValid) {
        painter.setPen(QPen(QColor(0, 0, 0, 128), 3, Qt::SolidLine));
        painter.drawLine(m_marker.translated(origin));
    }
    if (m_bandShown)
        painter.fillRect(m_band.translated(origin), QColor(0, 0, 0, 128));
    // The scroll bars are painted last, so they lie above the cells and the overlays.
    xmPaintScrollBars(painter, m_geo.scrollGeometry(), m_scrollImages, m_pressedPart, m_hoverPart);
}

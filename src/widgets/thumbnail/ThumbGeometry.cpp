/*
 * Lays out thumbnails in a horizontal strip (type 0), a vertical column (type 1) or a wrapping
 * grid (any other type), and maps between item indices, content coordinates and widget points.
 * thumbComputeLayout sizes the content and decides which scroll bars show. ThumbGeometry::relayout
 * stores that result in its content rectangle, and normalise keeps that rectangle in range after
 * every relayout, scroll or ensure-visible move. Hit testing, visible ranges and insertion markers
 * all take their cells from cellInContent, so they agree with one another. Free helpers cover the
 * alternating sort order, zoom steps, key navigation and fitting a picture into a square cell.
 */
#include "ThumbGeometry.h"

#include <QVector>
#include <qnamespace.h>

#include <algorithm>

// Each cell is t wide and t + x tall, with s spacing around it. Strip and column sizes follow
// directly from these. Scroll bars are settled one axis at a time, since a shown bar takes b
// pixels from the other axis. Example strip: t=100, s=10, n=5 gives contentWidth 5*110+10 = 560
// and contentHeight 120 + x. With n <= 0 the result stays zero with no bars.
ThumbLayoutResult thumbComputeLayout(const ThumbParams& p, const QSize& widgetSize, int n)
{
    ThumbLayoutResult r;
    if (n <= 0)
        return r;
    const int s = p.spacing, b = p.scrollSize, t = p.itemSize, x = p.textHeight;
    const int W = widgetSize.width(), H = widgetSize.height();
    if (p.type == 0 || p.type == 1) {
        if (p.type == 0) {
            r.contentWidth = (t + s) * n + s;
            r.contentHeight = t + 2 * s + x;
        } else {
            r.contentWidth = t + 2 * s;
            r.contentHeight = (t + x + s) * n + s;
        }
        // Vertical overflow makes the vertical bar certain, which narrows the width test to W - b.
        // Otherwise only a horizontal bar, which shortens the height to H - b, can then force the
        // vertical one.
        if (r.contentHeight > H) {
            r.vShown = true;
            r.hShown = r.contentWidth > W - b;
        } else {
            r.hShown = r.contentWidth > W;
            r.vShown = r.hShown && r.contentHeight > H - b;
        }
        return r;
    }
    // Columns are as many whole (t + s) steps as fit, at least one and at most n, and rows round
    // up. Example: available 590, t=100, s=10, n=7 gives 5 columns, 2 rows and contentWidth 560.
    auto grid = [&](int available) {
        const int cols = std::min(std::max(available / (t + s), 1), n);
        r.contentWidth = (t + s) * cols + s;
        r.contentHeight = ((n - 1) / cols + 1) * (t + x + s) + s;
    };
    // Tries the full width less the leading spacing first. If the rows then overflow H, the
    // vertical bar is shown and the grid is recomputed with b less width, which can add rows.
    grid(W - s);
    if (r.contentHeight <= H) {
        r.hShown = r.contentWidth > W;
        r.vShown = r.hShown && r.contentHeight > H - b;
    } else {
        r.vShown = true;
        grid(W - s - b);
        r.hShown = r.contentWidth > W - b;
    }
    return r;
}

void ThumbGeometry::clear()
{
    content = XMContentRect();
    contentValid = false;
    hShown = vShown = false;
}

// Keeps the current scroll origin (content.left/top) unless asked to reset or no layout exists
// yet. Only the right and bottom edges are rebuilt from the new content size, and then normalise
// brings the origin back into range. With count <= 0 everything is cleared instead.
void ThumbGeometry::relayout(bool resetOrigin)
{
    if (count <= 0) {
        clear();
        return;
    }
    const ThumbLayoutResult r = thumbComputeLayout(params, widgetSize, count);
    if (resetOrigin || !contentValid)
        content.left = content.top = 0;
    content.right = content.left + r.contentWidth;
    content.bottom = content.top + r.contentHeight;
    hShown = r.hShown;
    vShown = r.vShown;
    contentValid = true;
    normalise();
}

// Widget width left for items once the vertical bar, when shown, takes its share.
int ThumbGeometry::viewWidth() const
{
    return widgetSize.width() - (vShown ? params.scrollSize : 0);
}

int ThumbGeometry::viewHeight() const
{
    return widgetSize.height() - (hShown ? params.scrollSize : 0);
}

// For the strip, the vertical offset is clamped only when a vertical bar exists; otherwise the
// single row is centred in the view. The column mirrors this on the other axis, and the grid is
// clamped on both axes. Does nothing before the first layout.
void ThumbGeometry::normalise()
{
    if (!contentValid)
        return;
    const double vw = viewWidth(), vh = viewHeight();
    switch (params.type) {
    case 0:
        content.clampHorizontally(vw);
        if (vShown)
            content.clampVertically(vh);
        else
            content.centreVertically(vh);
        break;
    case 1:
        content.clampVertically(vh);
        if (hShown)
            content.clampHorizontally(vw);
        else
            content.centreHorizontally(vw);
        break;
    default:
        content.clampHorizontally(vw);
        content.clampVertically(vh);
        break;
    }
}

// Moves the content by the delta and re-applies normalise, so a scroll obeys the same limits as a
// relayout. Ignored before the first layout.
void ThumbGeometry::scrollBy(double dx, double dy)
{
    if (!contentValid)
        return;
    content.translate(dx, dy);
    normalise();
}

int ThumbGeometry::colWidth() const
{
    return params.itemSize + params.spacing;
}

int ThumbGeometry::rowHeight() const
{
    return params.itemSize + params.textHeight + params.spacing;
}

// For the grid, the column count is recovered from the content width rather than stored: width
// 560, s 10 and colWidth 110 give 5. Returns 0 before any layout.
int ThumbGeometry::columns() const
{
    if (!contentValid)
        return 0;
    switch (params.type) {
    case 0:
        return count;
    case 1:
        return 1;
    default:
        return std::max(1, xmNearest((content.width() - params.spacing) / colWidth()));
    }
}

// The grid's content height is rows * rowHeight + s, so subtracting s and dividing by rowHeight
// gives the row count back.
int ThumbGeometry::rows() const
{
    if (!contentValid)
        return 0;
    switch (params.type) {
    case 0:
        return 1;
    case 1:
        return count;
    default:
        return xmNearest((content.height() - params.spacing) / rowHeight());
    }
}

// max(1, ...) keeps the division defined when columns() returns 0 before layout.
int ThumbGeometry::rowOf(int index) const
{
    switch (params.type) {
    case 0:
        return 0;
    case 1:
        return index;
    default:
        return index / std::max(1, columns());
    }
}

// Every grid row is full except possibly the last: 7 items in 5 columns give 5 for row 0 and 2 for
// row 1.
int ThumbGeometry::itemsInRow(int row) const
{
    switch (params.type) {
    case 0:
        return count;
    case 1:
        return 1;
    default: {
        const int cols = std::max(1, columns());
        return (row + 1) * cols <= count ? cols : count - cols * row;
    }
    }
}

// Cell i in content coordinates, covering the picture square plus its text line below. The grid is
// row-major, with i / cols down and i % cols across.
QRect ThumbGeometry::cellInContent(int i) const
{
    const int s = params.spacing, t = params.itemSize, h = t + params.textHeight;
    switch (params.type) {
    case 0:
        return QRect(s + i * colWidth(), s, t, h);
    case 1:
        return QRect(s, s + i * rowHeight(), t, h);
    default: {
        const int cols = std::max(1, columns());
        return QRect(s + (i % cols) * colWidth(), s + (i / cols) * rowHeight(), t, h);
    }
    }
}

// Shifts the cell by the content origin, rounded with xmNearest, to get widget coordinates.
QRect ThumbGeometry::cellInWidget(int i) const
{
    return cellInContent(i).translated(xmNearest(content.left), xmNearest(content.top));
}

// Leaves the empty range (first 0, last -1) when nothing is laid out.
void ThumbGeometry::visibleRange(int* first, int* last) const
{
    *first = 0;
    *last = -1;
    if (!contentValid || count <= 0)
        return;
    // Rows (columns for the horizontal strip) that meet the widget; cells in
    // between never overlap, so the range is exact after the edge checks.
    const bool horizontal = params.type == 0;
    const int step = horizontal ? colWidth() : rowHeight();
    const int origin = horizontal ? xmNearest(content.left) : xmNearest(content.top);
    const int extent = horizontal ? widgetSize.width() : widgetSize.height();
    const int lines = horizontal ? count : std::max(1, rows());
    // Only the grid has several items per line. The column has one item per row, and the strip
    // treats each item as its own line.
    const int perLine = params.type == 2 ? std::max(1, columns()) : 1;
    const int lo = std::max(0, (-origin - params.spacing) / step - 1);
    const int hi = std::min(lines - 1, (extent - origin) / step + 1);
    *first = std::min(count, lo * perLine);
    *last = std::min(count - 1, (hi + 1) * perLine - 1);
    const QRect view(QPoint(0, 0), widgetSize);
    while (*first <= *last && !cellInWidget(*first).intersects(view))
        ++*first;
    while (*last >= *first && !cellInWidget(*last).intersects(view))
        --*last;
}

// Converts the point to content coordinates and finds the column and row by integer division after
// the leading spacing. These are mapped to an index by layout type. The result is -1 for points
// past the last item or outside the cell's own rectangle, such as the spacing right of or below a
// picture.
int ThumbGeometry::itemAt(const QPoint& p) const
{
    if (!contentValid)
        return -1;
    const QPoint c = content.toContent(p);
    const int s = params.spacing;
    // A point left of or above the first spacing would truncate to column or row 0, so it is
    // caught here as -1.
    const int col = c.x() < s ? -1 : (c.x() - s) / colWidth();
    const int row = c.y() < s ? -1 : (c.y() - s) / rowHeight();
    if (col < 0 || row < 0)
        return -1;
    int index = -1;
    switch (params.type) {
    case 0:
        index = row == 0 ? col : -1;
        break;
    case 1:
        index = col == 0 ? row : -1;
        break;
    default:
        index = col < columns() ? row * columns() + col : -1;
        break;
    }
    if (index < 0 || index >= count || !cellInContent(index).contains(c))
        return -1;
    return index;
}

// Tests every cell against a band given in content coordinates, so the cost is linear in count.
QVector<int> ThumbGeometry::itemsInContentRect(const QRect& band) const
{
    QVector<int> hits;
    if (!contentValid)
        return hits;
    for (int i = 0; i < count; ++i) {
        if (cellInContent(i).intersects(band))
            hits.append(i);
    }
    return hits;
}

XMScrollGeometry ThumbGeometry::scrollGeometry() const
{
    return XMScrollGeometry(widgetSize, params.scrollSize, params.sliderMin, hShown, vShown,
                            content);
}

// Ignores out-of-range indices; otherwise scrolls the item's widget-coordinate cell into view.
void ThumbGeometry::ensureItemVisible(int index)
{
    if (!contentValid || index < 0 || index >= count)
        return;
    ensureRectVisible(cellInWidget(index));
}

void ThumbGeometry::ensureRectVisible(const QRect& r)
{
    if (!contentValid)
        return;
    const int s = params.spacing;
    // Returns how far to move along one axis so the rect sits at least s inside the view. If it
    // starts before s and fits, it moves to s. If it ends past viewEnd - s and fits, its end moves
    // there. A rect too large for the view is left alone. Example: pos -30, length 130, s 10,
    // viewEnd 400 gives 40.
    auto shift = [s](int pos, int length, int viewEnd) -> int {
        if (pos < s && s + length <= viewEnd - s)
            return s - pos;
        if (pos + length > viewEnd - s && viewEnd - s - length >= s)
            return -(pos + length - (viewEnd - s));
        return 0;
    };
    const int dx = shift(r.x(), r.width(), viewWidth());
    const int dy = shift(r.y(), r.height(), viewHeight());
    content.translate(dx, dy);
    normalise();
}

// Builds an upright insertion line in the middle of the spacing before the cell, or after it when
// `after` is set, spanning the picture and text height. pos is the list position a drop would
// take.
ThumbInsertPos ThumbGeometry::verticalMarkerAt(int index, int pos, bool after) const
{
    const QRect cell = cellInContent(index);
    const int s = params.spacing, t = params.itemSize;
    const int x = after ? cell.x() + t + s / 2 : cell.x() - s / 2;
    ThumbInsertPos r;
    r.pos = pos;
    r.markerValid = true;
    r.marker = QLine(x, cell.y(), x, cell.y() + t + params.textHeight);
    return r;
}

// A point on a scroll bar returns r untouched. An empty or unlaid list inserts at 0 without a
// marker.
ThumbInsertPos ThumbGeometry::insertPosition(const QPoint& p) const
{
    ThumbInsertPos r;
    if (scrollGeometry().isOnBar(p))
        return r;
    if (count <= 0 || !contentValid) {
        r.pos = 0;
        return r;
    }
    const QPoint c = content.toContent(p);
    const int s = params.spacing, t = params.itemSize, x = params.textHeight;
    // The strip takes the first cell whose horizontal midpoint lies right of the point, or else
    // appends after the last item.
    if (params.type == 0) {
        for (int i = 0; i < count; ++i)
            if (c.x() < cellInContent(i).x() + t / 2)
                return verticalMarkerAt(i, i, false);
        return verticalMarkerAt(count - 1, count, true);
    }
    if (params.type == 1) {
        // The column's marker is a horizontal line centred in the spacing above or below the cell.
        auto horizontal = [&](int i, int pos, bool after) {
            const QRect cell = cellInContent(i);
            const int y = after ? cell.y() + t + x + s / 2 : cell.y() - s / 2;
            ThumbInsertPos h;
            h.pos = pos;
            h.markerValid = true;
            h.marker = QLine(cell.x(), y, cell.x() + t, y);
            return h;
        };
        for (int i = 0; i < count; ++i)
            if (c.y() < cellInContent(i).y() + (t + x) / 2)
                return horizontal(i, i, false);
        return horizontal(count - 1, count, true);
    }
    const int cols = std::max(1, columns());
    const int rowCount = (count - 1) / cols + 1;
    for (int row = 0; row < rowCount; ++row) {
        const int first = row * cols;
        // A grid row is chosen once the point lies above its lower edge plus half the spacing.
        // Within that row the horizontal midpoint rule applies, and points below every row append
        // at the end.
        if (!(c.y() < cellInContent(first).y() + t + x + s / 2))
            continue;
        const int n = itemsInRow(row);
        for (int i = first; i < first + n; ++i)
            if (c.x() < cellInContent(i).x() + t / 2)
                return verticalMarkerAt(i, i, false);
        return verticalMarkerAt(first + n - 1, first + n, true);
    }
    return verticalMarkerAt(count - 1, count, true);
}

// Lists the even indices upward, then the odd indices downward: n = 5 gives 0, 2, 4, 3, 1 and n =
// 6 gives 0, 2, 4, 5, 3, 1.
QVector<int> thumbSortOrder(int n)
{
    QVector<int> order;
    order.reserve(n);
    for (int i = 0; i < n; i += 2)
        order.append(i);
    for (int i = (n % 2 == 0) ? n - 1 : n - 2; i >= 1; i -= 2)
        order.append(i);
    return order;
}

// Position of index i within thumbSortOrder(n): for n = 5, i = 3 gives 5 - 2 = 3 and i = 1 gives
// 4. Negative indices pass through unchanged.
int thumbSortedIndex(int i, int n)
{
    if (i < 0)
        return i;
    return (i % 2 == 0) ? i / 2 : n - (i + 1) / 2;
}

// Scales by 1.2 in or out, truncates and clamps to 60..240: 100 zooms in to 120 and out to 83.
int thumbZoomSize(int oldSize, bool zoomIn)
{
    const float factor = 1.2f;
    const float scaled =
        zoomIn ? static_cast<float>(oldSize) * factor : static_cast<float>(oldSize) / factor;
    return std::min(240, std::max(60, static_cast<int>(scaled)));
}

// Home and End need no current item. Other keys need a valid current index and return -1 when the
// move is impossible in this layout. Down in a grid may land on a shorter last row, so it stops at
// the last item: with 7 items in 5 columns, Down from 3 gives 6.
int thumbKeyTarget(int key, int type, int current, int count, int columns)
{
    if (count <= 0)
        return -1;
    switch (key) {
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return count - 1;
    default:
        break;
    }
    if (current < 0 || current >= count)
        return -1;
    const int cols = type == 0 ? count : (type == 1 ? 1 : std::max(1, columns));
    switch (key) {
    case Qt::Key_Left:
        return (type != 1 && current > 0) ? current - 1 : -1;
    case Qt::Key_Right:
        return (type != 1 && current < count - 1) ? current + 1 : -1;
    case Qt::Key_Up:
        return (type != 0 && current / cols > 0) ? current - cols : -1;
    case Qt::Key_Down:
        if (type == 0 || current / cols >= (count - 1) / cols)
            return -1;
        return std::min(current + cols, count - 1);
    default:
        return -1;
    }
}

// Fits a w x h picture into a t x t square, keeping its aspect ratio, shrinking only and centring
// it. 400 x 200 at t=100 gives (0, 25, 100, 50), and 60 x 40 stays at (20, 30, 60, 40).
// Non-positive sizes give a null rect.
QRect thumbImageRect(int w, int h, int t)
{
    if (w <= 0 || h <= 0)
        return QRect();
    if (w > t || h > t) {
        if (w >= h) {
            const int ih = t * h / w;
            return QRect(0, (t - ih) / 2, t, ih);
        }
        const int iw = t * w / h;
        return QRect((t - iw) / 2, 0, iw, t);
    }
    return QRect((t - w) / 2, (t - h) / 2, w, h);
}

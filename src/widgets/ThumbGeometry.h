// The geometry of the thumbnail bar as a plain value: cell positions of the
// three layouts (0 horizontal strip, 1 vertical strip, 2 grid), the content
// rectangle with its normalisation, scroll bar decisions, scrolling an item
// into view, hit testing and the drop insertion position. No widget, no
// locks: the bar owns one and keeps it in step with its size and item count.
// GUI thread.
#ifndef TALOMA_THUMBGEOMETRY_H
#define TALOMA_THUMBGEOMETRY_H

#include "XMScrollGeometry.h"

#include <QLine>
#include <QRect>
#include <QSize>

struct ThumbParams
{
    int spacing = 10;    // s
    int scrollSize = 10; // b
    int itemSize = 120;  // t
    int textHeight = 20; // x
    int sliderMin = 8;   // m
    int type = 2;        // 0 horizontal strip, 1 vertical strip, 2 grid
};

// Content size and bar need for n items in a W x H widget.
struct ThumbLayoutResult
{
    int contentWidth = 0;
    int contentHeight = 0;
    bool hShown = false;
    bool vShown = false;
};
ThumbLayoutResult thumbComputeLayout(const ThumbParams& params, const QSize& widgetSize, int n);

// A drop position with its insertion marker (content coordinates).
struct ThumbInsertPos
{
    int pos = -1;
    bool markerValid = false;
    QLine marker;
};

class ThumbGeometry
{
public:
    ThumbParams params;
    QSize widgetSize;
    int count = 0;
    XMContentRect content;
    bool contentValid = false;
    bool hShown = false;
    bool vShown = false;

    // Recomputes content size and bars for the current count; the content
    // keeps its left-top corner (or starts at 0, 0 with resetOrigin), then it
    // is normalised. No items: no bars and an invalid content rectangle.
    void relayout(bool resetOrigin = false);
    void clear();
    void normalise();
    void scrollBy(double dx, double dy);

    int viewWidth() const;  // W - vb
    int viewHeight() const; // H - hb
    int columns() const;
    int rows() const;
    int rowOf(int index) const;
    int itemsInRow(int row) const;

    QRect cellInContent(int index) const; // t wide, t + x high
    QRect cellInWidget(int index) const;

    // A range [first, last] holding every item whose cell meets the widget
    // rectangle (first > last when none); painting still tests each cell,
    // since a wide grid row may leave cells outside on the left or right.
    void visibleRange(int* first, int* last) const;
    // The first item whose cell contains the widget point; -1 for none.
    int itemAt(const QPoint& widgetPoint) const;
    // Items whose cells meet a rectangle given in content coordinates.
    QVector<int> itemsInContentRect(const QRect& band) const;

    XMScrollGeometry scrollGeometry() const;

    // Shifts the content so that the item (or a widget rectangle, such as a
    // marker's bounding box) stands inside the spacing, then normalises.
    void ensureItemVisible(int index);
    void ensureRectVisible(const QRect& widgetRect);

    // The drop position for a widget point while a drop is in progress.
    ThumbInsertPos insertPosition(const QPoint& widgetPoint) const;

private:
    ThumbInsertPos verticalMarkerAt(int index, int pos, bool after) const;
    int rowHeight() const;
    int colWidth() const;
};

// The page sorting order: new position -> old index (even indices in order,
// then odd indices backwards), and where an old index goes.
QVector<int> thumbSortOrder(int n);
int thumbSortedIndex(int oldIndex, int n);

// The next thumbnail size for Ctrl+wheel (single precision, truncated,
// clamped to 60..240).
int thumbZoomSize(int oldSize, bool zoomIn);

// Where a picture of full size w x h goes inside the t x t square (relative
// to the square): larger pictures fit by aspect and centre, smaller ones keep
// their size and centre (integer arithmetic, halves truncated).
QRect thumbImageRect(int w, int h, int t);

// Keyboard navigation: the new current index for a key, or -1 when the key
// does nothing here. Keys: Qt::Key_Home, End, Left, Right, Up, Down.
int thumbKeyTarget(int key, int type, int current, int count, int columns);

#endif

// XMImgThumb: the self-drawn thumbnail bar that holds the image list.
//
// Owns the ordered items (one per image file), the current index, the
// selection and a loader thread that turns each file into a thumbnail. Call
// every operation on the GUI thread; each returns a Result: Ok, Refused in
// the current state (busy with a mouse or drop interaction, or not empty
// where that is required) or InvalidArgument. A caller that is refused
// because the bar is busy may try again on busyEnded(). Changes are
// reported by signals in the order itemCountChanged, currItemChanged,
// itemSelectingChanged. Dropped files are only reported (drop); the owner
// decides to move or insert them.
#ifndef TALOMA_XMIMGTHUMB_H
#define TALOMA_XMIMGTHUMB_H

#include "ThumbGeometry.h"
#include "ThumbItem.h"
#include "XMNinePatch.h"
#include "XMScrollImages.h"

#include <QImage>
#include <QLine>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class QDrag;
class ThumbLoader;

class XMImgThumb : public QWidget
{
    Q_OBJECT
public:
    // Plain ints on purpose: callers compare with 0 and store results as int.
    enum Result
    {
        Ok = 0,
        Refused = 1,
        InvalidArgument = 3
    };

    explicit XMImgThumb(QWidget* parent = nullptr);
    ~XMImgThumb() override;

    // Queries.
    int getItemCount(int* count) const;
    int getItemFileName(int index, QString* fileName) const;
    int getItemSelecting(int index, bool* selected) const;

    // Adding: files are standardised, filtered (existing files of a known
    // image format, no duplicates) and inserted selected; files already
    // listed may be moved after asking.
    int addItem(const QString& fileName, bool makeCurrent);
    int addItems(const QStringList& fileNames, bool makeCurrent);
    int insertItem(const QString& fileName, int pos, bool makeCurrent);
    int insertItems(const QStringList& fileNames, int pos, bool toEnd, bool makeCurrent);

    // Moving: the named items stand, in list order, before the item that was
    // at pos (pos may be the count); moveItemsTo puts them at index of the
    // shortened list.
    int moveItems(const QStringList& fileNames, int pos);
    int moveItemsTo(const QStringList& fileNames, int index);
    // Page sorting: even positions first, then odd positions backwards.
    int sortItems();

    int setItemFileName(int index, const QString& fileName);

    // mode 0 closes, mode 2 also deletes the file.
    int removeItem(int index, int mode);
    int removeItems(const std::vector<int>& indices, int mode);
    int removeAllItems(int mode);

    int setCurrItem(int index);
    void clearHover();

    // Reads the file's thumbnail again (after the file was rewritten).
    int refreshItem(int index);
    int refreshItem(const QString& fileName);

    int zoomInItems();
    int zoomOutItems();

    // Appearance.
    int setItemSize(int size);                // 60..240, empty only
    int setItemTextHeight(int height);        // 0..40, empty only
    int setScrollSize(int size);              // 10..20, empty only
    int setScrollSliderMinSize(int size);     // 8..64, empty only
    int setType(int type);                    // 0 horizontal strip, 1 vertical strip, 2 grid
    int setDefItemImage(const QImage* image); // empty only; null deletes
    // The whole scroll picture set at once (XMScrollImages::fromResources()
    // gives the program's own); empty only, like the single setters below.
    int setScrollImages(const XMScrollImages& images);
    int setNullScrollImage(const QImage* image);
    int setHScrollImage(const QImage* image, const XMStretch& stretch = XMStretch());
    int setVScrollImage(const QImage* image, const XMStretch& stretch = XMStretch());
    int setLeftImage(const QImage* normal, const QImage* hot, const QImage* push);
    int setRightImage(const QImage* normal, const QImage* hot, const QImage* push);
    int setTopImage(const QImage* normal, const QImage* hot, const QImage* push);
    int setBottomImage(const QImage* normal, const QImage* hot, const QImage* push);
    int setHScrollSliderImage(const QImage* normal, const XMStretch& normalStretch,
                              const QImage* hot, const XMStretch& hotStretch, const QImage* push,
                              const XMStretch& pushStretch);
    int setVScrollSliderImage(const QImage* normal, const XMStretch& normalStretch,
                              const QImage* hot, const XMStretch& hotStretch, const QImage* push,
                              const XMStretch& pushStretch);

    // State for the owner and for tests.
    int currentIndex() const { return m_curr; }
    int anchorIndex() const { return m_anchor; }
    int hotIndex() const { return m_hot; }
    // The item's pages (0 until its thumbnail is loaded) and the tool tip
    // that names its file, pages and size.
    int itemPageCount(int index) const;
    QString itemToolTip(int index) const;
    int pressedIndex() const { return m_pressedIndex; }
    int hoverPart() const { return m_hoverPart; }
    int pressedPart() const { return m_pressedPart; }
    int itemType() const { return m_geo.params.type; }
    int itemSize() const { return m_geo.params.itemSize; }
    bool isBusy() const;
    const ThumbGeometry& geometry() const { return m_geo; }
    int insertPos() const { return m_insertPos; }
    bool markerValid() const { return m_markerValid; }
    QLine marker() const { return m_marker; }
    bool rubberBandShown() const { return m_bandShown; }
    QRect rubberBand() const { return m_band; }
    // True once the loader stored a thumbnail for the item.
    bool hasThumbnail(int index) const;
    // The item's thumbnail (null until loaded); a shallow copy.
    QImage itemThumbnail(int index) const;
    // The full-size width and height the loader read (0 until loaded).
    QSize itemImageSize(int index) const;
    // The picture a drag of the current selection carries (null when none).
    QPixmap dragPixmap() const;
    QList<QUrl> selectedUrls() const;

signals:
    void currItemChanged(int index);
    void itemDoubleClicked(int index);
    void itemCountChanged(int count);
    void itemSelectingChanged();
    void contextMenuEvent(int index);
    void drop(const QObject* source, const QStringList& fileNames, int pos);
    void updateItem();
    // The mouse or drop interaction that made the bar refuse changes ended.
    void busyEnded();

public slots:
    void on_updateItem();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What the signals compare against after a change.
    struct Snapshot
    {
        int count = 0;
        int curr = -1;
        QString currName;
        QVector<int> selected;
    };
    Snapshot snapshot() const;
    void emitChanges(const Snapshot& before);

    QVector<int> selectedIndices() const;
    bool setSelected(int index, bool selected);
    void selectOnly(int index);
    void selectRange(int a, int b);
    void selectAll(bool selected);

    void cancelInteractions();
    void updateHover();
    void relayout(bool resetOrigin = false);
    bool appearanceLocked() const; // busy or not empty
    void rebuildDefThumbnail();
    int zoomItems(bool zoomIn);
    int decideMoveExisting(const QStringList& accepted, int pos, bool toEnd);
    QStringList acceptFiles(const QStringList& fileNames) const;
    QStringList listedUnique(const QStringList& fileNames) const;
    QStringList allFileNames() const;
    QSet<QString> listedNames() const;

    // Input pieces.
    struct Hit
    {
        int part = 0;
        int item = -1;
    };
    Hit hitTest(const QPoint& pos) const;
    void pressOnItem(int item, Qt::MouseButton button, int modifiers);
    void moveRubberBand(const QPoint& pos);
    void startRubberBand(const QPoint& pos);
    void dragSlider(const QPoint& pos);
    void startItemDrag();
    void releaseArrow(int pressedPart, const QPoint& pos);
    void handleNavigationKey(int key, int modifiers);
    void autoScrollTick();

    // Painting pieces.
    // Paints one cell; false when its thumbnail is missing or not yet at
    // the item size (it is then moved up the load queue).
    bool paintItem(QPainter& painter, int index);
    void paintPageCountMark(QPainter& painter, const QRect& square, int pages);

    ThumbItemList m_items;
    std::unique_ptr<ThumbLoader> m_loader;
    ThumbGeometry m_geo;
    XMScrollImages m_scrollImages;
    QImage m_defItemImage;
    QImage m_defItemThumb;
    // Followed through CachePathNotifier, so painting reads no settings.
    QString m_cachePath;

    int m_curr = -1;
    int m_anchor = -1;
    int m_hot = -1;
    int m_pressedIndex = -1;

    bool m_mouseInside = false;
    QPoint m_lastMousePos{-1, -1};
    int m_hoverPart = 0;
    int m_pressedPart = 0;
    QPoint m_scrollPressPos{-1, -1};
    int m_pressedButton = 0;
    int m_pressedModifiers = 0;
    int m_pressedHit = -1;
    int m_pendingDrag = 0;
    QPoint m_pressPos{-1, -1};
    bool m_bandActive = false;
    bool m_bandShown = false;
    QPoint m_bandStart;
    QRect m_band;
    bool m_dropping = false;
    bool m_markerValid = false;
    QLine m_marker;
    int m_insertPos = -1;
    QTimer m_autoScroll;
};

#endif

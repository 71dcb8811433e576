// Construction, queries and the list operations of the thumbnail bar.
#include "XMImgThumb.h"

#include "CachePath.h"
#include "ThumbLoader.h"
#include "ThumbPaths.h"
#include "XMBase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QToolTip>

#include <algorithm>

// The geometry starts from the widget's current size so that the first relayout has something to
// work from.
XMImgThumb::XMImgThumb(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    m_geo.widgetSize = size();
    // The loader keeps a pointer to m_items and a callback that only emits updateItem, so the
    // widget does all of its repainting in on_updateItem.
    m_loader = std::make_unique<ThumbLoader>(
        &m_items, [this] { emit updateItem(); }, m_geo.params.itemSize);
    // A queued connection turns each emission into a later repaint through the widget's event
    // loop, in the widget's thread, whichever thread emitted it.
    connect(this, &XMImgThumb::updateItem, this, &XMImgThumb::on_updateItem, Qt::QueuedConnection);
    // A loader that fails to start is only logged, and construction carries on.
    if (!m_loader->start())
        XMBase_WriteInfo(2, "XMImgThumb: the thumbnail loader could not start");
    // While a rubber band reaches past the edge, autoScrollTick runs every 40 ms.
    m_autoScroll.setInterval(40);
    connect(&m_autoScroll, &QTimer::timeout, this, &XMImgThumb::autoScrollTick);
    m_cachePath = getCachePath();
    // Items are painted against the cache folder, so a change of folder stores the new path and
    // repaints.
    connect(CachePathNotifier::instance(), &CachePathNotifier::changed, this,
            [this](const QString& folder) {
                m_cachePath = folder;
                update();
            });
}

// Every interaction that makes the bar busy starts and ends in an event, so
// comparing around each event finds the moment it becomes free again.
bool XMImgThumb::event(QEvent* event)
{
    // The window's shortcuts use Home and End for pages; with the focus
    // here they keep moving through the files, as the bar's own keys.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override without Ctrl lets Home and End arrive in keyPressEvent as
        // ordinary key presses. With Ctrl held, the window's shortcut keeps them.
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) &&
            !(key->modifiers() & Qt::ControlModifier)) {
            event->accept();
            return true;
        }
    }
    // A modal dialog takes the mouse without a leave event reaching the bar;
    // the item under the pointer when it opened would stay lit after it
    // closed, wherever the pointer is by then.
    if (event->type() == QEvent::WindowDeactivate && QApplication::activeModalWidget())
        clearHover();
    // hitTest finds no item while the bar is busy or the pointer is outside. Passing the cell's
    // rectangle makes Qt hide the tip once the pointer leaves that cell. Returning true stops
    // QWidget from showing its own tip.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Hit hit = hitTest(help->pos());
        if (hit.item >= 0)
            QToolTip::showText(help->globalPos(), itemToolTip(hit.item), this,
                               m_geo.cellInWidget(hit.item));
        else
            QToolTip::hideText();
        return true;
    }
    // Busy is sampled before and after the base handler, so busyEnded fires in the event that
    // clears the last press, band or drop state.
    const bool wasBusy = isBusy();
    const bool handled = QWidget::event(event);
    if (wasBusy && !isBusy())
        emit busyEnded();
    return handled;
}

XMImgThumb::~XMImgThumb()
{
    // Mode 0 removes the items without deleting any file. The loader is stopped and destroyed
    // here, while the m_items it points to still exists.
    removeAllItems(0);
    m_loader->stop();
    m_loader.reset();
    XMBase_WriteInfo(2, "~XMImgThumb");
}

// This runs queued, so several loader callbacks between two passes of the event loop each schedule
// an update.
void XMImgThumb::on_updateItem()
{
    update();
}

// ---- Queries -------------------------------------------------------------------

int XMImgThumb::getItemCount(int* count) const
{
    // A null output pointer gives InvalidArgument and writes nothing; the getters below follow the
    // same rule.
    if (!count)
        return InvalidArgument;
    *count = m_items.count();
    return Ok;
}

int XMImgThumb::getItemFileName(int index, QString* fileName) const
{
    if (index < 0 || index >= m_items.count() || !fileName)
        return InvalidArgument;
    *fileName = m_items.at(index).fileName;
    return Ok;
}

int XMImgThumb::getItemSelecting(int index, bool* selected) const
{
    if (index < 0 || index >= m_items.count() || !selected)
        return InvalidArgument;
    *selected = m_items.at(index).selected;
    return Ok;
}

bool XMImgThumb::hasThumbnail(int index) const
{
    if (index < 0 || index >= m_items.count())
        return false;
    // A picture whose thumbnail has not been produced yet holds a null image, so this reports
    // false.
    return !m_items.picture(index).thumbnail.isNull();
}

QImage XMImgThumb::itemThumbnail(int index) const
{
    if (index < 0 || index >= m_items.count())
        return QImage();
    return m_items.picture(index).thumbnail;
}

QSize XMImgThumb::itemImageSize(int index) const
{
    if (index < 0 || index >= m_items.count())
        return QSize();
    const ThumbItemList::Picture p = m_items.picture(index);
    // The size is taken from the width and height recorded in the item's Picture, not from its
    // thumbnail.
    return QSize(p.width, p.height);
}

bool XMImgThumb::isBusy() const
{
    // These four states are exactly the ones cancelInteractions resets. While any of them is set,
    // most public operations answer Refused and hit tests find nothing.
    return m_pressedPart != 0 || m_pendingDrag != 0 || m_bandActive || m_dropping;
}

// The loops over many names look names up here instead of walking the list
// for each one; a name listed stays listed while they only move items.
QSet<QString> XMImgThumb::listedNames() const
{
    QSet<QString> names;
    // Duplicate names would collapse, but this list holds each name at most once, as insertItems
    // keeps it.
    names.reserve(m_items.count());
    for (int i = 0; i < m_items.count(); ++i)
        names.insert(m_items.at(i).fileName);
    return names;
}

QStringList XMImgThumb::allFileNames() const
{
    // The names come in list order; zoomItems requeues them in this order.
    QStringList names;
    names.reserve(m_items.count());
    for (int i = 0; i < m_items.count(); ++i)
        names.append(m_items.at(i).fileName);
    return names;
}

// ---- Selection and change reporting ------------------------------------------------

QVector<int> XMImgThumb::selectedIndices() const
{
    // The indices come in ascending order, which lets Snapshot comparisons detect a selection that
    // only shifted position.
    QVector<int> list;
    for (int i = 0; i < m_items.count(); ++i)
        if (m_items.at(i).selected)
            list.append(i);
    return list;
}

bool XMImgThumb::setSelected(int index, bool selected)
{
    // The index must be in range; it is not checked here. The return value reports whether the
    // flag actually changed.
    ThumbItem& item = m_items.at(index);
    const bool changed = item.selected != selected;
    item.selected = selected;
    return changed;
}

void XMImgThumb::selectOnly(int index)
{
    // An index of -1, or any index outside the list, clears every selection.
    for (int i = 0; i < m_items.count(); ++i)
        m_items.at(i).selected = (i == index);
}

void XMImgThumb::selectRange(int a, int b)
{
    // Both ends are included and may come in either order. For example, a=5 and b=2 select items 2
    // to 5 and clear all the others.
    const int lo = std::min(a, b), hi = std::max(a, b);
    for (int i = 0; i < m_items.count(); ++i)
        m_items.at(i).selected = (i >= lo && i <= hi);
}

void XMImgThumb::selectAll(bool selected)
{
    for (int i = 0; i < m_items.count(); ++i)
        m_items.at(i).selected = selected;
}

XMImgThumb::Snapshot XMImgThumb::snapshot() const
{
    // The name is kept because an operation that rearranges the list can leave the same index
    // pointing at a different file.
    Snapshot s;
    s.count = m_items.count();
    s.curr = m_curr;
    if (m_curr >= 0 && m_curr < m_items.count())
        s.currName = m_items.at(m_curr).fileName;
    s.selected = selectedIndices();
    return s;
}

void XMImgThumb::emitChanges(const Snapshot& before)
{
    // Each signal fires only for the part that differs from the snapshot. The selection is
    // compared as index lists, so moving selected items also counts as a change.
    const int count = m_items.count();
    if (count != before.count)
        emit itemCountChanged(count);
    if (m_curr != before.curr)
        emit currItemChanged(m_curr);
    if (selectedIndices() != before.selected)
        emit itemSelectingChanged();
}

void XMImgThumb::cancelInteractions()
{
    // Hover state and m_mouseInside stay untouched. busyEnded is emitted only when something was
    // actually busy.
    const bool wasBusy = isBusy();
    m_pressedPart = 0;
    m_scrollPressPos = QPoint(-1, -1);
    m_pressedButton = 0;
    m_pressedModifiers = 0;
    m_pressedHit = -1;
    m_pressedIndex = -1;
    m_pendingDrag = 0;
    m_pressPos = QPoint(-1, -1);
    m_bandActive = false;
    m_bandShown = false;
    m_band = QRect();
    m_dropping = false;
    m_markerValid = false;
    m_insertPos = -1;
    m_autoScroll.stop();
    if (wasBusy)
        emit busyEnded();
}

void XMImgThumb::relayout(bool resetOrigin)
{
    // The geometry must receive the current size and item count before it recomputes.
    m_geo.widgetSize = size();
    m_geo.count = m_items.count();
    m_geo.relayout(resetOrigin);
}

// ---- Insertion -----------------------------------------------------------------------

int XMImgThumb::addItem(const QString& fileName, bool makeCurrent)
{
    // toEnd only chooses the wording of the move question in decideMoveExisting.
    return insertItems(QStringList{fileName}, m_items.count(), true, makeCurrent);
}

int XMImgThumb::addItems(const QStringList& fileNames, bool makeCurrent)
{
    return insertItems(fileNames, m_items.count(), true, makeCurrent);
}

int XMImgThumb::insertItem(const QString& fileName, int pos, bool makeCurrent)
{
    return insertItems(QStringList{fileName}, pos, false, makeCurrent);
}

QStringList XMImgThumb::acceptFiles(const QStringList& fileNames) const
{
    // Names are standardised first, so two spellings of one file count once. Missing files and
    // non-image files are dropped, and the given order is kept.
    QStringList accepted;
    QSet<QString> seen; // a list of thousands of names is checked in one call
    for (const QString& given : fileNames) {
        if (given.isEmpty())
            continue;
        const QString path = thumbStandardiseFileName(given);
        if (path.isEmpty() || seen.contains(path) || !QFileInfo(path).isFile())
            continue;
        // A path is marked as seen before the image test, so later repeats of a rejected file are
        // skipped cheaply.
        seen.insert(path);
        if (thumbIsImageFile(path))
            accepted.append(path);
    }
    return accepted;
}

int XMImgThumb::decideMoveExisting(const QStringList& accepted, int pos, bool toEnd)
{
    // A single file that is already listed at index i would end up at i again if inserted at pos i
    // or i+1. For example, a file at 3 with pos 3 or 4 gives only a notice and the answer false.
    if (accepted.size() == 1) {
        const int i = m_items.indexOf(accepted.front());
        if (pos == i || pos == i + 1) {
            QMessageBox::information(this, tr("tips"), tr("file have been loaded"),
                                     QMessageBox::Ok);
            return false;
        }
    }
    QString text;
    if (accepted.size() == 1)
        text = toEnd ? tr("file have been loaded, do you want to move to end?")
                     : tr("file have been loaded, do you want to move to specified location?");
    else
        text = toEnd ? tr("some files have been loaded, do you want to move to end?")
                     : tr("some files have been loaded, do you want to move to specified "
                          "location?");
    QMessageBox box(QMessageBox::Question, tr("Question"), text, QMessageBox::Yes | QMessageBox::No,
                    this);
    box.exec();
    // Closing the box without pressing Yes counts as No.
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

int XMImgThumb::insertItems(const QStringList& fileNames, int pos, bool toEnd, bool makeCurrent)
{
    // pos is a gap index, so pos equal to the count means append.
    if (pos < 0 || pos > m_items.count())
        return InvalidArgument;
    const QStringList accepted = acceptFiles(fileNames);
    if (accepted.isEmpty()) {
        // An empty input list fails silently; a list whose files were all rejected also shows a
        // notice.
        if (!fileNames.isEmpty())
            QMessageBox::information(this, tr("tips"), tr("unsupported file format"),
                                     QMessageBox::Ok);
        return InvalidArgument;
    }
    QSet<QString> listed = listedNames();
    const bool anyLoaded = std::any_of(accepted.begin(), accepted.end(),
                                       [&listed](const QString& f) { return listed.contains(f); });
    const bool moveExisting = anyLoaded && decideMoveExisting(accepted, pos, toEnd);
    // The question ran an event loop: the list may have changed under it.
    pos = std::min(pos, m_items.count());
    if (anyLoaded)
        listed = listedNames();

    // Any press, band or drop in progress is dropped before the list changes under it.
    cancelInteractions();
    const Snapshot before = snapshot();
    // Clearing the selection lets the walk select exactly the already-listed files it meets.
    selectAll(false);
    // Items are tracked by identity while the walk shifts their indices.
    const ThumbItem* currItem = m_curr >= 0 ? &m_items.at(m_curr) : nullptr;
    const ThumbItem* anchorItem = m_anchor >= 0 ? &m_items.at(m_anchor) : nullptr;
    const ThumbItem* shown = nullptr;
    int p = pos;
    for (const QString& path : accepted) {
        const int i = listed.contains(path) ? m_items.indexOf(path) : -1;
        // Without a move, each already-listed file is selected and becomes current and anchor
        // where it stands; with several such files, the last one wins.
        if (i >= 0 && !moveExisting) {
            m_items.at(i).selected = true;
            currItem = anchorItem = shown = &m_items.at(i);
        } else if (i >= 0) {
            m_items.at(i).selected = true;
            if (i < p)
                --p;
            m_items.insert(p, m_items.take(i));
            ++p;
        } else {
            // A new item goes in at p and is queued at the back of the loader.
            auto item = std::make_unique<ThumbItem>();
            item->fileName = path;
            m_items.insert(p, std::move(item));
            m_loader->enqueueBack(path);
            ++p;
        }
    }
    auto indexOfItem = [this](const ThumbItem* item) {
        // A null pointer, or an item no longer in the list, gives -1.
        for (int i = 0; item && i < m_items.count(); ++i)
            if (&m_items.at(i) == item)
                return i;
        return -1;
    };
    m_curr = indexOfItem(currItem);
    m_anchor = indexOfItem(anchorItem);
    relayout();
    if (shown)
        m_geo.ensureItemVisible(indexOfItem(shown));
    // p-1 is the index of the last item the walk placed. When p ended back at pos, for instance
    // after one item moved from just before pos, nothing is scrolled to or made current here.
    if (p != pos) {
        const int last = p - 1;
        if (makeCurrent)
            m_curr = m_anchor = last;
        m_geo.ensureItemVisible(last);
    }
    updateHover();
    update();
    if (m_items.count() != before.count)
        emit itemCountChanged(m_items.count());
    const QString currName = m_curr >= 0 ? m_items.at(m_curr).fileName : QString();
    // The name is compared as well because the current index can stay the same while another item
    // now sits there.
    if (m_curr != before.curr || currName != before.currName)
        emit currItemChanged(m_curr);
    if (selectedIndices() != before.selected)
        emit itemSelectingChanged();
    return Ok;
}

// ---- Moving and sorting -----------------------------------------------------------------

QStringList XMImgThumb::listedUnique(const QStringList& fileNames) const
{
    // Names not in the list are dropped and repeats are kept once, in the given order.
    const QSet<QString> listed = listedNames();
    QSet<QString> seen;
    QStringList kept;
    for (const QString& f : fileNames)
        if (listed.contains(f) && !seen.contains(f)) {
            seen.insert(f);
            kept.append(f);
        }
    return kept;
}

int XMImgThumb::moveItems(const QStringList& fileNames, int pos)
{
    // pos is a gap in the list as it stands before the move, as in insertItems.
    if (pos < 0 || pos > m_items.count())
        return InvalidArgument;
    const QStringList paths = listedUnique(fileNames);
    if (paths.isEmpty())
        return InvalidArgument;
    cancelInteractions();
    const Snapshot before = snapshot();
    const QString anchorName = m_anchor >= 0 ? m_items.at(m_anchor).fileName : QString();
    int p = pos;
    // This is the same walk as the move branch of insertItems, with the same index arithmetic.
    for (const QString& path : paths) {
        const int i = m_items.indexOf(path);
        if (i < p)
            --p;
        m_items.insert(p, m_items.take(i));
        ++p;
    }
    // The current and anchor items are found again by name after the moves.
    m_curr = before.currName.isEmpty() ? -1 : m_items.indexOf(before.currName);
    m_anchor = anchorName.isEmpty() ? -1 : m_items.indexOf(anchorName);
    relayout();
    updateHover();
    update();
    emitChanges(before);
    return Ok;
}

int XMImgThumb::moveItemsTo(const QStringList& fileNames, int index)
{
    // index is where the first moved item ends up once all the moved items have been taken out.
    // For example, moving A and B to 3 in A B C D E gives C D E A B.
    if (index < 0 || index >= m_items.count())
        return InvalidArgument;
    const QStringList paths = listedUnique(fileNames);
    if (paths.isEmpty())
        return InvalidArgument;
    cancelInteractions();
    const Snapshot before = snapshot();
    const QString anchorName = m_anchor >= 0 ? m_items.at(m_anchor).fileName : QString();
    std::vector<std::unique_ptr<ThumbItem>> taken;
    for (const QString& path : paths)
        taken.push_back(m_items.take(m_items.indexOf(path)));
    int at = index;
    for (auto& item : taken) {
        // Clamping to the count lets an index past the shortened list append the items.
        m_items.insert(std::min(at, m_items.count()), std::move(item));
        ++at;
    }
    m_curr = before.currName.isEmpty() ? -1 : m_items.indexOf(before.currName);
    m_anchor = anchorName.isEmpty() ? -1 : m_items.indexOf(anchorName);
    relayout();
    updateHover();
    update();
    emitChanges(before);
    return Ok;
}

int XMImgThumb::sortItems()
{
    // Sorting refuses while an interaction is in progress, since that interaction holds indices
    // into the list.
    if (isBusy())
        return Refused;
    const int n = m_items.count();
    if (n <= 1)
        return Ok;
    const int oldCurr = m_curr;
    m_items.reorder(thumbSortOrder(n));
    // The current and anchor indices are mapped to their new places with the same count used for
    // the order.
    m_curr = thumbSortedIndex(m_curr, n);
    m_anchor = thumbSortedIndex(m_anchor, n);
    relayout();
    if (m_curr >= 0)
        m_geo.ensureItemVisible(m_curr);
    updateHover();
    update();
    if (m_curr != oldCurr)
        emit currItemChanged(m_curr);
    return Ok;
}

int XMImgThumb::setItemFileName(int index, const QString& fileName)
{
    if (isBusy())
        return Refused;
    if (index < 0 || index >= m_items.count())
        return InvalidArgument;
    const QString path = thumbStandardiseFileName(fileName);
    // The new path must be an existing file that is not already listed; otherwise nothing changes.
    if (path.isEmpty() || !QFileInfo(path).isFile() || m_items.indexOf(path) >= 0)
        return Refused;
    const QString old = m_items.at(index).fileName;
    m_items.rename(index, path);
    // Work queued under the old name is dropped, and the new name goes to the front of the
    // loader's queue.
    m_loader->remove(QStringList{old});
    m_loader->enqueueFront(path);
    return Ok;
}

// ---- Removal -----------------------------------------------------------------------------

int XMImgThumb::removeItem(int index, int mode)
{
    return removeItems(std::vector<int>{index}, mode);
}

int XMImgThumb::removeItems(const std::vector<int>& indices, int mode)
{
    if (isBusy())
        return Refused;
    const int n = m_items.count();
    if (indices.empty())
        return InvalidArgument;
    // Every index is checked before anything changes, so one bad index leaves the list untouched.
    for (int i : indices)
        if (i < 0 || i >= n)
            return InvalidArgument;
    std::vector<bool> doomed(size_t(n), false);
    QStringList paths;
    bool selectedRemoved = false;
    for (int i : indices) {
        // Repeated indices are counted once.
        if (doomed[size_t(i)])
            continue;
        doomed[size_t(i)] = true;
        paths.append(m_items.at(i).fileName);
        selectedRemoved = selectedRemoved || m_items.at(i).selected;
    }
    cancelInteractions();
    m_loader->remove(paths);
    // Mode 2 also deletes the files from disk; any other mode only takes them off the list.
    if (mode == 2) {
        for (const QString& path : paths)
            QFile::remove(path);
    }
    const int oldCurr = m_curr;
    // A removed index maps to -1; any other index drops by the number of removed items before it.
    // For example, with 1 and 3 removed, index 4 becomes 2.
    auto shifted = [&doomed](int index) {
        if (index < 0 || doomed[size_t(index)])
            return -1;
        return index - int(std::count(doomed.begin(), doomed.begin() + index, true));
    };
    m_curr = shifted(m_curr);
    m_anchor = shifted(m_anchor);
    // Removal runs from the highest index down, so the indices still to be removed stay valid.
    for (int i = n - 1; i >= 0; --i)
        if (doomed[size_t(i)])
            m_items.take(i);
    relayout();
    updateHover();
    update();
    emit itemCountChanged(m_items.count());
    if (m_curr != oldCurr)
        emit currItemChanged(m_curr);
    if (selectedRemoved)
        emit itemSelectingChanged();
    return Ok;
}

int XMImgThumb::removeAllItems(int mode)
{
    // Interactions are cancelled even when the list is already empty.
    cancelInteractions();
    if (m_items.count() == 0)
        return Ok;
    m_loader->clear();
    const bool hadCurrent = m_curr >= 0;
    const bool anySelected = !selectedIndices().isEmpty();
    if (mode == 2) {
        // Mode 2 deletes the files before the names are cleared.
        for (const QString& path : allFileNames())
            QFile::remove(path);
    }
    m_items.clear();
    // The hover index is reset as well, since no item is left for it to point at.
    m_curr = m_anchor = m_hot = -1;
    relayout();
    update();
    emit itemCountChanged(0);
    if (hadCurrent)
        emit currItemChanged(-1);
    if (anySelected)
        emit itemSelectingChanged();
    return Ok;
}

// ---- Current item, refresh and zoom ---------------------------------------------------------

int XMImgThumb::setCurrItem(int index)
{
    if (isBusy())
        return Refused;
    if (index < 0 || index >= m_items.count())
        return InvalidArgument;
    const Snapshot before = snapshot();
    // The index becomes both current and anchor, so a later Shift range starts here.
    m_curr = m_anchor = index;
    selectOnly(index);
    m_geo.ensureItemVisible(index);
    updateHover();
    update();
    emitChanges(before);
    return Ok;
}

int XMImgThumb::refreshItem(int index)
{
    if (isBusy())
        return Refused;
    if (index < 0 || index >= m_items.count())
        return InvalidArgument;
    // Refreshing puts the file at the front of the loader's queue.
    m_loader->enqueueFront(m_items.at(index).fileName);
    return Ok;
}

int XMImgThumb::refreshItem(const QString& fileName)
{
    if (fileName.isEmpty())
        return InvalidArgument;
    // The name is matched as given, without standardising it.
    const int index = m_items.indexOf(fileName);
    if (index < 0)
        return InvalidArgument;
    return refreshItem(index);
}

int XMImgThumb::zoomInItems()
{
    return zoomItems(true);
}

int XMImgThumb::zoomOutItems()
{
    return zoomItems(false);
}

int XMImgThumb::zoomItems(bool zoomIn)
{
    if (isBusy() || m_items.count() == 0)
        return Refused;
    const int size = thumbZoomSize(m_geo.params.itemSize, zoomIn);
    // A zoom that leaves the size unchanged is refused and changes nothing.
    if (size == m_geo.params.itemSize)
        return Refused;
    // The loader learns the new size before every name is requeued at the end.
    m_loader->setItemSize(size);
    m_geo.params.itemSize = size;
    rebuildDefThumbnail();
    relayout();
    updateHover();
    update();
    m_loader->requeue(allFileNames());
    return Ok;
}

int XMImgThumb::itemPageCount(int index) const
{
    if (index < 0 || index >= m_items.count())
        return 0;
    return m_items.picture(index).pageCount;
}

QString XMImgThumb::itemToolTip(int index) const
{
    if (index < 0 || index >= m_items.count())
        return QString();
    const QString& name = m_items.at(index).fileName;
    const QFileInfo file(name);
    // The first line is the native path. The second line, shown only when it has content, joins
    // the page count with the file size; for example, a three-page file gives "3 pages, " followed
    // by its size. A page count of 0 is left out.
    QStringList lines{QDir::toNativeSeparators(name)};
    QStringList facts;
    const int pages = itemPageCount(index);
    if (pages == 1)
        facts << tr("1 page");
    else if (pages > 1)
        facts << tr("%1 pages").arg(pages);
    if (file.isFile())
        facts << QLocale().formattedDataSize(file.size());
    if (!facts.isEmpty())
        lines << facts.join(QStringLiteral(", "));
    return lines.join(QLatin1Char('\n'));
}

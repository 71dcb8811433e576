/*
 * Holds the bar's items as owned pointers in one vector, guarded by a base-layer lock, so the
 * loader thread can store pictures while the GUI thread edits the list. Lookups match the full
 * file name by a linear scan. Pictures leave the list as copies taken under the lock. Replaced
 * pictures and cleared items are destroyed only after the lock is released.
 */
#include "ThumbItem.h"

ThumbItemList::ThumbItemList()
{
    XMLock lock = nullptr;
    XMBase_CreateLock(&lock);
    m_lock.reset(lock);
}

// Exact string comparison; returns the first match or -1.
int ThumbItemList::indexOfLocked(const QString& fileName) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->fileName == fileName)
            return int(i);
    }
    return -1;
}

int ThumbItemList::indexOf(const QString& fileName) const
{
    return indexOfLocked(fileName);
}

void ThumbItemList::insert(int pos, std::unique_ptr<ThumbItem> item)
{
    xm::LockGuard guard(m_lock.get());
    m_items.insert(m_items.begin() + pos, std::move(item));
}

std::unique_ptr<ThumbItem> ThumbItemList::take(int index)
{
    xm::LockGuard guard(m_lock.get());
    // index must be in range; it is not checked.
    std::unique_ptr<ThumbItem> item = std::move(m_items[size_t(index)]);
    m_items.erase(m_items.begin() + index);
    return item;
}

void ThumbItemList::rename(int index, const QString& fileName)
{
    xm::LockGuard guard(m_lock.get());
    m_items[size_t(index)]->fileName = fileName;
}

// order lists old indices in their new sequence and must name each current item exactly once.
void ThumbItemList::reorder(const QVector<int>& order)
{
    std::vector<std::unique_ptr<ThumbItem>> rebuilt;
    rebuilt.reserve(m_items.size());
    xm::LockGuard guard(m_lock.get());
    for (int old : order)
        rebuilt.push_back(std::move(m_items[size_t(old)]));
    m_items.swap(rebuilt);
}

void ThumbItemList::clear()
{
    std::vector<std::unique_ptr<ThumbItem>> gone;
    {
        xm::LockGuard guard(m_lock.get());
        gone.swap(m_items);
    }
}

// Copies everything out under the lock, so the caller never reads an item the loader may be
// replacing. An item without a thumbnail leaves p.thumbnail null.
ThumbItemList::Picture ThumbItemList::picture(int index) const
{
    Picture p;
    xm::LockGuard guard(m_lock.get());
    const ThumbItem& item = *m_items[size_t(index)];
    if (item.thumbnail)
        p.thumbnail = *item.thumbnail;
    p.width = item.width;
    p.height = item.height;
    p.pageCount = item.pageCount;
    return p;
}

// Returns false when the file is no longer listed, for example when it was removed while loading,
// and the loader then skips its notification.
bool ThumbItemList::store(const QString& fileName, int width, int height, const QImage& thumbnail,
                          int pageCount)
{
    auto fresh = std::make_unique<QImage>(thumbnail);
    xm::LockGuard guard(m_lock.get());
    const int index = indexOfLocked(fileName);
    if (index < 0)
        return false;
    ThumbItem& item = *m_items[size_t(index)];
    item.width = width;
    item.height = height;
    item.pageCount = pageCount;
    // The old picture is released after the lock, outside the critical part.
    fresh.swap(item.thumbnail);
    return true;
}

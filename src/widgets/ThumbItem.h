// One entry of the image list and the list itself with its item lock.
//
// Threads: the GUI thread is the only one that changes the list, the names
// and the selection flags, and it takes the item lock for every change of the
// vector or a name. The loader thread reads names and stores thumbnails and
// sizes only through store(), under the lock. The GUI thread reads a
// picture through picture(), under the lock.
#ifndef TALOMA_THUMBITEM_H
#define TALOMA_THUMBITEM_H

#include "XMHandles.h"

#include <QImage>
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

struct ThumbItem
{
    QString fileName; // the identity of the item
    int width = 0;    // full-size image, 0 until loaded
    int height = 0;
    int pageCount = 0;                 // 0 until loaded
    std::unique_ptr<QImage> thumbnail; // null until loaded
    bool selected = true;              // a new item starts selected
};

class ThumbItemList
{
public:
    ThumbItemList();
    ThumbItemList(const ThumbItemList&) = delete;
    ThumbItemList& operator=(const ThumbItemList&) = delete;

    // GUI thread.
    int count() const { return int(m_items.size()); }
    ThumbItem& at(int index) { return *m_items[size_t(index)]; }
    const ThumbItem& at(int index) const { return *m_items[size_t(index)]; }
    int indexOf(const QString& fileName) const; // exact, case-sensitive; -1 if absent
    void insert(int pos, std::unique_ptr<ThumbItem> item);
    std::unique_ptr<ThumbItem> take(int index);
    void rename(int index, const QString& fileName);
    // Rebuilds the vector so that new position k holds old item order[k].
    void reorder(const QVector<int>& order);
    void clear();

    // The thumbnail (a shallow copy) and full size of an item. GUI thread.
    struct Picture
    {
        QImage thumbnail;
        int width = 0;
        int height = 0;
        int pageCount = 0;
    };
    Picture picture(int index) const;

    // Loader thread: stores a result if the path is still listed.
    bool store(const QString& fileName, int width, int height, const QImage& thumbnail,
               int pageCount = 0);

private:
    int indexOfLocked(const QString& fileName) const;

    xm::LockPtr m_lock;
    std::vector<std::unique_ptr<ThumbItem>> m_items;
};

#endif

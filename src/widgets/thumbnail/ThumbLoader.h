// The thumbnail loader: one thread of the base layer that takes paths from
// its queue, reads each file's first page at thumbnail resolution, scales it
// to the item size and stores it in the item list. The persistent cache
// (ThumbCache) answers first when it holds a current picture.
//
// Threads: construct, queue, resize and destroy on the GUI thread; the
// worker runs loop(). The queue lock guards the queue, the size lock the item
// size; the worker never holds two locks at once (the item lock is taken
// only inside ThumbItemList::store). The loaded callback runs on the worker
// after each stored thumbnail and must only post (a queued signal).
// The destructor stops the worker and waits for it.
#ifndef TALOMA_THUMBLOADER_H
#define TALOMA_THUMBLOADER_H

#include "ThumbCache.h"
#include "ThumbItem.h"
#include "XMBase.h"
#include "XMHandles.h"

#include <QImage>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <deque>
#include <functional>

class ThumbLoader
{
public:
    ThumbLoader(ThumbItemList* items, std::function<void()> loaded, int itemSize);
    ~ThumbLoader();
    ThumbLoader(const ThumbLoader&) = delete;
    ThumbLoader& operator=(const ThumbLoader&) = delete;

    // Starts the worker; false when the thread could not be made.
    bool start();
    void stop(); // idempotent; waits for the worker

    void enqueueBack(const QString& fileName);
    // Moves (or puts) a path to the front and reads the file afresh, past the
    // persistent cache: it was just rewritten or renamed.
    void enqueueFront(const QString& fileName);
    void remove(const QStringList& fileNames);
    void clear();
    // Moves the queued ones among these paths to the front, in the given
    // order, so what the user sees loads first.
    void prioritise(const QStringList& fileNames);
    // Replaces the queue with every path, in order (after a size change).
    void requeue(const QStringList& fileNames);
    QStringList queued() const;

    void setItemSize(int size);
    int itemSize() const;

    // Turns a base-layer image into the thumbnail of side itemSize following
    // the bar's rules (types 1, 2, 4, 6 only); null when it cannot.
    static QImage makeThumbnail(XMImage image, int itemSize);
    static QImage scaleToItem(const QImage& image, int itemSize);

private:
    static void threadMain(void* self);
    void loop();
    void process(const QString& fileName, bool fresh);
    void wake();

    ThumbItemList* m_items;
    std::function<void()> m_loaded;
    ThumbCache m_cache;
    xm::LockPtr m_queueLock;
    xm::LockPtr m_sizeLock;
    xm::EventPtr m_wake;
    XMThread m_thread = nullptr;
    std::atomic<bool> m_stop{false};
    std::deque<QString> m_queue;
    QSet<QString> m_fresh; // queued paths that skip the persistent cache
    int m_itemSize;
};

#endif

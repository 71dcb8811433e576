/*
 * Runs the worker loop: each turn pops one path under the queue lock and then, outside the lock,
 * tries the persistent cache. On a miss it decodes the file's first page at thumbnail resolution.
 * The scaled picture is stored in the item list and announced through the loaded callback.
 * GUI-side queue edits wake the worker through a single event. Paths queued by enqueueFront are
 * marked fresh and skip the cache, and a newly decoded picture is also written to the cache at its
 * bucket size.
 */
#include "ThumbLoader.h"

#include "PageFiles.h"
#include "ThumbShrink.h"
#include "XMImgFmt.h"

#include <QFile>

#include <algorithm>

// Creates both locks and the wake event; a failed creation leaves its handle null, and start then
// refuses to run.
ThumbLoader::ThumbLoader(ThumbItemList* items, std::function<void()> loaded, int itemSize)
    : m_items(items), m_loaded(std::move(loaded)), m_itemSize(itemSize)
{
    XMLock lock = nullptr;
    XMBase_CreateLock(&lock);
    m_queueLock.reset(lock);
    lock = nullptr;
    XMBase_CreateLock(&lock);
    m_sizeLock.reset(lock);
    XMEvent event = nullptr;
    XMBase_CreateEvent(0, 0, &event);
    m_wake.reset(event);
}

ThumbLoader::~ThumbLoader()
{
    stop();
}

bool ThumbLoader::start()
{
    if (m_thread || !m_queueLock || !m_sizeLock || !m_wake)
        return false;
    return XMBase_OpenThread(&ThumbLoader::threadMain, this, &m_thread) == XM_OK;
}

// Sets the flag before waking, so the worker sees it when it leaves its wait. Clearing m_thread
// afterwards makes a second stop do nothing.
void ThumbLoader::stop()
{
    if (!m_thread)
        return;
    m_stop = true;
    wake();
    XMBase_CloseThread(m_thread);
    m_thread = nullptr;
}

void ThumbLoader::wake()
{
    XMBase_SetEvent(m_wake.get());
}

void ThumbLoader::enqueueBack(const QString& fileName)
{
    {
        xm::LockGuard guard(m_queueLock.get());
        m_queue.push_back(fileName);
    }
    wake();
}

// Drops any earlier copy of the path first, so it leaves the queue only once, and marks it to
// bypass the cache.
void ThumbLoader::enqueueFront(const QString& fileName)
{
    {
        xm::LockGuard guard(m_queueLock.get());
        m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), fileName), m_queue.end());
        m_queue.push_front(fileName);
        m_fresh.insert(fileName);
    }
    wake();
}

void ThumbLoader::remove(const QStringList& fileNames)
{
    const QSet<QString> gone(fileNames.begin(), fileNames.end());
    xm::LockGuard guard(m_queueLock.get());
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                 [&gone](const QString& f) { return gone.contains(f); }),
                  m_queue.end());
    for (const QString& f : fileNames)
        m_fresh.remove(f);
}

// stable_partition keeps the queue's own order within both groups, so the wanted paths move ahead
// in their queue order, not in the order of fileNames.
void ThumbLoader::prioritise(const QStringList& fileNames)
{
    if (fileNames.isEmpty())
        return;
    const QSet<QString> wanted(fileNames.begin(), fileNames.end());
    xm::LockGuard guard(m_queueLock.get());
    if (m_queue.empty())
        return;
    std::stable_partition(m_queue.begin(), m_queue.end(),
                          [&wanted](const QString& f) { return wanted.contains(f); });
}

void ThumbLoader::clear()
{
    xm::LockGuard guard(m_queueLock.get());
    m_queue.clear();
    m_fresh.clear();
}

// Replaces the queue but leaves the fresh set untouched.
void ThumbLoader::requeue(const QStringList& fileNames)
{
    {
        xm::LockGuard guard(m_queueLock.get());
        m_queue.assign(fileNames.begin(), fileNames.end());
    }
    wake();
}

QStringList ThumbLoader::queued() const
{
    xm::LockGuard guard(m_queueLock.get());
    return QStringList(m_queue.begin(), m_queue.end());
}

void ThumbLoader::setItemSize(int size)
{
    xm::LockGuard guard(m_sizeLock.get());
    m_itemSize = size;
}

int ThumbLoader::itemSize() const
{
    xm::LockGuard guard(m_sizeLock.get());
    return m_itemSize;
}

void ThumbLoader::threadMain(void* self)
{
    static_cast<ThumbLoader*>(self)->loop();
}

// One path per turn. `more` records whether others are waiting, so the worker waits on the event
// only when the queue was empty or it just took the last item. QSet::remove both reads and clears
// the path's fresh flag.
void ThumbLoader::loop()
{
    while (!m_stop) {
        QString fileName;
        bool taken = false, more = false, fresh = false;
        {
            xm::LockGuard guard(m_queueLock.get());
            if (!m_queue.empty()) {
                fileName = m_queue.front();
                m_queue.pop_front();
                taken = true;
                more = !m_queue.empty();
                fresh = m_fresh.remove(fileName);
            }
        }
        if (taken)
            process(fileName, fresh);
        if (!taken || !more)
            XMBase_WaitEvent(m_wake.get());
    }
}

// Pictures already within size still go through thumbShrink at their own size, giving a fresh
// copy. Larger ones keep their aspect ratio with the long side at size, and the short side is at
// least 1: 400 x 100 at size 100 gives 100 x 25.
QImage ThumbLoader::scaleToItem(const QImage& image, int size)
{
    if (image.isNull() || size <= 0)
        return QImage();
    const int w = image.width(), h = image.height();
    if (w <= size && h <= size)
        return thumbShrink(image, w, h);
    const int tw = w >= h ? size : std::max(1, w * size / h);
    const int th = w >= h ? std::max(1, h * size / w) : size;
    return thumbShrink(image, tw, th);
}

QImage ThumbLoader::makeThumbnail(XMImage image, int itemSize)
{
    XMImageInfo info{};
    unsigned char* data = nullptr;
    if (XMBase_GetImageInfo(image, &info) != XM_OK || XMBase_GetImageData(image, &data) != XM_OK ||
        !data || !info.width || !info.height)
        return QImage();
    // Only the four listed base-layer image types are mapped; any other type gives a null picture.
    QImage::Format format;
    switch (info.type) {
    case XM_IMAGE_BW:
        format = QImage::Format_Mono;
        break;
    case XM_IMAGE_GRAY:
        format = QImage::Format_Grayscale8;
        break;
    case XM_IMAGE_RGB:
        format = QImage::Format_RGB888;
        break;
    case XM_IMAGE_RGBA:
        format = QImage::Format_RGBA8888;
        break;
    default:
        return QImage();
    }
    // Wraps the pixels without copying; scaleToItem always makes a fresh
    // picture, 1-bit pages becoming grey.
    QImage view(data, int(info.width), int(info.height), int(info.widthStep), format);
    if (format == QImage::Format_Mono)
        view.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)}); // 1 = black
    return scaleToItem(view, itemSize);
}

void ThumbLoader::process(const QString& fileName, bool fresh)
{
    const int size = itemSize();
    ThumbCache::Entry cached;
    if (!fresh && m_cache.lookup(fileName, size, &cached)) {
        // The entry keeps the page count, so a hit reads nothing of the file
        // (counting pages reads it whole); older entries lack it.
        const QImage thumb = scaleToItem(cached.image, size);
        const int pages = cached.pages > 0 ? cached.pages : PageFiles::pageCount(fileName);
        if (!thumb.isNull() && m_items->store(fileName, cached.width, cached.height, thumb, pages))
            m_loaded();
        return;
    }
    XMImgFmtPageInfo info{};
    XMImage raw = nullptr;
    const QByteArray local = QFile::encodeName(fileName);
    // A damaged file's thumbnail shows what could be decoded; the viewer
    // states the damage when the page is shown.
    const int rc = XMImgFmt_LoadImage(local.constData(), 0, &info,
                                      XM_LOAD_THUMBNAIL | XM_LOAD_ACCEPT_DAMAGED, 1, &raw);
    // A damaged file still counts when it yielded an image.
    if ((rc != XM_OK && rc != XM_FILE_DAMAGED) || !raw)
        return;
    xm::ImagePtr image(raw);
    const QImage thumb = makeThumbnail(image.get(), size);
    if (thumb.isNull())
        return;
    XMImageInfo loaded{};
    XMBase_GetImageInfo(image.get(), &loaded);
    // Prefers the full size reported by the format layer and falls back to the decoded image's
    // size when that is zero.
    const int width = int(info.width ? info.width : loaded.width);
    const int height = int(info.height ? info.height : loaded.height);
    // The page count needs the file's index only, not a page (one read of
    // a TIFF's directory chain or a PDF's page tree).
    const int pages = PageFiles::pageCount(fileName);
    // Only a path still in the list gets the callback and a cache entry. The cache picture is
    // remade from the decoded image at the bucket side, not from the item-sized thumbnail.
    if (m_items->store(fileName, width, height, thumb, pages)) {
        m_loaded();
        m_cache.store(fileName, size, width, height,
                      makeThumbnail(image.get(), ThumbCache::bucketSide(size)), pages);
    }
}

/*
 * Keeps decoded pages in a list ordered most recently used first, with a running byte total
 * checked against a bound. insert evicts from the back until the new page fits. find moves a hit
 * to the front and drops every entry of a file whose stamp changed. take hands the page out of the
 * list. Every removal goes through erase, so the byte total stays the sum of the entries' sizes.
 */
#include "PageCache.h"

#include <QFile>

#include <sys/stat.h>

FileStamp FileStamp::of(const QString& path)
{
    FileStamp stamp;
    struct stat st;
    // A failed stat or a file that is not a regular file leaves the stamp invalid (size -1).
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return stamp;
    stamp.size = qint64(st.st_size);
    // Seconds and nanoseconds combined, so writes within one second can still differ.
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.fileNumber = quint64(st.st_ino);
    return stamp;
}

qint64 PageCache::imageBytes(XMImage image)
{
    XMImageInfo info{};
    if (!image || XMBase_GetImageInfo(image, &info) != XM_OK)
        return 0;
    // Row stride times rows, so row padding counts: widthStep 7680 and height 3508 give 26,941,440
    // bytes.
    return qint64(info.widthStep) * info.height;
}

bool PageCache::insert(const QString& path, int page, const FileStamp& stamp, xm::ImagePtr& image)
{
    const qint64 bytes = imageBytes(image.get());
    if (!image || !stamp.isValid() || isEdited(path, page) || bytes > m_maxBytes)
        return false;
    auto old = locate(path, page);
    if (old != m_entries.end())
        erase(old);
    // Evicts from the back, the least recently used. With a bound of 100, 90 held and 30 new,
    // entries go until 70 or less is held.
    while (!m_entries.empty() && m_bytes + bytes > m_maxBytes)
        erase(std::prev(m_entries.end()));
    m_entries.push_front(Entry{path, page, stamp, std::move(image), bytes});
    m_bytes += bytes;
    return true;
}

XMImage PageCache::find(const QString& path, int page, const FileStamp& current)
{
    auto it = locate(path, page);
    if (it == m_entries.end() || isEdited(path, page))
        return nullptr;
    if (it->stamp != current || !current.isValid()) {
        invalidate(path);
        return nullptr;
    }
    m_entries.splice(m_entries.begin(), m_entries, it);
    return m_entries.front().image.get();
}

xm::ImagePtr PageCache::take(const QString& path, int page, const FileStamp& current)
{
    if (!find(path, page, current))
        return nullptr;
    xm::ImagePtr image = std::move(m_entries.front().image);
    erase(m_entries.begin());
    return image;
}

bool PageCache::contains(const QString& path, int page) const
{
    return locate(path, page) != m_entries.end();
}

void PageCache::setEditedPage(const QString& path, int page)
{
    m_editedPath = path;
    // An empty path clears the edited page, so isEdited then matches nothing.
    m_editedPage = path.isEmpty() ? -1 : page;
    auto it = locate(path, page);
    if (!path.isEmpty() && it != m_entries.end())
        erase(it);
}

void PageCache::invalidate(const QString& path)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        auto next = std::next(it);
        if (it->path == path)
            erase(it);
        it = next;
    }
}

void PageCache::clear()
{
    m_entries.clear();
    m_bytes = 0;
}

PageCache::Entries::iterator PageCache::locate(const QString& path, int page)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->page == page && it->path == path)
            return it;
    return m_entries.end();
}

PageCache::Entries::const_iterator PageCache::locate(const QString& path, int page) const
{
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        if (it->page == page && it->path == path)
            return it;
    return m_entries.cend();
}

bool PageCache::isEdited(const QString& path, int page) const
{
    return !m_editedPath.isEmpty() && page == m_editedPage && path == m_editedPath;
}

void PageCache::erase(Entries::iterator it)
{
    m_bytes -= it->bytes;
    m_entries.erase(it);
}

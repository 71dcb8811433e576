// Decoded pages kept for fast page switching, bounded by their bytes and
// dropped least recently used first. An entry is served only while its
// file is still the one it was read from (same size, modification time and
// file number: an atomic replace changes the last) and never for the page
// the operator is editing, whose pixels on screen are newer than the file.
// Pure rules on plain data; user-interface thread only.
#ifndef TALOMA_PAGECACHE_H
#define TALOMA_PAGECACHE_H

#include "XMHandles.h"

#include <QString>

#include <list>

// What identifies one state of a file on disk; invalid when it is missing.
struct FileStamp
{
    qint64 size = -1;
    qint64 modifiedNs = -1;
    quint64 fileNumber = 0;

    bool isValid() const { return size >= 0; }
    bool operator==(const FileStamp& o) const
    {
        return size == o.size && modifiedNs == o.modifiedNs && fileNumber == o.fileNumber;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }

    // Reads the file's state (one stat call); thread-safe.
    static FileStamp of(const QString& path);
};

class PageCache
{
public:
    explicit PageCache(qint64 maxBytes) : m_maxBytes(maxBytes) {}

    // Takes the page read from path when the file had stamp (image is
    // emptied then). Refused, image left with the caller, for the edited
    // page, an invalid stamp or a page larger than the whole bound; older
    // entries make room otherwise. Returns whether it was kept.
    bool insert(const QString& path, int page, const FileStamp& stamp, xm::ImagePtr& image);

    // The kept page (lent until the next change of the cache), or null when
    // it is not kept, is the edited page, or its file's stamp is no longer
    // current; a stale file loses all its entries.
    XMImage find(const QString& path, int page, const FileStamp& current);
    // As find(), but the page leaves the cache and goes to the caller.
    xm::ImagePtr take(const QString& path, int page, const FileStamp& current);
    bool contains(const QString& path, int page) const;

    // The one page being edited (an empty path: none); its entry goes.
    void setEditedPage(const QString& path, int page);
    void invalidate(const QString& path);
    void clear();

    qint64 bytes() const { return m_bytes; }
    qint64 maxBytes() const { return m_maxBytes; }
    int count() const { return int(m_entries.size()); }

    static qint64 imageBytes(XMImage image);

private:
    struct Entry
    {
        QString path;
        int page = 0;
        FileStamp stamp;
        xm::ImagePtr image;
        qint64 bytes = 0;
    };
    using Entries = std::list<Entry>; // most recently used first

    Entries::iterator locate(const QString& path, int page);
    Entries::const_iterator locate(const QString& path, int page) const;
    bool isEdited(const QString& path, int page) const;
    void erase(Entries::iterator it);

    qint64 m_maxBytes;
    qint64 m_bytes = 0;
    Entries m_entries;
    QString m_editedPath;
    int m_editedPage = -1;
};

#endif

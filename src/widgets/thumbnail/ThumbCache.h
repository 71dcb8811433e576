// The persistent thumbnail cache shared with the desktop: PNG files named by
// the MD5 of the file's URI under $XDG_CACHE_HOME/thumbnails/normal (up to
// 128 pixels) or /large (up to 256), carrying Thumb::URI, Thumb::MTime and
// Thumb::Size, plus the full image size in Thumb::Image::Width and
// Thumb::Image::Height. Only entries this program wrote are read back, since
// other programs may draw their thumbnails differently (frames, turned pages).
//
// Thread: any; the object holds no state beyond its folder. Files are
// written beside their final name and renamed over it, so a reader never
// sees half a file.
#ifndef TALOMA_THUMBCACHE_H
#define TALOMA_THUMBCACHE_H

#include <QImage>
#include <QString>

class ThumbCache
{
public:
    // root: the "thumbnails" folder; empty means the desktop's default.
    explicit ThumbCache(const QString& root = QString());

    static QString defaultRoot();
    QString root() const { return m_root; }

    // The bucket side (128 or 256) that serves thumbnails of side itemSize.
    static int bucketSide(int itemSize);
    // The cache file for a path and bucket.
    QString entryPath(const QString& fileName, int bucket) const;

    struct Entry
    {
        QImage image;  // at most bucket x bucket
        int width = 0; // full-size image
        int height = 0;
        int pages = 0; // of the file; 0 when the entry does not say
    };
    // An entry that is current (same modification time and size as the file)
    // and large enough for itemSize; false otherwise.
    bool lookup(const QString& fileName, int itemSize, Entry* entry) const;
    // Stores a picture (scaled down to the bucket when larger); false when
    // the file or the cache folder is not usable.
    bool store(const QString& fileName, int itemSize, int width, int height, const QImage& image,
               int pages = 0) const;

private:
    QString m_root;
};

#endif

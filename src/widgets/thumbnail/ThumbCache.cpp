/*
 * Reads and writes thumbnail pictures in a per-user cache, named by the MD5 of the file's URI and
 * kept in a normal folder for the 128 bucket and a large folder for 256. Each picture carries PNG
 * text keys for the source file's URI, modification time in seconds and size, the full image's
 * width and height, and an optional page count. lookup accepts a picture only when all of these
 * match the file as it is now and the picture is large enough. store writes those keys alongside a
 * copy shrunk to fit its bucket.
 */
#include "ThumbCache.h"

#include "ThumbShrink.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>

namespace {

// Marks pictures written by this code; lookup refuses any picture whose Software key differs.
const char kSoftware[] = "TalomaScan thumbnail bar";

QString fileUri(const QString& fileName)
{
    // The same encoded file URL is hashed for the entry name and stored in Thumb::URI, so the two
    // always agree.
    return QString::fromUtf8(QUrl::fromLocalFile(fileName).toEncoded());
}

QImage fitInto(const QImage& image, int side)
{
    // Images already inside the square are kept as they are, never enlarged; otherwise 1000x500
    // into 256 becomes 256x128.
    if (image.width() <= side && image.height() <= side)
        return image;
    const QSize size = image.size().scaled(side, side, Qt::KeepAspectRatio);
    return thumbShrink(image, std::max(1, size.width()), std::max(1, size.height()));
}

} // namespace

ThumbCache::ThumbCache(const QString& root) : m_root(root.isEmpty() ? defaultRoot() : root) {}

QString ThumbCache::defaultRoot()
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is ignored, the same as an unset one.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/thumbnails");
}

int ThumbCache::bucketSide(int itemSize)
{
    // Item sizes up to 128 use the 128 bucket, and every larger size, even 1000, uses 256.
    return itemSize <= 128 ? 128 : 256;
}

QString ThumbCache::entryPath(const QString& fileName, int bucket) const
{
    const QByteArray md5 =
        QCryptographicHash::hash(fileUri(fileName).toUtf8(), QCryptographicHash::Md5).toHex();
    const QString folder = bucket <= 128 ? QStringLiteral("normal") : QStringLiteral("large");
    return m_root + QLatin1Char('/') + folder + QLatin1Char('/') + QString::fromLatin1(md5) +
           QStringLiteral(".png");
}

bool ThumbCache::lookup(const QString& fileName, int itemSize, Entry* entry) const
{
    const QFileInfo file(fileName);
    if (!file.isFile())
        return false;
    // The reader's text() splits keys at ':' ("Thumb::URI"), so the keys are
    // read from the decoded picture; cache pictures are small.
    QImageReader reader(entryPath(fileName, bucketSide(itemSize)), "png");
    const QImage image = reader.read();
    if (image.isNull() || image.text(QStringLiteral("Software")) != QLatin1String(kSoftware))
        return false;
    // A changed modification time or size makes the entry stale, so it is treated as missing.
    if (image.text(QStringLiteral("Thumb::URI")) != fileUri(fileName) ||
        image.text(QStringLiteral("Thumb::MTime")).toLongLong() !=
            file.lastModified().toSecsSinceEpoch() ||
        image.text(QStringLiteral("Thumb::Size")).toLongLong() != file.size())
        return false;
    const int width = image.text(QStringLiteral("Thumb::Image::Width")).toInt();
    const int height = image.text(QStringLiteral("Thumb::Image::Height")).toInt();
    if (width <= 0 || height <= 0)
        return false;
    // Too small for this thumbnail size unless the whole image is that small.
    const int longSide = qMax(image.width(), image.height());
    // For item size 200 in bucket 256, a picture with long side 150 is refused unless the full
    // image's long side is itself at most 150.
    if (longSide < qMin(itemSize, qMax(width, height)))
        return false;
    entry->image = image;
    entry->width = width;
    entry->height = height;
    // Without a pages key toInt gives 0, and negative values are also reported as 0.
    entry->pages = qMax(0, image.text(QStringLiteral("Thumb::Document::Pages")).toInt());
    return true;
}

bool ThumbCache::store(const QString& fileName, int itemSize, int width, int height,
                       const QImage& image, int pages) const
{
    const QFileInfo file(fileName);
    if (!file.isFile() || image.isNull() || width <= 0 || height <= 0)
        return false;
    const QString target = entryPath(fileName, bucketSide(itemSize));
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    // The cache folders are limited to owner access, and a failure to set that is ignored.
    QFile::setPermissions(m_root,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QImage picture = fitInto(image, bucketSide(itemSize));
    picture.setText(QStringLiteral("Thumb::URI"), fileUri(fileName));
    picture.setText(QStringLiteral("Thumb::MTime"),
                    QString::number(file.lastModified().toSecsSinceEpoch()));
    picture.setText(QStringLiteral("Thumb::Size"), QString::number(file.size()));
    picture.setText(QStringLiteral("Thumb::Image::Width"), QString::number(width));
    picture.setText(QStringLiteral("Thumb::Image::Height"), QString::number(height));
    if (pages > 0)
        picture.setText(QStringLiteral("Thumb::Document::Pages"), QString::number(pages));
    picture.setText(QStringLiteral("Software"), QLatin1String(kSoftware));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a reader
    // never sees a half-written picture.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QImageWriter writer(&out, "png");
    writer.setCompression(1); // small pictures: speed matters more than bytes
    if (!writer.write(picture)) {
        // Discards the temporary file, leaving any earlier cache picture in place.
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

/*
 * Measures a folder's files, formats byte counts for display and turns a chosen folder into a
 * cache path; the functions keep no state.
 */
#include "CacheUsage.h"

#include <QDirIterator>
#include <QFileInfo>

CacheUsage::Usage CacheUsage::measure(const QString& folder)
{
    Usage usage;
    if (folder.isEmpty())
        return usage;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        usage.bytes += it.fileInfo().size();
        ++usage.files;
    }
    return usage;
}

CacheUsage::ShownSize CacheUsage::shownSize(qint64 bytes)
{
    static const char* const units[] = {"B", "KB", "MB", "GB", "TB"};
    constexpr int lastUnit = 4;
    double value = double(bytes);
    int unit = 0;
    // Strict ">" keeps exactly 1024 in the smaller unit: 1024 stays "1024.00" B, while 1536
    // becomes "1.50" KB.
    while (value > 1024 && unit < lastUnit) {
        value /= 1024;
        ++unit;
    }
    return {QString::number(value, 'f', 2), QString::fromLatin1(units[unit])};
}

QString CacheUsage::exactBytes(qint64 bytes)
{
    QString digits = QString::number(bytes < 0 ? 0 : bytes);
    // Commas go in from the right in steps of three: "1234567" gets one at index 4, then at 1,
    // giving "1,234,567". A negative count was already turned into "0".
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return QStringLiteral("(") + digits + QStringLiteral(" Byte)");
}

QString CacheUsage::cachePathFor(const QString& chosen)
{
    QString path = chosen;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    // The check ignores case, so "/data/cache" becomes "/data/cache/" and "/data" becomes
    // "/data/Cache/".
    if (!path.endsWith(QLatin1String("Cache/"), Qt::CaseInsensitive))
        path += QLatin1String("Cache/");
    return path;
}

#include "CachePath.h"

#include "BasePaths.h"
#include "ConfigStore.h"
#include "XMBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

QString getCachePath()
{
    // The settings store cuts long values; the default is made here instead,
    // so a long documents folder gives its whole path.
    const QString unset = QStringLiteral("\x01");
    const QString stored = getConfigString("save", "cachePath", unset);
    return stored == unset ? CachePath::defaultPath() : stored;
}

void setCachePath(const QString& folder)
{
    setConfigString("save", "cachePath", folder);
    emit CachePathNotifier::instance()->changed(getCachePath());
}

bool isCachedScan(const QString& fileName, const QString& cachePath)
{
    return !cachePath.isEmpty() && fileName.startsWith(cachePath, Qt::CaseSensitive);
}

bool isCachedScan(const QString& fileName)
{
    return isCachedScan(fileName, getCachePath());
}

CachePathNotifier* CachePathNotifier::instance()
{
    static CachePathNotifier notifier;
    return &notifier;
}

QString CachePath::defaultPath()
{
    const QString raw =
        BasePaths::documentsFolder() + BasePaths::processName() + QStringLiteral("/Cache/");
    const QString standard = BasePaths::standardised(raw);
    return standard.isEmpty() ? raw : standard;
}

bool CachePath::isRemovable(const QString& folder)
{
    return folder.endsWith(QLatin1String("Cache/")) || folder.endsWith(QLatin1String("Cache\\"));
}

QString CachePath::markerName()
{
    return QStringLiteral(".taloma-cache");
}

int CachePath::makeFolder(const QString& folder)
{
    const bool existed = QFileInfo(folder).isDir();
    const int rc = XMBase_CreateDir(folder.toLocal8Bit().constData());
    if (rc != XM_OK)
        return rc;
    // Scanned pages are private until the user saves them somewhere: the
    // program's own cache folder is readable by its user alone (also one an
    // earlier version made open to all). A folder of the user's is left alone.
    if (!existed || isProgramMade(folder)) {
        if (::chmod(folder.toLocal8Bit().constData(), 0700) != 0)
            return XM_FAILED;
    }
    if (existed)
        return XM_OK;
    QFile marker(QDir(folder).filePath(markerName()));
    if (!marker.open(QIODevice::WriteOnly))
        return XM_FAILED;
    marker.write("Scanned pages not yet saved; removed with this folder.\n");
    return marker.flush() ? XM_OK : XM_FAILED;
}

bool CachePath::isProgramMade(const QString& folder)
{
    return QFileInfo(QDir(folder).filePath(markerName())).isFile();
}

bool CachePath::removeFolder(const QString& folder)
{
    if (folder.isEmpty() || !isRemovable(folder))
        return false;
    // A cache folder that is itself a symbolic link is not followed: its
    // target may be anything, and the program made only folders.
    QString path = folder;
    while (path.size() > 1 && (path.endsWith('/') || path.endsWith('\\')))
        path.chop(1);
    if (QFileInfo(path).isSymLink())
        return false;
    QDir dir(folder);
    if (!dir.exists())
        return true;
    if (!isProgramMade(folder))
        return false;
    bool complete = true;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() == markerName())
            continue;
        // Links are removed, never followed.
        const bool removed = entry.isDir() && !entry.isSymLink()
                                 ? QDir(entry.absoluteFilePath()).removeRecursively()
                                 : dir.remove(entry.fileName());
        complete = complete && removed;
    }
    if (!complete)
        return false;
    return dir.remove(markerName()) && dir.rmdir(dir.absolutePath());
}

int CachePath::firstCachedItem(const QStringList& files, const QString& cachePath)
{
    for (int i = 0; i < files.size(); ++i)
        if (isCachedScan(files.at(i), cachePath))
            return i;
    return -1;
}

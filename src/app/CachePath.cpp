#include "CachePath.h"

#include "BasePaths.h"
#include "ConfigStore.h"

#include <QDir>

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

bool CachePath::removeFolder(const QString& folder)
{
    if (!isRemovable(folder))
        return false;
    QDir dir(folder);
    if (!dir.exists())
        return true;
    return dir.removeRecursively();
}

int CachePath::firstCachedItem(const QStringList& files, const QString& cachePath)
{
    for (int i = 0; i < files.size(); ++i)
        if (isCachedScan(files.at(i), cachePath))
            return i;
    return -1;
}

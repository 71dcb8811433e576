/*
 * Resolves the cache folder from the settings, or from a default built from the documents folder
 * and the process name, and guards its recursive removal.
 */
#include "CachePath.h"

#include "ConfigStore.h"
#include "XMBase.h"

#include <QDir>

QString getCachePath()
{
    return getConfigString("save", "cachePath", CachePath::defaultPath());
}

QString CachePath::defaultPath()
{
    char documents[512] = {};
    char process[256] = {};
    XMBase_GetDocumentsPath(documents, sizeof documents);
    XMBase_GetProcessName(process, sizeof process);
    const QByteArray raw =
        QByteArray(documents) + QByteArray(process) + QByteArrayLiteral("/Cache/");
    char standard[1024] = {};
    // If standardising fails, the joined path is used as it stands.
    if (XMBase_StandardiseFileName(raw.constData(), standard, sizeof standard) != XM_OK)
        return QString::fromLocal8Bit(raw);
    return QString::fromLocal8Bit(standard);
}

bool CachePath::isRemovable(const QString& folder)
{
    // Case-sensitive suffix test: /x/Cache/ and /x/MyCache/ pass, but /x/Cache without a trailing
    // separator does not.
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
    if (cachePath.isEmpty())
        return -1;
    // Case-sensitive prefix test, so a path that differs in case or separators is not treated as
    // cached.
    for (int i = 0; i < files.size(); ++i)
        if (files.at(i).startsWith(cachePath, Qt::CaseSensitive))
            return i;
    return -1;
}

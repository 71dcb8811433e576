/*
 * Log file operations on plain names joined to a folder with "/": listing by pattern, copying out
 * without overwriting, and deleting while logging is paused.
 */
#include "LogFiles.h"

#include "XMBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QStringList LogFiles::list(const QString& folder, const QString& extension)
{
    // An empty QDir path would mean the current directory, so an empty folder lists nothing.
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList({QStringLiteral("*.") + extension}, QDir::Files | QDir::Hidden,
                                  QDir::Unsorted);
}

QList<LogFiles::Failure> LogFiles::copyOut(const QString& folder, const QStringList& names,
                                           const QString& target)
{
    QList<Failure> failed;
    for (const QString& name : names) {
        const QString to = target + QLatin1Char('/') + name;
        if (QFileInfo::exists(to)) {
            failed.append({name, true});
            continue;
        }
        if (!QFile::copy(folder + QLatin1Char('/') + name, to))
            failed.append({name, false});
    }
    return failed;
}

QStringList LogFiles::removeAll(const QString& folder, const QString& extension)
{
    // The log being written is one of these files; the base layer must not
    // reopen it halfway through.
    XMBase_DisableInfo();
    QDir dir(folder);
    QStringList kept;
    // A name counts as kept only if the delete failed and the file is still there, so one removed
    // by something else meanwhile is not reported.
    for (const QString& name : list(folder, extension))
        if (!dir.remove(name) && QFileInfo::exists(dir.filePath(name)))
            kept << name;
    XMBase_EnableInfo();
    return kept;
}

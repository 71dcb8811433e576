/*
 * Deletes stale files at start-up: logs older than the keep period in the log folder, and
 * installer packages in the configuration folder. Both folders come from the base layer. Each
 * delete task runs one predicate over a folder's plain files through the shared delete loop, which
 * counts only the deletions that succeed.
 */
#include "StartupHousekeeping.h"

#include "XMBase.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

// An empty or missing folder gives 0. Hidden files are included and symbolic links are skipped. A
// file that fails to delete is simply not counted.
int deleteMatching(const QString& folder, const std::function<bool(const QFileInfo&)>& match)
{
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return 0;
    int deleted = 0;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo& file : files) {
        if (!match(file))
            continue;
        if (XMBase_DeleteFile(QFile::encodeName(file.absoluteFilePath()).constData()) == XM_OK)
            ++deleted;
    }
    return deleted;
}

// Returns an empty string when the base layer fails, and the delete loop treats that as nothing to
// clean.
QString basePath(int (*get)(char*, size_t))
{
    char buffer[512] = {};
    if (get(buffer, sizeof buffer) != XM_OK)
        return QString();
    return QString::fromLocal8Bit(buffer);
}

} // namespace

bool StartupHousekeeping::isExpiredLog(const QFileInfo& file, const QDateTime& now)
{
    if (file.suffix() != QLatin1String("log"))
        return false;
    const QDateTime written = file.lastModified();
    // Counts calendar days. A log written on the 1st is expired on the 16th (15 days), but not on
    // the 15th (14 days). A log with no valid modification time is never deleted.
    return written.isValid() && written.daysTo(now) > kLogKeepDays;
}

bool StartupHousekeeping::isLeftoverInstaller(const QFileInfo& file)
{
    const QString suffix = file.suffix();
    return suffix == QLatin1String("exe") || suffix == QLatin1String("deb") ||
           suffix == QLatin1String("run");
}

int StartupHousekeeping::deleteExpiredLogs(const QString& folder, const QDateTime& now)
{
    return deleteMatching(folder, [&now](const QFileInfo& f) { return isExpiredLog(f, now); });
}

int StartupHousekeeping::deleteLeftoverInstallers(const QString& folder)
{
    return deleteMatching(folder, isLeftoverInstaller);
}

void StartupHousekeeping::run()
{
    deleteExpiredLogs(basePath(XMBase_GetLogFilePath), QDateTime::currentDateTime());
    deleteLeftoverInstallers(basePath(XMBase_GetConfigPath));
}

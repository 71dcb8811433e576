// Old files removed at every start: information logs older than 14 days and
// installers left behind by an upgrade. Failures to delete are ignored; the
// next start tries again.
#ifndef TALOMA_STARTUPHOUSEKEEPING_H
#define TALOMA_STARTUPHOUSEKEEPING_H

#include <QDateTime>
#include <QFileInfo>
#include <QString>

namespace StartupHousekeeping {

// Logs are kept this many calendar days.
constexpr int kLogKeepDays = 14;

// A ".log" file whose last write lies more than kLogKeepDays calendar days
// before now. The last write is used because a log file grows all through its
// day and Linux file systems cannot be told a creation time.
bool isExpiredLog(const QFileInfo& file, const QDateTime& now);

// An installer downloaded by the upgrade: ".exe" as on the service's other
// platforms, ".deb" and ".run" as packages for this one.
bool isLeftoverInstaller(const QFileInfo& file);

// Each deletes the matching plain files (no folders, no symbolic links) of the
// folder and returns how many went. A missing folder is skipped.
int deleteExpiredLogs(const QString& folder, const QDateTime& now);
int deleteLeftoverInstallers(const QString& folder);

// Both, in the base layer's log and configuration folders.
void run();

} // namespace StartupHousekeeping

#endif

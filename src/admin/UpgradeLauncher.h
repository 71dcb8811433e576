// Hands a downloaded package to the upgrade program XMUpgradeApp.
//
// The program is copied out of the program folder into a fresh private
// temporary folder and started from there, detached, so it keeps running
// while the package replaces the installed program. Only the program itself
// is copied: its libraries are system packages the upgrade leaves in place.
#ifndef TALOMA_UPGRADELAUNCHER_H
#define TALOMA_UPGRADELAUNCHER_H

#include <QString>
#include <QStringList>

class UpgradeLauncher
{
public:
    static const char* programName() { return "XMUpgradeApp"; }

    // The upgrade program's command line, in the order it expects.
    static QStringList arguments(const QString& appName, const QString& oemName,
                                 const QString& packagePath, const QString& language);

    // Copies the upgrade program from programFolder into a new folder under
    // tmpRoot that only this user may enter. The copy's path, or empty (and
    // why in error) when it could not be made.
    static QString stage(const QString& programFolder, const QString& tmpRoot, QString* error);

    // Stages and starts the program detached. False (and why) on failure.
    static bool start(const QString& programFolder, const QString& tmpRoot,
                      const QStringList& arguments, QString* error);
};

#endif

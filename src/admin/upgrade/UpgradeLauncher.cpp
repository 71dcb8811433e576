/*
 * Copies the upgrade program out of the program folder into a fresh private temporary folder, then
 * starts that copy as a detached process with the package options. arguments() builds the option
 * list, stage() makes the copy, and start() calls stage() before launching, so the running upgrade
 * never depends on the program folder it replaces. On every failure path *error gets the reason,
 * and a folder made here is removed again.
 */
#include "UpgradeLauncher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

QStringList UpgradeLauncher::arguments(const QString& appName, const QString& oemName,
                                       const QString& packagePath, const QString& language)
{
    // Each option is a single "-name=value" argument, so a value with spaces stays one argument;
    // the type is always "upgrade".
    return {QStringLiteral("-appName=%1").arg(appName), QStringLiteral("-oemName=%1").arg(oemName),
            QStringLiteral("-pkgpath=%1").arg(packagePath),
            QStringLiteral("-type=%1").arg("upgrade"),
            QStringLiteral("-language=%1").arg(language)};
}

QString UpgradeLauncher::stage(const QString& programFolder, const QString& tmpRoot, QString* error)
{
    const QString source = QDir(programFolder).filePath(QLatin1String(programName()));
    if (!QFile::exists(source)) {
        *error = QStringLiteral("%1 is missing").arg(source);
        return QString();
    }
    // QTemporaryDir makes the folder with mode 0700 and a name nobody can
    // guess, so no other user can put anything in the program's place. It
    // stays after this program ends: the upgrade program runs from it.
    QTemporaryDir folder(QDir(tmpRoot).filePath(QStringLiteral("TalomaScan-upgrade-XXXXXX")));
    if (!folder.isValid()) {
        *error = folder.errorString();
        return QString();
    }
    // Without this the QTemporaryDir destructor would delete the folder at return, copy included,
    // before it could be started.
    folder.setAutoRemove(false);
    const QString copy = folder.filePath(QLatin1String(programName()));
    QFile in(source);
    if (!in.copy(copy)) {
        *error = in.errorString();
        // Auto-removal is off, so a failed copy has to clear the folder by hand.
        QDir(folder.path()).removeRecursively();
        return QString();
    }
    // The copy ends up readable, writable and runnable by its owner only.
    QFile::setPermissions(copy,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return copy;
}

bool UpgradeLauncher::start(const QString& programFolder, const QString& tmpRoot,
                            const QStringList& arguments, QString* error)
{
    const QString program = stage(programFolder, tmpRoot, error);
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The working folder is the staged one, so the upgrade does not run inside the program folder.
    process.setWorkingDirectory(QFileInfo(program).path());
    if (!process.startDetached()) {
        *error = process.errorString();
        // A process that never started leaves no user of the staged folder, so it is removed.
        QDir(QFileInfo(program).path()).removeRecursively();
        return false;
    }
    return true;
}

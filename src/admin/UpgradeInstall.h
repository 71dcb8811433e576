// The rules of the upgrade program XMUpgradeApp: its command line, the check
// that a package is one of this project's, the command that installs it and
// where the installed program is found again. Pure apart from reading the
// package's control fields with dpkg-deb.
#ifndef TALOMA_UPGRADEINSTALL_H
#define TALOMA_UPGRADEINSTALL_H

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// "-appName=", "-oemName=", "-pkgpath=", "-type=", "-language=".
struct UpgradeArguments
{
    QString appName;
    QString oemName;
    QString packagePath;
    QString type;
    QString language;

    // arguments: the command line without the program name. False (and why)
    // when the package or the type is missing or the type is not "upgrade".
    static bool parse(const QStringList& arguments, UpgradeArguments* out, QString* error);
};

class UpgradePackageCheck
{
    Q_DECLARE_TR_FUNCTIONS(UpgradePackageCheck)

public:
    // The Debian package name this program installs.
    static const char* packageName() { return "talomascan"; }

    // Reads the package's name and version with dpkg-deb and accepts only a
    // regular file that is a package of this project. version receives the
    // package's version; error the reason for a refusal.
    static bool check(const QString& packagePath, QString* version, QString* error);

    // The control fields "Package" and "Version" from dpkg-deb's output.
    static void parseFields(const QString& output, QString* package, QString* version);
};

class UpgradeInstallCommand
{
public:
    // The program and arguments that install the package: the system's
    // package tool directly as root, otherwise through pkexec so the
    // operator authorises it. Never through a shell.
    static QStringList command(const QString& absolutePackagePath, bool root);

    // The installed program: found on the PATH, else in its installed folder.
    static QString installedProgram();
    static QStringList relaunchArguments(const QString& language);
};

#endif

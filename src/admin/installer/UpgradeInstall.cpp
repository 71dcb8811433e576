/*
 * Rules behind the upgrade helper. parse reads the command line into UpgradeArguments. The package
 * check asks dpkg-deb for a .deb file's Package and Version fields and accepts only this program's
 * package. The install command runs apt-get on that package, through pkexec unless already root,
 * and installedProgram and relaunchArguments say what to start afterwards. None of these functions
 * keeps state.
 */
#include "UpgradeInstall.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// dpkg-deb reads a local file; a broken package must not hang the upgrade.
const int kDpkgTimeoutMs = 30000;

} // namespace

bool UpgradeArguments::parse(const QStringList& arguments, UpgradeArguments* out, QString* error)
{
    UpgradeArguments parsed;
    // Each argument must begin with one of these keys, and the rest of it is stored in the
    // matching member through a member pointer. So "-pkgpath=/tmp/a.deb" sets packagePath to
    // "/tmp/a.deb", and a repeated key keeps the last value.
    const struct
    {
        const char* key;
        QString UpgradeArguments::*field;
    } keys[] = {{"-appName=", &UpgradeArguments::appName},
                {"-oemName=", &UpgradeArguments::oemName},
                {"-pkgpath=", &UpgradeArguments::packagePath},
                {"-type=", &UpgradeArguments::type},
                {"-language=", &UpgradeArguments::language}};
    for (const QString& argument : arguments) {
        bool known = false;
        for (const auto& k : keys) {
            const QLatin1String key(k.key);
            if (argument.startsWith(key)) {
                parsed.*(k.field) = argument.mid(key.size());
                known = true;
                break;
            }
        }
        // Any other argument fails the whole parse, and out is left untouched.
        if (!known) {
            *error = QStringLiteral("unknown argument: %1").arg(argument);
            return false;
        }
    }
    if (parsed.packagePath.isEmpty()) {
        *error = QStringLiteral("no package given (-pkgpath=)");
        return false;
    }
    // The match is exact and case-sensitive; a missing -type= leaves the field empty and fails
    // here.
    if (parsed.type != QLatin1String("upgrade")) {
        *error = QStringLiteral("unsupported type: %1").arg(parsed.type);
        return false;
    }
    *out = parsed;
    return true;
}

void UpgradePackageCheck::parseFields(const QString& output, QString* package, QString* version)
{
    package->clear();
    version->clear();
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        // Both prefixes are 8 characters long. A field that never appears stays empty, and a
        // repeated one keeps the last line.
        if (line.startsWith(QLatin1String("Package:")))
            *package = line.mid(8).trimmed();
        else if (line.startsWith(QLatin1String("Version:")))
            *version = line.mid(8).trimmed();
    }
}

bool UpgradePackageCheck::check(const QString& packagePath, QString* version, QString* error)
{
    const QFileInfo file(packagePath);
    // A symbolic link is refused, as is anything that is not a regular file.
    if (!file.isFile() || file.isSymLink()) {
        *error = tr("The upgrade package %1 does not exist.").arg(packagePath);
        return false;
    }
    QProcess dpkg;
    dpkg.setProgram(QStringLiteral("dpkg-deb"));
    dpkg.setArguments({QStringLiteral("-f"), file.absoluteFilePath(), QStringLiteral("Package"),
                       QStringLiteral("Version")});
    dpkg.start();
    if (!dpkg.waitForFinished(kDpkgTimeoutMs) || dpkg.exitStatus() != QProcess::NormalExit ||
        dpkg.exitCode() != 0) {
        // This kills a process still running after the timeout; on the other branches it has
        // already ended.
        dpkg.kill();
        *error = tr("%1 is not a software package.").arg(packagePath);
        return false;
    }
    QString package;
    parseFields(QString::fromUtf8(dpkg.readAllStandardOutput()), &package, version);
    // version has already been filled in, even when this check rejects the package.
    if (package != QLatin1String(packageName())) {
        *error = tr("%1 is not a package of this program.").arg(packagePath);
        return false;
    }
    return true;
}

QStringList UpgradeInstallCommand::command(const QString& absolutePackagePath, bool root)
{
    // apt-get takes a local package by its path (it must contain a '/') and
    // installs what it depends on as well.
    const QStringList install{QStringLiteral("/usr/bin/apt-get"), QStringLiteral("install"),
                              QStringLiteral("-y"), absolutePackagePath};
    if (root)
        return install;
    return QStringList{QStringLiteral("/usr/bin/pkexec")} + install;
}

QString UpgradeInstallCommand::installedProgram()
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("TalomaScan"));
    return onPath.isEmpty() ? QStringLiteral("/usr/lib/talomascan/TalomaScan") : onPath;
}

QStringList UpgradeInstallCommand::relaunchArguments(const QString& language)
{
    if (language.isEmpty())
        return {};
    return {QStringLiteral("-language=%1").arg(language)};
}

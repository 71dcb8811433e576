// The upgrade program: -appName= -oemName= -pkgpath= -type=upgrade
// -language=. Installs the package through the system's package tool and
// starts the installed program again.
#include "StartupLanguage.h"
#include "UpgradeInstall.h"
#include "UpgradeInstallWindow.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>

namespace {

// The main window runs this program from a private copy in a temporary
// folder; nothing else uses that folder, so it goes when the program ends.
void removeStagingFolder()
{
    QDir folder(QCoreApplication::applicationDirPath());
    if (folder.dirName().startsWith(QLatin1String("TalomaScan-upgrade-")))
        folder.removeRecursively();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    UpgradeArguments arguments;
    QString error;
    if (!UpgradeArguments::parse(QCoreApplication::arguments().mid(1), &arguments, &error)) {
        std::fprintf(stderr, "XMUpgradeApp: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    const QString language =
        StartupLanguage::choose(QString(), {QString(), "-language=" + arguments.language});
    QTranslator qtTranslator;
    if (language == QLatin1String("chinese") && qtTranslator.load(StartupLanguage::qtTranslation()))
        QCoreApplication::installTranslator(&qtTranslator);
    QTranslator appTranslator;
    if (appTranslator.load(StartupLanguage::appTranslation(language)))
        QCoreApplication::installTranslator(&appTranslator);

    UpgradeInstallWindow window(arguments);
    window.show();
    window.start();
    const int rc = app.exec();
    removeStagingFolder();
    return rc;
}

// Start-up: language, translations, code page, the one main window.
//
// For tests of the real executable: when the environment variable
// TALOMA_QUIT_AFTER_START is set, the program prints one line
//   started language=<chosen> text=<"File data error" as translated> lang=<lang calls>
// to standard output once the window is shown, and quits the event loop at
// once (exit code 0), after a second line
//   listed=<the files of the image list, joined by "|">
// Nothing else changes.
#include "CommandLineFiles.h"
#include "ConfigStore.h"
#include "MainWindow.h"
#include "ResultText.h"
#include "StartupLanguage.h"
#include "XMBase.h"
#include "lang.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>

#include <memory>

namespace {

void quitAfterStartForTests(const QString& language, const MainWindow* window)
{
    if (qEnvironmentVariableIsEmpty("TALOMA_QUIT_AFTER_START"))
        return;
    QTimer::singleShot(0, qApp, [language, window] {
        QTextStream(stdout) << "started language=" << language
                            << " text=" << resultCodeText(XM_FILE_DATA_ERROR)
                            << " lang=" << lang_call_log() << Qt::endl;
        QTextStream(stdout) << "listed=" << window->listedFiles().join(QLatin1Char('|'))
                            << Qt::endl;
        QCoreApplication::quit();
    });
}

} // namespace

int main(int argc, char* argv[])
{
    auto app = std::make_unique<QApplication>(argc, argv);
    lang_initialize(0);

    const QString stored = getConfigString("global", "language", QStringLiteral("chinese"));
    const QString language = StartupLanguage::choose(stored, QCoreApplication::arguments());
    setConfigString("global", "language", language);

    // Qt's own texts are translated only for Chinese; English is their source.
    auto qtTranslator = std::make_unique<QTranslator>();
    if (language != QLatin1String("english") &&
        qtTranslator->load(StartupLanguage::qtTranslation()))
        QCoreApplication::installTranslator(qtTranslator.get());
    auto appTranslator = std::make_unique<QTranslator>();
    if (appTranslator->load(StartupLanguage::appTranslation(language)))
        QCoreApplication::installTranslator(appTranslator.get());
    lang_set_code_page(StartupLanguage::codePage(language));

    auto window = std::make_unique<MainWindow>(language);
    // The whole screen, not the available area; a window larger than the
    // screen gets a negative position, as computed.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    window->move((screen.width() - window->width()) / 2, (screen.height() - window->height()) / 2);
    window->show();
    // Once the window is up, so a message about unreadable files has it as
    // parent.
    const QStringList given =
        CommandLineFiles::files(QCoreApplication::arguments(), QDir::currentPath());
    MainWindow* shown = window.get();
    QTimer::singleShot(0, shown, [shown, given] { shown->openGivenFiles(given); });
    quitAfterStartForTests(language, shown);
    const int result = app->exec();

    window.reset();
    appTranslator.reset();
    qtTranslator.reset();
    app.reset();
    return result;
}

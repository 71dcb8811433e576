// Start-up: language, translations, code page, the one main window.
#include "ConfigStore.h"
#include "MainWindow.h"
#include "StartupLanguage.h"
#include "lang.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTranslator>

#include <memory>

int main(int argc, char* argv[])
{
    auto app = std::make_unique<QApplication>(argc, argv);
    lang_initialize(0);

    const QString stored = getConfigString("global", "language", QStringLiteral("chinese"));
    const QString language = StartupLanguage::choose(stored, QCoreApplication::arguments());
    setConfigString("global", "language", language);

    auto qtTranslator = std::make_unique<QTranslator>();
    if (language != QLatin1String("english") && qtTranslator->load(StartupLanguage::qtTranslation()))
        QCoreApplication::installTranslator(qtTranslator.get());
    auto appTranslator = std::make_unique<QTranslator>();
    if (appTranslator->load(StartupLanguage::appTranslation(language)))
        QCoreApplication::installTranslator(appTranslator.get());
    lang_set_code_page(StartupLanguage::codePage(language));

    auto window = std::make_unique<MainWindow>(language);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    window->move((screen.width() - window->width()) / 2, (screen.height() - window->height()) / 2);
    window->show();
    const int result = app->exec();

    window.reset();
    appTranslator.reset();
    qtTranslator.reset();
    app.reset();
    return result;
}

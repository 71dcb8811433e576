// The walkthrough: the real main window with a list of mixed files, driven
// through its actions step by step, with a picture after every step. Run it
// on a real X server or under xvfb-run (see README.md); it never touches
// the operator's own settings, since it runs in a private home folder.
#include "ConfigStore.h"
#include "MainWindow.h"
#include "StartupLanguage.h"
#include "Walkthrough.h"
#include "WalkthroughFiles.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>

#include <cstdlib>
#include <memory>

namespace {

// A fresh home and XDG folders, so the settings file, the cache folder and
// the logs of this run stay out of the operator's own.
QString makePrivateHome()
{
    QByteArray pattern =
        QByteArray(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/taloma-walk-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return QString();
    const QString root = QFile::decodeName(pattern);
    for (const char* sub : {"/home/.config", "/home/.local/share", "/home/.local/state",
                            "/home/.cache", "/runtime", "/files"})
        QDir().mkpath(root + QLatin1String(sub));
    QFile::setPermissions(root + "/runtime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto set = [&root](const char* name, const char* sub) {
        ::setenv(name, QFile::encodeName(root + QLatin1String(sub)).constData(), 1);
    };
    set("HOME", "/home");
    set("XDG_CONFIG_HOME", "/home/.config");
    set("XDG_DATA_HOME", "/home/.local/share");
    set("XDG_STATE_HOME", "/home/.local/state");
    set("XDG_CACHE_HOME", "/home/.cache");
    set("XDG_RUNTIME_DIR", "/runtime");
    return root;
}

} // namespace

int main(int argc, char* argv[])
{
    const QString root = makePrivateHome();
    if (root.isEmpty()) {
        QTextStream(stderr) << "cannot make a private home folder" << Qt::endl;
        return 2;
    }
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Walks the main window through a session."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("shots"), QStringLiteral("Folder for the pictures."),
                      QStringLiteral("folder"),
                      QDir::temp().filePath(QStringLiteral("taloma-walkthrough-shots"))});
    parser.addOption({QStringLiteral("files"), QStringLiteral("Number of files to open."),
                      QStringLiteral("count"), QStringLiteral("50")});
    parser.addOption({QStringLiteral("screen"),
                      QStringLiteral("Also capture the whole X screen (ImageMagick import).")});
    parser.addOption({QStringLiteral("keep"), QStringLiteral("Keep the private home folder.")});
    parser.addOption({QStringLiteral("language"),
                      QStringLiteral("english or chinese: the texts the window shows."),
                      QStringLiteral("language"), QStringLiteral("english")});
    parser.process(app);

    const QString language = parser.value(QStringLiteral("language")) == QLatin1String("chinese")
                                 ? QStringLiteral("chinese")
                                 : QStringLiteral("english");
    QTranslator translator;
    if (translator.load(StartupLanguage::appTranslation(language)))
        QCoreApplication::installTranslator(&translator);

    const int count = qBound(10, parser.value(QStringLiteral("files")).toInt(), 500);
    const WalkthroughFiles::Made made = WalkthroughFiles::make(root + "/files", count);
    if (!made.error.isEmpty()) {
        QTextStream(stderr) << "cannot write the files: " << made.error << Qt::endl;
        return 2;
    }

    // One damaged file among them: a JPEG cut off after its header, which
    // the window must name and leave out.
    const QString damaged = root + "/files/damaged.jpg";
    QFile cut(damaged);
    if (!cut.open(QIODevice::WriteOnly) || cut.write("\xff\xd8\xff\xe0\x00\x10JFIF", 10) != 10) {
        QTextStream(stderr) << "cannot write the damaged file" << Qt::endl;
        return 2;
    }
    cut.close();
    QStringList files = made.files;
    files.insert(qMin(3, int(files.size())), damaged);

    // The steps run inside the application's event loop, as the operator's
    // clicks do, so deferred deletions happen when they would for real.
    app.setQuitOnLastWindowClosed(false);
    int faults = 0;
    QStringList table;
    {
        // Gone before the private home is removed: the window and its
        // widgets still write to the log folder there as they close.
        MainWindow window(language);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        window.move(screen.center() - window.rect().center());
        window.show();
        Walkthrough walk(&window, parser.value(QStringLiteral("shots")), parser.isSet("screen"));
        QTimer::singleShot(0, &app, [&] {
            faults = walk.run(files, {damaged});
            table = walk.table();
            QCoreApplication::quit();
        });
        app.exec();
    }
    QFile out(QDir(parser.value(QStringLiteral("shots"))).filePath(QStringLiteral("steps.md")));
    if (out.open(QIODevice::WriteOnly | QIODevice::Text))
        QTextStream(&out) << table.join(QLatin1Char('\n')) << '\n';
    QTextStream(stdout) << faults << " fault(s); pictures and steps.md in "
                        << parser.value(QStringLiteral("shots")) << Qt::endl;
    if (parser.isSet(QStringLiteral("keep")))
        QTextStream(stdout) << "files and private home kept in " << root << Qt::endl;
    else
        QDir(root).removeRecursively();
    return faults == 0 ? 0 : 1;
}

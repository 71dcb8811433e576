// The desktop menu entry: valid for the freedesktop tools, starting the
// program under its real name with the icon the install puts into the icon
// theme at every size.
#include "TestMain.h"

#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

namespace {

// Reads the desktop file into a key-to-value map, skipping comment lines and group headers. A line
// splits at its first '=', so "Exec=TalomaScan %F" gives key "Exec" and value "TalomaScan %F". A
// key seen twice keeps its last value. An unreadable file yields an empty map, which makes the
// comparisons below fail rather than skip.
QMap<QString, QString> desktopEntry()
{
    QMap<QString, QString> keys;
    QFile file(QStringLiteral(TALOMA_DESKTOP_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const int eq = line.indexOf('=');
        if (eq > 0 && !line.startsWith('#'))
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

// Splits the configured comma-separated list into numbers; an item that is not a number becomes 0.
QList<int> iconSizes()
{
    QList<int> sizes;
    for (const QString& s : QStringLiteral(TALOMA_DESKTOP_ICON_SIZES).split(','))
        sizes.append(s.toInt());
    return sizes;
}

} // namespace

class TestDesktopEntry : public QObject
{
    Q_OBJECT

private slots:
    void passesDesktopFileValidate();
    void namesTheProgramAndItsIcon();
    void installPutsEntryAndIconsInPlace();
};

void TestDesktopEntry::passesDesktopFileValidate()
{
    // The check depends on a tool outside the build, so its absence skips the test instead of
    // failing it.
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed");
    QProcess process;
    // Merged channels put warnings and errors into one stream, which is both searched for "error:"
    // and shown as the failure message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(validator, {QStringLiteral(TALOMA_DESKTOP_FILE)});
    QVERIFY(process.waitForFinished(30000));
    const QString output = QString::fromUtf8(process.readAll());
    QVERIFY2(process.exitCode() == 0 && !output.contains("error:"), qPrintable(output));
}

void TestDesktopEntry::namesTheProgramAndItsIcon()
{
    const QMap<QString, QString> keys = desktopEntry();
    QCOMPARE(keys.value("Type"), QString("Application"));
    QCOMPARE(keys.value("Name"), QString("TalomaScan"));
    QVERIFY(!keys.value("Name[zh_CN]").isEmpty());
    QVERIFY(!keys.value("Comment[zh_CN]").isEmpty());
    // Files opened from a file manager arrive on the command line.
    QCOMPARE(keys.value("Exec"), QString("TalomaScan %F"));
    // SkipEmptyParts drops the empty item that a trailing ';' leaves.
    const QStringList types = keys.value("MimeType").split(';', Qt::SkipEmptyParts);
    for (const char* type :
         {"image/jpeg", "image/png", "image/tiff", "image/bmp", "image/gif", "application/pdf"})
        QVERIFY2(types.contains(QLatin1String(type)), type);
    QCOMPARE(keys.value("Icon"), QString("talomascan"));
    const QStringList categories = keys.value("Categories").split(';', Qt::SkipEmptyParts);
    QVERIFY(categories.contains("Scanning"));
    QVERIFY(categories.contains("Graphics")); // "Scanning" is only valid beside it
}

void TestDesktopEntry::installPutsEntryAndIconsInPlace()
{
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    // Installs only the desktop component of the build into a temporary prefix, so nothing outside
    // that folder is written, and the folder is removed when the test function returns.
    install.start(QStringLiteral(TALOMA_CMAKE_COMMAND),
                  {"--install", QStringLiteral(TALOMA_BUILD_DIR), "--prefix", prefix.path(),
                   "--component", "desktop"});
    QVERIFY(install.waitForFinished(60000));
    QVERIFY2(install.exitCode() == 0, install.readAll().constData());

    const QString share = prefix.path() + "/share/";
    QVERIFY(QFile::exists(share + "applications/talomascan.desktop"));
    // Each configured size must exist as a square PNG of exactly that size in the hicolor folder
    // named after it, e.g. 48 gives icons/hicolor/48x48/apps/talomascan.png.
    for (int size : iconSizes()) {
        const QString png =
            share + QStringLiteral("icons/hicolor/%1x%1/apps/talomascan.png").arg(size);
        const QImage icon(png);
        QVERIFY2(!icon.isNull(), qPrintable(png));
        QCOMPARE(icon.size(), QSize(size, size));
    }
    QVERIFY(iconSizes().contains(256) && iconSizes().contains(16));
    QSvgRenderer scalable(share + "icons/hicolor/scalable/apps/talomascan.svg");
    QVERIFY(scalable.isValid());
}

TALOMA_TEST_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"

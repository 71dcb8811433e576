// Start-up of the real executable: the language it chooses and stores, the
// translations it installs and the code-page calls, each run with a fresh
// home. The program's TALOMA_QUIT_AFTER_START hook makes it report and quit.
#include "TestMain.h"
#include "XMBase.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// exitCode stays -1 when the run timed out and is set to -2 when the process crashed.
struct Run
{
    int exitCode = -1;
    QString report;
    QString listed; // the "listed=" line: the image list after start
};

// Starts the built program with HOME and every XDG folder moved into the given home, so it reads
// and writes only that home; the offscreen platform lets it run without a display.
Run start(const QString& home, const QStringList& arguments, const QString& folder = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_STATE_HOME", home + "/.local/state");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TALOMA_QUIT_AFTER_START", "1");
    QProcess program;
    program.setProcessEnvironment(env);
    // Relative file arguments are resolved by the program against this working folder.
    if (!folder.isEmpty())
        program.setWorkingDirectory(folder);
    program.start(TestEnvironment::binDir() + "/TalomaScan", arguments);
    Run run;
    // A run that has not ended within 60 seconds is killed, and it is returned with exitCode -1
    // and an empty report.
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
    const QStringList lines = QString::fromUtf8(program.readAllStandardOutput()).split('\n');
    // Only the last "started " line and the last "listed=" line are kept.
    for (const QString& line : lines) {
        if (line.startsWith("started "))
            run.report = line;
        else if (line.startsWith("listed="))
            run.listed = line.mid(int(strlen("listed=")));
    }
    return run;
}

QString storedLanguage(const QString& home)
{
    const QByteArray file = QFile::encodeName(home + "/.config/TalomaScan/config.ini");
    char buf[512] = {};
    XMBase_GetProfileString(file.constData(), "global", "language", "<none>", buf, sizeof buf);
    return QString::fromUtf8(buf);
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void languageAcrossStarts_data();
    void languageAcrossStarts();
    void filesOnTheCommandLineAreOpened();
};

void TestStartup::initTestCase()
{
    QVERIFY2(QFile::exists(TestEnvironment::binDir() + "/TalomaScan"),
             "build TalomaScan first (TALOMA_BIN_DIR)");
}

void TestStartup::languageAcrossStarts_data()
{
    // Each row: the arguments of successive starts in one home, and what
    // each start must choose.
    QTest::addColumn<QList<QStringList>>("starts");
    QTest::addColumn<QStringList>("chosen");
    QTest::newRow("english is kept")
        << QList<QStringList>{{"-language=english"}, {}} << QStringList{"english", "english"};
    QTest::newRow("fresh home is chinese") << QList<QStringList>{{}} << QStringList{"chinese"};
    // The match is case-sensitive: "-language=English" is not recognised, and that start chooses
    // and stores chinese instead of keeping the stored english.
    QTest::newRow("exact comparison")
        << QList<QStringList>{{"-language=english"}, {"-language=English"}}
        << QStringList{"english", "chinese"};
    QTest::newRow("prefix must start the argument")
        << QList<QStringList>{{"x-language=english"}} << QStringList{"chinese"};
    // Within one start the last -language argument decides.
    QTest::newRow("last wins") << QList<QStringList>{{"-language=english", "-language=chinese"},
                                                     {"-language=chinese", "-language=english"}}
                               << QStringList{"chinese", "english"};
}

void TestStartup::languageAcrossStarts()
{
    QFETCH(QList<QStringList>, starts);
    QFETCH(QStringList, chosen);
    // One home serves every start in the row, so each start sees the language the previous start
    // stored.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    for (int i = 0; i < starts.size(); ++i) {
        const Run run = start(home.path(), starts[i]);
        QCOMPARE(run.exitCode, 0);
        const bool english = chosen[i] == "english";
        QCOMPARE(storedLanguage(home.path()), chosen[i]);
        QVERIFY2(run.report.startsWith("started language=" + chosen[i] + " "),
                 qPrintable(run.report));
        // The interface texts come from the matching translation file.
        const QString text = english ? "File data error" : QStringLiteral("文件数据错误");
        // The report's text field shows a translated error message, so it proves which translation
        // file was installed.
        QVERIFY2(run.report.contains(" text=" + text + " "), qPrintable(run.report));
        // The report must end with the initialisation result and the code page expected for the
        // chosen language: 20127 for english, 936 for chinese.
        QVERIFY2(run.report.endsWith(english ? " lang=init:0;cp:20127;" : " lang=init:0;cp:936;"),
                 qPrintable(run.report));
    }
}

// As the desktop entry starts the program for files opened from a file
// manager: relative and absolute paths, mixed with options, in their order.
void TestStartup::filesOnTheCommandLineAreOpened()
{
    QTemporaryDir home, work;
    QVERIFY(home.isValid() && work.isValid());
    QImage page(60, 40, QImage::Format_RGB888);
    page.fill(Qt::darkCyan);
    QVERIFY(QDir(work.path()).mkdir("scans"));
    const QString first = work.filePath("scans/first.png"), second = work.filePath("second.jpg");
    QVERIFY(page.save(first));
    QVERIFY(page.save(second));
    // One file is named by an absolute path and the other relative to the working folder, with an
    // option placed first.
    const Run run =
        start(home.path(), {"-language=english", second, "scans/first.png"}, work.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.report.startsWith("started language=english "), qPrintable(run.report));
    // The opened images are listed joined by "|" in command-line order, both as absolute paths.
    QCOMPARE(run.listed, second + "|" + first);
}

TALOMA_TEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"

// The Debian package as a user gets it: made with cpack, unpacked with
// dpkg-deb, its control data and layout checked, its programs started
// through the /usr/bin symlinks (they must find their folder), and checked
// with lintian where it is installed.
#include "TestMain.h"

#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// exitCode stays -1 after a timeout or a crash, so a check for 0 fails in both cases.
struct Result
{
    int exitCode = -1;
    QString output;
};

// Standard error is merged into the output so failure messages show both streams. The default
// limit is two minutes.
Result run(const QString& program, const QStringList& args,
           const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
           int timeoutMs = 120000)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    Result result;
    // On timeout the child is killed and reaped before returning, so it does not outlive the
    // check. The output then holds only a note naming the program.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.output = QStringLiteral("timed out: ") + program;
        return result;
    }
    result.output = QString::fromUtf8(process.readAll());
    // After a crash QProcess's exit code means nothing, so it is not copied and -1 remains.
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

} // namespace

// initTestCase builds and unpacks the package once. Every later slot reads m_deb, m_root and
// m_env, so those slots depend on it having passed.
class TestDebianPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void controlDataNamesTheDependencies();
    void installsTheLayout();
    void programsRunFromTheUnpackedPackage();
    void lintianFindsNoErrors();

private:
    // Holds the cpack output, the unpacked tree and the private home, and is deleted with the test
    // object.
    QTemporaryDir m_work;
    // Full path of the single .deb that cpack produced.
    QString m_deb;
    // Folder the package's data part is unpacked into; it stands in for the file system root.
    QString m_root;
    // Environment for the packaged programs, with private home folders and an empty SANE
    // configuration.
    QProcessEnvironment m_env;
};

void TestDebianPackage::initTestCase()
{
    QVERIFY(m_work.isValid());
    // The test fails rather than skips here: without dpkg-shlibdeps the library dependencies
    // checked below cannot be filled in, so the package would be incomplete.
    if (QStandardPaths::findExecutable("dpkg-shlibdeps").isEmpty())
        QFAIL("dpkg-shlibdeps is missing (package dpkg-dev)");
    // cpack gets four minutes, twice the default, and writes into "out" inside the work folder.
    const Result cpack = run(QStringLiteral(TALOMA_CPACK_COMMAND),
                             {"-G", "DEB", "-B", m_work.filePath("out"), "--config",
                              QStringLiteral(TALOMA_BUILD_DIR "/CPackConfig.cmake")},
                             QProcessEnvironment::systemEnvironment(), 240000);
    QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.output));
    const QStringList debs =
        QDir(m_work.filePath("out")).entryList({"talomascan_*.deb"}, QDir::Files);
    // Exactly one matching .deb is required, so m_deb cannot pick up an older package.
    QCOMPARE(debs.size(), 1);
    m_deb = m_work.filePath("out/" + debs.first());
    m_root = m_work.filePath("root");
    // dpkg-deb -x unpacks only the data part, without running maintainer scripts or needing root.
    const Result unpack = run("dpkg-deb", {"-x", m_deb, m_root});
    QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.output));

    // The programs run headless with private folders and only the virtual
    // scanner (no SANE back-end probes the network).
    m_env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the GUI program start with no display.
    m_env.insert("QT_QPA_PLATFORM", "offscreen");
    m_env.insert("HOME", m_work.filePath("home"));
    m_env.insert("XDG_CONFIG_HOME", m_work.filePath("home/.config"));
    m_env.insert("XDG_STATE_HOME", m_work.filePath("home/.state"));
    QVERIFY(QDir().mkpath(m_work.filePath("sane")));
    // The file is created and left empty, so SANE finds no back-end names to load.
    QFile dll(m_work.filePath("sane/dll.conf"));
    QVERIFY(dll.open(QIODevice::WriteOnly));
    dll.close();
    m_env.insert("SANE_CONFIG_DIR", m_work.filePath("sane"));
}

void TestDebianPackage::controlDataNamesTheDependencies()
{
    // dpkg-deb -f prints only the named control fields, one "Name: value" line each.
    const Result fields = run("dpkg-deb", {"-f", m_deb, "Package", "Depends", "Recommends"});
    QCOMPARE(fields.exitCode, 0);
    QVERIFY2(fields.output.contains("Package: talomascan"), qPrintable(fields.output));
    // Found by dpkg-shlibdeps from the programs' libraries.
    for (const char* library : {"libqt5widgets5", "libc6", "libsane1", "libtesseract"})
        QVERIFY2(fields.output.contains(QLatin1String(library)), library);
    // The match is a substring search over all three fields together. It does not tell whether a
    // name sits under Depends or under Recommends.
    for (const char* package :
         {"fonts-noto-cjk", "tesseract-ocr-eng", "tesseract-ocr-chi-sim", "sane-airscan"})
        QVERIFY2(fields.output.contains(QLatin1String(package)), package);
}

void TestDebianPackage::installsTheLayout()
{
    // The executables and manuals live in this private folder; /usr/bin holds only links into it.
    const QString program = m_root + "/usr/lib/talomascan/";
    for (const char* file : {"TalomaScan", "taloma-scan", "taloma-img", "RiDOD"}) {
        const QFileInfo info(program + file);
        QVERIFY2(info.isFile() && info.isExecutable(), file);
    }
    // The manuals keep their place beside the program.
    QVERIFY(QFile::exists(program + "TalomaScan_App_Help_manual.pdf"));
    QVERIFY(QFile::exists(program + "zh_CN/TalomaScan_App_Help_manual.pdf"));
    for (const char* command : {"TalomaScan", "taloma-scan", "taloma-img"}) {
        const QFileInfo link(m_root + "/usr/bin/" + command);
        QVERIFY2(link.isSymLink(), command);
        // canonicalFilePath follows the link, so both paths must resolve to the same file for the
        // comparison to hold.
        QCOMPARE(link.canonicalFilePath(), QFileInfo(program + command).canonicalFilePath());
        QVERIFY2(QFile::exists(m_root + "/usr/share/man/man1/" + command + ".1.gz"), command);
    }
    QVERIFY(QFile::exists(m_root + "/usr/share/applications/talomascan.desktop"));
    // The icon is loaded through QImage, which checks that it is a readable PNG and not just a
    // file with that name.
    QVERIFY(!QImage(m_root + "/usr/share/icons/hicolor/48x48/apps/talomascan.png").isNull());
    QVERIFY(QFile::exists(m_root + "/usr/share/icons/hicolor/scalable/apps/talomascan.svg"));
    QVERIFY(QFile::exists(m_root + "/usr/share/doc/talomascan/copyright"));
    QVERIFY(QFile::exists(m_root + "/usr/share/doc/talomascan/changelog.Debian.gz"));
    // Nothing from the build folder leaks in: no static libraries or headers.
    QDirIterator files(m_root, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QVERIFY2(!path.endsWith(".a") && !path.endsWith(".h"), qPrintable(path));
    }
}

void TestDebianPackage::programsRunFromTheUnpackedPackage()
{
    QProcessEnvironment env = m_env;
    // With this variable set, the application must print "started" and exit 0. The check runs once
    // for each language argument.
    env.insert("TALOMA_QUIT_AFTER_START", "1");
    for (const char* language : {"-language=english", "-language=chinese"}) {
        const Result app = run(m_root + "/usr/bin/TalomaScan", {language}, env);
        QVERIFY2(app.exitCode == 0 && app.output.contains("started"), qPrintable(app.output));
    }

    // This runs with m_env only, without the quit variable, because it is not the GUI program.
    const Result list = run(m_root + "/usr/bin/taloma-scan", {"--list"}, m_env);
    QVERIFY2(list.exitCode == 0 && list.output.contains("virtual:TalomaScan"),
             qPrintable(list.output));

    QImage page(200, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    const QString png = m_work.filePath("page.png");
    QVERIFY(page.save(png));
    const Result info = run(m_root + "/usr/bin/taloma-img", {"info", png}, m_env);
    // The PNG is 200 pixels wide, so "200" in the info output shows the file was actually read.
    QVERIFY2(info.exitCode == 0 && info.output.contains("200"), qPrintable(info.output));

    // The recognition program is started by the application, not from the
    // search path; without a file it explains itself and fails.
    const Result ocr = run(m_root + "/usr/lib/talomascan/RiDOD", {}, m_env);
    QVERIFY2(ocr.exitCode != 0 && ocr.output.contains("-filePath="), qPrintable(ocr.output));
}

void TestDebianPackage::lintianFindsNoErrors()
{
    if (QStandardPaths::findExecutable("lintian").isEmpty())
        QSKIP("lintian is not installed (./run.sh package installs it)");
    // --fail-on error makes lintian exit nonzero only on errors. Warnings do not fail the test;
    // they are logged below instead.
    const Result lintian = run("lintian", {"--fail-on", "error", m_deb}, m_env);
    QVERIFY2(lintian.exitCode == 0, qPrintable(lintian.output));
    // Warnings stay visible in the test's log.
    if (!lintian.output.isEmpty())
        qInfo("%s", qPrintable(lintian.output));
}

TALOMA_TEST_MAIN(TestDebianPackage)
#include "tst_debianpackage.moc"

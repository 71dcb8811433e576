// The upgrade program's rules: its command line, the refusal of anything but
// a package of this project (packages built here with dpkg-deb), and the
// command it would run. Nothing is installed.
#include "TestMain.h"
#include "UpgradeInstall.h"
#include "UpgradeInstallWindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

// initTestCase builds real packages with dpkg-deb; the tests then check argument parsing, the
// package check, the install command, the window's refusal and the built program's exit code.
class TestUpgradeInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void packageCheck_data();
    void packageCheck();
    void installCommand();
    void windowRefusesAForeignPackage();
    void programRefusesABadCommandLine();

private:
    // Returns the path of the built .deb, or an empty string when any step fails, which
    // initTestCase treats as fatal.
    QString buildPackage(const QString& name, const QString& version);
    QTemporaryDir m_dir;
    QString m_ours, m_foreign, m_notAPackage;
};

QString TestUpgradeInstall::buildPackage(const QString& name, const QString& version)
{
    // The root holds DEBIAN/control and one README under usr/share/doc, giving dpkg-deb a control
    // file and some payload.
    const QString root = m_dir.filePath(name + "-root");
    QDir().mkpath(root + "/DEBIAN");
    QDir().mkpath(root + "/usr/share/doc/" + name);
    QFile control(root + "/DEBIAN/control");
    if (!control.open(QIODevice::WriteOnly))
        return QString();
    // Package and Version are the fields the check reads back; for ("talomascan", "2.0.1-1") the
    // control file says Package: talomascan and Version: 2.0.1-1.
    control.write(QStringLiteral("Package: %1\nVersion: %2\nArchitecture: all\n"
                                 "Maintainer: Test <test@example.org>\nDescription: test\n")
                      .arg(name, version)
                      .toUtf8());
    control.close();
    QFile readme(root + "/usr/share/doc/" + name + "/README");
    if (!readme.open(QIODevice::WriteOnly))
        return QString();
    readme.write("test\n");
    readme.close();
    // The output follows name_version_all.deb, e.g. talomascan_2.0.1-1_all.deb.
    const QString deb = m_dir.filePath(name + "_" + version + "_all.deb");
    QProcess build;
    // --root-owner-group makes the archive's files owned by root whoever runs the tests.
    build.start("dpkg-deb", {"--root-owner-group", "--build", root, deb});
    // A build that takes more than 60 seconds or exits nonzero counts as a failure.
    if (!build.waitForFinished(60000) || build.exitCode() != 0)
        return QString();
    return deb;
}

void TestUpgradeInstall::initTestCase()
{
    // talomascan is expected to be accepted as this project's package; othertool is the foreign
    // one.
    m_ours = buildPackage("talomascan", "2.0.1-1");
    m_foreign = buildPackage("othertool", "9.9");
    QVERIFY(!m_ours.isEmpty() && !m_foreign.isEmpty());
    // Named like a package, but only text.
    m_notAPackage = m_dir.filePath("talomascan_2.0.2_amd64.deb");
    QFile fake(m_notAPackage);
    QVERIFY(fake.open(QIODevice::WriteOnly));
    // The text imitates control fields, yet the check must still refuse the file as not a software
    // package.
    fake.write("Package: talomascan\nVersion: 2.0.2\n");
}

void TestUpgradeInstall::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("language");
    QTest::newRow("as the main window starts it")
        << QStringList{"-appName=Scanner", "-oemName=Taloma", "-pkgpath=/home/u/2.0.1.deb",
                       "-type=upgrade", "-language=chinese"}
        << true << "/home/u/2.0.1.deb"
        << "chinese";
    // The path keeps its inner = and its space, so only the first = may split name from value; an
    // absent -language leaves the language empty.
    QTest::newRow("path with = and spaces")
        << QStringList{"-pkgpath=/home/u/a=b c/2.0.1.deb", "-type=upgrade"} << true
        << "/home/u/a=b c/2.0.1.deb"
        << "";
    // A missing or empty -pkgpath, a missing -type, a type other than upgrade, or an unknown
    // argument such as --force must each fail.
    QTest::newRow("no package") << QStringList{"-type=upgrade"} << false << ""
                                << "";
    QTest::newRow("empty package") << QStringList{"-pkgpath=", "-type=upgrade"} << false << ""
                                   << "";
    QTest::newRow("no type") << QStringList{"-pkgpath=/p.deb"} << false << ""
                             << "";
    QTest::newRow("other type") << QStringList{"-pkgpath=/p.deb", "-type=remove"} << false << ""
                                << "";
    QTest::newRow("unknown argument")
        << QStringList{"-pkgpath=/p.deb", "-type=upgrade", "--force"} << false << ""
        << "";
}

void TestUpgradeInstall::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, ok);
    QFETCH(QString, package);
    QFETCH(QString, language);
    UpgradeArguments parsed;
    QString error;
    QCOMPARE(UpgradeArguments::parse(arguments, &parsed, &error), ok);
    // An error message is expected exactly when parsing fails.
    QCOMPARE(error.isEmpty(), ok);
    if (ok) {
        QCOMPARE(parsed.packagePath, package);
        QCOMPARE(parsed.language, language);
    }
}

void TestUpgradeInstall::packageCheck_data()
{
    // which indexes the paths array in packageCheck; reason is a substring the error must contain.
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("reason");
    QTest::newRow("ours") << 0 << true << "";
    QTest::newRow("another project's package") << 1 << false << "is not a package of this program";
    QTest::newRow("not a package") << 2 << false << "is not a software package";
    QTest::newRow("missing") << 3 << false << "does not exist";
    // A folder is reported the same way as a missing file.
    QTest::newRow("a folder") << 4 << false << "does not exist";
}

void TestUpgradeInstall::packageCheck()
{
    QFETCH(int, which);
    QFETCH(bool, accepted);
    QFETCH(QString, reason);
    // The order must match the which column: 0 ours, 1 foreign, 2 the text file, 3 a missing file,
    // 4 the temporary folder itself.
    const QString paths[] = {m_ours, m_foreign, m_notAPackage, m_dir.filePath("none.deb"),
                             m_dir.path()};
    QString version, error;
    QCOMPARE(UpgradePackageCheck::check(paths[which], &version, &error), accepted);
    // An accepted package must report its control Version, 2.0.1-1; a refused one must name the
    // reason, and QVERIFY2 prints the actual error otherwise.
    if (accepted)
        QCOMPARE(version, QStringLiteral("2.0.1-1"));
    else
        QVERIFY2(error.contains(reason), qPrintable(error));
}

void TestUpgradeInstall::installCommand()
{
    // With the flag true, apt-get is run directly; with false, it is prefixed by pkexec. The path
    // with a space stays a single list element.
    QCOMPARE(UpgradeInstallCommand::command("/home/u/a b.deb", true),
             (QStringList{"/usr/bin/apt-get", "install", "-y", "/home/u/a b.deb"}));
    QCOMPARE(
        UpgradeInstallCommand::command("/home/u/a b.deb", false),
        (QStringList{"/usr/bin/pkexec", "/usr/bin/apt-get", "install", "-y", "/home/u/a b.deb"}));
    // The relaunch passes only the language.
    QCOMPARE(UpgradeInstallCommand::relaunchArguments("english"), QStringList{"-language=english"});
    QString package, version;
    // The version is kept whole, with its 1: epoch and -3 revision.
    UpgradePackageCheck::parseFields("Package: talomascan\nVersion: 1:2.0-3\n", &package, &version);
    QCOMPARE(package, QStringLiteral("talomascan"));
    QCOMPARE(version, QStringLiteral("1:2.0-3"));
}

void TestUpgradeInstall::windowRefusesAForeignPackage()
{
    UpgradeArguments arguments;
    arguments.packagePath = m_foreign;
    arguments.type = "upgrade";
    UpgradeInstallWindow window(arguments);
    window.show();
    // start must return false for the foreign package, some label must give the reason, and the
    // first push button found must stay enabled.
    QVERIFY(!window.start());
    bool toldWhy = false;
    for (QLabel* label : window.findChildren<QLabel*>())
        toldWhy = toldWhy || label->text().contains("is not a package of this program");
    QVERIFY(toldWhy);
    QVERIFY(window.findChild<QPushButton*>()->isEnabled());
}

void TestUpgradeInstall::programRefusesABadCommandLine()
{
    // The built program is located through TALOMA_BIN_DIR; QVERIFY2 prints the path it looked for
    // if it is missing.
    const QString program = qEnvironmentVariable("TALOMA_BIN_DIR") + "/XMUpgradeApp";
    QVERIFY2(QFile::exists(program), qPrintable(program));
    QProcess run;
    // The package is valid, so the exit code 2 and the stderr message must come from the
    // unsupported type alone.
    run.start(program, {"-pkgpath=" + m_ours, "-type=remove"});
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitCode(), 2);
    QVERIFY(run.readAllStandardError().contains("unsupported type: remove"));
}

TALOMA_TEST_MAIN(TestUpgradeInstall)
#include "tst_upgradeinstall.moc"

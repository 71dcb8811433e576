// The files named on the command line, as a file manager passes them.
#include "CommandLineFiles.h"
#include "TestMain.h"

class TestCommandLineFiles : public QObject
{
    Q_OBJECT

private slots:
    void files_data();
    void files();
};

void TestCommandLineFiles::files_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the program name
    QTest::addColumn<QStringList>("files");
    QTest::newRow("none") << QStringList() << QStringList();
    // Options are dropped, and so is a lone "-".
    QTest::newRow("options only") << QStringList{"-language=english", "-style", "-"}
                                  << QStringList();
    // Relative paths are resolved against the given folder and normalised, so "../up/c.tif"
    // becomes "/work/up/c.tif"; a space inside a name is kept.
    QTest::newRow("absolute and relative, in order")
        << QStringList{"/data/b.pdf", "a.jpg", "../up/c.tif", "./d e.png"}
        << QStringList{"/data/b.pdf", "/work/here/a.jpg", "/work/up/c.tif", "/work/here/d e.png"};
    QTest::newRow("options between files") << QStringList{"a.jpg", "-language=english", "b.png"}
                                           << QStringList{"/work/here/a.jpg", "/work/here/b.png"};
    // The "--" itself is dropped, and every argument after it is taken as a file.
    QTest::newRow("a file named like an option, after --")
        << QStringList{"--", "-scan.png", "a.jpg"}
        << QStringList{"/work/here/-scan.png", "/work/here/a.jpg"};
    // A file address is decoded to a local path, with "%20" becoming a space; a web address is
    // dropped.
    QTest::newRow("local file address")
        << QStringList{"file:///data/scan%20one.pdf", "https://example.org/x.pdf"}
        << QStringList{"/data/scan one.pdf"};
}

void TestCommandLineFiles::files()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    // files() is given the full argument list, with the program name first, as the real command
    // line has it.
    arguments.prepend("TalomaScan");
    // The base folder is passed in, so the result does not depend on the test's working folder.
    QCOMPARE(CommandLineFiles::files(arguments, "/work/here"), files);
}

TALOMA_TEST_GUILESS_MAIN(TestCommandLineFiles)
#include "tst_commandlinefiles.moc"

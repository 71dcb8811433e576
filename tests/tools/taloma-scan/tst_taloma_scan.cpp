// taloma-scan run as a program: stored schemes through the real SANE test
// back-end and the virtual scanner, one named output file, device errors.
#include "Peers.h"
#include "StoredScheme.h"
#include "TestEnvironment.h"
#include "TestMain.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Outcome of one taloma-scan process. exitCode stays -1 when the run timed out or did not exit
// normally, so every exit-code check then fails.
struct Run
{
    int exitCode = -1;
    // Standard output split into non-empty lines. For scans these are the written file paths; for
    // --help and --list they are the printed text.
    QStringList files; // stdout lines
    QString err;
};

// Starts the built taloma-scan and waits up to three minutes. On a timeout or a crash it returns
// the default Run without reading any output.
Run scan(const QStringList& arguments)
{
    QProcess process;
    process.start(TestEnvironment::binDir() + "/taloma-scan", arguments);
    Run run;
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.files =
        QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Page count reported by pdfinfo. It is -1 when pdfinfo fails or prints no "Pages:" line, so a
// missing file never equals a real count.
int pdfPages(const QString& file)
{
    const Peers::Result r = Peers::run("pdfinfo", {file});
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(r.out));
    return r.exitCode == 0 && m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Arguments that select the SANE test back-end's feeder. The tests below expect ten pages from it,
// five of them odd.
const QStringList kFeeder{"--device", "test:0", "--source", "Automatic Document Feeder"};

} // namespace

class TestTalomaScan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void helpAndWrongCommandLines();
    void listsTheScanners();
    void feederPagesIntoSchemeFiles();
    void feederIntoOneMultiPagePdf_data();
    void feederIntoOneMultiPagePdf();
    void virtualScannerBlankBatches();
    void deviceProblemEndsWithAnError();
    void fullFolderIsReported();

private:
    // Output folder inside the test's own temporary folder. The trailing slash lets file names be
    // appended directly, and only the --output case creates the folder before the run.
    QString m_out;
    // Replaced in init before each test function, which deletes the previous folder, so file
    // counts start from an empty folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestTalomaScan::initTestCase()
{
    QVERIFY(TestEnvironment::useSaneTestBackend("resolution 100.0\nbr_x 50.0\nbr_y 70.0\n"));
}

void TestTalomaScan::init()
{
    m_dir = std::make_unique<QTemporaryDir>(TestEnvironment::home() + "/scan-XXXXXX");
    QVERIFY(m_dir->isValid());
    m_out = m_dir->path() + "/out/";
}

void TestTalomaScan::helpAndWrongCommandLines()
{
    // Help goes to standard output. Each wrong command line must exit with 2 and an error that
    // starts with the program name: an unknown option, --scheme without a value, --scheme together
    // with --output, an --option without "=", and --ocr with a JPEG output.
    const Run help = scan({"--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.files.join('\n').contains("--scheme NAME"));
    for (const QStringList& wrong : {QStringList{"--bogus"}, QStringList{"--scheme"},
                                     QStringList{"--scheme", "a", "--output", "b.pdf"},
                                     QStringList{"--option", "novalue", "--scheme", "a"},
                                     QStringList{"--output", "a.jpg", "--ocr"}}) {
        const Run run = scan(wrong);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith("taloma-scan: "), qPrintable(run.err));
    }
}

void TestTalomaScan::listsTheScanners()
{
    const Run run = scan({"--list"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.files.value(0), QString("NAME\tVENDOR\tMODEL\tTYPE\tCONNECTION"));
    QVERIFY2(!run.files.filter(QRegularExpression("^test:0\t")).isEmpty(),
             qPrintable(run.files.join('\n')));
    QVERIFY(!run.files.filter(QRegularExpression("^virtual:TalomaScan\t")).isEmpty());
}

void TestTalomaScan::feederPagesIntoSchemeFiles()
{
    StoredScheme scheme = StoredScheme::defaults();
    scheme.aquireIntoPath = m_out;
    scheme.evenOdd = 1; // odd pages only
    scheme.format = 2;  // PNG
    scheme.write("office");
    // The stored scheme is looked up by its name. With odd pages only, the ten fed pages become
    // five PNG files numbered from 001; for example, i = 1 gives "ZAVuzi001.png".
    const Run run = scan(kFeeder + QStringList{"--scheme", "office"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QStringList expected;
    for (int i = 1; i <= 5; ++i)
        expected << m_out + QString("ZAVuzi%1.png").arg(i, 3, 10, QLatin1Char('0'));
    QCOMPARE(run.files, expected);
    // Hidden files count too, so a leftover temporary file fails the count.
    QCOMPARE(QDir(m_out).entryList(QDir::Files | QDir::Hidden).size(), 5);
    QCOMPARE(Peers::run("identify", {expected.last()}).exitCode, 0);
}

void TestTalomaScan::feederIntoOneMultiPagePdf_data()
{
    QTest::addColumn<bool>("viaScheme");
    QTest::newRow("scheme") << true;
    QTest::newRow("--output") << false;
}

void TestTalomaScan::feederIntoOneMultiPagePdf()
{
    QFETCH(bool, viaScheme);
    // Through the scheme, the single PDF takes the scheme's first numbered name. Through --output,
    // it takes exactly the given path, spaces included.
    QString pdf = m_out + "ZAVuzi001.pdf";
    QStringList arguments = kFeeder;
    if (viaScheme) {
        StoredScheme scheme = StoredScheme::defaults();
        scheme.aquireIntoPath = m_out;
        scheme.format = 7;
        scheme.multiFile = true;
        scheme.write("pdf scheme");
        arguments << "--scheme"
                  << "pdf scheme";
    } else {
        QVERIFY(QDir().mkpath(m_out));
        pdf = m_out + "all pages.pdf";
        arguments << "--output" << pdf;
    }
    const Run run = scan(arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Exactly one path is printed, and that file holds all ten fed pages in a PDF that passes
    // qpdf's check.
    QCOMPARE(run.files, QStringList{pdf});
    QCOMPARE(pdfPages(pdf), 10);
    QCOMPARE(Peers::run("qpdf", {"--check", pdf}).exitCode, 0);
    QCOMPARE(QDir(m_out).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestTalomaScan::virtualScannerBlankBatches()
{
    StoredScheme scheme = StoredScheme::defaults();
    scheme.aquireIntoPath = m_out;
    scheme.subFolderByBlank = true;
    scheme.format = 6; // TIF
    scheme.write("batches");
    const Run run = scan({"--device", "virtual:TalomaScan", "--source", "ADF Front", "--resolution",
                          "100", "--option", "script=content,blank,content,content,blank,content",
                          "--scheme", "batches"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // All six pages are written, blanks included. Each blank is the last file of its batch, and
    // the page after it opens a new batchN folder: pages 1-2 go to batch1, 3-5 to batch2 and 6 to
    // batch3.
    QCOMPARE(run.files.size(), 6);
    QCOMPARE(QDir(m_out + "batch1").entryList(QDir::Files),
             QStringList({"ZAVuzi001.tif", "ZAVuzi002.tif"}));
    QCOMPARE(QDir(m_out + "batch2").entryList(QDir::Files),
             QStringList({"ZAVuzi003.tif", "ZAVuzi004.tif", "ZAVuzi005.tif"}));
    QCOMPARE(QDir(m_out + "batch3").entryList(QDir::Files), QStringList({"ZAVuzi006.tif"}));
    QCOMPARE(Peers::run("tiffinfo", {m_out + "batch3/ZAVuzi006.tif"}).exitCode, 0);
}

void TestTalomaScan::deviceProblemEndsWithAnError()
{
    StoredScheme scheme = StoredScheme::defaults();
    scheme.aquireIntoPath = m_out;
    scheme.write("jam");
    const Run run =
        scan({"--device", "virtual:TalomaScan", "--source", "ADF Front", "--resolution", "100",
              "--option", "script=content,content,jam,content", "--scheme", "jam"});
    // A jam on the third page ends the run with exit code 1. The two pages scanned before it are
    // still written and reported, as JPEG under the default scheme.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("the scan ended with a problem"), qPrintable(run.err));
    QCOMPARE(run.files, QStringList({m_out + "ZAVuzi001.jpg", m_out + "ZAVuzi002.jpg"}));
}

// A file where the scheme's folder should be: every page is reported lost.
void TestTalomaScan::fullFolderIsReported()
{
    QVERIFY(QDir().mkpath(m_dir->path()));
    QFile blocker(m_dir->path() + "/blocked");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    StoredScheme scheme = StoredScheme::defaults();
    // The folder path runs through an ordinary file, so the folder cannot be created. Both pages
    // are lost and nothing appears on standard output.
    scheme.aquireIntoPath = blocker.fileName() + "/";
    scheme.write("blocked");
    const Run run = scan({"--device", "virtual:TalomaScan", "--source", "ADF Front", "--resolution",
                          "100", "--option", "page-count=2", "--scheme", "blocked"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("2 of 2 scanned pages could not be written"), qPrintable(run.err));
    QVERIFY(run.files.isEmpty());
}

TALOMA_TEST_GUILESS_MAIN(TestTalomaScan)
#include "tst_taloma_scan.moc"

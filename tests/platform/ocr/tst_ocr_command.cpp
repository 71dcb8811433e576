// taloma-img ocr: pages of several inputs of different formats into one
// searchable document, and what it does with a bad command line or input.
#include "OcrTestSupport.h"
#include "Peers.h"
#include "TestMain.h"
#include "XMImgFmt.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A band 260 pixels high, taken 60 pixels down from a full rendered page, holding one line of
// text. Pages this small are quick to recognise.
QImage strip(const QString& text)
{
    return OcrTest::renderPage(text, QStringLiteral("DejaVu Serif"), 46).copy(0, 60, 2480, 260);
}

// Waits up to 120 s. A timeout or crash returns -1, which no test expects, so a hang fails instead
// of looking like exit 1 or 2.
int tool(const QStringList& args)
{
    QProcess process;
    process.start(TestEnvironment::binDir() + "/taloma-img", args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

// An unreadable file gives an empty array, which never equals the expected contents.
QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestOcrCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pagesOfAllInputsInOrder();
    void badRequestsLeaveTheOutputAlone();

private:
    QTemporaryDir m_dir;
    QString m_png, m_tiff;
};

// The inputs give three pages in two formats: one.png with one page, and two.tif with two one-bit
// pages written through one image writer.
void TestOcrCommand::initTestCase()
{
    QVERIFY(QFile::exists(TestEnvironment::binDir() + "/taloma-img"));
    m_png = m_dir.filePath("one.png");
    QVERIFY(strip("Portable network graphics first").save(m_png));
    m_tiff = m_dir.filePath("two.tif");
    XMImgWriter writer = nullptr;
    QCOMPARE(XMImgFmt_OpenImageWriter(QFile::encodeName(m_tiff), 0, &writer), int(XM_OK));
    for (const char* line : {"Tagged image second", "Tagged image third"}) {
        xm::ImagePtr image = OcrTest::toImage(strip(line), XM_IMAGE_BW);
        QCOMPARE(XMImgFmt_SaveImageToWriter(writer, image.get(), nullptr), int(XM_OK));
    }
    QCOMPARE(XMImgFmt_CloseImageWriter(writer), int(XM_OK));
}

void TestOcrCommand::pagesOfAllInputsInOrder()
{
    const QString rtf = m_dir.filePath("all.rtf");
    QCOMPARE(tool({"ocr", "--languages", "eng", m_png, m_tiff, rtf}), 0);
    // rtfToText turns each \page into a form feed, so three pages must come back in the order of
    // the input files.
    const QStringList pages = OcrTest::rtfToText(contents(rtf)).split('\f');
    QCOMPARE(pages.size(), 3);
    QVERIFY2(pages[0].contains("first") && pages[1].contains("second") &&
                 pages[2].contains("third"),
             qPrintable(pages.join('|')));

    REQUIRE_PEER("pdfinfo");
    const QString pdf = m_dir.filePath("all.pdf");
    QCOMPARE(tool({"ocr", "--languages", "eng", m_png, m_tiff, pdf}), 0);
    // The exact spacing of pdfinfo's "Pages:" line is matched.
    QVERIFY(Peers::run("pdfinfo", {pdf}).out.contains("Pages:           3"));
    QVERIFY(OcrTest::pdfText(pdf, 3).contains("third"));
}

void TestOcrCommand::badRequestsLeaveTheOutputAlone()
{
    const QString out = m_dir.filePath("kept.pdf");
    {
        QFile f(out);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    // Exit 2 for errors on the command line: no output file, or a .tif output. Exit 1 for an
    // unknown language or a missing input. In every case kept.pdf must keep its contents.
    QCOMPARE(tool({"ocr", m_png}), 2);
    QCOMPARE(tool({"ocr", m_png, m_dir.filePath("out.tif")}), 2);
    QCOMPARE(tool({"ocr", "--languages", m_png, out}), 2); // the value is the input: no output left
    QCOMPARE(tool({"ocr", "--languages", "xyz", m_png, out}), 1);
    QCOMPARE(tool({"ocr", "--languages", "eng", m_png, m_dir.filePath("missing.png"), out}), 1);
    QCOMPARE(contents(out), QByteArray("kept"));
}

TALOMA_TEST_MAIN(TestOcrCommand)
#include "tst_ocr_command.moc"

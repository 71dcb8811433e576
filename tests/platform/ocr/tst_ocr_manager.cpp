// The recognition manager: languages, searchable PDF, OFD and RTF of known
// pages judged by independent readers (pdftotext, qpdf, pdftoppm) and by
// decoding the OFD and RTF ourselves, page queues, and failures.
#include "OcrLanguages.h"
#include "OcrRtf.h"
#include "OcrTestSupport.h"
#include "OcrText.h"
#include "Peers.h"
#include "TestMain.h"
#include "XMImgProc.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace imgproc::ocr;

namespace {

// Frees a manager with XMImgProc_DestroyOCRMgr when an MgrPtr goes out of scope, also when a
// failed QCOMPARE returns early.
struct MgrDeleter
{
    void operator()(XMOCRMgrStruct* mgr) const { XMImgProc_DestroyOCRMgr(mgr); }
};
using MgrPtr = std::unique_ptr<XMOCRMgrStruct, MgrDeleter>;

// Writes the language setting before creating the manager. On failure it logs the code and returns
// an empty pointer, which callers check with QVERIFY.
MgrPtr createManager(const char* languages)
{
    OcrTest::setOcrLanguages(languages);
    XMOCRMgr mgr = nullptr;
    const int rc = XMImgProc_CreateOCRMgr(0, &mgr);
    if (rc != XM_OK)
        qWarning("CreateOCRMgr: %d", rc);
    return MgrPtr(mgr);
}

// On Linux each thread of this process is a folder under /proc/self/task.
int threadCount()
{
    return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// Copies width bytes per row, leaving out the padding that QImage rows may carry, so the result is
// exactly width * height bytes.
QByteArray greyPixels(const QImage& page)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    QByteArray bytes;
    for (int y = 0; y < grey.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
    return bytes;
}

QString readRtf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? OcrTest::rtfToText(f.readAll()) : QString();
}

// One line of text, 2480 x 260 at 300 dpi: quick to recognise.
QImage strip(const QString& text)
{
    return OcrTest::renderPage(text, QStringLiteral("DejaVu Serif"), 46).copy(0, 60, 2480, 260);
}

} // namespace

class TestOcrManager : public QObject
{
    Q_OBJECT

private slots:
    void languageChoice_data();
    void languageChoice();
    void languageNames_data();
    void languageNames();
    void rtfEscapes_data();
    void rtfEscapes();
    void textRunsAndLines();
    void brokenParagraphsJoined();
    void missingLanguageRefusesToStart();
    void engineStaysOnCallingThread();
    void englishSearchableDocuments();
    void chineseSearchableDocuments();
    void queuedPagesOfEveryType();
    void failuresLeaveTargetsAlone();

private:
    QTemporaryDir m_dir;
};

void TestOcrManager::languageChoice_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("expected");
    // A setting that is not blank, once trimmed, wins over the interface language. Without one,
    // english gives eng, and chinese or no interface setting gives chi_sim+eng.
    QTest::newRow("english interface") << ""
                                       << "english"
                                       << "eng";
    QTest::newRow("chinese interface") << ""
                                       << "chinese"
                                       << "chi_sim+eng";
    QTest::newRow("no interface setting") << ""
                                          << ""
                                          << "chi_sim+eng";
    QTest::newRow("setting wins") << "eng"
                                  << "chinese"
                                  << "eng";
    QTest::newRow("setting trimmed") << "  chi_sim "
                                     << "english"
                                     << "chi_sim";
    QTest::newRow("blank setting ignored") << "   "
                                           << "english"
                                           << "eng";
}

void TestOcrManager::languageChoice()
{
    QFETCH(QString, configured);
    QFETCH(QString, interface);
    QFETCH(QString, expected);
    QCOMPARE(
        QString::fromStdString(chooseLanguages(configured.toStdString(), interface.toStdString())),
        expected);
}

void TestOcrManager::languageNames_data()
{
    QTest::addColumn<QString>("languages");
    QTest::addColumn<int>("count");
    QTest::newRow("one") << "eng" << 1;
    QTest::newRow("two") << "chi_sim+eng" << 2;
    // The number of names, or -1 when splitLanguages rejects the string: empty, an empty name from
    // a stray '+', a path, or a space inside a name.
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("trailing plus") << "eng+" << -1;
    QTest::newRow("double plus") << "eng++chi_sim" << -1;
    QTest::newRow("path") << "../../etc/eng" << -1;
    QTest::newRow("space inside") << "chi sim" << -1;
}

void TestOcrManager::languageNames()
{
    QFETCH(QString, languages);
    QFETCH(int, count);
    std::vector<std::string> names;
    const bool ok = splitLanguages(languages.toStdString(), &names);
    QCOMPARE(ok ? int(names.size()) : -1, count);
}

void TestOcrManager::rtfEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rtf");
    QTest::newRow("plain") << "Plain text 42"
                           << "Plain text 42";
    QTest::newRow("RTF's own symbols") << "a{b}c\\d"
                                       << "a\\{b\\}c\\\\d";
    QTest::newRow("Latin-1") << QString::fromUtf8("caf\u00e9") << "caf\\u233?";
    // U+8BF7 is above 32767: written as a negative 16-bit number.
    QTest::newRow("CJK above 0x7FFF")
        << QString::fromUtf8("\u53f7\u8bf7") << "{\\f1\\u21495?\\u-29705?}";
    // U+20000 is the surrogate pair D840 DC00: 0xD840 - 65536 = -10176 and 0xDC00 - 65536 = -9216.
    QTest::newRow("beyond the basic plane")
        << QString::fromUcs4(U"\U00020000") << "{\\f1\\u-10176?\\u-9216?}";
    QTest::newRow("mixed") << QString::fromUtf8("No.\u4e00 ok") << "No.{\\f1\\u19968?} ok";
    QTest::newRow("control characters dropped") << QString("a\x01\x7f"
                                                           "b")
                                                << "ab";
}

void TestOcrManager::rtfEscapes()
{
    QFETCH(QString, text);
    QFETCH(QString, rtf);
    const std::string escaped = rtfEscape(text.toStdString());
    QCOMPARE(QString::fromStdString(escaped), rtf);
    // And our reader of RTF gets the text back.
    QString stripped = text;
    // rtfEscape drops control characters (see the last row), so they are removed from the text
    // expected back.
    stripped.remove(QRegularExpression("[\\x00-\\x1f\\x7f]"));
    QCOMPARE(OcrTest::rtfToText(QByteArray("{\\rtf1\\uc1 ") + escaped.c_str() + "}"), stripped);
}

void TestOcrManager::textRunsAndLines()
{
    OcrLine line;
    line.box = {100, 200, 1400, 60};
    line.baselineX1 = 100;
    line.baselineY1 = 248;
    line.baselineX2 = 1500;
    line.baselineY2 = 262; // slightly skewed
    line.words = {{"Hello", {100, 205, 200, 50}, 95},
                  {"world", {330, 210, 210, 45}, 95},
                  {"\xe6\x9c\xac\xe5\x85\xac", {600, 200, 100, 60}, 90}, // two Han characters
                  {"\xe5\x8f\xb8", {705, 200, 50, 60}, 90},              // a third one
                  {"OK", {800, 205, 80, 50}, 90}};
    // Han characters that touch are joined without a space. Latin words and a Han run are
    // separated by spaces.
    QCOMPARE(QString::fromStdString(lineText(line)),
             QString::fromUtf8("Hello world \xe6\x9c\xac\xe5\x85\xac\xe5\x8f\xb8 OK"));
    OcrPage page;
    page.paragraphs.push_back({{line}});
    const xm::DocumentPageText text = pageTextRuns(page);
    // Four runs: Hello, world, the two Han words joined into one, and OK.
    QCOMPARE(int(text.runs.size()), 4);
    const xm::DocumentTextRun& han = text.runs[2];
    QCOMPARE(QString::fromStdString(han.text),
             QString::fromUtf8("\xe6\x9c\xac\xe5\x85\xac\xe5\x8f\xb8"));
    QCOMPARE(han.left, 600.0);
    // The Han run spans from the first word's left edge (600) to the second word's right edge (705
    // + 50 = 755), a width of 155.
    QCOMPARE(han.width, 155.0);
    for (const xm::DocumentTextRun& run : text.runs) {
        // Every run of the line at the line's height, on the line's baseline.
        QCOMPARE(run.top, 200.0);
        QCOMPARE(run.height, 60.0);
        QCOMPARE(run.baseline, line.baselineAt(run.left + run.width / 2));
    }
    // The baseline falls from y 248 to 262 across the line, so a run further right sits lower.
    QVERIFY(text.runs[0].baseline < text.runs[3].baseline);
}

void TestOcrManager::brokenParagraphsJoined()
{
    auto lineAt = [](int top, int left, int right, const char* lastWord) {
        OcrLine line;
        line.box = {left, top, right - left, 50};
        line.baselineX1 = left;
        line.baselineX2 = right;
        line.baselineY1 = line.baselineY2 = top + 40;
        line.words = {{"word", {left, top, 100, 50}, 90},
                      {lastWord, {right - 100, top, 100, 50}, 90}};
        return line;
    };
    OcrPage page;
    // Six paragraphs must become four. 0 and 1 join into four lines. 2 stays apart because 1 ends
    // with "end.", 3 because it is indented, and 4 because of the 160-pixel gap. 5 joins 4.
    page.paragraphs.push_back({{lineAt(0, 100, 2000, "the"), lineAt(60, 100, 1990, "the")}});
    page.paragraphs.push_back(
        {{lineAt(120, 100, 2000, "desks."), lineAt(180, 100, 900, "end.")}}); // continues
    page.paragraphs.push_back({{lineAt(240, 100, 2000, "full")}}); // previous ends a sentence
    page.paragraphs.push_back({{lineAt(300, 180, 2000, "the")}});  // indented
    page.paragraphs.push_back({{lineAt(460, 100, 2000, "and")}});  // after a blank line
    page.paragraphs.push_back({{lineAt(520, 100, 2000, "more")}}); // continues
    joinBrokenParagraphs(&page);
    QCOMPARE(int(page.paragraphs.size()), 4);
    QCOMPARE(int(page.paragraphs[0].lines.size()), 4);
    QCOMPARE(int(page.paragraphs[3].lines.size()), 2);
}

void TestOcrManager::missingLanguageRefusesToStart()
{
    for (const char* languages : {"xyz", "eng+xyz", "../tessdata/eng"}) {
        OcrTest::setOcrLanguages(languages);
        // Preset to a value that is not null, to prove that a failed creation resets the
        // out-pointer.
        XMOCRMgr mgr = reinterpret_cast<XMOCRMgr>(this);
        QCOMPARE(XMImgProc_CreateOCRMgr(0, &mgr), int(XM_OCR_INIT_FAILED));
        QVERIFY(mgr == nullptr);
    }
    // A trained-data folder without the languages.
    qputenv("TESSDATA_PREFIX", QFile::encodeName(m_dir.path()));
    OcrTest::setOcrLanguages("eng");
    XMOCRMgr mgr = nullptr;
    QCOMPARE(XMImgProc_CreateOCRMgr(0, &mgr), int(XM_OCR_INIT_FAILED));
    qunsetenv("TESSDATA_PREFIX");
    QCOMPARE(XMImgProc_CreateOCRMgr(0, nullptr), int(XM_INVALID_ARG));
}

// The engine's layers would start OpenMP helper threads, which stay alive
// after their first use; none may appear.
void TestOcrManager::engineStaysOnCallingThread()
{
    MgrPtr mgr = createManager("eng");
    QVERIFY(mgr);
    xm::ImagePtr image = OcrTest::toImage(strip("Threads stay put"), XM_IMAGE_GRAY);
    // Counted after the manager exists and before recognition, so only threads started by
    // recognising show up.
    const int before = threadCount();
    const QString pdf = m_dir.filePath("threads.pdf");
    QCOMPARE(XMImgProc_ImageOCRToFile(mgr.get(), image.get(), 0, QFile::encodeName(pdf)),
             int(XM_OK));
    QCOMPARE(threadCount(), before);
    // With three words, at least two must be found in order (2 / 3 = 0.67).
    QVERIFY(OcrTest::wordAccuracy("Threads stay put", OcrTest::pdfText(pdf)) > 0.6);
}

void TestOcrManager::englishSearchableDocuments()
{
    REQUIRE_PEER("pdftotext");
    REQUIRE_PEER("qpdf");
    REQUIRE_PEER("pdftoppm");
    MgrPtr mgr = createManager("eng");
    QVERIFY(mgr);
    const QImage page = OcrTest::englishPage();
    xm::ImagePtr image = OcrTest::toImage(page, XM_IMAGE_RGB);
    const QString pdf = m_dir.filePath("english.pdf");
    QCOMPARE(XMImgProc_ImageOCRToFile(mgr.get(), image.get(), 0, QFile::encodeName(pdf)),
             int(XM_OK));

    const QString text = OcrTest::pdfText(pdf);
    const double accuracy = OcrTest::wordAccuracy(OcrTest::englishText(), text);
    QVERIFY2(accuracy >= 0.95, qPrintable(QString("%1: %2").arg(accuracy).arg(text)));
    QCOMPARE(Peers::run("qpdf", {"--check", pdf}).exitCode, 0);
    // The invisible text must not show: the page renders as the image.
    QSize size;
    // The PDF rendered at 300 dpi must have the image's size. Its 8 x 8 block means must differ
    // from the original grey by under 2 levels on average.
    const QByteArray rendered = Peers::renderPdfPage(pdf, 1, 300, &size);
    QCOMPARE(size, page.size());
    const double diff = Peers::meanAbsDiff(Peers::blockMeans(rendered, size, 8),
                                           Peers::blockMeans(greyPixels(page), size, 8));
    QVERIFY2(diff >= 0 && diff < 2.0, qPrintable(QString::number(diff)));

    // The same page through the queue, into OFD and RTF.
    QCOMPARE(XMImgProc_AddToImageOCRList(mgr.get(), image.get()), int(XM_OK));
    image.reset(); // the caller may free the page at once
    const QString ofd = m_dir.filePath("english.ofd");
    const QString rtf = m_dir.filePath("english.rtf");
    QCOMPARE(XMImgProc_ImageListOCRToFile(mgr.get(), 0, QFile::encodeName(ofd), nullptr, nullptr),
             int(XM_OK));
    // The same queue is written a second time, so writing a file must leave the queued page in
    // place.
    QCOMPARE(XMImgProc_ImageListOCRToFile(mgr.get(), 0, QFile::encodeName(rtf), nullptr, nullptr),
             int(XM_OK));
    const QString ofdText = OcrTest::ofdText(ofd);
    QVERIFY2(OcrTest::wordAccuracy(OcrTest::englishText(), ofdText) >= 0.95, qPrintable(ofdText));
    const QString rtfText = readRtf(rtf);
    QVERIFY2(OcrTest::wordAccuracy(OcrTest::englishText(), rtfText) >= 0.95, qPrintable(rtfText));
    // Two paragraphs on the page, each wrapped over several lines.
    QVERIFY2(rtfText.trimmed().count('\n') == 1, qPrintable(rtfText));
    QVERIFY(rtfText.trimmed().endsWith("customer service team."));
}

void TestOcrManager::chineseSearchableDocuments()
{
    REQUIRE_PEER("pdftotext");
    MgrPtr mgr = createManager(""); // no setting, no interface language: Chinese with English
    QVERIFY(mgr);
    xm::ImagePtr image = OcrTest::toImage(OcrTest::chinesePage(), XM_IMAGE_GRAY);
    QCOMPARE(XMImgProc_AddToImageOCRList(mgr.get(), image.get()), int(XM_OK));
    const QString reference = OcrTest::chineseText();
    for (const char* suffix : {"pdf", "ofd", "rtf"}) {
        const QString file = m_dir.filePath(QString("chinese.") + suffix);
        QCOMPARE(
            XMImgProc_ImageListOCRToFile(mgr.get(), 0, QFile::encodeName(file), nullptr, nullptr),
            int(XM_OK));
        const QString text = QString(suffix) == "pdf"   ? OcrTest::pdfText(file)
                             : QString(suffix) == "ofd" ? OcrTest::ofdText(file)
                                                        : readRtf(file);
        // Characters, not words, because the Chinese text has no spaces to split on.
        const double accuracy = OcrTest::charAccuracy(reference, text);
        QVERIFY2(accuracy >= 0.90,
                 qPrintable(QString("%1 %2: %3").arg(suffix).arg(accuracy).arg(text)));
    }
}

// Pages of every pixel type and an empty page, queued and freed one by one,
// come out in order, each with its own text.
void TestOcrManager::queuedPagesOfEveryType()
{
    REQUIRE_PEER("pdftotext");
    REQUIRE_PEER("pdfinfo");
    MgrPtr mgr = createManager("eng");
    QVERIFY(mgr);
    const QStringList lines = {
        "Bilevel page with eleven words",    "Grey page about a yellow kite",
        "Blue green red colour page number", "Red green blue colour page number",
        "Transparent page over white paper", "Another transparent page with alpha"};
    // Type n gets line n - 1. Each image is freed at the end of its loop pass, right after it is
    // queued.
    for (uint32_t type = 1; type <= 6; ++type) {
        xm::ImagePtr image = OcrTest::toImage(strip(lines[int(type) - 1]), type);
        QCOMPARE(XMImgProc_AddToImageOCRList(mgr.get(), image.get()), int(XM_OK));
    }
    // A white seventh page, of another size, must still produce a page, with no text on it.
    QImage blank(1200, 400, QImage::Format_Grayscale8);
    blank.fill(Qt::white);
    xm::ImagePtr image = OcrTest::toImage(blank, XM_IMAGE_GRAY);
    QCOMPARE(XMImgProc_AddToImageOCRList(mgr.get(), image.get()), int(XM_OK));

    const QString pdf = m_dir.filePath("types.pdf");
    QCOMPARE(XMImgProc_ImageListOCRToFile(mgr.get(), 0, QFile::encodeName(pdf), nullptr, nullptr),
             int(XM_OK));
    const QByteArray info = Peers::run("pdfinfo", {pdf}).out;
    QVERIFY(info.contains("Pages:           7"));
    // The queued copies keep their resolution: 2480 x 260 pixels at 300 dpi.
    QVERIFY2(info.contains("Page size:       595.2 x 62.4 pts"), info.constData());
    for (int page = 1; page <= 6; ++page) {
        const QString text = OcrTest::pdfText(pdf, page);
        QVERIFY2(OcrTest::wordAccuracy(lines[page - 1], text) >= 0.8,
                 qPrintable(QString("page %1: %2").arg(page).arg(text)));
    }
    QVERIFY(OcrTest::pdfText(pdf, 7).trimmed().isEmpty());
}

void TestOcrManager::failuresLeaveTargetsAlone()
{
    MgrPtr mgr = createManager("eng");
    QVERIFY(mgr);
    xm::ImagePtr image = OcrTest::toImage(strip("Kept"), XM_IMAGE_GRAY);
    const QString existing = m_dir.filePath("existing.pdf");
    {
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    auto unchanged = [&] {
        QFile f(existing);
        return f.open(QIODevice::ReadOnly) && f.readAll() == "precious";
    };
    // Nothing queued: nothing to write.
    QCOMPARE(
        XMImgProc_ImageListOCRToFile(mgr.get(), 0, QFile::encodeName(existing), nullptr, nullptr),
        int(XM_FAILED));
    QVERIFY(unchanged());
    // No searchable kind for the suffix, or no folder to write in.
    QCOMPARE(XMImgProc_ImageOCRToFile(mgr.get(), image.get(), 0,
                                      QFile::encodeName(m_dir.filePath("x.tif"))),
             int(XM_INVALID_ARG));
    QVERIFY(!QFile::exists(m_dir.filePath("x.tif")));
    QCOMPARE(XMImgProc_ImageOCRToFile(mgr.get(), image.get(), 0,
                                      QFile::encodeName(m_dir.filePath("missing/x.pdf"))),
             int(XM_FILE_NOT_EXIST));
    QCOMPARE(XMImgProc_ImageOCRToFile(mgr.get(), image.get(), 0,
                                      QFile::encodeName(m_dir.filePath("missing/x.rtf"))),
             int(XM_FILE_NOT_EXIST));
    QCOMPARE(XMImgProc_ImageOCRToFile(mgr.get(), nullptr, 0, "x.pdf"), int(XM_INVALID_ARG));
    QCOMPARE(XMImgProc_ImageOCRToFile(nullptr, image.get(), 0, "x.pdf"), int(XM_INVALID_ARG));
    QCOMPARE(XMImgProc_AddToImageOCRList(mgr.get(), nullptr), int(XM_INVALID_ARG));
    QCOMPARE(XMImgProc_DestroyOCRMgr(nullptr), int(XM_INVALID_ARG));
    QVERIFY(unchanged());
    // No file with .tmp in its name, hidden ones included, may be left in the folder after the
    // failures.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Hidden | QDir::Files).filter(".tmp").size(), 0);
}

TALOMA_TEST_MAIN(TestOcrManager)
#include "tst_ocr_manager.moc"

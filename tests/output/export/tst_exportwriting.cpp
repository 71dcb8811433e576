// The export worker and its progress dialog: the files of every mode judged
// by independent readers (pdfinfo, qpdf, pdftotext, tiffinfo, ImageMagick)
// and by our own reader for OFD; numbering, stop, failure and the report.
#include "Dialog_ExportImageFile.h"
#include "ExportWorker.h"
#include "ImageFixtures.h"
#include "ModalDialogAnswerer.h"
#include "OcrTestSupport.h"
#include "Peers.h"
#include "TestMain.h"
#include "XMImgFmt.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Writes a type 4 test image of the given size and seed. It warns when saving fails but returns
// the path either way, so a failed write shows up later as a missing source.
QString savePage(const QString& path, uint32_t width, uint32_t height, uint32_t seed)
{
    xm::ImagePtr image = Fixtures::makeImage(4, width, height, seed);
    if (XMImgFmt_SaveImage(image.get(), 0, nullptr, QFile::encodeName(path).constData()) != XM_OK)
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

// A multi-page TIFF of `pages` pages of 300 x 200.
QString saveTiff(const QString& path, int pages)
{
    // Each page takes its index as seed, so the pages differ in content.
    XMImgWriter writer = nullptr;
    XMImgFmt_OpenImageWriter(QFile::encodeName(path).constData(), 0, &writer);
    for (int i = 0; i < pages; ++i) {
        xm::ImagePtr image = Fixtures::makeImage(4, 300, 200, uint32_t(i));
        XMImgFmt_SaveImageToWriter(writer, image.get(), nullptr);
    }
    XMImgFmt_CloseImageWriter(writer);
    return path;
}

// Source i is (200 + 40i) x (150 + 10i) pixels with seed i. For three sources that gives 200 x
// 150, 240 x 160 and 280 x 170, so no two pages share a size.
QStringList sources(const QString& dir, int count)
{
    QStringList files;
    for (int i = 0; i < count; ++i)
        files << savePage(dir + QStringLiteral("/src%1.png").arg(i), 200 + 40 * uint32_t(i),
                          150 + 10 * uint32_t(i), uint32_t(i));
    return files;
}

ExportRequest request(const QString& outDir, const QString& suffix, bool multi,
                      const QStringList& files)
{
    // The worker gets the directory with a trailing separator and the name "base", which every
    // expected file name below starts with.
    ExportRequest r;
    r.dir = outDir + QLatin1Char('/');
    r.name = QStringLiteral("base");
    r.suffix = suffix;
    r.multiPage = multi;
    r.files = files;
    return r;
}

int pdfPages(const QString& file)
{
    // Takes the count from the "Pages:" line of pdfinfo's output. It returns -1 when that line is
    // absent, as when pdfinfo cannot open the file.
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto match = pages.match(QString::fromUtf8(Peers::run("pdfinfo", {file}).out));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

int tiffPages(const QString& file)
{
    const Peers::Result info = Peers::run("tiffinfo", {file});
    // tiffinfo prints one "TIFF Directory" heading per page, so counting the headings gives the
    // page count. A failing run gives -1 instead of a partial count.
    return info.exitCode == 0 ? int(info.out.count("TIFF Directory")) : -1;
}

// Frame count and canvas of an image through ImageMagick.
QStringList identifyFrames(const QString& file)
{
    // "%W %H" prints the page canvas, not the frame's own size, once per frame. The split drops
    // the empty piece after the last newline.
    const Peers::Result result = Peers::run("identify", {"-format", "%W %H\n", file});
    if (result.exitCode != 0)
        return {};
    return QString::fromUtf8(result.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int ownReaderPages(const QString& file)
{
    // OFD is read back through the library's own reader. The result is -1 when the file cannot be
    // opened, and 0 if the count call leaves count untouched.
    XMImgReader reader = nullptr;
    if (XMImgFmt_OpenImageReader(QFile::encodeName(file).constData(), 0, &reader) != XM_OK)
        return -1;
    uint32_t count = 0;
    XMImgFmt_GetImagePageCount(reader, &count);
    XMImgFmt_CloseImageReader(reader);
    return int(count);
}

// Pages in the target as the independent reader of its format sees them.
int pagesOf(const QString& file)
{
    // A PDF must first pass qpdf's structural check, and only then is pdfinfo asked for the page
    // count. A damaged file therefore yields -1 whatever pdfinfo would say.
    if (file.endsWith(".pdf")) {
        const Peers::Result check = Peers::run("qpdf", {"--check", file});
        return check.exitCode == 0 ? pdfPages(file) : -1;
    }
    if (file.endsWith(".tif"))
        return tiffPages(file);
    if (file.endsWith(".ofd"))
        return ownReaderPages(file);
    // Every other suffix is counted by ImageMagick frames, where a failed identify gives 0.
    return identifyFrames(file).size();
}

QStringList listed(const QString& dir)
{
    // Hidden files are listed too, so a temporary file left beside the targets makes a name
    // comparison fail. Entries come sorted by name, matching the expected lists.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

ExportWorker::Hooks stopAfterPages(int pages)
{
    // The stop is looked at before each file and each page, so with
    // one-page sources two checks pass per page written.
    auto checks = std::make_shared<int>(0);
    ExportWorker::Hooks hooks;
    // The counter sits behind a shared pointer, so every copy of the hook shares one count. With
    // pages = 2, checks 0 to 3 answer no and the fifth check stops; with pages = 0 the very first
    // check stops.
    hooks.stopRequested = [checks, pages] { return (*checks)++ >= 2 * pages; };
    return hooks;
}

} // namespace

class TestExportWriting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyMode_data();
    void everyMode();
    void gifCanvasIsLargestPage();
    void oneFileOfSeveralPagesIsNumbered();
    void stoppedMultiPageTiffIsComplete();
    void failedMultiPageLeavesNoTarget_data();
    void failedMultiPageLeavesNoTarget();
    void tooLongNameIsRefused();
    void searchableExports_data();
    void searchableExports();
    void stoppedSearchableExportKeepsItsPages();
    void recognitionKeepsPageOrder();
    void progressDialogReports_data();
    void progressDialogReports();

private:
    QTemporaryDir m_tmp;
};

void TestExportWriting::initTestCase()
{
    QVERIFY(m_tmp.isValid());
}

void TestExportWriting::everyMode_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("multi");
    QTest::addColumn<int>("sourceCount");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("pagesEach");
    QTest::newRow("five to PNG") << ".png" << false << 5
                                 << QStringList{"base001.png", "base002.png", "base003.png",
                                                "base004.png", "base005.png"}
                                 << 1;
    QTest::newRow("one to PNG") << ".png" << false << 1 << QStringList{"base.png"} << 1;
    QTest::newRow("two to JPG") << ".jpg" << false << 2 << QStringList{"base001.jpg", "base002.jpg"}
                                << 1;
    QTest::newRow("two to BMP") << ".bmp" << false << 2 << QStringList{"base001.bmp", "base002.bmp"}
                                << 1;
    QTest::newRow("one to PBM") << ".pbm" << false << 1 << QStringList{"base.pbm"} << 1;
    QTest::newRow("two to PDF apart")
        << ".pdf" << false << 2 << QStringList{"base001.pdf", "base002.pdf"} << 1;
    QTest::newRow("three to TIFF") << ".tif" << true << 3 << QStringList{"base.tif"} << 3;
    QTest::newRow("three to PDF") << ".pdf" << true << 3 << QStringList{"base.pdf"} << 3;
    QTest::newRow("three to OFD") << ".ofd" << true << 3 << QStringList{"base.ofd"} << 3;
    QTest::newRow("three to GIF") << ".gif" << true << 3 << QStringList{"base.gif"} << 3;
}

void TestExportWriting::everyMode()
{
    QFETCH(QString, suffix);
    QFETCH(bool, multi);
    QFETCH(int, sourceCount);
    QFETCH(QStringList, expected);
    QFETCH(int, pagesEach);
    REQUIRE_PEER("qpdf");
    REQUIRE_PEER("tiffinfo");
    REQUIRE_PEER("identify");
    // The data tag gives each row its own source and output directories, so listed(out) sees only
    // this row's files.
    const QString in = m_tmp.path() + "/in-" + QTest::currentDataTag();
    const QString out = m_tmp.path() + "/out-" + QTest::currentDataTag();
    QVERIFY(QDir().mkpath(in) && QDir().mkpath(out));
    QList<int> started;
    ExportWorker worker(request(out, suffix, multi, sources(in, sourceCount)));
    ExportWorker::Hooks hooks;
    // fileStarted records the index of each source as the worker begins it. The checks below
    // expect one call per source, with the last call carrying the last index.
    hooks.fileStarted = [&](int i) { started << i; };
    QCOMPARE(worker.run(hooks), int(XM_OK));
    QVERIFY(!worker.stopped());
    QCOMPARE(worker.filesWritten(), expected.size());
    // filesWritten counts targets and filesDone counts sources. Five PNG sources give five files,
    // while three sources into one TIFF give one file.
    QCOMPARE(worker.filesDone(), sourceCount);
    QCOMPARE(started.size(), sourceCount);
    QCOMPARE(started.last(), sourceCount - 1);
    // Nothing beside the targets: no hidden file left from writing.
    QCOMPARE(listed(out), expected);
    // Each target is opened by the reader of its format and must hold pagesEach pages: one for
    // single-page files, all three for multi-page ones.
    for (const QString& name : expected)
        QCOMPARE(pagesOf(out + "/" + name), pagesEach);
}

void TestExportWriting::gifCanvasIsLargestPage()
{
    REQUIRE_PEER("identify");
    const QString dir = m_tmp.path() + "/gif";
    QDir().mkpath(dir);
    // The widest and the highest page are different pages.
    const QStringList files{savePage(dir + "/a.png", 320, 100, 1),
                            savePage(dir + "/b.png", 120, 260, 2),
                            savePage(dir + "/c.png", 200, 200, 3)};
    ExportWorker worker(request(dir, ".gif", true, files));
    QCOMPARE(worker.run({}), int(XM_OK));
    const QStringList frames = identifyFrames(dir + "/base.gif");
    // The canvas is the largest width and the largest height over all pages, here 320 from a.png
    // and 260 from b.png, and every frame reports it.
    QCOMPARE(frames, QStringList({"320 260", "320 260", "320 260"}));
}

void TestExportWriting::oneFileOfSeveralPagesIsNumbered()
{
    REQUIRE_PEER("identify");
    const QString dir = m_tmp.path() + "/numbered";
    QDir().mkpath(dir + "/out");
    // A single source of three pages written to single-page JPG files still needs numbers, because
    // three files come from it.
    const QString tiff = saveTiff(dir + "/three.tif", 3);
    ExportWorker worker(request(dir + "/out", ".jpg", false, {tiff}));
    QCOMPARE(worker.run({}), int(XM_OK));
    QCOMPARE(listed(dir + "/out"), QStringList({"base001.jpg", "base002.jpg", "base003.jpg"}));
    for (const QString& name : listed(dir + "/out"))
        QCOMPARE(identifyFrames(dir + "/out/" + name), QStringList{"300 200"});
}

void TestExportWriting::stoppedMultiPageTiffIsComplete()
{
    REQUIRE_PEER("tiffinfo");
    const QString dir = m_tmp.path() + "/stopped";
    QDir().mkpath(dir + "/out");
    ExportWorker worker(request(dir + "/out", ".tif", true, sources(dir, 5)));
    // With one-page sources two stop checks pass per page, so stopAfterPages(2) lets two pages
    // through before the stop.
    QCOMPARE(worker.run(stopAfterPages(2)), int(XM_OK));
    QVERIFY(worker.stopped());
    // The stopped TIFF is still closed as a whole file: one target, readable by tiffinfo, with the
    // two pages written.
    QCOMPARE(worker.filesWritten(), 1);
    QVERIFY(worker.filesDone() < 5);
    QCOMPARE(listed(dir + "/out"), QStringList{"base.tif"});
    QCOMPARE(tiffPages(dir + "/out/base.tif"), 2);

    // A stop before the first page writes nothing and is no failure.
    QDir(dir + "/out").removeRecursively();
    QDir().mkpath(dir + "/out");
    ExportWorker early(request(dir + "/out", ".tif", true, sources(dir, 2)));
    // stopAfterPages(0) stops at the first check, before any file is opened.
    QCOMPARE(early.run(stopAfterPages(0)), int(XM_OK));
    QVERIFY(early.stopped());
    QCOMPARE(early.filesWritten(), 0);
    QVERIFY(listed(dir + "/out").isEmpty());
}

void TestExportWriting::failedMultiPageLeavesNoTarget_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("TIFF") << ".tif";
    QTest::newRow("PDF") << ".pdf";
    QTest::newRow("GIF") << ".gif";
}

void TestExportWriting::failedMultiPageLeavesNoTarget()
{
    QFETCH(QString, suffix);
    const QString dir = m_tmp.path() + "/failed-" + QTest::currentDataTag();
    QDir().mkpath(dir + "/out");
    // An older file of the target's name stays as it was.
    const QString target = dir + "/out/base" + suffix;
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("older export");
    old.close();
    QStringList files = sources(dir, 3);
    QFile broken(dir + "/broken.png");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not an image at all");
    broken.close();
    // broken.png goes in at index 2, so two good pages are written before the worker meets a file
    // that is not an image.
    files.insert(2, broken.fileName());

    ExportWorker worker(request(dir + "/out", suffix, true, files));
    // The run must fail. The older file still holding its bytes shows that the target was not
    // replaced by a partly written one, and the listing shows nothing left beside it.
    QVERIFY(worker.run({}) != XM_OK);
    QCOMPARE(worker.filesWritten(), 0);
    QCOMPARE(listed(dir + "/out"), QStringList{"base" + suffix});
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("older export"));
}

void TestExportWriting::tooLongNameIsRefused()
{
    const QString dir = m_tmp.path() + "/long";
    QDir().mkpath(dir + "/out");
    ExportRequest r = request(dir + "/out", ".png", false, sources(dir, 2));
    r.name = QString(250, 'n'); // fits alone, not with a number
    ExportWorker worker(r);
    // 250 + 4 bytes of ".png" fits the 255-byte limit. Numbering two sources adds three digits,
    // making 257 bytes, so the request is refused and nothing is written.
    QCOMPARE(worker.run({}), int(XM_INVALID_ARG));
    QVERIFY(listed(dir + "/out").isEmpty());
}

void TestExportWriting::searchableExports_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("multi");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("one searchable PDF") << ".pdf" << true << QStringList{"base.pdf"};
    QTest::newRow("a searchable PDF per page")
        << ".pdf" << false << QStringList{"base001.pdf", "base002.pdf", "base003.pdf"};
    QTest::newRow("one searchable OFD") << ".ofd" << true << QStringList{"base.ofd"};
    QTest::newRow("one RTF") << ".rtf" << true << QStringList{"base.rtf"};
}

void TestExportWriting::searchableExports()
{
    QFETCH(QString, suffix);
    QFETCH(bool, multi);
    QFETCH(QStringList, expected);
    REQUIRE_PEER("pdftotext");
    // Recognition uses English for these pages.
    OcrTest::setOcrLanguages("eng");
    const QString dir = m_tmp.path() + "/ocr-" + QTest::currentDataTag();
    QDir().mkpath(dir + "/out");
    const QStringList words{"Harbour", "Lantern", "Meadow"};
    QStringList files;
    for (const QString& word : words) {
        // Each page is a strip with one known word followed by "records". It is cut as a 1240 x
        // 260 region starting 60 pixels down the rendered page, then turned into a type 4 image.
        const QImage strip =
            OcrTest::renderPage(word + " records", QStringLiteral("DejaVu Serif"), 46)
                .copy(0, 60, 1240, 260);
        xm::ImagePtr image = OcrTest::toImage(strip, 4);
        const QString file = dir + "/" + word + ".png";
        QCOMPARE(XMImgFmt_SaveImage(image.get(), 0, nullptr, QFile::encodeName(file).constData()),
                 int(XM_OK));
        files << file;
    }
    ExportRequest r = request(dir + "/out", suffix, multi, files);
    // With ocr set the export recognises each page, while file names follow the same numbering as
    // plain exports.
    r.ocr = true;
    ExportWorker worker(r);
    QCOMPARE(worker.run({}), int(XM_OK));
    QCOMPARE(listed(dir + "/out"), expected);
    // Pages come out in the order given, whichever finished first.
    QString text;
    // The texts of all targets are joined in file-name order, so for one PDF per page the order of
    // the files stands for page order.
    for (const QString& name : expected) {
        const QString file = dir + "/out/" + name;
        if (suffix == ".rtf") {
            QFile rtf(file);
            QVERIFY(rtf.open(QIODevice::ReadOnly));
            text += OcrTest::rtfToText(rtf.readAll());
        } else {
            text += suffix == ".pdf" ? OcrTest::pdfText(file) : OcrTest::ofdText(file);
        }
        // Only PDFs are counted by page: three pages in one file, or one page in each of three
        // files.
        if (suffix == ".pdf")
            QCOMPARE(pdfPages(file), multi ? 3 : 1);
    }
    // Each word must be found after the one before it; a missing word gives -1 and fails as well.
    int last = -1;
    for (const QString& word : words) {
        const int at = text.indexOf(word);
        QVERIFY2(at > last, qPrintable(word + " not in order in: " + text));
        last = at;
    }
}

void TestExportWriting::stoppedSearchableExportKeepsItsPages()
{
    REQUIRE_PEER("pdftotext");
    OcrTest::setOcrLanguages("eng");
    const QString dir = m_tmp.path() + "/ocr-stopped";
    QDir().mkpath(dir + "/out");
    // The sources here are plain test images, not word strips, and only the page count of the
    // stopped PDF is checked.
    ExportRequest r = request(dir + "/out", ".pdf", true, sources(dir, 3));
    r.ocr = true;
    ExportWorker worker(r);
    // One page passes the stop checks, and the PDF is closed holding just that page.
    QCOMPARE(worker.run(stopAfterPages(1)), int(XM_OK));
    QVERIFY(worker.stopped());
    QCOMPARE(worker.filesWritten(), 1);
    QCOMPARE(pdfPages(dir + "/out/base.pdf"), 1);
}

// A small page queued after a large one is recognised first; the large one
// still comes out first.
void TestExportWriting::recognitionKeepsPageOrder()
{
    OcrTest::setOcrLanguages("eng");
    OcrPipeline pipeline("eng", 2);
    xm::ImagePtr large = OcrTest::toImage(OcrTest::englishPage(), 4);
    xm::ImagePtr small = Fixtures::makeImage(2, 64, 48);
    // Raw pointers are kept before the images are moved into the pipeline, so each result can be
    // matched to the image it carries.
    const XMImage first = large.get(), second = small.get();
    pipeline.submit(std::move(large));
    pipeline.submit(std::move(small));
    QCOMPARE(pipeline.inFlight(), 2);
    // takeNext hands results back in the order they were submitted, so a waits for the large page
    // even if the small one finishes first.
    OcrPipeline::Result a = pipeline.takeNext();
    OcrPipeline::Result b = pipeline.takeNext();
    QCOMPARE(a.rc, int(XM_OK));
    QCOMPARE(b.rc, int(XM_OK));
    QCOMPARE(a.image.get(), first);
    QCOMPARE(b.image.get(), second);
    // Only the English page is expected to yield paragraphs; the small test image's text is not
    // checked.
    QVERIFY(!a.page.paragraphs.empty());
    // With both results taken, nothing is left in flight.
    QCOMPARE(pipeline.inFlight(), 0);
}

void TestExportWriting::progressDialogReports_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message");
    // Each row names how the run ends and the start of the single report message. Stopped and
    // failed reports carry more text after the colon.
    QTest::newRow("finished") << "run"
                              << "export succeed";
    QTest::newRow("stop button") << "stop"
                                 << "export stopped: ";
    QTest::newRow("window closed") << "close"
                                   << "export stopped: ";
    QTest::newRow("failed") << "fail"
                            << "export failed: ";
}

void TestExportWriting::progressDialogReports()
{
    QFETCH(QString, how);
    QFETCH(QString, message);
    const QString dir = m_tmp.path() + "/dialog-" + how;
    QDir().mkpath(dir + "/out");
    QStringList files;
    // Enough large pages that a stop always comes before the end.
    const int count = how == "run" ? 2 : 12;
    for (int i = 0; i < count; ++i)
        files << savePage(dir + QStringLiteral("/p%1.png").arg(i), 1200, 900, uint32_t(i));
    // The "fail" row writes into a directory that does not exist, so the export cannot write its
    // target.
    const QString outDir = how == "fail" ? dir + "/missing/" : dir + "/out/";

    // Only the report is answered; the progress dialog runs by itself.
    ModalDialogAnswerer answer([](QWidget* shown) -> QString {
        // A window that is not a message box is not answered and gives an empty line. A message
        // box is recorded as "title: text" and closed with its Ok button.
        auto* box = qobject_cast<QMessageBox*>(shown);
        if (!box)
            return QString();
        const QString line = box->windowTitle() + ": " + box->text();
        box->button(QMessageBox::Ok)->click();
        return line;
    });
    // The checks below expect this dialog's output, when there is any, to be one TIFF named
    // base.tif.
    Dialog_ExportImageFile dialog(outDir, "base", ".tif", true, 80, 1, 1, 80, false, files);
    // A zero-delay timer fires only once exec is running the dialog's event loop, so the stop
    // button or the close comes while the export runs.
    if (how == "stop")
        QTimer::singleShot(0, &dialog, &Dialog_ExportImageFile::on_pushButton_clicked);
    else if (how == "close")
        QTimer::singleShot(0, &dialog, &QDialog::close);
    dialog.exec();
    // Exactly one report is shown, however the run ends.
    QCOMPARE(answer.seen().size(), 1);
    QVERIFY2(answer.seen().first().startsWith("tip: " + message),
             qPrintable(answer.seen().first()));
    // resultText is the report without its "tip: " title, which is the five characters that mid(5)
    // cuts off.
    QCOMPARE(dialog.resultText(), answer.seen().first().mid(5));
    if (how == "run" || how == "fail") {
        QCOMPARE(dialog.wasStopped(), false);
        // A finished run writes the single TIFF, while a failed one writes nothing.
        QCOMPARE(dialog.filesWritten(), how == "run" ? 1 : 0);
    } else {
        // Whatever the stop left is one whole file with fewer pages.
        QVERIFY(dialog.wasStopped());
        const QStringList written = listed(dir + "/out");
        QCOMPARE(written.size(), dialog.filesWritten());
        // A stop before the first page leaves nothing; otherwise the one TIFF must hold fewer
        // pages than the twelve sources.
        if (!written.isEmpty())
            QVERIFY(tiffPages(dir + "/out/base.tif") < count);
    }
}

TALOMA_TEST_MAIN(TestExportWriting)
#include "tst_exportwriting.moc"

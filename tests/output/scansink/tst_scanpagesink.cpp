// The scanned-page sink: cache files of a scan into the list and the batch
// files of a scheme (names, odd/even pages, blank-separated batches, colour
// folders, multi-page files), and pages that cannot be written: reported,
// counted, and on a full disk a request to stop the scan.
#include "CachePath.h"
#include "FilePlacement.h"
#include "ImageFixtures.h"
#include "Peers.h"
#include "ScanPageSink.h"
#include "TestEnvironment.h"
#include "TestMain.h"
#include "WriteFixtures.h"
#include "XMImgFmt.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class Kind
{
    Content,
    Blank,
    Gray,
    Mono
};

xm::ImagePtr page(Kind kind, int width = 850, int height = 1100)
{
    // Blank pages are the fixture turned all white; grey and mono pages are the fixture converted
    // to 8-bit grey or 1-bit.
    QImage picture = Fixtures::makePageQImage(width, height);
    if (kind == Kind::Blank)
        picture.fill(Qt::white);
    else if (kind == Kind::Gray)
        picture = picture.convertToFormat(QImage::Format_Grayscale8);
    else if (kind == Kind::Mono)
        picture = picture.convertToFormat(QImage::Format_Mono);
    // Every page gets 100×100 dpi before it reaches the sink.
    xm::ImagePtr image = Fixtures::fromQImage(picture);
    XMBase_SetImageDpi(image.get(), 100, 100);
    return image;
}

// Base scheme: files in folder, numbered from 1 with three digits, for example ZAVuzi001. The
// format stays at its default, which the tests below expect to give .jpg names.
AquireIntoParam scheme(const QString& folder)
{
    AquireIntoParam param;
    param.aquireIntoPath = folder + '/';
    param.namePrefix = QStringLiteral("ZAVuzi");
    param.startIndex = 1;
    param.digit = 3;
    return param;
}

QStringList filesIn(const QString& folder)
{
    // Hidden files are included, so leftover temporary files starting with a dot show up; folders
    // are not. A folder that does not exist gives an empty list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Splits tiffinfo output into one piece per directory and keeps the pieces that describe an image.
// For example, three such directories, one of them a reduced-resolution preview, count as 2 pages.
// A tiffinfo failure gives -1.
int tiffPages(const QString& file)
{
    const Peers::Result r = Peers::run("tiffinfo", {file});
    if (r.exitCode != 0)
        return -1;
    // A large first page carries a reduced-resolution preview: listed, but no page.
    const QStringList dirs = QString::fromUtf8(r.out)
                                 .split("TIFF Directory at offset", Qt::SkipEmptyParts)
                                 .filter("Image Width");
    return int(dirs.size() - dirs.filter("reduced-resolution image").size());
}

int pdfPages(const QString& file)
{
    const Peers::Result r = Peers::run("pdfinfo", {file});
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(r.out));
    return r.exitCode == 0 && m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Copied byte for byte through a pipe from the child. kind stays -1 when no report arrived.
struct ChildReport
{
    int kind = -1;
    int code = 0;
    int stopScan = 0;
    int lostPages = 0;
};

// Runs the pages through a sink in a child process whose files may not
// grow past limitBytes (what a full disk looks like to a writer).
ChildReport runWithFileSizeLimit(const AquireIntoParam& param, rlim_t limitBytes, int pages)
{
    // The child writes its report into fds[1]; the parent reads it from fds[0].
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    // The sink runs in a forked child, so the file-size limit and its signal affect only that
    // process and never the test runner.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
        // child, so the sink sees what a full disk looks like.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = limitBytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ScanPageSink sink;
        sink.beginBatch(param, ColourFolderNames());
        ChildReport report;
        // The loop stops at the first Lost page; the report holds the outcome of the last page
        // handled.
        for (int i = 0; i < pages && report.kind != PageOutcome::Lost; ++i) {
            // These pages are larger than the default 850×1100 ones.
            xm::ImagePtr image = page(Kind::Content, 2000, 2800);
            const PageOutcome outcome = sink.addPage(image.get());
            report = {int(outcome.kind), outcome.code, outcome.stopScan ? 1 : 0, outcome.lostPages};
        }
        // finish() runs only when no page was lost. For a multi-page file the loss may show up
        // only when the file is closed.
        if (report.kind != PageOutcome::Lost) {
            const PageOutcome outcome = sink.finish();
            report = {int(outcome.kind), outcome.code, outcome.stopScan ? 1 : 0, outcome.lostPages};
        }
        (void)!::write(fds[1], &report, sizeof report);
        ::_exit(0);
    }
    ::close(fds[1]);
    ChildReport report;
    // If fork failed or the report came back short, the report is reset to kind -1, which the
    // test's comparison then rejects.
    if (child < 0 || ::read(fds[0], &report, sizeof report) != ssize_t(sizeof report))
        report = {};
    ::close(fds[0]);
    int status = 0;
    // Reaps the child so it does not stay behind as a zombie.
    if (child > 0)
        ::waitpid(child, &status, 0);
    return report;
}

} // namespace

class TestScanPageSink : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void listScanWritesCacheFiles();
    void batchNaming_data();
    void batchNaming();
    void blankPagesSplitBatches();
    void colourFolderUnderBatchFolder();
    void dateFolder();
    void multiPageFiles_data();
    void multiPageFiles();
    void multiPageGif();
    void unwritablePagesAreReportedAndCounted_data();
    void unwritablePagesAreReportedAndCounted();
    void fullDiskAsksToStop_data();
    void fullDiskAsksToStop();
    void placingNeverReplaces();
    void staleTempsOfStoppedScansAreSwept();

private:
    // Builds a path inside the test folder without creating it; tests that need the folder create
    // it themselves or leave that to the sink.
    QString freshFolder(const QString& name);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestScanPageSink::init()
{
    m_dir = std::make_unique<QTemporaryDir>(TestEnvironment::home() + "/sink-XXXXXX");
    QVERIFY(m_dir->isValid());
}

QString TestScanPageSink::freshFolder(const QString& name)
{
    return m_dir->path() + '/' + name;
}

void TestScanPageSink::listScanWritesCacheFiles()
{
    // The nested cache folder does not exist yet; the sink must create it.
    const QString cache = freshFolder("Cache/deeper");
    ScanPageSink sink;
    QStringList ready;
    sink.setFileReady([&](const QString& file) { ready << file; });
    sink.beginListScan(cache);
    xm::ImagePtr colour = page(Kind::Content);
    xm::ImagePtr mono = page(Kind::Mono);
    const PageOutcome first = sink.addPage(colour.get());
    const PageOutcome second = sink.addPage(mono.get());
    QCOMPARE(first.kind, PageOutcome::Written);
    QCOMPARE(second.kind, PageOutcome::Written);
    // fileReady fires once per written page, in order.
    QCOMPARE(ready, QStringList({first.file, second.file}));
    QCOMPARE(sink.outputFileName(), second.file);
    // Cache pages get UUID names: the colour page as .jpg, the mono page as .bmp.
    const QRegularExpression uuidName(
        "/[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.(jpg|bmp)$");
    QVERIFY2(uuidName.match(first.file).hasMatch() && first.file.endsWith(".jpg"),
             qPrintable(first.file));
    QVERIFY2(uuidName.match(second.file).hasMatch() && second.file.endsWith(".bmp"),
             qPrintable(second.file));
    QVERIFY(first.file.startsWith(cache + '/'));
    // Nothing hidden left beside them but the mark of a cache folder the
    // program made (which is what allows removing it).
    QStringList left = filesIn(cache);
    // removeOne returns false if the marker is missing, so this checks that the marker exists.
    // Only the two pages may remain.
    QVERIFY(left.removeOne(CachePath::markerName()));
    QCOMPARE(left.size(), 2);

    // Written at quality 100: the page comes back nearly unchanged.
    XMImage loaded = nullptr;
    QCOMPARE(
        XMImgFmt_LoadImage(first.file.toUtf8().constData(), 0, nullptr, XM_LOAD_FULL, 0, &loaded),
        int(XM_OK));
    xm::ImagePtr back(loaded);
    XMImageInfo info{};
    XMBase_GetImageInfo(back.get(), &info);
    // The page reloads at its full width of 850 pixels.
    QCOMPARE(info.width, 850u);
    XMImage bmp = nullptr;
    QCOMPARE(
        XMImgFmt_LoadImage(second.file.toUtf8().constData(), 0, nullptr, XM_LOAD_FULL, 0, &bmp),
        int(XM_OK));
    xm::ImagePtr bmpBack(bmp);
    // The mono page as BMP must reload with exactly the pixels it was scanned with.
    QVERIFY(Fixtures::samePixels(bmpBack.get(), mono.get()));
}

void TestScanPageSink::batchNaming_data()
{
    QTest::addColumn<int>("evenOdd");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QStringList>("written");
    // evenOdd 0 keeps every page, 1 odd pages, 2 even pages. Numbers count written files, not page
    // positions. Five pages with odd pages keep pages 1, 3 and 5 as 001–003. With even pages, 2
    // and 4 are kept, and since 001 is taken they become 002 and 003.
    QTest::newRow("running numbers")
        << 0 << 3 << QStringList()
        << QStringList{"ZAVuzi001.jpg", "ZAVuzi002.jpg", "ZAVuzi003.jpg"};
    // An existing ZAVuzi002.jpg is skipped, so the second page becomes 003 and the third 004.
    QTest::newRow("taken name skipped")
        << 0 << 3 << QStringList{"ZAVuzi002.jpg"}
        << QStringList{"ZAVuzi001.jpg", "ZAVuzi003.jpg", "ZAVuzi004.jpg"};
    QTest::newRow("odd pages") << 1 << 5 << QStringList()
                               << QStringList{"ZAVuzi001.jpg", "ZAVuzi002.jpg", "ZAVuzi003.jpg"};
    QTest::newRow("even pages") << 2 << 5 << QStringList{"ZAVuzi001.jpg"}
                                << QStringList{"ZAVuzi002.jpg", "ZAVuzi003.jpg"};
}

void TestScanPageSink::batchNaming()
{
    QFETCH(int, evenOdd);
    QFETCH(int, pages);
    QFETCH(QStringList, taken);
    QFETCH(QStringList, written);
    const QString folder = freshFolder("batch");
    QVERIFY(QDir().mkpath(folder));
    // Files under the taken names are created beforehand as small JPGs.
    for (const QString& name : taken)
        QVERIFY(
            !Fixtures::writeQImage(QImage(4, 4, QImage::Format_RGB888), folder + '/' + name, "JPG")
                 .isEmpty());
    AquireIntoParam param = scheme(folder);
    param.evenOdd = evenOdd;
    ScanPageSink sink;
    QStringList ready;
    sink.setFileReady([&](const QString& file) { ready << QFileInfo(file).fileName(); });
    sink.beginBatch(param, ColourFolderNames());
    int filtered = 0;
    for (int i = 0; i < pages; ++i) {
        xm::ImagePtr image = page(Kind::Content, 200, 260);
        const PageOutcome outcome = sink.addPage(image.get());
        QVERIFY(outcome.kind == PageOutcome::Written || outcome.kind == PageOutcome::Filtered);
        // Pages left out by the odd/even choice come back as Filtered and give no file.
        filtered += outcome.kind == PageOutcome::Filtered;
    }
    QCOMPARE(ready, written);
    QCOMPARE(filtered, pages - written.size());
    // The page counter counts every page handed in, filtered ones included.
    QCOMPARE(sink.pageCounter(), pages);
    // No existing file was replaced or removed.
    QCOMPARE(filesIn(folder).size(), taken.size() + written.size());
    // Single-page files leave nothing open, so finish() has nothing to write.
    QCOMPARE(sink.finish().kind, PageOutcome::Nothing);
}

void TestScanPageSink::blankPagesSplitBatches()
{
    const QString folder = freshFolder("blank");
    AquireIntoParam param = scheme(folder);
    param.subFolderByBlank = true;
    ScanPageSink sink;
    sink.beginBatch(param, ColourFolderNames());
    // A blank page is still written, into the batch it ends. This sequence yields batch1 = 001 and
    // 002 (blank), batch2 = 003, 004 and 005 (blank), batch3 = 006. Numbers run on across batches.
    for (Kind kind :
         {Kind::Content, Kind::Blank, Kind::Content, Kind::Content, Kind::Blank, Kind::Content}) {
        xm::ImagePtr image = page(kind);
        QCOMPARE(sink.addPage(image.get()).kind, PageOutcome::Written);
    }
    QCOMPARE(filesIn(folder + "/batch1"), QStringList({"ZAVuzi001.jpg", "ZAVuzi002.jpg"}));
    QCOMPARE(filesIn(folder + "/batch2"),
             QStringList({"ZAVuzi003.jpg", "ZAVuzi004.jpg", "ZAVuzi005.jpg"}));
    QCOMPARE(filesIn(folder + "/batch3"), QStringList({"ZAVuzi006.jpg"}));
    // Only the batch folders are at the top level, with no files beside them.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({"batch1", "batch2", "batch3"}));
    QCOMPARE(sink.batchNumber(), 3);

    // Blank pages before the first content page go to batch 0.
    const QString leading = freshFolder("leading");
    param.aquireIntoPath = leading + '/';
    // The same sink starts over with a new beginBatch(): numbering goes back to 001 and batch
    // counting restarts.
    sink.beginBatch(param, ColourFolderNames());
    for (Kind kind : {Kind::Blank, Kind::Content}) {
        xm::ImagePtr image = page(kind);
        QCOMPARE(sink.addPage(image.get()).kind, PageOutcome::Written);
    }
    QCOMPARE(filesIn(leading + "/batch0"), QStringList({"ZAVuzi001.jpg"}));
    QCOMPARE(filesIn(leading + "/batch1"), QStringList({"ZAVuzi002.jpg"}));
}

void TestScanPageSink::colourFolderUnderBatchFolder()
{
    const QString folder = freshFolder("colour");
    AquireIntoParam param = scheme(folder);
    param.subFolderByBlank = true;
    param.subFolderByColor = true;
    ScanPageSink sink;
    // The names are given in the order black-and-white, grey, colour. Each page goes to the folder
    // for its colour kind, inside the current batch folder.
    sink.beginBatch(param, ColourFolderNames{"Black and white", "Grayscale", "Color"});
    for (Kind kind : {Kind::Gray, Kind::Content, Kind::Mono}) {
        xm::ImagePtr image = page(kind);
        QCOMPARE(sink.addPage(image.get()).kind, PageOutcome::Written);
    }
    QCOMPARE(filesIn(folder + "/batch1/Grayscale"), QStringList({"ZAVuzi001.jpg"}));
    QCOMPARE(filesIn(folder + "/batch1/Color"), QStringList({"ZAVuzi002.jpg"}));
    QCOMPARE(filesIn(folder + "/batch1/Black and white"), QStringList({"ZAVuzi003.jpg"}));
}

void TestScanPageSink::dateFolder()
{
    // The double slash collapses and the date is appended as yyyy-MM-dd with a trailing slash.
    QCOMPARE(ScanPageSink::withDateFolder("/scans//in/", QDate(2024, 3, 5)),
             QString("/scans/in/2024-03-05/"));
    const QString folder = freshFolder("dated");
    AquireIntoParam param = scheme(folder);
    param.subFolderByTime = true;
    ScanPageSink sink;
    // The date is passed in, so the folder name does not depend on today.
    sink.beginBatch(param, ColourFolderNames(), QDate(2024, 3, 5));
    // batchParam() already carries the dated folder in its path.
    QCOMPARE(sink.batchParam().aquireIntoPath, folder + "/2024-03-05/");
    xm::ImagePtr image = page(Kind::Content, 200, 260);
    QCOMPARE(sink.addPage(image.get()).file, folder + "/2024-03-05/ZAVuzi001.jpg");
}

void TestScanPageSink::multiPageFiles_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("multiCustom");
    QTest::addColumn<QList<int>>("pagesPerFile");
    // multiCustom 1 starts a new file every multiPages pages, so seven pages by three give 3, 3
    // and 1. multiCustom 0 puts all seven into one file.
    QTest::newRow("tif by three") << "tif" << 1 << QList<int>{3, 3, 1};
    QTest::newRow("pdf by three") << "pdf" << 1 << QList<int>{3, 3, 1};
    QTest::newRow("pdf all pages") << "pdf" << 0 << QList<int>{7};
    QTest::newRow("ofd by three") << "ofd" << 1 << QList<int>{3, 3, 1};
}

void TestScanPageSink::multiPageFiles()
{
    QFETCH(QString, format);
    QFETCH(int, multiCustom);
    QFETCH(QList<int>, pagesPerFile);
    const QString folder = freshFolder("multi-" + format);
    AquireIntoParam param = scheme(folder);
    param.format = format;
    param.multiFile = true;
    param.multiCustom = multiCustom;
    param.multiPages = 3;
    param.subFolderByBlank = true; // not for multi-page files
    ScanPageSink sink;
    QStringList ready;
    sink.setFileReady([&](const QString& file) { ready << file; });
    sink.beginBatch(param, ColourFolderNames());
    for (int i = 0; i < 7; ++i) {
        // Page 3 is blank and page 4 mono. The counts 3, 3, 1 show that neither of them starts a
        // new file.
        xm::ImagePtr image = page(i == 3 ? Kind::Blank : i == 4 ? Kind::Mono : Kind::Content);
        const PageOutcome outcome = sink.addPage(image.get());
        // Appended means the page joined an open file; Written means a file was closed. The error
        // code is printed on failure.
        QVERIFY2(outcome.kind == PageOutcome::Appended || outcome.kind == PageOutcome::Written,
                 qPrintable(QString::number(outcome.code)));
    }
    QCOMPARE(ready.size(), pagesPerFile.size() - 1); // the last file closes at the end of the scan
    QCOMPARE(sink.finish().kind, PageOutcome::Written);
    QCOMPARE(ready.size(), pagesPerFile.size());
    QStringList expected;
    for (int i = 0; i < pagesPerFile.size(); ++i)
        expected << QString("ZAVuzi%1.%2").arg(i + 1, 3, 10, QLatin1Char('0')).arg(format);
    QCOMPARE(filesIn(folder), expected); // no hidden half files, no batch folders
    // The start index moves past the numbers used, for example 4 after three files.
    QCOMPARE(sink.batchParam().startIndex, pagesPerFile.size() + 1);
    for (int i = 0; i < pagesPerFile.size(); ++i) {
        const QString file = folder + '/' + expected[i];
        QCOMPARE(ready[i], file);
        // Each format's page count is read with a tool of its own; OFD files go through the
        // XMImgFmt reader.
        if (format == "tif") {
            QCOMPARE(tiffPages(file), pagesPerFile[i]);
        } else if (format == "pdf") {
            QCOMPARE(pdfPages(file), pagesPerFile[i]);
            QCOMPARE(Peers::run("qpdf", {"--check", file}).exitCode, 0);
        } else {
            XMImgReader reader = nullptr;
            QCOMPARE(XMImgFmt_OpenImageReader(file.toUtf8().constData(), 0, &reader), int(XM_OK));
            uint32_t count = 0;
            XMImgFmt_GetImagePageCount(reader, &count);
            XMImgFmt_CloseImageReader(reader);
            QCOMPARE(int(count), pagesPerFile[i]);
        }
    }
}

void TestScanPageSink::multiPageGif()
{
    const QString folder = freshFolder("gif");
    AquireIntoParam param = scheme(folder);
    param.format = "gif";
    // Without multiCustom, all pages gather in one file that only finish() closes.
    param.multiFile = true;
    ScanPageSink sink;
    sink.beginBatch(param, ColourFolderNames());
    for (int i = 0; i < 3; ++i) {
        xm::ImagePtr image = page(Kind::Content, 300, 400);
        QCOMPARE(sink.addPage(image.get()).kind, PageOutcome::Appended);
    }
    const PageOutcome closed = sink.finish();
    QCOMPARE(closed.kind, PageOutcome::Written);
    const Peers::Result frames = Peers::run("identify", {closed.file});
    QCOMPARE(frames.exitCode, 0);
    // identify prints one line per GIF frame, so three lines mean three frames.
    QCOMPARE(frames.out.count('\n'), 3);
}

void TestScanPageSink::unwritablePagesAreReportedAndCounted_data()
{
    QTest::addColumn<bool>("multiFile");
    QTest::newRow("single files") << false;
    QTest::newRow("multi-page file") << true;
}

// A file where the scheme's folder should be: no folder can be made there,
// also for root.
void TestScanPageSink::unwritablePagesAreReportedAndCounted()
{
    QFETCH(bool, multiFile);
    const QString folder = freshFolder("blocked");
    // Creates the parent so that the file can be made below.
    QVERIFY(QDir().mkpath(m_dir->path()));
    // An empty regular file takes the folder's path.
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AquireIntoParam param = scheme(folder);
    param.format = multiFile ? "pdf" : "jpg";
    param.multiFile = multiFile;
    ScanPageSink sink;
    QStringList ready;
    sink.setFileReady([&](const QString& file) { ready << file; });
    sink.beginBatch(param, ColourFolderNames());
    for (int i = 0; i < 2; ++i) {
        xm::ImagePtr image = page(Kind::Content, 200, 260);
        const PageOutcome outcome = sink.addPage(image.get());
        QCOMPARE(outcome.kind, PageOutcome::Lost);
        QVERIFY(outcome.code != XM_OK);
        // Each outcome counts only its own lost page, while sink.lostPages() keeps the running
        // total.
        QCOMPARE(outcome.lostPages, 1);
        // A folder that cannot be made does not ask to stop the scan; only a full disk does, as
        // tested below.
        QVERIFY(!outcome.stopScan);
        QVERIFY(outcome.file.startsWith(folder));
    }
    QCOMPARE(sink.lostPages(), 2);
    QVERIFY(ready.isEmpty());

    // Once the folder can be made, the next page takes the number the lost ones could not.
    QVERIFY(QFile::remove(folder));
    xm::ImagePtr image = page(Kind::Content, 200, 260);
    sink.addPage(image.get());
    // finish() is needed for the PDF variant, whose file is reported only when it is closed.
    sink.finish();
    QCOMPARE(ready, QStringList({folder + "/ZAVuzi001." + param.format}));
    // takeLostPages() returns the total and resets it to zero.
    QCOMPARE(sink.takeLostPages(), 2);
    QCOMPARE(sink.lostPages(), 0);
}

void TestScanPageSink::fullDiskAsksToStop_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("multiFile");
    QTest::newRow("jpg") << "jpg" << false;
    QTest::newRow("tif") << "tif" << false;
    QTest::newRow("multi-page pdf") << "pdf" << true;
}

void TestScanPageSink::fullDiskAsksToStop()
{
    QFETCH(QString, format);
    QFETCH(bool, multiFile);
    const QString folder = freshFolder("full-" + format);
    AquireIntoParam param = scheme(folder);
    param.format = format;
    param.multiFile = multiFile;
    // The child may write no file larger than 64 KiB while it tries three large pages.
    const ChildReport report = runWithFileSizeLimit(param, 64 * 1024, 3);
    QCOMPARE(report.kind, int(PageOutcome::Lost));
    QVERIFY(report.code != XM_OK);
    QCOMPARE(report.stopScan, 1);
    // At least one page is lost; a multi-page file can lose several pages at once.
    QVERIFY(report.lostPages >= 1);
    // Nothing half-written, under a final name or a hidden one.
    QCOMPARE(filesIn(folder), QStringList());
}

void TestScanPageSink::placingNeverReplaces()
{
    const QString folder = freshFolder("place");
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + "/ZAVuzi001.jpg";
    // The temporary name is hidden, starts with ".~" plus the target name, and keeps the target's
    // extension.
    const QString temp = FilePlacement::tempNameFor(target);
    QVERIFY(QFileInfo(temp).fileName().startsWith(".~ZAVuzi001.jpg.taloma-"));
    QVERIFY(temp.endsWith(".jpg"));
    for (const QString& name : {target, temp}) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
    }
    // While the target exists, placing refuses and leaves both the target's content and the
    // temporary file as they are.
    QCOMPARE(FilePlacement::placeNoReplace(temp, target, nullptr), FilePlacement::Placed::Taken);
    QCOMPARE(WriteFixtures::readFile(target), target.toUtf8());
    QVERIFY(QFile::remove(target));
    // Once the target is gone, the temporary file moves into its place.
    QCOMPARE(FilePlacement::placeNoReplace(temp, target, nullptr), FilePlacement::Placed::Done);
    QCOMPARE(WriteFixtures::readFile(target), temp.toUtf8());
    QVERIFY(!QFile::exists(temp));
}

// A scan killed between writing a page and moving it into place leaves a
// hidden file; the next scan into that folder removes it, but never the
// hidden files of a scan that is still running.
void TestScanPageSink::staleTempsOfStoppedScansAreSwept()
{
    const QString folder = freshFolder("stale");
    QVERIFY(QDir().mkpath(folder));
    // A child that exits at once and is reaped leaves a pid of a process that no longer runs.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // Temporary names carry the pid of the writing process. The stale one uses the ended child's
    // pid; the live one uses this process's pid.
    const QString stale = folder + QString("/.~ZAVuzi001.jpg.taloma-%1-abcdef.jpg").arg(gone);
    const QString live = folder + QString("/.~ZAVuzi009.jpg.taloma-%1-abcdef.jpg").arg(::getpid());
    for (const QString& name : {stale, live}) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ScanPageSink sink;
    sink.beginBatch(scheme(folder), ColourFolderNames());
    xm::ImagePtr image = page(Kind::Content, 200, 260);
    // The sweep has happened by the time the first page is written. Hidden temporary files do not
    // take the name ZAVuzi001.jpg.
    QCOMPARE(sink.addPage(image.get()).file, folder + "/ZAVuzi001.jpg");
    QVERIFY(!QFile::exists(stale));
    QVERIFY(QFile::exists(live));
}

TALOMA_TEST_MAIN(TestScanPageSink)
#include "tst_scanpagesink.moc"

// The taloma-img commands over the image-processing layer, run as the
// program: files in, files out, exit statuses and one-line errors.
#include "ImgProcTestUtil.h"
#include "PageGenerator.h"
#include "TestMain.h"
#include "XMImgFmt.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

// Each slot starts the real taloma-img as a child process on files that initTestCase writes into
// m_dir. The slots then read the results back through the image format layer.
class TestImgProcCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void blankSaysWhatThePageIs_data();
    void blankSaysWhatThePageIs();
    void autocropStraightensAndCrops();
    void enhanceWritesOneBitPage();
    void adjustChangesLevels();
    void failures_data();
    void failures();

private:
    // The fields keep their defaults (exit -1, empty output) when the process does not finish.
    struct Run
    {
        int exitCode = -1;
        QString out, err;
    };
    Run run(const QStringList& args);
    QString path(const QString& name) const { return m_dir.filePath(name); }
    xm::ImagePtr load(const QString& file);

    QTemporaryDir m_dir;
    QString m_tool;
    cv::Size m_pageSize;
};

// Waits up to 60 s. On timeout the default Run comes back, and no test here expects exit code -1.
// Both streams are decoded as UTF-8.
TestImgProcCommands::Run TestImgProcCommands::run(const QStringList& args)
{
    QProcess process;
    process.start(m_tool, args);
    Run result;
    if (!process.waitForFinished(60000))
        return result;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// The load status is ignored. raw stays nullptr on failure, so the caller gets an empty pointer,
// which the tests check with QVERIFY.
xm::ImagePtr TestImgProcCommands::load(const QString& file)
{
    XMImage raw = nullptr;
    XMImgFmt_LoadImage(file.toUtf8().constData(), 0, nullptr, XM_LOAD_FULL, 0, &raw);
    return xm::ImagePtr(raw);
}

void TestImgProcCommands::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // TALOMA_BIN_DIR must name the folder of the built tool. Without it the path is "/taloma-img",
    // which fails the existence check at once.
    m_tool = qEnvironmentVariable("TALOMA_BIN_DIR") + "/taloma-img";
    QVERIFY2(QFile::exists(m_tool), qPrintable(m_tool));
    // At 100 dpi the pages are small enough for quick runs. m_pageSize keeps the straight page's
    // size, which autocrop's output is compared against.
    const double dpi = 100;
    const cv::Mat page =
        pagegen::makeTextPage(pagegen::a4(dpi), dpi, pagegen::Paper::White, 8).pixels;
    m_pageSize = page.size();
    // The text page is placed on a larger 1000 x 1300 image with an angle of -4.0, giving autocrop
    // something to straighten and cut out.
    const cv::Mat scan = pagegen::placeOnLid(page, -4.0, cv::Size(1000, 1300), {5, 5}, 8);
    const std::pair<cv::Mat, const char*> files[] = {
        {scan, "skewed.png"},
        {pagegen::makeBlankPage(pagegen::a4(dpi), dpi, 3), "blank.png"},
        {pagegen::makeSparsePage(pagegen::a4(dpi), dpi, 1), "signature.png"},
        {page, "page.png"}};
    for (const auto& [pixels, name] : files) {
        // Every input file is saved as type 4 at 100 dpi, so the commands see the resolution that
        // autocrop must keep.
        xm::ImagePtr img = testutil::toImage(pixels, 4, uint32_t(dpi));
        QCOMPARE(XMImgFmt_SaveImage(img.get(), 0, nullptr, path(name).toUtf8().constData()),
                 int(XM_OK));
    }
}

void TestImgProcCommands::blankSaysWhatThePageIs_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("answer");
    QTest::newRow("blank page") << "blank.png"
                                << "blank\n";
    QTest::newRow("signature") << "signature.png"
                               << "content\n";
    QTest::newRow("text page") << "page.png"
                               << "content\n";
}

void TestImgProcCommands::blankSaysWhatThePageIs()
{
    QFETCH(QString, file);
    QFETCH(QString, answer);
    // Standard output must be exactly one word and a newline.
    const Run r = run({"blank", path(file)});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.out, answer);
}

void TestImgProcCommands::autocropStraightensAndCrops()
{
    // The checks below expect 6 pixels fewer than the page in each dimension, give or take 2: the
    // indent of 3 taken on both sides.
    const Run r = run({"autocrop", path("skewed.png"), path("cropped.png"), "--crop", "--deskew",
                       "--fill", "concave", "--color", "default", "--indent", "3"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    xm::ImagePtr out = load(path("cropped.png"));
    QVERIFY(out);
    XMImageInfo info;
    XMBase_GetImageInfo(out.get(), &info);
    QVERIFY2(std::abs(int(info.width) - (m_pageSize.width - 6)) <= 2,
             qPrintable(QString::number(info.width)));
    QVERIFY2(std::abs(int(info.height) - (m_pageSize.height - 6)) <= 2,
             qPrintable(QString::number(info.height)));
    uint32_t dpi = 0;
    XMBase_GetImageDpi(out.get(), &dpi, nullptr);
    QCOMPARE(dpi, 100u);
}

void TestImgProcCommands::enhanceWritesOneBitPage()
{
    const Run r = run({"enhance", path("page.png"), path("enhanced.tif")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    xm::ImagePtr out = load(path("enhanced.tif"));
    QVERIFY(out);
    XMImageInfo info;
    XMBase_GetImageInfo(out.get(), &info);
    // enhance must write a one-bit page (type 1) that keeps the input's width.
    QCOMPARE(info.type, 1u);
    QCOMPARE(int(info.width), m_pageSize.width);
    // The check with ImageMagick's identify runs only when it is on the PATH. Its %z format must
    // report a depth of 1 for the TIFF.
    const QString identify = QStandardPaths::findExecutable("identify");
    if (identify.isEmpty())
        return;
    QProcess peer;
    peer.start(identify, {"-format", "%z", path("enhanced.tif")});
    QVERIFY(peer.waitForFinished(30000));
    QCOMPARE(peer.readAllStandardOutput().trimmed(), QByteArray("1"));
}

void TestImgProcCommands::adjustChangesLevels()
{
    // A brightness of -100 must lower the mean luma by 100, within 3. A page with mean 240 before
    // must be between 137 and 143 after.
    const Run r = run({"adjust", path("page.png"), path("dark.png"), "--brightness", "-100"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    xm::ImagePtr before = load(path("page.png"));
    xm::ImagePtr after = load(path("dark.png"));
    QVERIFY(before && after);
    const double meanBefore = cv::mean(testutil::lumaOf(before.get()))[0];
    const double meanAfter = cv::mean(testutil::lumaOf(after.get()))[0];
    QVERIFY2(std::abs(meanBefore - meanAfter - 100) < 3,
             qPrintable(QString("%1 %2").arg(meanBefore).arg(meanAfter)));
}

void TestImgProcCommands::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    // Failures at run time (missing or unwritable files, a page past the end) must exit with 1.
    // Errors on the command line must exit with 2.
    QTest::newRow("missing input") << QStringList{"blank", "nothing-here.png"} << 1;
    QTest::newRow("page past the end") << QStringList{"blank", "page.png", "--page", "2"} << 1;
    QTest::newRow("no correction chosen") << QStringList{"autocrop", "skewed.png", "out.png"} << 2;
    QTest::newRow("bad fill shape")
        << QStringList{"autocrop", "skewed.png", "out.png", "--fill", "round"} << 2;
    QTest::newRow("gamma out of range")
        << QStringList{"adjust", "page.png", "out.png", "--gamma", "7"} << 2;
    QTest::newRow("enhance without output") << QStringList{"enhance", "page.png"} << 2;
    QTest::newRow("unwritable output")
        << QStringList{"enhance", "page.png", "no-such-folder/out.png"} << 1;
}

void TestImgProcCommands::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    // Bare .png names are moved into m_dir. nothing-here.png stays missing there, and
    // no-such-folder/out.png lands in a subfolder that does not exist.
    for (QString& a : args)
        if (a.endsWith(".png"))
            a = path(a);
    const Run r = run(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY(r.out.isEmpty());
    // A failure must print nothing on standard output and exactly one line on standard error,
    // starting with the tool's prefix.
    QVERIFY2(r.err.startsWith("taloma-img: ") && r.err.count('\n') == 1, qPrintable(r.err));
}

TALOMA_TEST_GUILESS_MAIN(TestImgProcCommands)
#include "tst_imgproc_commands.moc"

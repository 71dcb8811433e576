// Blank-page check on generated scans: blank pages with noise, texture,
// dust, punched holes, show-through and scanner strips must be blank; pages
// with one short line or a small signature must not. The full 200-page
// measurement is in bench/imgproc; here a fixed subset must have no error.
#include "ImageFixtures.h"
#include "ImgProcTestUtil.h"
#include "PageGenerator.h"
#include "TestMain.h"
#include "XMImgProc.h"

// Qt Test runs each private slot as a test, and a slot named X_data supplies the rows that slot X
// reads with QFETCH, one run per row.
class TestImgProcBlank : public QObject
{
    Q_OBJECT

private slots:
    void generatedPages_data();
    void generatedPages();
    void plainPages_data();
    void plainPages();
    void badArguments();
};

namespace {
// The same resolution sizes the generated A4 page and is stored in the image, so the check sees a
// page of the size it is told.
constexpr double kDpi = 150;
}

void TestImgProcBlank::generatedPages_data()
{
    QTest::addColumn<bool>("content");
    QTest::addColumn<int>("index");
    QTest::addColumn<uint>("type");
    // The 24 indices give 48 rows, a blank and a content page for each. The type cycles through 2
    // to 6: i = 0 gives 2, i = 4 gives 6, i = 5 gives 2 again.
    for (int i = 0; i < 24; ++i) {
        const uint type = uint(2 + i % 5);
        QTest::addRow("blank %d", i) << false << i << type;
        QTest::addRow("content %d", i) << true << i << type;
    }
}

void TestImgProcBlank::generatedPages()
{
    QFETCH(bool, content);
    QFETCH(int, index);
    QFETCH(uint, type);
    std::string what;
    const cv::Size size = pagegen::a4(kDpi);
    // The generator writes a description of the page it drew into what, and a wrong answer prints
    // it as the failure message.
    const cv::Mat page = content ? pagegen::makeSparsePage(size, kDpi, index, &what)
                                 : pagegen::makeBlankPage(size, kDpi, index, &what);
    xm::ImagePtr img = testutil::toImage(page, type, uint32_t(kDpi));
    // Starting at -1, neither 0 nor 1, a call that leaves the output untouched cannot pass by
    // chance.
    int blank = -1;
    QCOMPARE(XMImgProc_ImageBlankCheck(img.get(), 0, &blank), int(XM_OK));
    QVERIFY2(blank == (content ? 0 : 1), what.c_str());
}

void TestImgProcBlank::plainPages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("blank");
    QTest::newRow("white") << "white" << true;
    QTest::newRow("black (paper of one colour)") << "black" << true;
    QTest::newRow("full text page") << "text" << false;
    QTest::newRow("one-bit text page") << "bw-text" << false;
    QTest::newRow("one-bit blank page") << "bw-white" << true;
    QTest::newRow("tiny image") << "tiny" << true;
}

void TestImgProcBlank::plainPages()
{
    QFETCH(QString, kind);
    QFETCH(bool, blank);
    cv::Mat pixels;
    uint type = 3;
    // bw-white uses the same grey 250 as white and bw-text falls through to the text page. Only
    // the type changes to 1 below.
    if (kind == "white" || kind == "bw-white")
        pixels = cv::Mat(pagegen::a4(kDpi), CV_8UC3, cv::Scalar::all(250));
    else if (kind == "black")
        pixels = cv::Mat(pagegen::a4(kDpi), CV_8UC3, cv::Scalar::all(10));
    else if (kind == "tiny")
        pixels = cv::Mat(1, 1, CV_8UC3, cv::Scalar::all(0));
    else
        pixels = pagegen::makeTextPage(pagegen::a4(kDpi), kDpi, pagegen::Paper::White, 1).pixels;
    if (kind.startsWith("bw"))
        type = 1;
    // The 1 x 1 image is given a resolution of 0. It must still be answered (as blank) with XM_OK.
    xm::ImagePtr img = testutil::toImage(pixels, type, kind == "tiny" ? 0 : uint32_t(kDpi));
    int result = -1;
    QCOMPARE(XMImgProc_ImageBlankCheck(img.get(), 0, &result), int(XM_OK));
    QCOMPARE(result, blank ? 1 : 0);
}

void TestImgProcBlank::badArguments()
{
    // A valid 50 x 50 image, so that in each call below only the argument under test is wrong.
    xm::ImagePtr img = Fixtures::makeImage(2, 50, 50);
    // Preset to 7 so that the next check shows a failed call still clears the output to 0.
    int blank = 7;
    QCOMPARE(XMImgProc_ImageBlankCheck(nullptr, 0, &blank), int(XM_INVALID_ARG));
    QCOMPARE(blank, 0);
    QCOMPARE(XMImgProc_ImageBlankCheck(img.get(), 0, nullptr), int(XM_INVALID_ARG));
    // Any flag value other than 0 is expected to be rejected. Here the value is 1.
    QCOMPARE(XMImgProc_ImageBlankCheck(img.get(), 1, &blank), int(XM_INVALID_ARG));
}

TALOMA_TEST_GUILESS_MAIN(TestImgProcBlank)
#include "tst_imgproc_blank.moc"

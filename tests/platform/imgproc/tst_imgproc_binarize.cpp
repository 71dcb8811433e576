// Text enhancement: recall and precision of the black pixels against the
// text actually drawn, on white, unevenly lit, shadowed, grey and coloured
// paper and faint pencil; the result's form; the other methods; bad input.
#include "Binarizer.h"
#include "ImageFixtures.h"
#include "ImgProcTestUtil.h"
#include "PageGenerator.h"
#include "TestMain.h"
#include "XMImgProc.h"

// Each slot builds a generated page or fixture, runs XMImgProc_ImageBinarization, and reads the
// black pixels back through blackOf.
class TestImgProcBinarize : public QObject
{
    Q_OBJECT

private slots:
    void textComesOutBlackOnWhite_data();
    void textComesOutBlackOnWhite();
    void inPlaceTurnsPageIntoOneBit_data();
    void inPlaceTurnsPageIntoOneBit();
    void otherMethods_data();
    void otherMethods();
    void badArguments_data();
    void badArguments();
};

namespace {

constexpr double kDpi = 150;

struct Scores
{
    double recall, precision;
};

// Recall: share of drawn ink that came out black. Precision: share of black
// pixels lying on drawn ink or right beside it (edges of a stroke are a
// matter of rounding, not of faults).
Scores score(const cv::Mat& truth, const cv::Mat& black)
{
    cv::Mat near;
    // cv::dilate with an empty kernel uses a 3 × 3 square, so near is the drawn ink grown by one
    // pixel on every side.
    cv::dilate(truth, near, cv::Mat());
    const double hits = cv::countNonZero(truth & black);
    const double black1 = cv::countNonZero(black);
    const double onInk = cv::countNonZero(near & black);
    // max(1, …) keeps recall defined on a page with no ink, and no black pixels gives precision 0.
    // For example, 960 black out of 1000 ink pixels gives recall 0.96; 970 of 1000 black pixels
    // inside near gives precision 0.97.
    return {hits / std::max(1, cv::countNonZero(truth)), black1 > 0 ? onInk / black1 : 0};
}

cv::Mat blackOf(XMImage image)
{
    cv::Mat m = testutil::toMat(image), black;
    // Marks 255 where a byte is below 128; on the 1-bit results checked in this file, those are
    // the black pixels.
    cv::compare(m, 128, black, cv::CMP_LT);
    return black;
}

} // namespace

void TestImgProcBinarize::textComesOutBlackOnWhite_data()
{
    using pagegen::Paper;
    QTest::addColumn<int>("paper");
    QTest::addColumn<uint>("type");
    QTest::addColumn<double>("minRecall");
    QTest::addColumn<double>("minPrecision");
    // Each row pairs a paper with a source pixel type and sets its own floors, down to 0.85 recall
    // for faint pencil.
    QTest::newRow("white paper, colour") << int(Paper::White) << 3u << 0.95 << 0.95;
    QTest::newRow("white paper, grey") << int(Paper::White) << 2u << 0.95 << 0.95;
    QTest::newRow("uneven light") << int(Paper::UnevenLight) << 4u << 0.93 << 0.95;
    QTest::newRow("shadow") << int(Paper::Shadow) << 3u << 0.93 << 0.93;
    QTest::newRow("grey paper") << int(Paper::Grey) << 2u << 0.93 << 0.95;
    QTest::newRow("coloured paper") << int(Paper::Coloured) << 6u << 0.93 << 0.95;
    QTest::newRow("faint pencil") << int(Paper::FaintPencil) << 3u << 0.85 << 0.9;
}

void TestImgProcBinarize::textComesOutBlackOnWhite()
{
    QFETCH(int, paper);
    QFETCH(uint, type);
    QFETCH(double, minRecall);
    QFETCH(double, minPrecision);
    // Seed 11 is used for every row, so rows differ only in paper and pixel type.
    const pagegen::TextPage page =
        pagegen::makeTextPage(pagegen::a4(kDpi), kDpi, pagegen::Paper(paper), 11);
    xm::ImagePtr img = testutil::toImage(page.pixels, type, uint32_t(kDpi));
    // Method 4 with threshold 120, window 51 and contrast 41 is the setting measured here. The
    // same values are used in inPlaceTurnsPageIntoOneBit.
    QCOMPARE(XMImgProc_ImageBinarization(img.get(), img.get(), 4, 120, 51, 41), int(XM_OK));
    const Scores s = score(page.ink, blackOf(img.get()));
    qInfo("recall %.4f precision %.4f", s.recall, s.precision);
    QVERIFY2(s.recall >= minRecall, qPrintable(QString::number(s.recall)));
    QVERIFY2(s.precision >= minPrecision, qPrintable(QString::number(s.precision)));
}

void TestImgProcBinarize::inPlaceTurnsPageIntoOneBit_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<bool>("inPlace");
    for (uint type = 1; type <= 6; ++type) {
        QTest::addRow("type %u in place", type) << type << true;
        QTest::addRow("type %u into another image", type) << type << false;
    }
}

void TestImgProcBinarize::inPlaceTurnsPageIntoOneBit()
{
    QFETCH(uint, type);
    QFETCH(bool, inPlace);
    const cv::Mat pixels =
        pagegen::makeTextPage(cv::Size(333, 217), 100, pagegen::Paper::White, 2).pixels;
    xm::ImagePtr img = testutil::toImage(pixels, type, 100);
    XMImage other = nullptr;
    // A 5 × 7 target of type 6; the call must reshape it to the source's 333 × 217 size, type 1
    // and DPI 100.
    XMBase_CreateImage(5, 7, 6, 1, &other); // a target of another size and type
    xm::ImagePtr otherOwner(other);
    XMImage target = inPlace ? img.get() : other;
    QCOMPARE(XMImgProc_ImageBinarization(img.get(), target, 4, 120, 51, 41), int(XM_OK));
    XMImageInfo info;
    QCOMPARE(XMBase_GetImageInfo(target, &info), int(XM_OK));
    QCOMPARE(info.type, 1u);
    QCOMPARE(info.width, 333u);
    QCOMPARE(info.height, 217u);
    uint32_t xDpi = 0, yDpi = 0;
    XMBase_GetImageDpi(target, &xDpi, &yDpi);
    QCOMPARE(xDpi, 100u);
    const cv::Mat black = blackOf(target);
    // Some text must come out black, but under a quarter of the page, so the result is neither
    // empty nor mostly black.
    QVERIFY(cv::countNonZero(black) > 0);
    QVERIFY(cv::countNonZero(black) < int(black.total() / 4));
}

void TestImgProcBinarize::otherMethods_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("contrast");
    // Each method runs on a grey white-paper page with seed 5 and must reach recall 0.85 and
    // precision 0.9.
    QTest::newRow("fixed threshold") << 1 << 128 << 3 << 0;
    QTest::newRow("Otsu") << 2 << 0 << 3 << 0;
    QTest::newRow("Sauvola") << 3 << 128 << 31 << 34;
}

void TestImgProcBinarize::otherMethods()
{
    QFETCH(int, method);
    QFETCH(int, threshold);
    QFETCH(int, window);
    QFETCH(int, contrast);
    const pagegen::TextPage page =
        pagegen::makeTextPage(pagegen::a4(kDpi), kDpi, pagegen::Paper::White, 5);
    xm::ImagePtr img = testutil::toImage(page.pixels, 2, uint32_t(kDpi));
    QCOMPARE(XMImgProc_ImageBinarization(img.get(), img.get(), method, threshold, window, contrast),
             int(XM_OK));
    const Scores s = score(page.ink, blackOf(img.get()));
    QVERIFY2(s.recall >= 0.85 && s.precision >= 0.9,
             qPrintable(QString("%1 %2").arg(s.recall).arg(s.precision)));
}

void TestImgProcBinarize::badArguments_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("contrast");
    // The fault column names which pointer to pass as null. Rows with an empty fault move one
    // numeric argument outside what the call accepts.
    QTest::newRow("null source") << "src" << 4 << 120 << 51 << 41;
    QTest::newRow("null target") << "dst" << 4 << 120 << 51 << 41;
    QTest::newRow("method 0") << "" << 0 << 120 << 51 << 41;
    QTest::newRow("method 5") << "" << 5 << 120 << 51 << 41;
    QTest::newRow("threshold 256") << "" << 4 << 256 << 51 << 41;
    QTest::newRow("window 1") << "" << 4 << 120 << 1 << 41;
    QTest::newRow("contrast -1") << "" << 4 << 120 << 51 << -1;
}

void TestImgProcBinarize::badArguments()
{
    QFETCH(QString, fault);
    QFETCH(int, method);
    QFETCH(int, threshold);
    QFETCH(int, window);
    QFETCH(int, contrast);
    // Source and target are the same image and before is an identical copy, so a refused call must
    // leave the pixels unchanged.
    xm::ImagePtr img = Fixtures::makeImage(3, 64, 48, 1);
    xm::ImagePtr before = Fixtures::makeImage(3, 64, 48, 1);
    QCOMPARE(XMImgProc_ImageBinarization(fault == "src" ? nullptr : img.get(),
                                         fault == "dst" ? nullptr : img.get(), method, threshold,
                                         window, contrast),
             int(XM_INVALID_ARG));
    QVERIFY(Fixtures::samePixels(img.get(), before.get()));
}

TALOMA_TEST_GUILESS_MAIN(TestImgProcBinarize)
#include "tst_imgproc_binarize.moc"

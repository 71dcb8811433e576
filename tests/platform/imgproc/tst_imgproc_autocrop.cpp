// Auto crop and deskew on generated scans: the measured skew over a table of
// turns from -15 to +15 degrees, the crop holding the whole page inside the
// indent, deskew from text lines alone, the frame fill's shape and colour,
// every pixel type, and bad arguments.
#include "AutoCropPlan.h"
#include "ImageFixtures.h"
#include "ImgProcTestUtil.h"
#include "PageGenerator.h"
#include "TestMain.h"
#include "XMImgProc.h"

// The slots call XMImgProc_ImageAutoCrop, or imgproc::planAutoCrop directly when the measured
// angle is needed. initTestCase must run first because most slots read m_page.
class TestImgProcAutoCrop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void skewOfPageOnLid_data();
    void skewOfPageOnLid();
    void cropHoldsWholePage_data();
    void cropHoldsWholePage();
    void cropWithoutDeskewKeepsTurnedPage();
    void skewOfTextWithoutEdges_data();
    void skewOfTextWithoutEdges();
    void deskewOnlyKeepsSize();
    void frameFill_data();
    void frameFill();
    void everyType_data();
    void everyType();
    void badArguments_data();
    void badArguments();
    void tinyImagesThroughEveryCall_data();
    void tinyImagesThroughEveryCall();

private:
    // Set once in initTestCase and only read afterwards; placeOnLid, warpAffine and cvtColor all
    // build new images from it.
    cv::Mat m_page; // a text page at kDpi
};

namespace {

// The same DPI is given to the page generator and stored on each converted scan, so pixel sizes
// here match the page that was built.
constexpr double kDpi = 150;

// Slots override single named fields. everyType expects a 600-pixel-wide page to come out 590
// wide, which fits a default indent of 5 per side.
ImageAutoCropParam defaultParam()
{
    return ImageAutoCropParam{1, 0, 40.0, 8, 5, 0, 1};
}

struct Crop
{
    int rc = -1;
    xm::ImagePtr out;
};

// Declares the image's own width, height and type as the output form, with 1 in the place
// badArguments tests as flags. The result owns out even when the call leaves it null.
Crop autoCrop(XMImage img, bool crop, bool deskew, bool fill, const ImageAutoCropParam& param)
{
    XMImageInfo info;
    XMBase_GetImageInfo(img, &info);
    XMImage out = nullptr;
    Crop result;
    result.rc = XMImgProc_ImageAutoCrop(img, crop, deskew, fill, &param, info.width, info.height,
                                        info.type, 1, &out);
    result.out.reset(out);
    return result;
}

// Builds a 255 mask over a band `width` pixels wide along all four borders, with a zeroed centre.
// grey must be more than 2 × width in each dimension.
cv::Mat ringOf(const cv::Mat& grey, int width)
{
    cv::Mat mask(grey.size(), CV_8UC1, cv::Scalar(255));
    mask(cv::Rect(width, width, grey.cols - 2 * width, grey.rows - 2 * width)).setTo(0);
    return mask;
}

// The darkest level on that band; anything above 150 means no dark lid survived at the edges.
double minOnRing(const cv::Mat& grey, int width)
{
    double lo = 0;
    cv::minMaxLoc(grey, &lo, nullptr, nullptr, nullptr, ringOf(grey, width));
    return lo;
}

} // namespace

void TestImgProcAutoCrop::initTestCase()
{
    // White paper with seed 3, shared by every slot that turns or places the page.
    m_page = pagegen::makeTextPage(pagegen::a4(kDpi), kDpi, pagegen::Paper::White, 3).pixels;
}

void TestImgProcAutoCrop::skewOfPageOnLid_data()
{
    // Covers both signs, sub-degree turns such as −0.4 and 0.15, and the ±15 ends.
    QTest::addColumn<double>("angle");
    for (double a :
         {-15.0, -11.4, -7.0, -3.0, -1.3, -0.4, 0.0, 0.15, 0.8, 2.0, 3.0, 5.5, 9.2, 12.7, 15.0})
        QTest::addRow("%+.2f deg", a) << a;
}

void TestImgProcAutoCrop::skewOfPageOnLid()
{
    QFETCH(double, angle);
    // The lid is 30 % wider and 20 % taller than the page, and the page centre is moved by (12,
    // −9).
    const cv::Size lid(int(m_page.cols * 1.3), int(m_page.rows * 1.2));
    const cv::Mat scan = pagegen::placeOnLid(m_page, angle, lid, {12, -9}, 1);
    xm::ImagePtr img = testutil::toImage(scan, 3, uint32_t(kDpi));
    imgproc::AutoCropRequest request;
    request.crop = request.deskew = true;
    const imgproc::AutoCropPlan plan = imgproc::planAutoCrop(img.get(), request);
    QVERIFY(plan.pageFound);
    // A page with visible edges must be measured from those edges. The sign convention must match
    // placeOnLid, where positive is counter-clockwise.
    QCOMPARE(int(plan.skewSource), int(imgproc::SkewSource::PageEdges));
    QVERIFY2(std::abs(plan.angle - angle) <= 0.1,
             qPrintable(QString("measured %1").arg(plan.angle, 0, 'f', 3)));
}

void TestImgProcAutoCrop::cropHoldsWholePage_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("indent");
    QTest::newRow("straight, indent 5") << 0.0 << 5;
    QTest::newRow("-12 deg, indent 0") << -12.0 << 0;
    QTest::newRow("3 deg, indent 5") << 3.0 << 5;
    QTest::newRow("14.5 deg, indent 20") << 14.5 << 20;
}

void TestImgProcAutoCrop::cropHoldsWholePage()
{
    QFETCH(double, angle);
    QFETCH(int, indent);
    // A lid large enough for the whole turned page.
    const cv::Size lid(int(m_page.cols * 1.45), int(m_page.rows * 1.3));
    // Turned 14.5°, an A4 page of width w and height ≈ 1.414 w needs about w·cos + h·sin ≈ 1.32 w
    // across and h·cos + w·sin ≈ 1.15 h down. Both fit inside 1.45 w and 1.3 h.
    const cv::Mat scan = pagegen::placeOnLid(m_page, angle, lid, {-20, 15}, 2);
    xm::ImagePtr img = testutil::toImage(scan, 3, uint32_t(kDpi));
    ImageAutoCropParam param = defaultParam();
    param.indent = indent;
    Crop crop = autoCrop(img.get(), true, true, false, param);
    QCOMPARE(crop.rc, int(XM_OK));
    XMImageInfo info;
    XMBase_GetImageInfo(crop.out.get(), &info);
    // The page less the indent on each side, give or take a pixel of edge blur.
    QVERIFY2(std::abs(int(info.width) - (m_page.cols - 2 * indent)) <= 2,
             qPrintable(QString::number(info.width)));
    QVERIFY2(std::abs(int(info.height) - (m_page.rows - 2 * indent)) <= 2,
             qPrintable(QString::number(info.height)));
    uint32_t xDpi = 0, yDpi = 0;
    XMBase_GetImageDpi(crop.out.get(), &xDpi, &yDpi);
    QCOMPARE(xDpi, uint32_t(kDpi));
    // Nothing of the lid is left along the edges (the lid is below 50).
    const cv::Mat grey = testutil::lumaOf(crop.out.get());
    const int ring = indent >= 2 ? 1 : 2;
    QVERIFY2(minOnRing(grey, ring) > 150, qPrintable(QString::number(minOnRing(grey, ring))));
    // And the text is straight and in place: the output matches the page it
    // came from better than the same page shifted by one pixel does.
    cv::Mat expected;
    cv::cvtColor(m_page, expected, cv::COLOR_BGR2GRAY);
    // Mean absolute difference between the output, inset 2 pixels on each side, and the page at
    // the matching place. Output pixel (x, y) should be page pixel (x + indent, y + indent); dx
    // and dy move the page window by whole pixels.
    auto meanDiff = [&](int dx, int dy) {
        const cv::Rect window(indent + 2 + dx, indent + 2 + dy, int(info.width) - 4,
                              int(info.height) - 4);
        cv::Mat diff;
        cv::absdiff(grey(cv::Rect(2, 2, window.width, window.height)), expected(window), diff);
        return cv::mean(diff)[0];
    };
    // An aligned, straight result must score below 8 levels. Each one-pixel shift must then score
    // worse, which pins the output to within a pixel both ways.
    const double inPlace = meanDiff(0, 0);
    QVERIFY2(inPlace < 8.0, qPrintable(QString::number(inPlace)));
    for (const cv::Point shift :
         {cv::Point(1, 0), cv::Point(-1, 0), cv::Point(0, 1), cv::Point(0, -1)})
        QVERIFY2(inPlace < meanDiff(shift.x, shift.y),
                 qPrintable(QString("%1 vs %2").arg(inPlace).arg(meanDiff(shift.x, shift.y))));
}

void TestImgProcAutoCrop::cropWithoutDeskewKeepsTurnedPage()
{
    const cv::Size lid(int(m_page.cols * 1.3), int(m_page.rows * 1.2));
    cv::Point2f corners[4];
    // The corners come back in lid coordinates, so their bounding box is what a crop without
    // deskew should keep.
    const cv::Mat scan = pagegen::placeOnLid(m_page, 6.0, lid, {0, 0}, 3, corners);
    xm::ImagePtr img = testutil::toImage(scan, 4, uint32_t(kDpi));
    ImageAutoCropParam param = defaultParam();
    param.indent = 0;
    Crop crop = autoCrop(img.get(), true, false, false, param);
    QCOMPARE(crop.rc, int(XM_OK));
    // The accepted width and height range from 3 pixels under the box to 6 over it.
    const cv::Rect box = cv::boundingRect(std::vector<cv::Point2f>(corners, corners + 4));
    XMImageInfo info;
    XMBase_GetImageInfo(crop.out.get(), &info);
    // The turned page's bounding box, corners included but for the last
    // pixel or two of their tips, too thin to count as page.
    QVERIFY2(int(info.width) >= box.width - 3 && int(info.width) <= box.width + 6,
             qPrintable(QString("%1 vs %2").arg(info.width).arg(box.width)));
    QVERIFY2(int(info.height) >= box.height - 3 && int(info.height) <= box.height + 6,
             qPrintable(QString("%1 vs %2").arg(info.height).arg(box.height)));
}

void TestImgProcAutoCrop::skewOfTextWithoutEdges_data()
{
    QTest::addColumn<double>("angle");
    for (double a : {-15.0, -6.5, -2.0, -0.3, 1.1, 4.0, 10.0, 15.0})
        QTest::addRow("%+.2f deg", a) << a;
}

void TestImgProcAutoCrop::skewOfTextWithoutEdges()
{
    QFETCH(double, angle);
    // The page turned on white and cut back to its own size: no edges to see.
    const cv::Point2f centre((m_page.cols - 1) / 2.0f, (m_page.rows - 1) / 2.0f);
    // Pixel centres run from 0 to cols − 1, so (cols − 1) / 2 is the exact middle.
    // getRotationMatrix2D turns counter-clockwise for positive angles, as placeOnLid does.
    const cv::Mat m = cv::getRotationMatrix2D(centre, angle, 1.0);
    cv::Mat turned;
    // Areas uncovered by the turn are filled with near-white instead of a dark lid, and the size
    // stays the page's own, so no page edge remains to measure.
    cv::warpAffine(m_page, turned, m, m_page.size(), cv::INTER_CUBIC, cv::BORDER_CONSTANT,
                   cv::Scalar(246, 247, 248));
    xm::ImagePtr img = testutil::toImage(turned, 2, uint32_t(kDpi));
    imgproc::AutoCropRequest request;
    request.deskew = true;
    const imgproc::AutoCropPlan plan = imgproc::planAutoCrop(img.get(), request);
    // With no page found, the planner must fall back to text lines and still land within 0.1° of
    // the turn.
    QVERIFY(!plan.pageFound);
    QCOMPARE(int(plan.skewSource), int(imgproc::SkewSource::TextLines));
    QVERIFY2(std::abs(plan.angle - angle) <= 0.1,
             qPrintable(QString("measured %1").arg(plan.angle, 0, 'f', 3)));
}

void TestImgProcAutoCrop::deskewOnlyKeepsSize()
{
    const cv::Size lid(int(m_page.cols * 1.3), int(m_page.rows * 1.2));
    const cv::Mat scan = pagegen::placeOnLid(m_page, -4.0, lid, {0, 0}, 4);
    xm::ImagePtr img = testutil::toImage(scan, 2, uint32_t(kDpi));
    // Crop is off and deskew is on, so the output must keep the full lid size.
    Crop crop = autoCrop(img.get(), false, true, false, defaultParam());
    QCOMPARE(crop.rc, int(XM_OK));
    XMImageInfo info;
    XMBase_GetImageInfo(crop.out.get(), &info);
    QCOMPARE(int(info.width), lid.width);
    QCOMPARE(int(info.height), lid.height);
    // Turned back, the page is an upright rectangle: its bounding box holds
    // nearly only paper.
    const cv::Mat grey = testutil::lumaOf(crop.out.get());
    // Pixels above 120 count as paper and the dark lid falls below that. A page still turned by 4°
    // would widen the box by roughly h · sin 4°, far past the 3-pixel tolerance.
    cv::Mat paper = grey > 120;
    const cv::Rect box = cv::boundingRect(paper);
    QVERIFY2(std::abs(box.width - m_page.cols) <= 3, qPrintable(QString::number(box.width)));
    QVERIFY2(std::abs(box.height - m_page.rows) <= 3, qPrintable(QString::number(box.height)));
}

void TestImgProcAutoCrop::frameFill_data()
{
    QTest::addColumn<bool>("convex");
    QTest::addColumn<bool>("autoColour");
    QTest::newRow("convex, paper colour") << true << true;
    QTest::newRow("convex, white") << true << false;
    QTest::newRow("concave, paper colour") << false << true;
    QTest::newRow("concave, white") << false << false;
}

void TestImgProcAutoCrop::frameFill()
{
    QFETCH(bool, convex);
    QFETCH(bool, autoColour);
    // Cream paper with a notch cut into its right edge and a torn-off
    // corner, lying straight on the lid.
    cv::Mat page(m_page.size(), CV_8UC3, cv::Scalar(200, 230, 240));
    // The page is a flat cream fill with no text (BGR order), so anything near (200, 230, 240) is
    // paper or paper-coloured fill.
    const cv::Size lid(int(page.cols * 1.2), int(page.rows * 1.15));
    cv::Point2f corners[4];
    cv::Mat scan = pagegen::placeOnLid(page, 0.0, lid, {0, 0}, 5, corners);
    const cv::Point2f tr = corners[1];
    // This triangle cuts about 60 pixels into the right edge, between 500 and 620 pixels below the
    // top-right corner. Its outer points start 2 pixels past the edge, so the cut reaches the lid.
    std::vector<cv::Point> notch = {cv::Point(int(tr.x) + 2, int(tr.y) + 500),
                                    cv::Point(int(tr.x) - 60, int(tr.y) + 560),
                                    cv::Point(int(tr.x) + 2, int(tr.y) + 620)};
    // This triangle with 80-pixel legs removes the top-right corner. Both shapes are drawn at
    // level 30 so they read as lid, not paper.
    std::vector<cv::Point> torn = {cv::Point(int(tr.x) - 80, int(tr.y) - 2),
                                   cv::Point(int(tr.x) + 2, int(tr.y) - 2),
                                   cv::Point(int(tr.x) + 2, int(tr.y) + 80)};
    cv::fillPoly(scan, std::vector<std::vector<cv::Point>>{notch, torn}, cv::Scalar(30, 30, 30));
    xm::ImagePtr img = testutil::toImage(scan, 3, uint32_t(kDpi));
    ImageAutoCropParam param = defaultParam();
    param.convex = convex;
    param.autoColor = autoColour;
    // Crop with frame fill and no deskew. param.convex decides whether the fill follows the page's
    // convex hull or its actual outline.
    Crop crop = autoCrop(img.get(), true, false, true, param);
    QCOMPARE(crop.rc, int(XM_OK));
    const cv::Mat out = testutil::toMat(crop.out.get());
    // Auto colour must fill with the paper's own colour; otherwise the fill is white. Each channel
    // may be off by up to 6.
    const cv::Vec3b expected = autoColour ? cv::Vec3b(200, 230, 240) : cv::Vec3b(255, 255, 255);
    auto near = [](const cv::Vec3b& a, const cv::Vec3b& b) {
        return std::abs(a[0] - b[0]) <= 6 && std::abs(a[1] - b[1]) <= 6 &&
               std::abs(a[2] - b[2]) <= 6;
    };
    // The torn corner is outside every outline of the page: always filled.
    const cv::Vec3b corner = out.at<cv::Vec3b>(2, out.cols - 3);
    // Output pixel (2, cols − 3) lies inside the torn triangle.
    QVERIFY2(near(corner, expected),
             qPrintable(QString("%1 %2 %3").arg(corner[0]).arg(corner[1]).arg(corner[2])));
    // The notch lies inside the convex hull: only the concave fill reaches it.
    const cv::Vec3b inNotch = out.at<cv::Vec3b>(555, out.cols - 5);
    // With the default indent of 5, output row 555 falls about 560 rows below the corner, where
    // the notch is close to 60 pixels deep, so column cols − 5 is inside it. A convex fill leaves
    // that pixel lid-dark.
    if (convex)
        QVERIFY2(inNotch[0] < 80, qPrintable(QString::number(inNotch[0])));
    else
        QVERIFY2(near(inNotch, expected), qPrintable(QString::number(inNotch[0])));
}

void TestImgProcAutoCrop::everyType_data()
{
    QTest::addColumn<uint>("type");
    for (uint type = 1; type <= 6; ++type)
        QTest::addRow("type %u", type) << type;
}

void TestImgProcAutoCrop::everyType()
{
    QFETCH(uint, type);
    // A small 600 × 800 page at 75 dpi, turned 5° on a 760 × 960 lid, runs all three steps for
    // each type.
    const cv::Mat small =
        pagegen::makeTextPage(cv::Size(600, 800), 75, pagegen::Paper::White, 6).pixels;
    const cv::Mat scan = pagegen::placeOnLid(small, 5.0, cv::Size(760, 960), {0, 0}, 6);
    xm::ImagePtr img = testutil::toImage(scan, type, 75);
    ImageAutoCropParam param = defaultParam();
    param.autoColor = 1;
    Crop crop = autoCrop(img.get(), true, true, true, param);
    QCOMPARE(crop.rc, int(XM_OK));
    XMImageInfo info;
    XMBase_GetImageInfo(crop.out.get(), &info);
    QCOMPARE(info.type, type);
    // With the default indent of 5, the expected size is 600 − 2 × 5 = 590 by 800 − 2 × 5 = 790.
    QVERIFY2(std::abs(int(info.width) - 590) <= 3, qPrintable(QString::number(info.width)));
    QVERIFY2(std::abs(int(info.height) - 790) <= 3, qPrintable(QString::number(info.height)));
    // The edge check is skipped for 1-bit output; the size and type checks above still cover it.
    if (type != 1) {
        const cv::Mat grey = testutil::lumaOf(crop.out.get());
        QVERIFY(minOnRing(grey, 2) > 150);
    }
    // Types 5 and 6 carry a fourth plane. Its minimum of 255 means every pixel, including the
    // filled frame, is fully opaque.
    if (type >= 5) {
        std::vector<cv::Mat> planes;
        cv::split(testutil::toMat(crop.out.get()), planes);
        double lo = 0;
        cv::minMaxLoc(planes[3], &lo);
        QCOMPARE(lo, 255.0);
    }
}

void TestImgProcAutoCrop::badArguments_data()
{
    QTest::addColumn<QString>("fault");
    for (const char* f : {"null image", "null param", "null out", "width", "height", "type",
                          "flags 0", "threshold", "noise 1", "noise 81", "indent 21", "convex 2"})
        QTest::newRow(f) << QString(f);
}

void TestImgProcAutoCrop::badArguments()
{
    QFETCH(QString, fault);
    // The image is 60 × 40 of type 4, so the rows that pass 61, 39 or type 3 declare an output
    // that does not match it.
    xm::ImagePtr img = Fixtures::makeImage(4, 60, 40);
    ImageAutoCropParam param = defaultParam();
    if (fault == "threshold")
        param.threshold = 256;
    if (fault == "noise 1")
        param.noise = 1;
    if (fault == "noise 81")
        param.noise = 81;
    if (fault == "indent 21")
        param.indent = 21;
    if (fault == "convex 2")
        param.convex = 2;
    // A non-null starting value lets the check below prove that a refused call sets out to
    // nullptr.
    XMImage out = reinterpret_cast<XMImage>(1);
    const int rc = XMImgProc_ImageAutoCrop(fault == "null image" ? nullptr : img.get(), 1, 1, 1,
                                           fault == "null param" ? nullptr : &param,
                                           fault == "width" ? 61 : 60, fault == "height" ? 39 : 40,
                                           fault == "type" ? 3 : 4, fault == "flags 0" ? 0 : 1,
                                           fault == "null out" ? nullptr : &out);
    QCOMPARE(rc, int(XM_INVALID_ARG));
    if (fault != "null out")
        QVERIFY(out == nullptr);
}

void TestImgProcAutoCrop::tinyImagesThroughEveryCall_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<uint>("width");
    QTest::addColumn<uint>("height");
    // Each type runs at 1 × 1, 2 × 3, 9 × 1 and 1 × 40. Nine pixels is one more than fits in a
    // byte of a 1-bit row.
    for (uint type = 1; type <= 6; ++type)
        for (const auto& size : {std::pair<uint, uint>{1, 1}, {2, 3}, {9, 1}, {1, 40}})
            QTest::addRow("type %u, %ux%u", type, size.first, size.second)
                << type << size.first << size.second;
}

void TestImgProcAutoCrop::tinyImagesThroughEveryCall()
{
    QFETCH(uint, type);
    QFETCH(uint, width);
    QFETCH(uint, height);
    xm::ImagePtr img = Fixtures::makeImage(type, width, height);
    XMBase_SetImageDpi(img.get(), 300, 300);
    const ImageAutoCropParam param = defaultParam();
    XMImage out = nullptr;
    // All three steps are on. The output must keep the input's size, so nothing is cut from an
    // image this small.
    QCOMPARE(XMImgProc_ImageAutoCrop(img.get(), 1, 1, 1, &param, width, height, type, 1, &out),
             int(XM_OK));
    xm::ImagePtr owner(out);
    XMImageInfo info;
    QCOMPARE(XMBase_GetImageInfo(out, &info), int(XM_OK));
    QCOMPARE(info.width, width);
    QCOMPARE(info.height, height);
    int blank = -1;
    // Runs before the adjust and binarize calls change img; a fixture this small must count as
    // blank.
    QCOMPARE(XMImgProc_ImageBlankCheck(img.get(), 0, &blank), int(XM_OK));
    QCOMPARE(blank, 1);
    QCOMPARE(XMImgProc_ImageAdjustColors(img.get(), img.get(), 10, 10, 1.5f), int(XM_OK));
    // Binarization runs in place last, after which img must have become type 1.
    QCOMPARE(XMImgProc_ImageBinarization(img.get(), img.get(), 4, 120, 51, 41), int(XM_OK));
    QCOMPARE(XMBase_GetImageInfo(img.get(), &info), int(XM_OK));
    QCOMPARE(info.type, 1u);
}

TALOMA_TEST_GUILESS_MAIN(TestImgProcAutoCrop)
#include "tst_imgproc_autocrop.moc"

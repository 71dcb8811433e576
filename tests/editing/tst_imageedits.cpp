// The pure page edits: the auto-crop record as the library reads it, the
// gamma slider's positions, adjustment results and failures, auto crop on a
// page lying on a dark scanner background, and the preview reduction.
#include "ImageEdits.h"
#include "ImageFixtures.h"
#include "PreviewReduce.h"
#include "TestMain.h"

#include <QPainter>

#include <cstddef>

// The library reads the record by offset; any other layout hands it garbage.
static_assert(sizeof(ImageAutoCropParam) == 32, "record size");
// Together these offsets fix threshold at eight bytes wide, from 8 to 16, as a double is. noise
// and indent are four bytes each. The total of 32 ends right after the second fixed word.
static_assert(offsetof(ImageAutoCropParam, convex) == 0, "convex");
static_assert(offsetof(ImageAutoCropParam, autoColor) == 4, "autoColor");
static_assert(offsetof(ImageAutoCropParam, threshold) == 8, "threshold");
static_assert(offsetof(ImageAutoCropParam, noise) == 16, "noise");
static_assert(offsetof(ImageAutoCropParam, indent) == 20, "indent");
static_assert(offsetof(ImageAutoCropParam, reserved0) == 24, "first fixed word");
static_assert(offsetof(ImageAutoCropParam, reserved1) == 28, "second fixed word");

class TestImageEdits : public QObject
{
    Q_OBJECT

private slots:
    void autoCropParam_data();
    void autoCropParam();
    void gammaSliderPosition_data();
    void gammaSliderPosition();
    void everyGammaPositionHolds();
    void neutralAdjustmentKeepsPixels_data();
    void neutralAdjustmentKeepsPixels();
    void adjustmentKeepsResolutionAndSource();
    void enhanceTextGivesBlackAndWhite();
    void failedAdjustmentHandsOutNothing_data();
    void failedAdjustmentHandsOutNothing();
    void autoCropCutsToThePage();
    void autoCropWithoutCorrectionDoesNothing();
    void previewFactor_data();
    void previewFactor();
    void previewAveragesBlocks();
    void previewOfOneBitPageStaysOneBit();
};

void TestImageEdits::autoCropParam_data()
{
    // With advanced off, the fixed values 40, 8 and 5 are used and the dialog's values are
    // ignored. With fill off, convex is forced to 1 and colour to 0, whatever the buttons say.
    QTest::addColumn<bool>("fillBlank");
    QTest::addColumn<bool>("convex");
    QTest::addColumn<bool>("autoColor");
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<uint>("wantConvex");
    QTest::addColumn<uint>("wantAutoColor");
    QTest::addColumn<double>("wantThreshold");
    QTest::addColumn<int>("wantNoise");
    QTest::addColumn<int>("wantIndent");
    // The dialog's values are threshold 100, noise 20, indent 9 in every row.
    QTest::newRow("fill off: convex 1, colour 0 whatever the buttons show")
        << false << false << true << false << 1u << 0u << 40.0 << 8 << 5;
    QTest::newRow("fill on, concave, default colour")
        << true << false << false << false << 0u << 0u << 40.0 << 8 << 5;
    QTest::newRow("fill on, convex, auto colour")
        << true << true << true << false << 1u << 1u << 40.0 << 8 << 5;
    // Advanced on, with fill off: the dialog's numbers are used, but the fill-off rule still
    // forces colour to 0 even though auto colour is ticked.
    QTest::newRow("advanced on: the spin boxes' values")
        << false << true << true << true << 1u << 0u << 100.0 << 20 << 9;
}

void TestImageEdits::autoCropParam()
{
    QFETCH(bool, fillBlank);
    QFETCH(bool, convex);
    QFETCH(bool, autoColor);
    QFETCH(bool, advanced);
    AutoCropOptions options;
    options.autoCrop = true;
    options.fillBlank = fillBlank;
    options.convex = convex;
    options.autoColor = autoColor;
    options.useAdvancedParam = advanced;
    options.threshold = 100;
    options.noise = 20;
    options.indent = 9;
    const ImageAutoCropParam param = ImageEdits::autoCropParam(options);
    QTEST(uint(param.convex), "wantConvex");
    QTEST(uint(param.autoColor), "wantAutoColor");
    QTEST(param.threshold, "wantThreshold");
    QTEST(int(param.noise), "wantNoise");
    QTEST(int(param.indent), "wantIndent");
    // The two fixed words are 0 and 1 in every row.
    QCOMPARE(param.reserved0, 0);
    QCOMPARE(param.reserved1, 1);
}

void TestImageEdits::gammaSliderPosition_data()
{
    QTest::addColumn<double>("gamma");
    QTest::addColumn<int>("position");
    // 0.29, 0.57, 0.58 and 1.13 x 100 fall just below the integer in double
    // precision; truncation would give 28, 56, 57 and 112.
    QTest::newRow("0.29") << 0.29 << 29;
    QTest::newRow("0.57") << 0.57 << 57;
    QTest::newRow("0.58") << 0.58 << 58;
    QTest::newRow("1.13") << 1.13 << 113;
    QTest::newRow("1.16") << 1.16 << 116;
    // The ends of the slider's range: gamma 0.01 to 5.0 gives positions 1 to 500.
    QTest::newRow("lowest") << 0.01 << 1;
    QTest::newRow("neutral") << 1.0 << 100;
    QTest::newRow("highest") << 5.0 << 500;
}

void TestImageEdits::gammaSliderPosition()
{
    QFETCH(double, gamma);
    QTEST(ImageEdits::gammaSliderPosition(gamma), "position");
}

void TestImageEdits::everyGammaPositionHolds()
{
    // Every position must survive the round trip through gamma. For example, 29 / 100.0 times 100
    // gives 28.999999999999996, which has to come back as 29 and not be cut to 28.
    for (int position = 1; position <= 500; ++position)
        QCOMPARE(ImageEdits::gammaSliderPosition(position / 100.0), position);
}

void TestImageEdits::neutralAdjustmentKeepsPixels_data()
{
    QTest::addColumn<uint>("type");
    // Each image type number from 1 to 6 that Fixtures::makeImage accepts.
    for (uint type = 1; type <= 6; ++type)
        QTest::newRow(qPrintable(QStringLiteral("type %1").arg(type))) << type;
}

void TestImageEdits::neutralAdjustmentKeepsPixels()
{
    QFETCH(uint, type);
    xm::ImagePtr page = Fixtures::makeImage(type, 37, 23, 2);
    xm::ImagePtr result;
    // A default ColorAdjustment is neutral. The result must be a new image, not the source, with
    // the same pixels.
    QCOMPARE(ImageEdits::adjust(page.get(), ColorAdjustment(), &result), int(XM_OK));
    QVERIFY(result);
    QVERIFY(result.get() != page.get());
    QVERIFY(Fixtures::samePixels(result.get(), page.get()));
}

void TestImageEdits::adjustmentKeepsResolutionAndSource()
{
    xm::ImagePtr page = Fixtures::makeImage(XM_IMAGE_RGB, 40, 30, 1);
    XMBase_SetImageDpi(page.get(), 300, 200);
    // The same fixture is built a second time as a reference, proving that adjust left the
    // source's pixels unchanged.
    xm::ImagePtr untouched = Fixtures::makeImage(XM_IMAGE_RGB, 40, 30, 1);
    xm::ImagePtr result;
    // The fields are brightness, contrast and gamma, then the text-enhancement flag, which stays
    // off here.
    QCOMPARE(ImageEdits::adjust(page.get(), {60, 20, 1.5, false}, &result), int(XM_OK));
    QVERIFY(!Fixtures::samePixels(result.get(), page.get()));
    QVERIFY(Fixtures::samePixels(untouched.get(), page.get()));
    uint32_t x = 0, y = 0;
    XMBase_GetImageDpi(result.get(), &x, &y);
    QCOMPARE(x, 300u);
    QCOMPARE(y, 200u);
}

void TestImageEdits::enhanceTextGivesBlackAndWhite()
{
    xm::ImagePtr page = Fixtures::fromQImage(Fixtures::makePageQImage(200, 150));
    xm::ImagePtr result;
    // With the flag on and everything else neutral, the result is a one-bit image of the same
    // size.
    QCOMPARE(ImageEdits::adjust(page.get(), {0, 0, 1.0, true}, &result), int(XM_OK));
    XMImageInfo info{};
    XMBase_GetImageInfo(result.get(), &info);
    QCOMPARE(info.type, uint32_t(XM_IMAGE_BW));
    QCOMPARE(QSize(int(info.width), int(info.height)), QSize(200, 150));
}

void TestImageEdits::failedAdjustmentHandsOutNothing_data()
{
    QTest::addColumn<int>("brightness");
    QTest::addColumn<int>("contrast");
    QTest::addColumn<double>("gamma");
    QTest::addColumn<bool>("nullImage");
    // Each row holds one bad input, so any failure must leave result empty.
    QTest::newRow("brightness out of range") << 400 << 0 << 1.0 << false;
    QTest::newRow("contrast out of range") << 0 << -200 << 1.0 << false;
    QTest::newRow("gamma zero") << 0 << 0 << 0.0 << false;
    QTest::newRow("no image") << 0 << 0 << 1.0 << true;
}

// A result is handed out only when the library call worked, never whatever
// it left in a half-made image.
void TestImageEdits::failedAdjustmentHandsOutNothing()
{
    QFETCH(int, brightness);
    QFETCH(int, contrast);
    QFETCH(double, gamma);
    QFETCH(bool, nullImage);
    xm::ImagePtr page = Fixtures::makeImage(XM_IMAGE_GRAY, 10, 10);
    xm::ImagePtr result;
    const int rc = ImageEdits::adjust(nullImage ? nullptr : page.get(),
                                      {brightness, contrast, gamma, false}, &result);
    QVERIFY(rc != XM_OK);
    QVERIFY(!result);
}

namespace {

// Light paper, a little turned, on the dark lid of a scanner.
xm::ImagePtr pageOnDarkBackground()
{
    QImage picture(400, 500, QImage::Format_RGB888);
    // The paper is 260 x 320 at (60, 80) on a dark 400 x 500 field. The black bar gives it some
    // content, and 150 dpi lets the crop be checked for keeping resolution.
    picture.fill(QColor(20, 20, 20));
    QPainter painter(&picture);
    painter.fillRect(60, 80, 260, 320, QColor(245, 245, 240));
    painter.fillRect(100, 140, 150, 12, Qt::black);
    painter.end();
    xm::ImagePtr page = Fixtures::fromQImage(picture);
    XMBase_SetImageDpi(page.get(), 150, 150);
    return page;
}

} // namespace

void TestImageEdits::autoCropCutsToThePage()
{
    xm::ImagePtr page = pageOnDarkBackground();
    AutoCropOptions options;
    options.autoCrop = true;
    xm::ImagePtr result;
    QCOMPARE(ImageEdits::autoCrop(page.get(), options, &result), int(XM_OK));
    XMImageInfo info{};
    XMBase_GetImageInfo(result.get(), &info);
    // The crop may be up to two pixels larger than the 260 x 320 paper, or up to twenty smaller.
    QVERIFY2(info.width <= 262 && info.width >= 240, qPrintable(QString::number(info.width)));
    QVERIFY2(info.height <= 322 && info.height >= 300, qPrintable(QString::number(info.height)));
    uint32_t x = 0, y = 0;
    XMBase_GetImageDpi(result.get(), &x, &y);
    QCOMPARE(x, 150u);
}

void TestImageEdits::autoCropWithoutCorrectionDoesNothing()
{
    xm::ImagePtr page = pageOnDarkBackground();
    // autoCrop is left at its default while advanced parameters are on. The call must refuse with
    // XM_INVALID_ARG and hand out nothing.
    AutoCropOptions options;
    options.useAdvancedParam = true;
    xm::ImagePtr result;
    QCOMPARE(ImageEdits::autoCrop(page.get(), options, &result), int(XM_INVALID_ARG));
    QVERIFY(!result);
}

void TestImageEdits::previewFactor_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("bound");
    QTest::addColumn<int>("factor");
    // The factor is the smallest whole number that makes both sides fit. 3508 / 3 is about 1169,
    // which is over 1080, while 3508 / 4 = 877 fits, so the answer is 4. A single pixel over gives
    // 2, and an empty bound means no reduction.
    QTest::newRow("A4 300 dpi on a full-HD screen") << QSize(2480, 3508) << QSize(1920, 1080) << 4;
    QTest::newRow("fits already") << QSize(800, 600) << QSize(1920, 1080) << 1;
    QTest::newRow("exactly twice") << QSize(3840, 2160) << QSize(1920, 1080) << 2;
    QTest::newRow("one pixel over") << QSize(1921, 100) << QSize(1920, 1080) << 2;
    QTest::newRow("no bound") << QSize(5000, 5000) << QSize() << 1;
}

void TestImageEdits::previewFactor()
{
    QFETCH(QSize, image);
    QFETCH(QSize, bound);
    QTEST(PreviewReduce::factorFor(image, bound), "factor");
}

void TestImageEdits::previewAveragesBlocks()
{
    // Columns alternate 0 and 255: every 2 x 2 block means 128 (rounded).
    QImage grey(6, 4, QImage::Format_Grayscale8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            grey.scanLine(y)[x] = x % 2 ? 255 : 0;
    xm::ImagePtr page = Fixtures::fromQImage(grey);
    // Reducing 6 x 4 to fit 3 x 2 uses factor 2, so 300 dpi must become 150.
    XMBase_SetImageDpi(page.get(), 300, 300);
    xm::ImagePtr preview;
    QCOMPARE(ImageEdits::previewCopy(page.get(), QSize(3, 2), &preview), int(XM_OK));
    const QImage reduced = Fixtures::toQImage(preview.get());
    QCOMPARE(reduced.size(), QSize(3, 2));
    QCOMPARE(reduced.format(), QImage::Format_Grayscale8);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            QCOMPARE(int(reduced.constScanLine(y)[x]), 128);
    uint32_t xDpi = 0, yDpi = 0;
    XMBase_GetImageDpi(preview.get(), &xDpi, &yDpi);
    QCOMPARE(xDpi, 150u);
}

// For the one-bit page, 64 x 40 into 16 x 10 is factor 4. Each preview pixel must equal the
// top-left pixel of its 4 x 4 block, so it is sampled, not averaged, and stays one-bit.
void TestImageEdits::previewOfOneBitPageStaysOneBit()
{
    xm::ImagePtr page = Fixtures::makeImage(XM_IMAGE_BW, 64, 40, 3);
    xm::ImagePtr preview;
    QCOMPARE(ImageEdits::previewCopy(page.get(), QSize(16, 10), &preview), int(XM_OK));
    const QImage full = Fixtures::toQImage(page.get());
    const QImage reduced = Fixtures::toQImage(preview.get());
    QCOMPARE(reduced.size(), QSize(16, 10));
    QCOMPARE(reduced.format(), QImage::Format_Mono);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 16; ++x)
            QCOMPARE(reduced.pixelIndex(x, y), full.pixelIndex(x * 4, y * 4));
}

TALOMA_TEST_MAIN(TestImageEdits)
#include "tst_imageedits.moc"

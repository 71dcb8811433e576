// Brightness, contrast and gamma: identity, the documented formulas on known
// levels, every pixel type, in place and into a second image, bad arguments.
#include "ColorAdjust.h"
#include "ImageFixtures.h"
#include "ImgProcTestUtil.h"
#include "TestMain.h"
#include "XMImgProc.h"

#include <cmath>
#include <limits>

class TestImgProcAdjust : public QObject
{
    Q_OBJECT

private slots:
    void identityLeavesEveryPixel_data();
    void identityLeavesEveryPixel();
    void knownLevels_data();
    void knownLevels();
    void everyTypeMapsColourAndKeepsAlpha_data();
    void everyTypeMapsColourAndKeepsAlpha();
    void oneBitPages_data();
    void oneBitPages();
    void badArguments_data();
    void badArguments();
};

namespace {

// Makes a new image with the source's width, height and type to serve as a separate target. This
// helper sets no DPI, so the 300 read back in everyTypeMapsColourAndKeepsAlpha must come from the
// adjust call.
xm::ImagePtr emptyLike(XMImage src)
{
    XMImageInfo info;
    XMBase_GetImageInfo(src, &info);
    XMImage raw = nullptr;
    XMBase_CreateImage(info.width, info.height, info.type, 1, &raw);
    return xm::ImagePtr(raw);
}

// A one-row grey image holding every level once.
xm::ImagePtr ramp()
{
    XMImage raw = nullptr;
    // Because there is a single row, data[i] is the pixel at x = i. After an adjustment data[in]
    // reads the level that input `in` was mapped to, and the whole row is the complete lookup
    // table.
    XMBase_CreateImage(256, 1, 2, 1, &raw);
    unsigned char* data = nullptr;
    XMBase_GetImageData(raw, &data);
    for (int i = 0; i < 256; ++i)
        data[i] = uchar(i);
    return xm::ImagePtr(raw);
}

} // namespace

void TestImgProcAdjust::identityLeavesEveryPixel_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<bool>("inPlace");
    // Each of types 1 to 6 runs twice: once writing back into the source and once into a separate
    // image.
    for (uint type = 1; type <= 6; ++type) {
        QTest::addRow("type %u in place", type) << type << true;
        QTest::addRow("type %u separate", type) << type << false;
    }
}

void TestImgProcAdjust::identityLeavesEveryPixel()
{
    QFETCH(uint, type);
    QFETCH(bool, inPlace);
    // An odd width leaves padding and, for 1-bit rows, a partial last byte.
    xm::ImagePtr src = Fixtures::makeImage(type, 203, 57, 3);
    // Built with the same arguments as src, so it is an identical copy to compare against after
    // the call.
    xm::ImagePtr original = Fixtures::makeImage(type, 203, 57, 3);
    xm::ImagePtr dst = inPlace ? nullptr : emptyLike(src.get());
    XMImage target = inPlace ? src.get() : dst.get();
    // Brightness 0, contrast 0 and gamma 1 must change nothing. The last check also proves that a
    // separate target leaves src untouched.
    QCOMPARE(XMImgProc_ImageAdjustColors(src.get(), target, 0, 0, 1.0f), int(XM_OK));
    QVERIFY(Fixtures::samePixels(target, original.get()));
    QVERIFY(Fixtures::samePixels(src.get(), original.get()));
}

void TestImgProcAdjust::knownLevels_data()
{
    QTest::addColumn<int>("brightness");
    QTest::addColumn<int>("contrast");
    QTest::addColumn<float>("gamma");
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    // Brightness is added and then clipped: 100 + 50 = 150, 250 + 50 = 300 clips to 255, and 254 −
    // 255 = −1 clips to 0.
    QTest::newRow("brighter") << 50 << 0 << 1.0f << 100 << 150;
    QTest::newRow("brighter clips") << 50 << 0 << 1.0f << 250 << 255;
    QTest::newRow("darker clips") << -255 << 0 << 1.0f << 254 << 0;
    // These rows fit a slope around 127.5. Contrast 64 gives (100 − 127.5) × 2 + 127.5 = 72.5,
    // rounded to 73. Contrast −64 gives 127.5 − 27.5 / 2 = 113.75, rounded to 114.
    QTest::newRow("contrast doubles around mid-grey") << 0 << 64 << 1.0f << 100 << 73;
    QTest::newRow("contrast halves around mid-grey") << 0 << -64 << 1.0f << 100 << 114;
    QTest::newRow("full contrast is a threshold") << 0 << 127 << 1.0f << 126 << 0;
    QTest::newRow("full contrast is a threshold above") << 0 << 127 << 1.0f << 129 << 255;
    // The gamma rows fit 255 · (v / 255)^(1 / gamma). Level 64 with gamma 2 gives 127.75, so 128;
    // level 128 with gamma 0.5 gives 64.25, so 64. Levels 0 and 255 stay fixed for any gamma.
    QTest::newRow("gamma 2 brightens mid-tones") << 0 << 0 << 2.0f << 64 << 128;
    QTest::newRow("gamma 0.5 darkens mid-tones") << 0 << 0 << 0.5f << 128 << 64;
    QTest::newRow("gamma keeps black") << 0 << 0 << 5.0f << 0 << 0;
    QTest::newRow("gamma keeps white") << 0 << 0 << 0.01f << 255 << 255;
    // Brightness comes first: 100 + 20 = 120, then (120 − 127.5) × 2 + 127.5 = 112.5, rounded to
    // 113. With gamma 2 added, 255 · √(112.5 / 255) ≈ 169.4, which gives the expected 169.
    QTest::newRow("brightness before contrast") << 20 << 64 << 1.0f << 100 << 113;
    QTest::newRow("all three") << 20 << 64 << 2.0f << 100 << 169;
}

void TestImgProcAdjust::knownLevels()
{
    QFETCH(int, brightness);
    QFETCH(int, contrast);
    QFETCH(float, gamma);
    QFETCH(int, in);
    QFETCH(int, out);
    xm::ImagePtr img = ramp();
    QCOMPARE(XMImgProc_ImageAdjustColors(img.get(), img.get(), brightness, contrast, gamma),
             int(XM_OK));
    unsigned char* data = nullptr;
    XMBase_GetImageData(img.get(), &data);
    // This checks only the level the row names; the loop below checks the whole table.
    QCOMPARE(int(data[in]), out);
    // Every table is monotonic: an adjustment never swaps two levels.
    for (int i = 1; i < 256; ++i)
        QVERIFY2(data[i] >= data[i - 1], qPrintable(QString::number(i)));
}

void TestImgProcAdjust::everyTypeMapsColourAndKeepsAlpha_data()
{
    QTest::addColumn<uint>("type");
    // Type 1 is left out here because 1-bit pages are covered by oneBitPages.
    for (uint type = 2; type <= 6; ++type)
        QTest::addRow("type %u", type) << type;
}

void TestImgProcAdjust::everyTypeMapsColourAndKeepsAlpha()
{
    QFETCH(uint, type);
    xm::ImagePtr src = Fixtures::makeImage(type, 131, 45, 1);
    // The DPI is set on the source so the check below can see it carried over to the separate
    // target.
    XMBase_SetImageDpi(src.get(), 300, 300);
    xm::ImagePtr separate = emptyLike(src.get());
    QCOMPARE(XMImgProc_ImageAdjustColors(src.get(), separate.get(), -30, 40, 1.7f), int(XM_OK));
    // This is the table the call should apply, so each colour byte is checked against table[byte].
    const imgproc::LevelTable table = imgproc::adjustTable(-30, 40, 1.7f);
    const cv::Mat before = testutil::toMat(src.get()), after = testutil::toMat(separate.get());
    const int channels = before.channels();
    // The loop walks bytes rather than pixels: x runs over cols × channels. With four channels, x
    // % 4 == 3 is the alpha byte, which must pass through unchanged.
    for (int y = 0; y < before.rows; ++y)
        for (int x = 0; x < before.cols * channels; ++x) {
            const uchar b = before.ptr<uchar>(y)[x], a = after.ptr<uchar>(y)[x];
            const bool alpha = channels == 4 && x % 4 == 3;
            QCOMPARE(int(a), alpha ? int(b) : int(table[b]));
        }
    uint32_t xDpi = 0, yDpi = 0;
    XMBase_GetImageDpi(separate.get(), &xDpi, &yDpi);
    QCOMPARE(xDpi, 300u);
    // In place gives the same pixels as into a second image.
    QCOMPARE(XMImgProc_ImageAdjustColors(src.get(), src.get(), -30, 40, 1.7f), int(XM_OK));
    // src is still the original here, because the earlier call only wrote into separate. The
    // in-place result must therefore match separate byte for byte.
    QVERIFY(Fixtures::samePixels(src.get(), separate.get()));
}

void TestImgProcAdjust::oneBitPages_data()
{
    QTest::addColumn<int>("brightness");
    QTest::addColumn<int>("contrast");
    QTest::addColumn<float>("gamma");
    QTest::addColumn<QString>("expected");
    // A 1-bit page holds only black and white, so each row predicts which side of the middle 0 and
    // 255 land on. Mild settings keep them apart and change nothing.
    QTest::newRow("mild changes keep the page") << 60 << 20 << 1.5f << "same";
    QTest::newRow("brightness -255 blackens") << -255 << 0 << 1.0f << "black";
    QTest::newRow("brightness 255 whitens") << 255 << 0 << 1.0f << "white";
    // 0 + 200 = 200 lies above the middle, so black turns white; white clips at 255 and stays
    // white.
    QTest::newRow("brightness 200 lifts black past the middle") << 200 << 0 << 1.0f << "white";
    // Even the flattest contrast leaves 0 below the middle and 255 above it, so the page is
    // unchanged.
    QTest::newRow("contrast -127 keeps the two levels apart") << 0 << -127 << 1.0f << "same";
}

void TestImgProcAdjust::oneBitPages()
{
    QFETCH(int, brightness);
    QFETCH(int, contrast);
    QFETCH(float, gamma);
    QFETCH(QString, expected);
    // The width is 77 = 9 × 8 + 5 pixels, so byte 9 of each row holds five pixels and three
    // padding bits.
    xm::ImagePtr img = Fixtures::makeImage(1, 77, 13, 2);
    xm::ImagePtr original = Fixtures::makeImage(1, 77, 13, 2);
    QCOMPARE(XMImgProc_ImageAdjustColors(img.get(), img.get(), brightness, contrast, gamma),
             int(XM_OK));
    if (expected == "same") {
        QVERIFY(Fixtures::samePixels(img.get(), original.get()));
        return;
    }
    const cv::Mat m = testutil::toMat(img.get());
    // Either every pixel is non-zero (white) or none is.
    QCOMPARE(cv::countNonZero(m), expected == "white" ? int(m.total()) : 0);
    // Bits past the width stay clear, so writers and comparisons see no junk.
    unsigned char* data = nullptr;
    XMBase_GetImageData(img.get(), &data);
    XMImageInfo info;
    XMBase_GetImageInfo(img.get(), &info);
    // Byte 9 holds pixels 72 to 76. The mask 0x07 reads its three low bits past x = 76, and these
    // must be zero after the fill.
    for (uint32_t y = 0; y < info.height; ++y)
        QCOMPARE(data[y * info.widthStep + 9] & 0x07, 0);
}

void TestImgProcAdjust::badArguments_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("null source") << "null src";
    QTest::newRow("null target") << "null dst";
    QTest::newRow("target of another size") << "size";
    QTest::newRow("target of another type") << "type";
    QTest::newRow("brightness 256") << "brightness";
    QTest::newRow("contrast -128") << "contrast";
    QTest::newRow("gamma 0") << "gamma0";
    QTest::newRow("gamma 5.5") << "gamma5";
    QTest::newRow("gamma NaN") << "nan";
}

void TestImgProcAdjust::badArguments()
{
    QFETCH(QString, fault);
    xm::ImagePtr src = Fixtures::makeImage(3, 40, 30, 1);
    // The target uses seed 9 and dstBefore is an identical copy, so the final check proves a
    // refused call wrote nothing. The "size" and "type" rows change only the target's form.
    xm::ImagePtr dst =
        Fixtures::makeImage(fault == "type" ? 4 : 3, fault == "size" ? 41 : 40, 30, 9);
    xm::ImagePtr dstBefore =
        Fixtures::makeImage(fault == "type" ? 4 : 3, fault == "size" ? 41 : 40, 30, 9);
    // The defaults are the identity; each value row moves one argument out of the accepted range.
    // Gamma 5.0 and 0.01 are accepted in knownLevels, while 0 and 5.5 are refused.
    int b = 0, c = 0;
    float g = 1.0f;
    if (fault == "brightness")
        b = 256;
    if (fault == "contrast")
        c = -128;
    if (fault == "gamma0")
        g = 0.0f;
    if (fault == "gamma5")
        g = 5.5f;
    if (fault == "nan")
        g = std::numeric_limits<float>::quiet_NaN();
    XMImage s = fault == "null src" ? nullptr : src.get();
    XMImage d = fault == "null dst" ? nullptr : dst.get();
    // NaN compares false against any bound, yet it must still be refused with XM_INVALID_ARG.
    QCOMPARE(XMImgProc_ImageAdjustColors(s, d, b, c, g), int(XM_INVALID_ARG));
    QVERIFY(Fixtures::samePixels(dst.get(), dstBefore.get()));
}

TALOMA_TEST_GUILESS_MAIN(TestImgProcAdjust)
#include "tst_imgproc_adjust.moc"

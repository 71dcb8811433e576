// Image buffers: creation limits, copies, resolution and the three turns for
// every pixel type, checked against a plain per-pixel reference.
#include "ImageFixtures.h"
#include "TestMain.h"
#include "XMBase.h"

#include <cstring>

// Images come from Fixtures and are owned through xm::ImagePtr, so each one is freed when its slot
// returns, even on a failed check.
class TestXMImage : public QObject
{
    Q_OBJECT

private slots:
    void create_data();
    void create();
    void widthStepPadsToFourBytes();
    void createWithDataCopies();
    void cloneKeepsPixelsAndResolution();
    void turns_data();
    void turns();
    void turnsRejectWrongTarget();
    void fourLeftTurnsAreIdentity();
};

void TestXMImage::create_data()
{
    QTest::addColumn<uint>("width");
    QTest::addColumn<uint>("height");
    QTest::addColumn<uint>("type");
    QTest::addColumn<int>("result");
    QTest::newRow("bw") << 13u << 7u << 1u << int(XM_OK);
    QTest::newRow("grey") << 1u << 1u << 2u << int(XM_OK);
    QTest::newRow("rgba") << 640u << 480u << 6u << int(XM_OK);
    QTest::newRow("type 0") << 10u << 10u << 0u << int(XM_INVALID_ARG);
    QTest::newRow("type 7") << 10u << 10u << 7u << int(XM_INVALID_ARG);
    QTest::newRow("zero width") << 0u << 10u << 2u << int(XM_INVALID_ARG);
    // 60000 by 60000 is 3.6 billion pixels, which is rejected even at one bit per pixel.
    QTest::newRow("too many pixels") << 60000u << 60000u << 1u << int(XM_INVALID_ARG);
}

void TestXMImage::create()
{
    QFETCH(uint, width);
    QFETCH(uint, height);
    QFETCH(uint, type);
    QFETCH(int, result);
    // img starts non-null, so the null check below proves that a failed create clears the out
    // value.
    XMImage img = reinterpret_cast<XMImage>(1);
    QCOMPARE(XMBase_CreateImage(width, height, type, 1, &img), result);
    if (result != XM_OK) {
        QVERIFY(img == nullptr);
        return;
    }
    xm::ImagePtr owner(img);
    XMImageInfo info;
    QCOMPARE(XMBase_GetImageInfo(img, &info), int(XM_OK));
    QCOMPARE(info.width, width);
    QCOMPARE(info.height, height);
    QCOMPARE(info.type, type);
    QCOMPARE(info.origin, 1u);
    // x and y start at 9, so reading 0 proves the call wrote both and that a new image has no
    // resolution.
    uint32_t x = 9, y = 9;
    XMBase_GetImageDpi(img, &x, &y);
    QCOMPARE(x, 0u);
    QCOMPARE(y, 0u);
}

void TestXMImage::widthStepPadsToFourBytes()
{
    // One-bit packs eight pixels per byte: 13 pixels take 2 bytes, padded to 4, and 33 take 5,
    // padded to 8. Types 2, 4 and 6 use 1, 3 and 4 bytes per pixel, so 5 pixels become 5, 15 and
    // 20 bytes, padded to 8, 16 and 20.
    QCOMPARE(XMBase_ImageWidthStep(13, 1), 4u);
    QCOMPARE(XMBase_ImageWidthStep(33, 1), 8u);
    QCOMPARE(XMBase_ImageWidthStep(5, 2), 8u);
    QCOMPARE(XMBase_ImageWidthStep(5, 4), 16u);
    QCOMPARE(XMBase_ImageWidthStep(5, 6), 20u);
}

void TestXMImage::createWithDataCopies()
{
    unsigned char pixels[2 * 3] = {1, 2, 3, 4, 5, 6};
    // The fields are width 3, height 2, type 2 (grey) and a row step of 3 with no padding. The
    // image pads each row to 4.
    XMImageInfo info{3, 2, 2, 3, 1};
    XMImage img = nullptr;
    QCOMPARE(XMBase_CreateImageWithData(pixels, &info, &img), int(XM_OK));
    xm::ImagePtr owner(img);
    // Changing the caller's buffer after creation shows that the image holds its own copy.
    pixels[0] = 99;
    unsigned char* data = nullptr;
    XMBase_GetImageData(img, &data);
    QCOMPARE(int(data[0]), 1);
    // The second row starts at the padded step of 4, so its byte 2 is the caller's sixth byte, 6.
    QCOMPARE(int(data[XMBase_ImageWidthStep(3, 2) + 2]), 6);
    // The caller's rows have no padding: the copy's is zero, not left unset.
    QCOMPARE(int(data[3]), 0);
    QCOMPARE(int(data[XMBase_ImageWidthStep(3, 2) + 3]), 0);
    XMImageInfo shortRows{3, 2, 4, 8, 1}; // 8 < 3 * 3 bytes
    XMImage bad = nullptr;
    QCOMPARE(XMBase_CreateImageWithData(pixels, &shortRows, &bad), int(XM_INVALID_ARG));
}

void TestXMImage::cloneKeepsPixelsAndResolution()
{
    auto src = Fixtures::makeImage(4, 31, 17);
    XMBase_SetImageDpi(src.get(), 300, 200);
    // Marked padding shows that the copy takes every byte, padding included.
    XMImageInfo info{};
    XMBase_GetImageInfo(src.get(), &info);
    unsigned char* in = nullptr;
    XMBase_GetImageData(src.get(), &in);
    for (uint32_t y = 0; y < info.height; ++y)
        in[size_t(y) * info.widthStep + info.widthStep - 1] = 0xab;
    XMImage copy = nullptr;
    QCOMPARE(XMBase_CloneImage(src.get(), 0, 1, &copy), int(XM_OK));
    xm::ImagePtr owner(copy);
    QVERIFY(Fixtures::samePixels(src.get(), copy));
    unsigned char* out = nullptr;
    XMBase_GetImageData(copy, &out);
    // memcmp covers the whole buffer, so the padding bytes must match as well.
    QCOMPARE(std::memcmp(in, out, size_t(info.widthStep) * info.height), 0);
    uint32_t x = 0, y = 0;
    XMBase_GetImageDpi(copy, &x, &y);
    QCOMPARE(x, 300u);
    QCOMPARE(y, 200u);
    XMImage none = nullptr;
    QCOMPARE(XMBase_CloneImage(src.get(), 1, 1, &none), int(XM_INVALID_ARG));
}

void TestXMImage::turns_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<uint>("width");
    QTest::addColumn<uint>("height");
    // Each type gets three sizes. A one-bit row of 70 spans eight full bytes and a partial ninth,
    // which tests the bit packing.
    for (uint type = 1; type <= 6; ++type) {
        QTest::addRow("type %u odd", type) << type << 13u << 7u;
        QTest::addRow("type %u wide bw row", type) << type << 70u << 3u;
        QTest::addRow("type %u single pixel", type) << type << 1u << 1u;
    }
}

// Left turn: the top-right corner becomes the top-left one; the reference
// is computed from QImage's own transform.
void TestXMImage::turns()
{
    QFETCH(uint, type);
    QFETCH(uint, width);
    QFETCH(uint, height);
    auto src = Fixtures::makeImage(type, width, height, 3);
    const QImage ref = Fixtures::toQImage(src.get());
    struct Case
    {
        int (*fn)(XMImage, XMImage);
        int degrees;
    } cases[] = {
        {XMBase_ImageRotateLeft, -90}, {XMBase_ImageRotateRight, 90}, {XMBase_ImageRotate180, 180}};
    for (const Case& c : cases) {
        // Left and right turns swap width and height; a half turn keeps them.
        const bool swap = c.degrees != 180;
        XMImage dst = nullptr;
        QCOMPARE(XMBase_CreateImage(swap ? height : width, swap ? width : height, type, 1, &dst),
                 int(XM_OK));
        xm::ImagePtr owner(dst);
        QCOMPARE(c.fn(src.get(), dst), int(XM_OK));
        // In Qt's y-down coordinates a positive angle turns clockwise, so -90 matches the left
        // turn and 90 the right one.
        QImage expected = ref.transformed(QTransform().rotate(c.degrees));
        // Converting to Format_Mono with the source's colour table brings the transformed one-bit
        // image back to its two colours before the final conversion.
        if (type == 1)
            expected = expected.convertToFormat(QImage::Format_Mono, ref.colorTable());
        expected = expected.convertToFormat(ref.format(), ref.colorTable());
        QImage got = Fixtures::toQImage(dst);
        QCOMPARE(got.size(), expected.size());
        // Pixel-by-pixel compares make a failure name the first wrong pixel.
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                QCOMPARE(got.pixel(x, y), expected.pixel(x, y));
    }
}

void TestXMImage::turnsRejectWrongTarget()
{
    auto src = Fixtures::makeImage(2, 10, 5);
    auto sameSize = Fixtures::makeImage(2, 10, 5);
    auto otherType = Fixtures::makeImage(4, 5, 10);
    // The rows check an unturned size, the right size with another type, the same image as both
    // source and target, and a null source.
    QCOMPARE(XMBase_ImageRotateLeft(src.get(), sameSize.get()), int(XM_INVALID_ARG));
    QCOMPARE(XMBase_ImageRotateLeft(src.get(), otherType.get()), int(XM_INVALID_ARG));
    QCOMPARE(XMBase_ImageRotate180(src.get(), src.get()), int(XM_INVALID_ARG));
    QCOMPARE(XMBase_ImageRotate180(nullptr, sameSize.get()), int(XM_INVALID_ARG));
}

void TestXMImage::fourLeftTurnsAreIdentity()
{
    auto original = Fixtures::makeImage(1, 19, 11, 5);
    xm::ImagePtr current;
    XMImage from = original.get();
    for (int i = 0; i < 4; ++i) {
        XMImageInfo info;
        XMBase_GetImageInfo(from, &info);
        XMImage next = nullptr;
        // Each target swaps the previous sizes: 19×11, then 11×19, and so on. After four turns the
        // size is back to 19×11.
        XMBase_CreateImage(info.height, info.width, 1, 1, &next);
        QCOMPARE(XMBase_ImageRotateLeft(from, next), int(XM_OK));
        // The previous intermediate image is freed only here, after the turn that read it as its
        // source has finished.
        current.reset(next);
        from = next;
    }
    QVERIFY(Fixtures::samePixels(original.get(), current.get()));
}

TALOMA_TEST_GUILESS_MAIN(TestXMImage)
#include "tst_xmimage.moc"

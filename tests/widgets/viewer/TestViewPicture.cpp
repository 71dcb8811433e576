// The viewer's view of an XMImage's pixels (no copy, one-bit shown black on
// white), the colour readout per image type, and the tiled scaled picture
// checked against plain QPainter drawing.
#include "ImageFixtures.h"
#include "TestMain.h"
#include "ViewPicture.h"
#include "ViewPictureCache.h"

#include <QPainter>

#include <cstring>

namespace {
// Writes one pixel's bytes straight into the buffer, so the expected colour
// does not come from code under test.
void poke(XMImage image, int x, int y, const QVector<uchar>& bytes)
{
    XMImageInfo info;
    unsigned char* data = nullptr;
    XMBase_GetImageInfo(image, &info);
    XMBase_GetImageData(image, &data);
    // widthStep is the row stride in bytes, so padding at the end of a row is skipped.
    unsigned char* row = data + size_t(info.widthStep) * y;
    // Type 1 packs eight pixels per byte, leftmost in the top bit: x = 11 is byte 1 with mask 0x80
    // >> 3 = 0x10.
    if (info.type == 1) {
        if (bytes[0])
            row[x >> 3] |= uchar(0x80 >> (x & 7));
        else
            row[x >> 3] &= uchar(~(0x80 >> (x & 7)));
        return;
    }
    // Other types store a pixel's bytes at x times the number of bytes given, so the vector must
    // be exactly one pixel of that type, e.g. 3 bytes for type 3 puts x = 11 at bytes 33 to 35.
    std::memcpy(row + x * bytes.size(), bytes.constData(), size_t(bytes.size()));
}

xm::ImagePtr blank(uint32_t type, uint32_t w, uint32_t h)
{
    XMImage raw = nullptr;
    XMBase_CreateImage(w, h, type, 1, &raw);
    // The buffer's contents are whatever creation leaves there; pixelColour fills type 1 itself
    // before poking.
    return xm::ImagePtr(raw);
}

// Both pictures are converted to RGB32 so that format differences do not count; alpha is ignored,
// and the loop runs over the first picture's size, so the second must be at least as large.
int maxDifference(const QImage& a, const QImage& b)
{
    // Returns the largest difference in any one colour channel over all pixels, 0 meaning
    // identical.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            worst = qMax(worst, qAbs(qRed(p) - qRed(q)));
            worst = qMax(worst, qAbs(qGreen(p) - qGreen(q)));
            worst = qMax(worst, qAbs(qBlue(p) - qBlue(q)));
        }
    return worst;
}

// A smooth picture: scaling it any way gives nearly the same values.
QImage gradient(int w, int h)
{
    // Red follows x, green follows y and blue follows x + y; the integer division keeps every
    // value below 255, e.g. x = w - 1 gives 255 * (w - 1) / w.
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(255 * x / w, 255 * y / h, (x + y) * 255 / (w + h)));
    return img;
}
} // namespace

class TestViewPicture : public QObject
{
    Q_OBJECT

private slots:
    void wrapSharesTheBuffer_data()
    {
        QTest::addColumn<uint>("type");
        QTest::addColumn<int>("format");
        // Each row pairs an image type with the format the wrapped picture must have.
        QTest::newRow("1 mono") << 1u << int(QImage::Format_Mono);
        QTest::newRow("2 grey") << 2u << int(QImage::Format_Grayscale8);
        QTest::newRow("3 BGR") << 3u << int(QImage::Format_BGR888);
        QTest::newRow("4 RGB") << 4u << int(QImage::Format_RGB888);
        QTest::newRow("5 BGRA") << 5u << int(QImage::Format_ARGB32);
        QTest::newRow("6 RGBA") << 6u << int(QImage::Format_RGBA8888);
    }
    // Width 37 is odd, so rows of the narrower types carry padding that the wrap has to honour.
    void wrapSharesTheBuffer()
    {
        QFETCH(uint, type);
        QFETCH(int, format);
        xm::ImagePtr img = Fixtures::makeImage(type, 37, 23);
        unsigned char* data = nullptr;
        XMBase_GetImageData(img.get(), &data);
        const QImage picture = ViewPicture::wrap(img.get());
        QCOMPARE(int(picture.format()), format);
        QCOMPARE(picture.size(), QSize(37, 23));
        // Equal pointers show the picture reads the image's own buffer rather than a copy.
        QCOMPARE(picture.constBits(), static_cast<const uchar*>(data));
        // Same pixels as the fixture's independent conversion.
        const QImage expected = Fixtures::toQImage(img.get());
        QCOMPARE(maxDifference(picture, expected), 0);
    }

    void oneBitIsBlackOnWhite()
    {
        xm::ImagePtr img = blank(1, 16, 2);
        // A set bit must show black and its neighbours, left clear, white.
        poke(img.get(), 3, 1, {1});
        const QImage picture = ViewPicture::wrap(img.get());
        QCOMPARE(picture.pixel(3, 1), qRgb(0, 0, 0));
        QCOMPARE(picture.pixel(4, 1), qRgb(255, 255, 255));
        QCOMPARE(picture.pixel(3, 0), qRgb(255, 255, 255));
    }

    void nothingForNullOrUnknown()
    {
        QVERIFY(ViewPicture::wrap(nullptr).isNull());
        ViewPicture::Rgb c;
        QVERIFY(!ViewPicture::pixelColour(nullptr, 0, 0, &c));
        xm::ImagePtr img = blank(4, 4, 4);
        // x equal to the width is already outside, as is any negative coordinate.
        QVERIFY(!ViewPicture::pixelColour(img.get(), 4, 0, &c));
        QVERIFY(!ViewPicture::pixelColour(img.get(), 0, -1, &c));
    }

    void pixelColour_data()
    {
        QTest::addColumn<uint>("type");
        QTest::addColumn<QVector<uchar>>("bytes");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("1 black") << 1u << QVector<uchar>{1} << QColor(0, 0, 0);
        QTest::newRow("1 white") << 1u << QVector<uchar>{0} << QColor(255, 255, 255);
        QTest::newRow("2 grey") << 2u << QVector<uchar>{77} << QColor(77, 77, 77);
        // The BGR types give the bytes back reversed; the fourth byte of the four-byte types is
        // alpha and does not reach the colour.
        QTest::newRow("3 BGR") << 3u << QVector<uchar>{10, 20, 30} << QColor(30, 20, 10);
        QTest::newRow("4 RGB") << 4u << QVector<uchar>{10, 20, 30} << QColor(10, 20, 30);
        QTest::newRow("5 BGRA") << 5u << QVector<uchar>{10, 20, 30, 40} << QColor(30, 20, 10);
        QTest::newRow("6 RGBA") << 6u << QVector<uchar>{10, 20, 30, 40} << QColor(10, 20, 30);
    }
    void pixelColour()
    {
        QFETCH(uint, type);
        QFETCH(QVector<uchar>, bytes);
        QFETCH(QColor, expected);
        // Odd width and a pixel in the last row check padding and offsets.
        xm::ImagePtr img = blank(type, 13, 5);
        if (type == 1) {
            XMImageInfo info;
            unsigned char* data = nullptr;
            XMBase_GetImageInfo(img.get(), &info);
            XMBase_GetImageData(img.get(), &data);
            // The whole one-bit buffer is first set to all ones, so the white row's result rests
            // only on the poked bit being cleared.
            std::memset(data, 0xFF, size_t(info.widthStep) * info.height);
        }
        poke(img.get(), 11, 4, bytes);
        ViewPicture::Rgb c;
        QVERIFY(ViewPicture::pixelColour(img.get(), 11, 4, &c));
        QCOMPARE(QColor(c.r, c.g, c.b), expected);
    }

    void colourText()
    {
        // Each channel is written as two upper-case hex digits: 10, 20, 255 become 0A, 14, FF.
        QCOMPARE(ViewPicture::colourText(3, 4, {10, 20, 255}),
                 QStringLiteral("X: 3, Y: 4\nRGB(10, 20, 255)\nHTML(#0A14FF)"));
    }

    void halveAveragesTwoByTwo()
    {
        // Values are 10 * x + 100 * y, so each output pixel can be traced back to its four
        // sources.
        QImage grey(5, 3, QImage::Format_Grayscale8);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                grey.scanLine(y)[x] = uchar(10 * x + 100 * y);
        const QImage half = ViewPictureCache::halve(grey);
        // 5 by 3 halves to 2 by 1: the odd last column and row are dropped.
        QCOMPARE(half.size(), QSize(2, 1));
        // Each output is the mean of a 2 by 2 block rounded half up: (0 + 10 + 100 + 110 + 2) / 4
        // = 55.
        QCOMPARE(int(half.constScanLine(0)[0]), (0 + 10 + 100 + 110 + 2) / 4);
        QCOMPARE(int(half.constScanLine(0)[1]), (20 + 30 + 120 + 130 + 2) / 4);
    }

    void monoToGreyFollowsTheColourTable()
    {
        // Width 19 runs into a third byte per row, so x = 18 is bit 2 of byte 2 and checks the
        // last partial byte.
        xm::ImagePtr img = blank(1, 19, 2);
        poke(img.get(), 0, 0, {1});
        poke(img.get(), 18, 1, {1});
        const QImage grey = ViewPictureCache::monoToGrey(ViewPicture::wrap(img.get()));
        // A set bit becomes grey 0 and a clear bit 255, as in the wrapped picture's colour table.
        QCOMPARE(int(grey.constScanLine(0)[0]), 0);
        QCOMPARE(int(grey.constScanLine(0)[1]), 255);
        QCOMPARE(int(grey.constScanLine(1)[18]), 0);
        QCOMPARE(int(grey.constScanLine(1)[17]), 255);
    }

    // The tiled drawing matches a plain smooth drawImage of the whole
    // picture into the content rectangle.
    void tilesMatchPlainDrawing_data()
    {
        QTest::addColumn<QRectF>("content");
        // Each rectangle is where the 700 by 500 picture lands in a 640 by 480 target, e.g. 259 by
        // 185 is 0.37 of it, and the last ones reach far outside the target.
        QTest::newRow("full size") << QRectF(20, 10, 700, 500);
        QTest::newRow("shrunk to 0.37") << QRectF(3, 7, 259, 185);
        QTest::newRow("shrunk to 0.6") << QRectF(0, 0, 420, 300);
        QTest::newRow("grown and shifted") << QRectF(-1000, -700, 2310, 1650);
        QTest::newRow("twenty times") << QRectF(-5000, -3000, 14000, 10000);
    }
    void tilesMatchPlainDrawing()
    {
        QFETCH(QRectF, content);
        const QImage source = gradient(700, 500);
        ViewPictureCache cache;
        cache.setPicture(source);
        // ViewRect holds the four edges; QRectF::right() is left plus width for floating
        // rectangles.
        const ViewRect r{float(content.left()), float(content.top()), float(content.right()),
                         float(content.bottom())};
        QImage tiled(640, 480, QImage::Format_RGB32), plain(640, 480, QImage::Format_RGB32);
        tiled.fill(Qt::white);
        plain.fill(Qt::white);
        {
            QPainter p(&tiled);
            cache.paint(p, r, tiled.rect());
        }
        {
            QPainter p(&plain);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(content, source);
        }
        // Up to 6 levels per channel are accepted; the message shows the worst difference found.
        QVERIFY2(maxDifference(tiled, plain) <= 6,
                 qPrintable(QString::number(maxDifference(tiled, plain))));
    }

    void tilesAreReusedUntilTheZoomChanges()
    {
        ViewPictureCache cache;
        cache.setPicture(gradient(3000, 2000));
        QImage target(800, 600, QImage::Format_RGB32);
        QPainter p(&target);
        // A 3000 by 2000 picture placed at 3000 by 2000 is shown at its own size, partly outside
        // the 800 by 600 target.
        ViewRect r{-100, -100, 2900, 1900};
        cache.paint(p, r, target.rect());
        const int first = cache.tileCount();
        QVERIFY(first > 0 && first <= 20);
        // Painting the same rectangle again must reuse every tile and make none.
        cache.paint(p, r, target.rect());
        QCOMPARE(cache.tileCount(), first);
        r.translate(-300, 0); // pan: only the newly shown column is made
        cache.paint(p, r, target.rect());
        QVERIFY(cache.tileCount() > first && cache.tileCount() <= first + 8);
        // Widening by 10 pixels is a new scale, after which the cache again holds at most 20
        // tiles.
        r.right += 10; // another zoom
        cache.paint(p, r, target.rect());
        QVERIFY(cache.tileCount() <= 20);
        // Many pans never hold more than the budget.
        for (int i = 0; i < 200; ++i) {
            r.translate(-80, -20);
            // When the picture's right or bottom edge comes inside the target it is moved back, so
            // the view always lies over the picture while it pans.
            if (r.right < 800)
                r.translate(2000, 0);
            if (r.bottom < 600)
                r.translate(0, 1000);
            cache.paint(p, r, target.rect());
        }
        // kMaxTiles bounds the cache however many different tiles were painted.
        QVERIFY(cache.tileCount() <= ViewPictureCache::kMaxTiles);
    }

    void prefetchMakesTheTilesAroundTheView()
    {
        ViewPictureCache cache;
        cache.setPicture(gradient(3000, 2000));
        QImage target(600, 400, QImage::Format_RGB32);
        QPainter p(&target);
        const ViewRect r{-1000, -600, 5000, 3400}; // 4000 x 4000 at about 133 percent
        cache.paint(p, r, target.rect());
        const int shown = cache.tileCount();
        // Prefetch returns true while it made a tile, so the loop runs until nothing around the
        // view is left to make.
        while (cache.prefetch(r, target.rect(), 1000)) {
        }
        // The view covers output x 1000..1599, y 600..999: tiles 3..6 by 2..3.
        // One ring more on every side: 2..7 by 1..4.
        QCOMPARE(shown, 4 * 2);
        QCOMPARE(cache.tileCount(), 6 * 4);
        // A pan by less than a tile finds every tile made.
        ViewRect panned = r;
        panned.translate(-200, -200);
        cache.paint(p, panned, target.rect());
        QCOMPARE(cache.tileCount(), 6 * 4);
        // Another zoom: nothing to prefetch until it was painted.
        ViewRect zoomed = r;
        zoomed.right += 100;
        // Prefetch only works at the scale last painted, so a rectangle of a different size finds
        // nothing to make.
        QVERIFY(!cache.prefetch(zoomed, target.rect(), 1000));
    }

    void levelKeepsScalingAboveOneHalf_data()
    {
        QTest::addColumn<QSize>("output");
        QTest::addColumn<int>("level");
        // The source is 2480 wide; the level is the number of halvings that keeps the output more
        // than half the halved source.
        QTest::newRow("full size") << QSize(2480, 3508) << 0;
        QTest::newRow("0.6") << QSize(1488, 2105) << 0;
        // At level 0 exactly half is not above one half, so one halving is taken: 1240 / 1240 = 1.
        QTest::newRow("exactly half") << QSize(1240, 1754) << 1;
        // 566 / 1240 is 0.46, still too small, so two halvings: 566 / 620 is 0.91.
        QTest::newRow("fitted in 800 high") << QSize(566, 800) << 2;
        // Enlarging never needs a halved source.
        QTest::newRow("larger") << QSize(9920, 14032) << 0;
    }
    void levelKeepsScalingAboveOneHalf()
    {
        QFETCH(QSize, output);
        QFETCH(int, level);
        ViewPictureCache cache;
        cache.setPicture(QImage(2480, 3508, QImage::Format_Grayscale8));
        QCOMPARE(cache.levelFor(output), level);
    }
};

TALOMA_TEST_MAIN(TestViewPicture)
#include "TestViewPicture.moc"

// The shared scroll bar pieces: part rectangles, slider formula, hit order,
// drag conversion, nine-patch cutting, image set semantics and painting.
#include "TestMain.h"
#include "XMNinePatch.h"
#include "XMScrollBarPainter.h"
#include "XMScrollGeometry.h"
#include "XMScrollImages.h"

#include <QPainter>

Q_DECLARE_METATYPE(XMContentRect)
Q_DECLARE_METATYPE(XMStretch)

namespace {
// Turns left, top, width and height into the edge form XMContentRect keeps, so content(0, 0, 400,
// 50) has right 400 and bottom 50.
XMContentRect content(double left, double top, double width, double height)
{
    return XMContentRect{left, top, left + width, top + height};
}
QImage solid(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}
// Only the red channel is read; the colour-painting checks compare it as one grey level.
int grey(const QImage& img, int x, int y)
{
    return qRed(img.pixel(x, y));
}
} // namespace

class TestScrollBar : public QObject
{
    Q_OBJECT
private slots:
    void nearestRoundsHalvesAwayFromZero();
    void partRects_data();
    void partRects();
    void sliderRect_data();
    void sliderRect();
    void minimumSliderReachesBothEnds();
    void hitTestOrder_data();
    void hitTestOrder();
    void dragShift_data();
    void dragShift();
    void clampAndCentre();
    void stretchRect_data();
    void stretchRect();
    void ninePatchPieces();
    void ninePatchTooSmallDrawsWholeImage();
    void partState_data();
    void partState();
    void paintsColoursWithoutImages();
    void paintsImagesAndKeepsMargins();
    void imageSetterSemantics();
};

void TestScrollBar::nearestRoundsHalvesAwayFromZero()
{
    // Halves go away from zero in both signs, while 2.49 and -0.4 simply round to the nearest
    // integer, 2 and 0.
    QCOMPARE(xmNearest(2.5), 3);
    QCOMPARE(xmNearest(-2.5), -3);
    QCOMPARE(xmNearest(2.49), 2);
    QCOMPARE(xmNearest(-0.4), 0);
}

void TestScrollBar::partRects_data()
{
    QTest::addColumn<bool>("hShown");
    QTest::addColumn<bool>("vShown");
    // Part numbers in the tables, as the row names show: 0 content, 1 horizontal groove, 2
    // horizontal slider, 3 left, 4 right, 5 vertical groove, 6 vertical slider, 7 up, 8 down, 9
    // corner.
    QTest::addColumn<int>("part");
    QTest::addColumn<QRect>("expected");
    // Widget 200 x 100, thickness 10.
    QTest::newRow("both hgroove") << true << true << 1 << QRect(0, 90, 190, 10);
    QTest::newRow("both left") << true << true << 3 << QRect(0, 90, 10, 10);
    QTest::newRow("both right") << true << true << 4 << QRect(180, 90, 10, 10);
    QTest::newRow("both vgroove") << true << true << 5 << QRect(190, 0, 10, 90);
    QTest::newRow("both up") << true << true << 7 << QRect(190, 0, 10, 10);
    QTest::newRow("both down") << true << true << 8 << QRect(190, 80, 10, 10);
    QTest::newRow("both corner") << true << true << 9 << QRect(190, 90, 10, 10);
    QTest::newRow("h only groove") << true << false << 1 << QRect(0, 90, 200, 10);
    QTest::newRow("h only right") << true << false << 4 << QRect(190, 90, 10, 10);
    // Without the vertical bar the horizontal groove takes the full 200 width, and the corner and
    // the vertical parts come back as empty rectangles.
    QTest::newRow("h only corner") << true << false << 9 << QRect();
    QTest::newRow("h only vgroove") << true << false << 5 << QRect();
    QTest::newRow("v only groove") << false << true << 5 << QRect(190, 0, 10, 100);
    QTest::newRow("v only down") << false << true << 8 << QRect(190, 90, 10, 10);
    QTest::newRow("v only left") << false << true << 3 << QRect();
}

void TestScrollBar::partRects()
{
    QFETCH(bool, hShown);
    QFETCH(bool, vShown);
    QFETCH(int, part);
    QFETCH(QRect, expected);
    // Arguments are widget size, bar thickness 10, minimum slider length 8, which bars are shown
    // and the content rectangle; 400 x 400 content keeps the slider well above the minimum.
    XMScrollGeometry g(QSize(200, 100), 10, 8, hShown, vShown, content(0, 0, 400, 400));
    QCOMPARE(g.partRect(part), expected);
}

void TestScrollBar::sliderRect_data()
{
    QTest::addColumn<bool>("vShown");
    QTest::addColumn<XMContentRect>("rect");
    QTest::addColumn<int>("part");
    QTest::addColumn<QRect>("expected");
    // Track L = 200 - 20 = 180, view 200: len = nearest(200 * 180 / 400) = 90.
    QTest::newRow("h start") << false << content(0, 0, 400, 50) << 2 << QRect(10, 90, 90, 10);
    // 180 * 200 / 400 = 90 pixels from the track start, so the slider covers 100..190 and ends at
    // the right arrow.
    QTest::newRow("h end") << false << content(-200, 0, 400, 50) << 2 << QRect(100, 90, 90, 10);
    // Both slider ends are rounded on their own: the start is 180 * 33.3 / 400 = 14.985 -> 15 and
    // the end 180 * 233.3 / 400 = 104.985 -> 105, so the slider runs from 25 to 115.
    QTest::newRow("h rounding") << false << content(-33.3, 0, 400, 50) << 2
                                << QRect(10 + 15, 90, 105 - 15, 10);
    // Both bars: L = 170, view 190.
    QTest::newRow("h with v") << true << content(0, 0, 380, 400) << 2 << QRect(10, 90, 85, 10);
    // Vertical: L = 100 - 20 - 10 = 70, view 90; top -90 of 180.
    QTest::newRow("v mid") << true << content(0, -90, 380, 180) << 6 << QRect(190, 45, 10, 35);
    // Too long content: minimum length 8, placed by (L - m) * -left / (CL - VL).
    QTest::newRow("h min start") << false << content(0, 0, 10000, 50) << 2 << QRect(10, 90, 8, 10);
    // (180 - 8) * 4900 / (10000 - 200) = 172 * 4900 / 9800 = 86 pixels after the left arrow.
    QTest::newRow("h min middle") << false << content(-4900, 0, 10000, 50) << 2
                                  << QRect(10 + 86, 90, 8, 10);
}

void TestScrollBar::sliderRect()
{
    QFETCH(bool, vShown);
    QFETCH(XMContentRect, rect);
    QFETCH(int, part);
    QFETCH(QRect, expected);
    XMScrollGeometry g(QSize(200, 100), 10, 8, true, vShown, rect);
    QCOMPARE(g.partRect(part), expected);
}

void TestScrollBar::minimumSliderReachesBothEnds()
{
    const double cw = 10000;
    XMScrollGeometry start(QSize(200, 100), 10, 8, true, false, content(0, 0, cw, 50));
    XMScrollGeometry end(QSize(200, 100), 10, 8, true, false, content(200 - cw, 0, cw, 50));
    QCOMPARE(start.partRect(XM_SCROLL_HSLIDER).left(), 10);
    // At left 200 - 10000 the formula yields the whole free track of 172, so the 8-pixel slider
    // spans 182..189 and right() + 1 is 190.
    QCOMPARE(end.partRect(XM_SCROLL_HSLIDER).right() + 1, 190); // meets the right arrow
    XMScrollGeometry vEnd(QSize(100, 200), 10, 20, false, true, content(0, 200 - cw, 50, cw));
    // With minimum 20 the vertical track is 200 - 20 = 180, its free part 160, so the slider
    // starts at 10 + 160 = 170 and keeps its 20 pixels.
    QCOMPARE(vEnd.partRect(XM_SCROLL_VSLIDER), QRect(90, 170, 10, 20));
}

void TestScrollBar::hitTestOrder_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("part");
    QTest::newRow("slider over groove") << QPoint(50, 95) << 2;
    QTest::newRow("groove after slider") << QPoint(150, 95) << 1;
    QTest::newRow("left arrow") << QPoint(5, 95) << 3;
    QTest::newRow("right arrow") << QPoint(185, 95) << 4;
    QTest::newRow("up arrow") << QPoint(195, 5) << 7;
    QTest::newRow("down arrow") << QPoint(195, 85) << 8;
    QTest::newRow("v slider") << QPoint(195, 20) << 6;
    QTest::newRow("v groove") << QPoint(195, 70) << 5;
    QTest::newRow("corner") << QPoint(195, 95) << 9;
    QTest::newRow("content") << QPoint(100, 50) << 0;
}

void TestScrollBar::hitTestOrder()
{
    QFETCH(QPoint, point);
    QFETCH(int, part);
    // Here the horizontal slider is 190 * 170 / 380 = 85 long at 10..95 and the vertical one 90 *
    // 70 / 360 = 17.5 -> 18 long at 10..28; points on a slider inside its groove report the
    // slider, so sliders are tested before grooves.
    XMScrollGeometry g(QSize(200, 100), 10, 8, true, true, content(0, 0, 380, 360));
    QCOMPARE(g.hitTest(point), part);
    // isOnBar must agree with hitTest: true for every bar part and false only for content.
    QCOMPARE(g.isOnBar(point), part != 0);
}

void TestScrollBar::dragShift_data()
{
    QTest::addColumn<double>("contentWidth");
    QTest::addColumn<int>("dx");
    QTest::addColumn<double>("shift");
    // Each slider pixel moves the content by content length over track length, 400 / 180: 9 pixels
    // right shift the content by -20, 18 pixels left by +40.
    QTest::newRow("proportional") << 400.0 << 9 << -20.0;
    QTest::newRow("backwards") << 400.0 << -18 << 40.0;
    // At the minimum slider the whole free track maps to the whole overflow.
    QTest::newRow("minimum slider") << 10000.0 << 172 << -9800.0;
}

void TestScrollBar::dragShift()
{
    QFETCH(double, contentWidth);
    QFETCH(int, dx);
    QFETCH(double, shift);
    XMScrollGeometry g(QSize(200, 100), 10, 8, true, false, content(0, 0, contentWidth, 50));
    QCOMPARE(g.hDragShift(dx), shift);
}

void TestScrollBar::clampAndCentre()
{
    XMContentRect r = content(-500, 0, 400, 100);
    r.clampHorizontally(200);
    QCOMPARE(r.left, -200.0); // no gap at the far end
    r = content(30, 0, 400, 100);
    r.clampHorizontally(200);
    QCOMPARE(r.left, 0.0); // never starts after 0
    r = content(-50, 0, 100, 100);
    r.clampHorizontally(200);
    QCOMPARE(r.left, 0.0); // smaller than the view: at 0
    r = content(0, 7, 100, 40);
    r.centreVertically(100);
    // (100 - 40) / 2 = 30, keeping the height 40.
    QCOMPARE(r.top, 30.0);
    QCOMPARE(r.bottom, 70.0);
    // toContent subtracts the content origin and rounds: 20 - 10.6 = 9.4 -> 9 and 20 + 4.5 = 24.5
    // -> 25.
    QCOMPARE(content(10.6, -4.5, 1, 1).toContent(QPoint(20, 20)), QPoint(9, 25));
}

void TestScrollBar::stretchRect_data()
{
    QTest::addColumn<XMStretch>("stretch");
    QTest::addColumn<QRect>("expected");
    const QRect whole(0, 0, 200, 16);
    // The stretch is given by its edges, so {4, 0, 196, 16} is the 192-wide QRect at x 4; every
    // row after it is invalid for a 200 x 16 image and falls back to the whole image.
    QTest::newRow("valid") << XMStretch{4, 0, 196, 16} << QRect(4, 0, 192, 16);
    QTest::newRow("none given") << XMStretch() << whole;
    QTest::newRow("larger than image") << XMStretch{4, 0, 201, 16} << whole;
    QTest::newRow("taller than image") << XMStretch{0, 0, 10, 17} << whole;
    QTest::newRow("empty width") << XMStretch{5, 0, 5, 16} << whole;
    QTest::newRow("negative") << XMStretch{-1, 0, 10, 16} << whole;
}

void TestScrollBar::stretchRect()
{
    QFETCH(XMStretch, stretch);
    QFETCH(QRect, expected);
    QCOMPARE(xmStretchRect(QSize(200, 16), stretch), expected);
}

void TestScrollBar::ninePatchPieces()
{
    // A 16 x 200 vertical slider image with 4-pixel caps, into 16 x 50.
    const auto pieces =
        xmNinePatchPieces(QSize(16, 200), QRect(0, 4, 16, 192), QRect(5, 10, 16, 50));
    // The stretch area spans the full width, so only three vertical pieces result: both 4-pixel
    // caps keep their size and the middle takes 50 - 8 = 42 pixels, starting at 10 + 4 = 14.
    QCOMPARE(pieces.size(), 3);
    QCOMPARE(pieces[0].source, QRect(0, 0, 16, 4));
    QCOMPARE(pieces[0].target, QRect(5, 10, 16, 4));
    QCOMPARE(pieces[1].source, QRect(0, 4, 16, 192));
    QCOMPARE(pieces[1].target, QRect(5, 14, 16, 42));
    QCOMPARE(pieces[2].source, QRect(0, 196, 16, 4));
    QCOMPARE(pieces[2].target, QRect(5, 56, 16, 4));
    // A full 3 x 3 cut keeps all four corners at their pixel size.
    const auto nine = xmNinePatchPieces(QSize(30, 30), QRect(10, 10, 10, 10), QRect(0, 0, 100, 60));
    // Pieces come row by row, so index 4 is the centre, stretched to 100 - 20 by 60 - 20, and
    // index 8 is the bottom-right corner at (90, 50).
    QCOMPARE(nine.size(), 9);
    QCOMPARE(nine[8].target, QRect(90, 50, 10, 10));
    QCOMPARE(nine[4].target, QRect(10, 10, 80, 40));
}

void TestScrollBar::ninePatchTooSmallDrawsWholeImage()
{
    // A 7-high target cannot hold the two 4-pixel caps, so no pieces come back; at exactly 8 the
    // middle has no height and only the two caps remain.
    QVERIFY(xmNinePatchPieces(QSize(16, 200), QRect(0, 4, 16, 192), QRect(0, 0, 16, 7)).isEmpty());
    QCOMPARE(xmNinePatchPieces(QSize(16, 200), QRect(0, 4, 16, 192), QRect(0, 0, 16, 8)).size(), 2);
    // Drawn scaled whole: the red cap of a 10-high image lands in a 4-high target.
    QImage img = solid(4, 10, Qt::blue);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y)
            img.setPixel(x, y, qRgb(255, 0, 0));
    QImage canvas = solid(4, 4, Qt::white);
    QPainter p(&canvas);
    // The 4-high target is smaller than the two 3-pixel caps, so the whole image is drawn scaled:
    // rows 0..2 of 10 are red, making the top target row red and the bottom one blue.
    xmDrawNinePatch(p, QRect(0, 0, 4, 4), img, QRect(0, 3, 4, 4));
    p.end();
    QCOMPARE(qRed(canvas.pixel(1, 0)), 255);
    QCOMPARE(qBlue(canvas.pixel(1, 3)), 255);
}

void TestScrollBar::partState_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<int>("hover");
    QTest::addColumn<int>("state");
    // States read 0 normal, 1 hot, 2 pushed; the rows expect the pressed part pushed, other parts
    // of a bar hot while one of its parts is pressed or hovered, parts of the other bar and the
    // corner left normal, and part 1 normal even when pressed and hovered.
    QTest::newRow("idle") << 3 << 0 << 0 << 0;
    QTest::newRow("arrow pressed") << 3 << 3 << 0 << 2;
    QTest::newRow("other arrow pressed") << 4 << 3 << 0 << 1;
    QTest::newRow("groove hovered") << 2 << 0 << 1 << 1;
    QTest::newRow("other bar hovered") << 2 << 0 << 5 << 0;
    QTest::newRow("slider pressed") << 6 << 6 << 5 << 2;
    QTest::newRow("groove never changes") << 1 << 1 << 1 << 0;
    QTest::newRow("corner hovered") << 4 << 0 << 9 << 0;
}

void TestScrollBar::partState()
{
    QFETCH(int, part);
    QFETCH(int, pressed);
    QFETCH(int, hover);
    QFETCH(int, state);
    QCOMPARE(xmScrollPartState(part, pressed, hover), state);
}

void TestScrollBar::paintsColoursWithoutImages()
{
    QImage canvas = solid(200, 100, Qt::black);
    XMScrollGeometry g(QSize(200, 100), 10, 8, true, true, content(0, 0, 380, 360));
    QPainter p(&canvas);
    // No images are set, so every part is filled with a colour; the left arrow is pressed and
    // nothing is hovered.
    xmPaintScrollBars(p, g, XMScrollImages(), XM_SCROLL_LEFT, XM_SCROLL_NONE);
    p.end();
    QCOMPARE(grey(canvas, 5, 95), 140);   // pressed left arrow
    QCOMPARE(grey(canvas, 185, 95), 180); // right arrow hot with its bar
    QCOMPARE(grey(canvas, 50, 95), 140);  // slider hot
    QCOMPARE(grey(canvas, 150, 95), 220); // groove
    QCOMPARE(grey(canvas, 195, 5), 220);  // vertical arrow normal
    QCOMPARE(grey(canvas, 195, 20), 180); // vertical slider normal
    QCOMPARE(canvas.pixel(195, 95), qRgb(255, 255, 255));
    QCOMPARE(grey(canvas, 100, 50), 0); // content untouched
}

void TestScrollBar::paintsImagesAndKeepsMargins()
{
    // Slider image: 2-pixel red caps left and right, green middle.
    QImage slider = solid(20, 10, Qt::green);
    for (int y = 0; y < 10; ++y)
        for (int x : {0, 1, 18, 19})
            slider.setPixel(x, y, qRgb(255, 0, 0));
    // Stretch columns 2..18 leave 2-pixel caps on each side, which stay 2 pixels at both ends of
    // the 90-pixel slider while the green middle is stretched.
    const XMStretch s{2, 0, 18, 10};
    XMScrollImages images;
    images.setHScrollSliderImage(&slider, s, &slider, s, &slider, s);
    const QImage arrow = solid(4, 4, Qt::blue);
    // Only the normal left-arrow image is set; with nothing pressed or hovered that is the one
    // drawn, while the right arrow has no image and falls back to its colour.
    images.setLeftImage(&arrow, nullptr, nullptr);
    QImage canvas = solid(200, 100, Qt::black);
    XMScrollGeometry g(QSize(200, 100), 10, 8, true, false, content(0, 0, 400, 50));
    QPainter p(&canvas);
    xmPaintScrollBars(p, g, images, XM_SCROLL_NONE, XM_SCROLL_NONE);
    p.end();
    const QRect r = g.partRect(XM_SCROLL_HSLIDER); // (10, 90, 90, 10)
    QCOMPARE(canvas.pixel(r.left() + 1, 95), qRgb(255, 0, 0));
    QCOMPARE(canvas.pixel(r.left() + 2, 95), qRgb(0, 255, 0));
    QCOMPARE(canvas.pixel(r.right() - 1, 95), qRgb(255, 0, 0));
    QCOMPARE(canvas.pixel(r.right() - 2, 95), qRgb(0, 255, 0));
    QCOMPARE(canvas.pixel(5, 95), qRgb(0, 0, 255)); // arrow scaled into its square
    QCOMPARE(grey(canvas, 195, 95), 220);           // right arrow: no image, colour
}

void TestScrollBar::imageSetterSemantics()
{
    XMScrollImages images;
    const QImage red = solid(3, 3, Qt::red);
    const QImage null;
    images.setTopImage(&red, &red, &red);
    // Setter arguments are normal, hot and pushed: a null QImage leaves that state's image as it
    // was, and a null pointer removes it.
    images.setTopImage(&null, nullptr, &null); // null image ignored, null pointer deletes
    QVERIFY(!images.image(XM_SCROLL_UP, XM_STATE_NORMAL).isNull());
    QVERIFY(images.image(XM_SCROLL_UP, XM_STATE_HOT).isNull());
    QVERIFY(!images.image(XM_SCROLL_UP, XM_STATE_PUSH).isNull());
    images.setHScrollImage(&red);
    // Without a stretch the groove's stretch rectangle is the whole image.
    QCOMPARE(images.stretchRect(XM_SCROLL_HGROOVE, 0), QRect(0, 0, 3, 3));
    images.setHScrollImage(nullptr);
    QVERIFY(images.image(XM_SCROLL_HGROOVE, 0).isNull());
    // The set keeps its own copy.
    QImage mutableImage = solid(3, 3, Qt::red);
    images.setNullScrollImage(&mutableImage);
    mutableImage.fill(Qt::blue);
    QCOMPARE(images.image(XM_SCROLL_CORNER, 0).pixel(0, 0), qRgb(255, 0, 0));
}

TALOMA_TEST_MAIN(TestScrollBar)
#include "tst_scrollbar.moc"

// The viewer's zoom model held to its formulas: fitting, zoom steps and
// limits, rescaling about a point, normalising, the bar decision, fit width,
// scrolling and the pixel under a point.
#include "TestMain.h"
#include "ViewZoomModel.h"

#include <cmath>

class TestViewZoomModel : public QObject
{
    Q_OBJECT

private:
    // Scroll settings and the view come before the image size, and the model is then fitted, so
    // every test starts from the fitted rectangle; b is the bar size.
    static ViewZoomModel model(QSize image, QSize view, bool scroll = true, int b = 16)
    {
        ViewZoomModel m;
        m.setScrollEnabled(scroll);
        m.setScrollSize(b);
        m.setSliderMinimum(20);
        m.setViewSize(view);
        m.setImageSize(image);
        m.fitWindowSize();
        return m;
    }
    // Compares the four edges exactly, since the expected values are exact in float.
    static void checkRect(const ViewRect& r, float left, float top, float right, float bottom)
    {
        QCOMPARE(r.left, left);
        QCOMPARE(r.top, top);
        QCOMPARE(r.right, right);
        QCOMPARE(r.bottom, bottom);
    }
    // No gap at the far end unless smaller than the view, never starting
    // right of 0, centred when smaller.
    static void checkNormalised(const ViewZoomModel& m)
    {
        const ViewRect& r = m.rect();
        // Allows 0.01 of float error around centring and the far edge.
        const float vw = float(m.viewWidth()), vh = float(m.viewHeight());
        if (r.width() <= vw) {
            QVERIFY(std::fabs(r.left - (vw - r.width()) / 2) < 0.01f);
        } else {
            QVERIFY(r.left <= 0.0f);
            QVERIFY(r.right >= vw - 0.01f);
        }
        if (r.height() <= vh) {
            QVERIFY(std::fabs(r.top - (vh - r.height()) / 2) < 0.01f);
        } else {
            QVERIFY(r.top <= 0.0f);
            QVERIFY(r.bottom >= vh - 0.01f);
        }
    }

private slots:
    void fittedRect_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QRectF>("expected"); // x, y, w, h

        QTest::newRow("small image at own size, centred")
            << QSize(500, 400) << QSize(1000, 800) << QRectF(250, 200, 500, 400);
        QTest::newRow("same size as the view")
            << QSize(1000, 800) << QSize(1000, 800) << QRectF(0, 0, 1000, 800);
        // 2000 by 1000 at scale 0.5 is 1000 by 500, centred vertically at (800 - 500) / 2 = 150.
        QTest::newRow("wide page fits the width")
            << QSize(2000, 1000) << QSize(1000, 800) << QRectF(0, 150, 1000, 500);
        // The height sets the scale: 800 / 3508, so the width is about 565.6, centred across.
        QTest::newRow("tall page fits the height")
            << QSize(2480, 3508) << QSize(1000, 800)
            << QRectF((1000 - 800.0f * 2480 / 3508) / 2, 0, 800.0f * 2480 / 3508, 800);
        // Both aspects are 1.25, and either fit gives scale 0.5 and exactly 1000 by 800.
        QTest::newRow("same aspect counts as wide")
            << QSize(2000, 1600) << QSize(1000, 800) << QRectF(0, 0, 1000, 800);
        // Only the width is too large, so the scale is 1000 / 1200 and the 83.3 high strip is
        // centred.
        QTest::newRow("one side too large")
            << QSize(1200, 100) << QSize(1000, 800)
            << QRectF(0, (800 - 1000.0f * 100 / 1200) / 2, 1000, 1000.0f * 100 / 1200);
    }
    void fittedRect()
    {
        QFETCH(QSize, image);
        QFETCH(QSize, view);
        QFETCH(QRectF, expected);
        const ViewZoomModel m = model(image, view);
        const ViewRect& r = m.rect();
        QVERIFY(m.isValid());
        QCOMPARE(r.left, float(expected.x()));
        QCOMPARE(r.top, float(expected.y()));
        QCOMPARE(r.width(), float(expected.width()));
        QCOMPARE(r.height(), float(expected.height()));
        // A fitted picture never shows bars and is never enlarged.
        QVERIFY(!m.hBarShown() && !m.vBarShown());
        QVERIFY(m.scale() <= 1.0);
    }

    void smallImageStaysAtFullSize()
    {
        ViewZoomModel m = model(QSize(500, 400), QSize(1000, 800));
        QCOMPARE(m.scale(), 1.0);
        checkRect(m.rect(), 250, 200, 750, 600);
        // At the fitted scale neither a normal nor a fine step out is taken; both return false and
        // the scale stays 1.
        QVERIFY(!m.zoomOut(nullptr, false));
        QVERIFY(!m.zoomOut(nullptr, true));
        QCOMPARE(m.scale(), 1.0);
    }

    void zoomInStepsStopAtTwentyTimes()
    {
        ViewZoomModel m = model(QSize(500, 400), QSize(1000, 800));
        // Each normal step multiplies the scale by 1.2.
        const double expected[] = {1.2, 1.44, 1.728, 2.0736};
        for (double e : expected) {
            QVERIFY(m.zoomIn(nullptr, false));
            QVERIFY2(std::fabs(m.scale() - e) < 1e-4, qPrintable(QString::number(m.scale())));
        }
        int steps = 4;
        double last = m.scale();
        while (m.zoomIn(nullptr, false)) {
            QVERIFY(m.scale() > last);
            QVERIFY(m.scale() <= 20.0);
            last = m.scale();
            // Stops a loop that would never reach the limit.
            QVERIFY(++steps < 30);
        }
        // The last step is cut to exactly 20 times, 500 * 20 by 400 * 20.
        QCOMPARE(m.scale(), 20.0);
        QCOMPARE(m.rect().width(), 10000.0f);
        QCOMPARE(m.rect().height(), 8000.0f);
        // 1.2^16 = 18.49, and the next step would pass 20.
        QCOMPARE(steps, 17);
        checkNormalised(m);
        QVERIFY(m.hBarShown() && m.vBarShown());
    }

    void zoomOutReturnsExactlyToFitted()
    {
        // From the fitted tall page the test zooms to the limit and back out step by step.
        ViewZoomModel m = model(QSize(2480, 3508), QSize(1000, 800));
        const ViewRect fitted = m.rect();
        while (m.zoomIn(nullptr, false)) {
        }
        int steps = 0;
        while (m.zoomOut(nullptr, false)) {
            // No step out may go below the fitted width.
            QVERIFY(m.rect().width() >= fitted.width());
            QVERIFY(++steps < 60);
        }
        // The final step out lands exactly on the fitted rectangle, not merely near it.
        checkRect(m.rect(), fitted.left, fitted.top, fitted.right, fitted.bottom);
        QVERIFY(!m.hBarShown() && !m.vBarShown());
    }

    void fineStep_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<float>("dx");
        QTest::addColumn<float>("dy");
        // A fine step adds 1 percent of the image size in each direction, at least one pixel: 500
        // by 400 gives 5 by 4, 50 by 40 gives 0.5 and 0.4, both raised to 1.
        QTest::newRow("one percent") << QSize(500, 400) << 5.0f << 4.0f;
        QTest::newRow("at least one pixel") << QSize(50, 40) << 1.0f << 1.0f;
        // 300 by 60 gives 3 across, and 0.6 on the short side, raised to 1.
        QTest::newRow("one pixel on the short side only") << QSize(300, 60) << 3.0f << 1.0f;
    }
    void fineStep()
    {
        QFETCH(QSize, image);
        QFETCH(float, dx);
        QFETCH(float, dy);
        ViewZoomModel m = model(image, QSize(1000, 800));
        const float w = m.rect().width(), h = m.rect().height();
        QVERIFY(m.zoomIn(nullptr, true));
        QCOMPARE(m.rect().width(), w + dx);
        QCOMPARE(m.rect().height(), h + dy);
        QVERIFY(m.zoomIn(nullptr, true));
        // A fine step out takes away exactly what the fine step in added.
        QVERIFY(m.zoomOut(nullptr, true));
        QCOMPARE(m.rect().width(), w + dx);
        QVERIFY(m.zoomOut(nullptr, true));
        QCOMPARE(m.rect().width(), w);
        QCOMPARE(m.rect().height(), h);
    }

    // The target snaps to the limit when it is within 0.001 of it or shows
    // the same whole percentage.
    void limitSnapping_data()
    {
        QTest::addColumn<float>("currentWidth");
        QTest::addColumn<bool>("fine");
        QTest::addColumn<float>("expectedWidth");
        // Image 500 x 400: the limit is 10000 wide (2000 percent).
        QTest::newRow("far below") << 5000.0f << false << 6000.0f;
        // 9000 * 1.2 = 10800 passes 10000 and is cut to it.
        QTest::newRow("step passes the limit") << 9000.0f << false << 10000.0f;
        // A fine step is 5 here: 9996 + 5 passes 10000.
        QTest::newRow("passes the limit by a fine step") << 9996.0f << true << 10000.0f;
        // 9993 + 5 = 9998 is 1999.6 percent, shown as 2000, so it snaps.
        QTest::newRow("shows 2000 percent already") << 9993.0f << true << 10000.0f;
        // 9990 + 5 = 9995 shows 1999 percent and is kept.
        QTest::newRow("a different percentage") << 9990.0f << true << 9995.0f;
    }
    void limitSnapping()
    {
        QFETCH(float, currentWidth);
        QFETCH(bool, fine);
        QFETCH(float, expectedWidth);
        ViewZoomModel m = model(QSize(500, 400), QSize(1000, 800));
        // Sets the width directly; the height keeps the 500 : 400 aspect.
        m.rescale(currentWidth, currentWidth * 0.8f, nullptr);
        QVERIFY(m.zoomIn(nullptr, fine));
        QCOMPARE(m.rect().width(), expectedWidth);
    }

    void zoomAboutPointKeepsThePixelUnderIt()
    {
        ViewZoomModel m = model(QSize(2480, 3508), QSize(1000, 800));
        // At its own size the page is larger than the view, so the point lies on the image.
        m.realSize();
        const QPointF p(400.0, 300.0);
        int x0 = 0, y0 = 0;
        QVERIFY(m.pixelAt(p, &x0, &y0));
        const ViewRect before = m.rect();
        QVERIFY(m.zoomIn(&p, false));
        const ViewRect& r = m.rect();
        // The share of the width left of the point must be the same before and after the zoom.
        QVERIFY(std::fabs((400.0f - r.left) / r.width() - (400.0f - before.left) / before.width()) <
                1e-5f);
        int x1 = 0, y1 = 0;
        QVERIFY(m.pixelAt(p, &x1, &y1));
        // One pixel of rounding is allowed.
        QVERIFY(std::abs(x1 - x0) <= 1 && std::abs(y1 - y0) <= 1);
    }

    void zoomAboutCentreWhenNoPoint()
    {
        ViewZoomModel m = model(QSize(500, 400), QSize(1000, 800));
        QVERIFY(m.zoomIn(nullptr, false));
        // 500 by 400 at 1.2 is 600 by 480, centred in 1000 by 800: left 200, top 160.
        checkRect(m.rect(), 200, 160, 800, 640);
    }

    void barDecision_data()
    {
        QTest::addColumn<float>("nw");
        QTest::addColumn<float>("nh");
        QTest::addColumn<bool>("hBar");
        QTest::addColumn<bool>("vBar");
        // View 1000 x 800, bar 16.
        QTest::newRow("fits") << 1000.0f << 800.0f << false << false;
        // One pixel too wide needs a horizontal bar, leaving 800 - 16 = 784 of height; 784 still
        // fits.
        QTest::newRow("wider only") << 1001.0f << 784.0f << true << false;
        // 785 is higher than the 784 left under the horizontal bar, so the vertical one is needed
        // too.
        QTest::newRow("wider, then too high for the bar") << 1001.0f << 785.0f << true << true;
        // The same rule the other way: a vertical bar leaves 984 of width.
        QTest::newRow("higher only") << 984.0f << 801.0f << false << true;
        QTest::newRow("higher, then too wide for the bar") << 985.0f << 801.0f << true << true;
    }
    void barDecision()
    {
        QFETCH(float, nw);
        QFETCH(float, nh);
        QFETCH(bool, hBar);
        QFETCH(bool, vBar);
        ViewZoomModel m = model(QSize(500, 400), QSize(1000, 800));
        m.decideBars(nw, nh);
        QCOMPARE(m.hBarShown(), hBar);
        QCOMPARE(m.vBarShown(), vBar);
        // With scrolling off no bar is shown at any size.
        ViewZoomModel off = model(QSize(500, 400), QSize(1000, 800), false);
        off.decideBars(5000, 5000);
        QVERIFY(!off.hBarShown() && !off.vBarShown());
    }

    void normaliseCentresAndClamps()
    {
        ViewZoomModel m = model(QSize(2480, 3508), QSize(1000, 800));
        m.realSize();
        QVERIFY(m.hBarShown() && m.vBarShown());
        // Moving far right or down stops with the near edges at 0.
        m.moveBy(5000, 5000);
        QCOMPARE(m.rect().left, 0.0f);
        QCOMPARE(m.rect().top, 0.0f);
        m.moveBy(-50000, -50000);
        // Moving far the other way stops with the far edges at the bars, 1000 - 16 and 800 - 16.
        QCOMPARE(m.rect().right, float(1000 - 16));
        QCOMPARE(m.rect().bottom, float(800 - 16));
        checkNormalised(m);
        // Smaller than the view: panning cannot move it off the centre.
        ViewZoomModel small = model(QSize(500, 400), QSize(1000, 800));
        small.moveBy(123, -77);
        // A picture smaller than the view stays centred whatever the move.
        checkRect(small.rect(), 250, 200, 750, 600);
    }

    void realSizeOfALargePage()
    {
        ViewZoomModel m = model(QSize(2480, 3508), QSize(1000, 800));
        m.realSize();
        QCOMPARE(m.scale(), 1.0);
        QCOMPARE(m.rect().width(), 2480.0f);
        QVERIFY(m.hBarShown() && m.vBarShown());
        checkNormalised(m);
    }

    void fitWindowWidth_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("view");
        QTest::addColumn<float>("width");
        QTest::addColumn<bool>("vBar");
        // At 1000 wide the page would be 1414 high, so the bar is shown and the width fitted is
        // 1000 - 16 = 984.
        QTest::newRow("tall page shows the bar")
            << QSize(2480, 3508) << QSize(1000, 800) << 984.0f << true;
        // 3000 by 1000 at 1000 wide is 333 high, so no bar is needed.
        QTest::newRow("wide page fits without bars")
            << QSize(3000, 1000) << QSize(1000, 800) << 1000.0f << false;
        // 1000 wide: 808 high, taller than 800; 984 wide: 795.1, fits. The
        // bar is hidden again and the width is the full view.
        QTest::newRow("fits once narrowed")
            << QSize(1000, 808) << QSize(1000, 800) << 1000.0f << false;
        // Fit width enlarges too: 100 wide becomes 1000.
        QTest::newRow("small image grows to the width")
            << QSize(100, 50) << QSize(1000, 800) << 1000.0f << false;
        // 20 times 20 is 400, below the view width, so the limit wins.
        QTest::newRow("never beyond twenty times")
            << QSize(20, 10) << QSize(1000, 800) << 400.0f << false;
    }
    void fitWindowWidth()
    {
        QFETCH(QSize, image);
        QFETCH(QSize, view);
        QFETCH(float, width);
        QFETCH(bool, vBar);
        ViewZoomModel m = model(image, view);
        m.fitWindowWidth();
        QCOMPARE(m.rect().width(), width);
        QCOMPARE(m.vBarShown(), vBar);
        QVERIFY(!m.hBarShown());
    }

    void pixelAt_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("onImage");
        QTest::addColumn<int>("px");
        QTest::addColumn<int>("py");
        // 500 x 400 at 100 percent at (250, 200) in 1000 x 800.
        QTest::newRow("first pixel") << QPointF(250, 200) << true << 0 << 0;
        QTest::newRow("last pixel") << QPointF(749.9, 599.9) << true << 499 << 399;
        QTest::newRow("middle") << QPointF(500.5, 400.5) << true << 250 << 200;
        // 750 - 250 = 500 equals the width, so the point is past the last pixel.
        QTest::newRow("right of the image") << QPointF(750, 300) << false << 0 << 0;
        QTest::newRow("above the image") << QPointF(300, 198) << false << 0 << 0;
    }
    void pixelAt()
    {
        QFETCH(QPointF, point);
        QFETCH(bool, onImage);
        QFETCH(int, px);
        QFETCH(int, py);
        const ViewZoomModel m = model(QSize(500, 400), QSize(1000, 800));
        int x = -1, y = -1;
        QCOMPARE(m.pixelAt(point, &x, &y), onImage);
        if (onImage) {
            QCOMPARE(x, px);
            QCOMPARE(y, py);
        }
    }

    void pixelAtWhenZoomed()
    {
        ViewZoomModel m = model(QSize(500, 400), QSize(1000, 800));
        while (m.zoomIn(nullptr, false)) {
        }
        // 20 screen pixels per image pixel.
        int x = 0, y = 0;
        const ViewRect& r = m.rect();
        // Each image pixel covers 20 screen pixels, so 20 * 37 + 19.5 is the last screen pixel
        // still inside pixel 37.
        QVERIFY(m.pixelAt(QPointF(r.left + 20 * 37 + 19.5, r.top + 20 * 11 + 0.5), &x, &y));
        QCOMPARE(x, 37);
        QCOMPARE(y, 11);
    }

    void arrowAndWheelStepsAreATenth()
    {
        ViewZoomModel m = model(QSize(2480, 3508), QSize(1000, 800));
        m.realSize();
        // Moves away from the edges so that neither step below is stopped by the clamp.
        m.moveBy(-1000, -1000);
        const ViewRect before = m.rect();
        m.stepHorizontally(true);
        // A step is a tenth of the content size: 2480 / 10 = 248 across and 3508 / 10 = 350.8
        // down.
        QCOMPARE(m.rect().left, before.left + 248.0f);
        m.stepVertically(false);
        QCOMPARE(m.rect().top, before.top - 350.8f);
    }

    // Dragging a slider across its whole track scrolls the whole content,
    // with a normal slider and with one held at its minimum length.
    void sliderDragCoversTheContent_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::newRow("normal slider") << QSize(2480, 3508);
        QTest::newRow("slider at minimum") << QSize(60000, 3508);
    }
    void sliderDragCoversTheContent()
    {
        QFETCH(QSize, image);
        ViewZoomModel m = model(image, QSize(1000, 800));
        m.realSize();
        // A huge move puts the content's left edge at 0.
        m.moveBy(1e9f, 0);
        QCOMPARE(m.rect().left, 0.0f);
        const QRect slider = m.scrollGeometry().partRect(XM_SCROLL_HSLIDER);
        // The slider starts right after the first bar-sized piece.
        QCOMPARE(slider.left(), 16);
        // The track is 1000 minus three bar sizes, from 16 to 968.
        const int track = 1000 - 3 * 16;
        // One-pixel drags over the whole free track must bring the content's right edge to the
        // view edge, also when the 60000 wide image holds the slider at its minimum length.
        for (int i = 0; i < track - slider.width(); ++i)
            m.dragHSlider(1);
        QVERIFY2(std::fabs(m.rect().right - float(m.viewWidth())) < 1.0f,
                 qPrintable(QString::number(m.rect().right)));
        const QRect end = m.scrollGeometry().partRect(XM_SCROLL_HSLIDER);
        QCOMPARE(end.right() + 1, 1000 - 2 * 16);
    }

    void clearedModelHasNoRectangle()
    {
        ViewZoomModel m = model(QSize(500, 400), QSize(1000, 800));
        m.realSize();
        // An empty size clears the model: no rectangle, scale 0, and zoom and pixel lookup refuse.
        m.setImageSize(QSize());
        QVERIFY(!m.isValid());
        QCOMPARE(m.scale(), 0.0);
        QVERIFY(!m.zoomIn(nullptr, false));
        QVERIFY(!m.pixelAt(QPointF(500, 400), nullptr, nullptr));
    }

    void emptyViewGivesNoRectangleAndNoCrash()
    {
        // With a zero view nothing is valid, and the calls that follow must return without
        // crashing.
        ViewZoomModel m = model(QSize(500, 400), QSize(0, 0));
        QVERIFY(!m.isValid());
        const QPointF p(0, 0);
        m.zoomIn(&p, false);
        m.zoomOut(&p, true);
        m.fitWindowWidth();
        QVERIFY(!m.pixelAt(p, nullptr, nullptr));
    }
};

TALOMA_TEST_GUILESS_MAIN(TestViewZoomModel)
#include "TestViewZoomModel.moc"

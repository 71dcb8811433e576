// XMImgView driven through real mouse, wheel, key and drop events on the
// offscreen platform: what it shows, what it emits and what it refuses.
#include "ImageFixtures.h"
#include "TestMain.h"
#include "XMImgView.h"

#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QToolTip>

#include <cmath>
#include <memory>

// The drop signal's source, so that QSignalSpy can record it.
Q_DECLARE_METATYPE(const QObject*)

namespace {
const QSize kView(640, 480);
// The colour the viewer shows where there is no picture, as compared below.
const QRgb kBackground = qRgb(250, 250, 250);

// Builds the expected turned image with the library's own rotate function; quarter turns swap
// width and height.
xm::ImagePtr turned(XMImage src, int (*turn)(XMImage, XMImage), bool quarter)
{
    XMImageInfo info;
    XMBase_GetImageInfo(src, &info);
    XMImage raw = nullptr;
    XMBase_CreateImage(quarter ? info.height : info.width, quarter ? info.width : info.height,
                       info.type, 1, &raw);
    turn(src, raw);
    return xm::ImagePtr(raw);
}

int maxDifference(const QImage& a, const QImage& b)
{
    // 256 is above any channel difference, so pictures of different sizes fail every tolerance.
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = qMax(worst, qMax(qAbs(qRed(p) - qRed(q)),
                                     qMax(qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q)))));
        }
    return worst;
}

// Composited over the viewer's background, as the widget shows it.
QImage onBackground(const QImage& picture)
{
    // Pictures with alpha are blended onto the background, as the widget shows them.
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(kBackground);
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    return out;
}
} // namespace

class TestXMImgView : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<XMImgView> m_view;

    XMImgView& view() { return *m_view; }
    // Moves the real (offscreen) pointer: the window gets enter and move
    // events as from a mouse.
    void hover(const QPoint& pos)
    {
        QCursor::setPos(view().mapToGlobal(pos));
        QCoreApplication::processEvents();
    }
    // A move with the left button held. The offscreen pointer delivers no
    // moves while a button is down, so the event goes straight in.
    void drag(const QPoint& pos)
    {
        QCursor::setPos(view().mapToGlobal(pos));
        QMouseEvent me(QEvent::MouseMove, pos, view().mapToGlobal(pos), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view(), &me);
    }
    void show(uint32_t type, int w, int h)
    {
        xm::ImagePtr img = Fixtures::makeImage(type, uint32_t(w), uint32_t(h));
        QCOMPARE(view().setImage(img.get()), 0);
    }
    // 1600 by 1200 at its own size is larger than the 640 by 480 view, so both bars are shown.
    void realSizeLargePage()
    {
        show(4, 1600, 1200);
        QCOMPARE(view().realSize(), 0);
        QVERIFY(view().zoomModel().hBarShown() && view().zoomModel().vBarShown());
    }
    void wheel(const QPoint& at, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The delta goes in the vertical angle delta; 120 is one wheel notch.
        QWheelEvent e(QPointF(at), QPointF(view().mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view(), &e);
    }
    QRect partRect(int part) const { return m_view->zoomModel().scrollGeometry().partRect(part); }
    // Grabs what the widget paints, converted so that pixels compare as RGB32.
    QImage shown() { return view().grab().toImage().convertToFormat(QImage::Format_RGB32); }

private slots:
    // QSignalSpy can only record the drop signal's source after this type is registered.
    void initTestCase() { qRegisterMetaType<const QObject*>(); }
    void init()
    {
        // Each test gets a new viewer; the bar settings are made before any image, as
        // settingsOnlyWithoutAnImage shows they are refused once one is set.
        m_view = std::make_unique<XMImgView>();
        QCOMPARE(view().enableScroll(true), 0);
        QCOMPARE(view().setScrollSize(16), 0);
        QCOMPARE(view().setScrollSliderMinSize(20), 0);
        view().resize(kView);
        view().move(0, 0);
        view().show();
        QVERIFY(QTest::qWaitForWindowExposed(&view()));
        // The pointer starts inside the window, so later hovers arrive as moves.
        hover(QPoint(5, 5));
    }
    void cleanup()
    {
        // A tooltip left open would carry into the next test.
        QToolTip::hideText();
        m_view.reset();
    }

    void showsItsOwnCopy_data()
    {
        QTest::addColumn<uint>("type");
        for (uint t = 1; t <= 6; ++t)
            QTest::newRow(qPrintable(QString("type %1").arg(t))) << t;
    }
    void showsItsOwnCopy()
    {
        QFETCH(uint, type);
        QSignalSpy scale(&view(), &XMImgView::scaleChanged);
        xm::ImagePtr img = Fixtures::makeImage(type, 320, 240, 3);
        const QImage expected = onBackground(Fixtures::toQImage(img.get()));
        QCOMPARE(view().setImage(img.get()), 0);
        XMImage own = nullptr;
        QCOMPARE(view().getImage(&own), 0);
        QVERIFY(own && own != img.get());
        QVERIFY(Fixtures::samePixels(own, img.get()));
        img.reset(); // the caller's handle goes; the viewer keeps its copy
        // One signal, scale 1: 320 by 240 fits in 640 by 480 at its own size.
        QCOMPARE(scale.count(), 1);
        QCOMPARE(scale.at(0).at(0).toDouble(), 1.0);
        const QImage screen = shown();
        // Pictures with alpha are blended once more on the way: one level off.
        QVERIFY(maxDifference(screen.copy(160, 120, 320, 240), expected) <= (type >= 5 ? 1 : 0));
        // (100, 100) lies outside the centred picture.
        QCOMPARE(screen.pixel(100, 100), kBackground);
    }

    void failedCopyKeepsThePreviousImage()
    {
        show(4, 320, 240);
        QSignalSpy scale(&view(), &XMImgView::scaleChanged);
        // A null image is refused, the previous copy stays and no scale is emitted.
        QCOMPARE(view().setImage(nullptr), int(XM_INVALID_ARG));
        XMImage own = nullptr;
        view().getImage(&own);
        QVERIFY(own);
        QCOMPARE(scale.count(), 0);
        QCOMPARE(view().getImage(nullptr), 3);
    }

    // A new image of the same size keeps the zoom and position and emits nothing; one of a
    // different size is fitted anew.
    void samePageSizeKeepsZoomAndPosition()
    {
        show(4, 1600, 1200);
        const QPoint at(200, 150);
        QCOMPARE(view().zoomIn(&at), 0);
        QCOMPARE(view().zoomIn(&at), 0);
        const ViewRect before = view().zoomModel().rect();
        QSignalSpy scale(&view(), &XMImgView::scaleChanged);
        xm::ImagePtr next = Fixtures::makeImage(2, 1600, 1200, 9);
        QCOMPARE(view().setImage(next.get()), 0);
        QCOMPARE(scale.count(), 0);
        QCOMPARE(view().zoomModel().rect().left, before.left);
        QCOMPARE(view().zoomModel().rect().width(), before.width());
        xm::ImagePtr other = Fixtures::makeImage(2, 1200, 1600);
        QCOMPARE(view().setImage(other.get()), 0);
        QCOMPARE(scale.count(), 1);
        // 1200 by 1600 is fitted by height: 480 / 1600 = 0.3.
        QCOMPARE(scale.at(0).at(0).toDouble(), 480.0 / 1600.0);
    }

    void clearShowsOnlyTheBackground()
    {
        show(4, 320, 240);
        QSignalSpy scale(&view(), &XMImgView::scaleChanged);
        QCOMPARE(view().clearImage(), 0);
        QCOMPARE(scale.count(), 1);
        QCOMPARE(scale.at(0).at(0).toDouble(), 0.0);
        // Preset to a non-null value, so the check below proves getImage wrote null.
        XMImage own = reinterpret_cast<XMImage>(1);
        QCOMPARE(view().getImage(&own), 0);
        QVERIFY(!own);
        const QImage screen = shown();
        QCOMPARE(screen.pixel(320, 240), kBackground);
        QCOMPARE(screen.pixel(635, 475), kBackground);
    }

    void operationsWithoutAnImageAreRefused()
    {
        QSignalSpy scale(&view(), &XMImgView::scaleChanged);
        const QPoint p(10, 10);
        // Without an image each command returns 1, and clicks and wheel turns change nothing.
        QCOMPARE(view().fitWindowSize(), 1);
        QCOMPARE(view().fitWindowWidth(), 1);
        QCOMPARE(view().realSize(), 1);
        QCOMPARE(view().zoomIn(nullptr), 1);
        QCOMPARE(view().zoomOut(&p), 1);
        QCOMPARE(view().rotate180(), 1);
        QCOMPARE(view().rotateLeft(), 1);
        QCOMPARE(view().rotateRight(), 1);
        hover(QPoint(300, 200));
        QTest::mouseClick(&view(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
        wheel(QPoint(300, 200), 120);
        QCOMPARE(scale.count(), 0);
    }

    void settingsOnlyWithoutAnImage()
    {
        // Sizes 9 and 21 and minimum lengths 7 and 65 are refused with 3; size 20 is taken.
        QCOMPARE(view().setScrollSize(9), 3);
        QCOMPARE(view().setScrollSize(21), 3);
        QCOMPARE(view().setScrollSliderMinSize(7), 3);
        QCOMPARE(view().setScrollSliderMinSize(65), 3);
        QCOMPARE(view().setScrollSize(20), 0);
        const QImage corner(4, 4, QImage::Format_RGB32);
        QCOMPARE(view().setNullScrollImage(&corner), 0);
        show(4, 320, 240);
        // Once an image is shown the bar settings return 1, while showColorInfo is still allowed.
        QCOMPARE(view().enableScroll(false), 1);
        QCOMPARE(view().setScrollSize(12), 1);
        QCOMPARE(view().setScrollSliderMinSize(30), 1);
        QCOMPARE(view().setNullScrollImage(&corner), 1);
        QCOMPARE(view().setLeftImage(&corner, &corner, &corner), 1);
        QCOMPARE(view().showColorInfo(true), 0);
    }

    void zoomCommandsEmitTheScale()
    {
        show(4, 1200, 1600);
        QSignalSpy scale(&view(), &XMImgView::scaleChanged);
        QCOMPARE(view().realSize(), 0);
        // At 640 wide the page would be 853 high, so the bar is shown and the width is 624: 624 /
        // 1200 = 0.52.
        QCOMPARE(view().fitWindowWidth(), 0);
        QVERIFY(view().zoomModel().vBarShown());
        QCOMPARE(view().fitWindowSize(), 0);
        QCOMPARE(scale.count(), 3);
        QCOMPARE(scale.at(0).at(0).toDouble(), 1.0);
        QCOMPARE(scale.at(1).at(0).toDouble(), 0.52);
        // The whole page fitted: 480 / 1600 = 0.3.
        QCOMPARE(scale.at(2).at(0).toDouble(), 0.3);
        // Zooming out at the fitted size returns 0 but emits no scale.
        QCOMPARE(view().zoomOut(nullptr), 0); // already fitted
        QCOMPARE(scale.count(), 3);
    }

    void wheelZoomsAboutThePointer()
    {
        realSizeLargePage();
        QSignalSpy scale(&view(), &XMImgView::scaleChanged);
        const QPoint at(200, 150);
        hover(at);
        int x0 = 0, y0 = 0;
        QVERIFY(view().zoomModel().pixelAt(at, &x0, &y0));
        wheel(at, 120);
        QCOMPARE(scale.count(), 1);
        // One notch up is one step of 1.2.
        QVERIFY(std::fabs(scale.last().at(0).toDouble() - 1.2) < 1e-6);
        int x1 = 0, y1 = 0;
        QVERIFY(view().zoomModel().pixelAt(at, &x1, &y1));
        QVERIFY(std::abs(x1 - x0) <= 1 && std::abs(y1 - y0) <= 1);
        wheel(at, 120, Qt::ControlModifier); // the fine step: 1 percent of 1600
        // 1600 * 1.2 = 1920, plus the fine step of 16.
        QCOMPARE(view().zoomModel().rect().width(), 1920.0f + 16.0f);
        wheel(at, -120);
        // One notch down divides by 1.2.
        QCOMPARE(view().zoomModel().rect().width(), 1936.0f / 1.2f);
        QCOMPARE(scale.count(), 3);
    }

    void wheelDoesNotZoomBelowTheFittedSize()
    {
        show(4, 320, 240);
        QSignalSpy scale(&view(), &XMImgView::scaleChanged);
        // At the fitted size a notch down zooms no further and emits nothing.
        wheel(QPoint(200, 150), -120);
        QCOMPARE(scale.count(), 0);
        QCOMPARE(view().scale(), 1.0);
    }

    void wheelOverABarScrolls()
    {
        realSizeLargePage();
        const float top = view().zoomModel().rect().top;
        const QPoint onV = partRect(XM_SCROLL_VGROOVE).center();
        hover(onV);
        wheel(onV, -120);
        // Over a bar the wheel scrolls by its delta in pixels instead of zooming.
        QCOMPARE(view().zoomModel().rect().top, top - 120.0f);
        QCOMPARE(view().scale(), 1.0);
    }

    void panningMovesTheContent()
    {
        realSizeLargePage();
        const ViewRect before = view().zoomModel().rect();
        QSignalSpy pos(&view(), &XMImgView::mousePos);
        QSignalSpy esc(&view(), &XMImgView::escape);
        hover(QPoint(300, 200));
        // Positions reported while hovering are cleared so that only those during the pan count.
        pos.clear();
        QTest::mousePress(&view(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
        QVERIFY(view().isPanning());
        QCOMPARE(view().cursor().shape(), Qt::ClosedHandCursor);
        drag(QPoint(250, 170));
        QCOMPARE(pos.count(), 0); // nothing is reported while panning
        // While panning, zoom commands are refused and Escape emits nothing.
        QCOMPARE(view().zoomIn(nullptr), 1);
        QTest::keyClick(&view(), Qt::Key_Escape);
        QCOMPARE(esc.count(), 0);
        QTest::mouseRelease(&view(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 170));
        QVERIFY(!view().isPanning());
        // The drag was (-50, -30), and the content moves by the same.
        QCOMPARE(view().zoomModel().rect().left, before.left - 50);
        QCOMPARE(view().zoomModel().rect().top, before.top - 30);
        QTest::keyClick(&view(), Qt::Key_Escape);
        // After the release Escape is emitted.
        QCOMPARE(esc.count(), 1);
    }

    void panningASmallImageLeavesItCentred()
    {
        show(4, 320, 240);
        hover(QPoint(20, 20)); // outside the picture still starts a pan
        QTest::mousePress(&view(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QVERIFY(view().isPanning());
        drag(QPoint(120, 90));
        QTest::mouseRelease(&view(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 90));
        // The centred 320 by 240 picture is back at (160, 120) after the pan.
        QCOMPARE(view().zoomModel().rect().left, 160.0f);
        QCOMPARE(view().zoomModel().rect().top, 120.0f);
    }

    void arrowsScrollATenthOnRelease()
    {
        realSizeLargePage();
        const float left = view().zoomModel().rect().left;
        const QPoint right = partRect(XM_SCROLL_RIGHT).center();
        hover(right);
        QCOMPARE(view().hoverPart(), int(XM_SCROLL_RIGHT));
        QTest::mousePress(&view(), Qt::LeftButton, Qt::NoModifier, right);
        QCOMPARE(view().pressedPart(), int(XM_SCROLL_RIGHT));
        QTest::mouseRelease(&view(), Qt::LeftButton, Qt::NoModifier, right);
        // Releasing on the arrow it was pressed on scrolls by a tenth of the 1600 wide content,
        // 160 pixels.
        QCOMPARE(view().zoomModel().rect().left, left - 160.0f);
        // Released on another arrow: nothing.
        const QPoint leftArrow = partRect(XM_SCROLL_LEFT).center();
        QTest::mousePress(&view(), Qt::LeftButton, Qt::NoModifier, right);
        // Pressing on one arrow and releasing on another scrolls nothing and clears the pressed
        // part.
        drag(leftArrow);
        QTest::mouseRelease(&view(), Qt::LeftButton, Qt::NoModifier, leftArrow);
        QCOMPARE(view().zoomModel().rect().left, left - 160.0f);
        QCOMPARE(view().pressedPart(), int(XM_SCROLL_NONE));
    }

    void sliderFollowsTheMouse()
    {
        realSizeLargePage();
        const QRect slider = partRect(XM_SCROLL_VSLIDER);
        const QPoint start = slider.center();
        hover(start);
        QTest::mousePress(&view(), Qt::LeftButton, Qt::NoModifier, start);
        QCOMPARE(view().pressedPart(), int(XM_SCROLL_VSLIDER));
        drag(start + QPoint(0, 40));
        QTest::mouseRelease(&view(), Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 40));
        // The slider follows the 40 pixel drag within one pixel.
        QVERIFY(std::abs(partRect(XM_SCROLL_VSLIDER).top() - (slider.top() + 40)) <= 1);
    }

    void pointerPositionAndColour()
    {
        xm::ImagePtr img = Fixtures::makeImage(4, 320, 240, 5);
        QCOMPARE(view().setImage(img.get()), 0);
        QCOMPARE(view().showColorInfo(true), 0);
        QSignalSpy pos(&view(), &XMImgView::mousePos);
        // The picture sits at (160, 120) at its own size, so this point is image pixel (33, 44).
        hover(QPoint(160 + 33, 120 + 44));
        QVERIFY(!pos.isEmpty());
        QCOMPARE(pos.last().at(0).toInt(), 33);
        QCOMPARE(pos.last().at(1).toInt(), 44);
        QCOMPARE(view().cursor().shape(), Qt::CrossCursor);
        const QColor c = Fixtures::toQImage(img.get()).pixelColor(33, 44);
        const QString expected =
            QString::asprintf("X: 33, Y: 44\nRGB(%d, %d, %d)\nHTML(#%02X%02X%02X)", c.red(),
                              c.green(), c.blue(), c.red(), c.green(), c.blue());
        // The tooltip text is polled until it matches or the wait runs out.
        QTRY_COMPARE(QToolTip::text(), expected);
        hover(QPoint(20, 20)); // off the picture
        // Off the picture the position is reported as (0, 0).
        QCOMPARE(pos.last().at(0).toInt(), 0);
        QCOMPARE(pos.last().at(1).toInt(), 0);
        QCOMPARE(view().cursor().shape(), Qt::ArrowCursor);
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void pointerOnABarReportsNothing()
    {
        realSizeLargePage();
        QCOMPARE(view().showColorInfo(true), 0);
        QSignalSpy pos(&view(), &XMImgView::mousePos);
        hover(QPoint(300, 200));
        // Over the picture at least one coordinate is non-zero.
        QVERIFY(pos.last().at(0).toInt() != 0 || pos.last().at(1).toInt() != 0);
        hover(partRect(XM_SCROLL_HGROOVE).center());
        // Over a bar the position is (0, 0) again and the cursor is the arrow.
        QCOMPARE(pos.last().at(0).toInt(), 0);
        QCOMPARE(pos.last().at(1).toInt(), 0);
        QCOMPARE(view().cursor().shape(), Qt::ArrowCursor);
        QVERIFY(xmIsHorizontalPart(view().hoverPart()));
    }

    void doubleClickOnlyOffTheBars()
    {
        realSizeLargePage();
        QSignalSpy dbl(&view(), &XMImgView::doubleClicked);
        hover(QPoint(300, 200));
        QTest::mouseDClick(&view(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
        QCOMPARE(dbl.count(), 1);
        const QPoint bar = partRect(XM_SCROLL_VGROOVE).center();
        hover(bar);
        QTest::mouseDClick(&view(), Qt::LeftButton, Qt::NoModifier, bar);
        // A double-click on a bar emits nothing.
        QCOMPARE(dbl.count(), 1);
    }

    void leavingReportsNoPosition()
    {
        show(4, 320, 240);
        QSignalSpy pos(&view(), &XMImgView::mousePos);
        hover(QPoint(200, 200));
        QEvent leave(QEvent::Leave);
        // The leave event is sent directly; the position goes to 0 and no part stays hovered.
        QApplication::sendEvent(&view(), &leave);
        QCOMPARE(pos.last().at(0).toInt(), 0);
        QCOMPARE(view().hoverPart(), int(XM_SCROLL_NONE));
    }

    void dropsAreReportedNotOpened()
    {
        show(4, 320, 240);
        QSignalSpy dropped(&view(), &XMImgView::drop);
        QMimeData mime;
        // Only the local files are reported, with their paths as given, space included; the web
        // link is left out.
        mime.setUrls({QUrl::fromLocalFile("/tmp/a.png"), QUrl::fromLocalFile("/tmp/b c.tif"),
                      QUrl("https://example.org/x.png")});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&view(), &enter);
        QVERIFY(enter.isAccepted());
        // While a drag is over the viewer it is busy and refuses zooming.
        QVERIFY(view().isBusy());
        QCOMPARE(view().zoomIn(nullptr), 1);
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view(), &drop);
        QVERIFY(!view().isBusy());
        QCOMPARE(dropped.count(), 1);
        // Argument 1 is the path list; argument 0 is the source.
        QCOMPARE(dropped.at(0).at(1).toStringList(), QStringList({"/tmp/a.png", "/tmp/b c.tif"}));
        // Plain text is not a drop.
        QMimeData text;
        text.setText("hello");
        QDragEnterEvent other(QPoint(100, 100), Qt::CopyAction, &text, Qt::LeftButton,
                              Qt::NoModifier);
        // A drag of plain text is not taken and the viewer is not busy.
        QApplication::sendEvent(&view(), &other);
        QVERIFY(!view().isBusy());
        // Entering and then leaving without a drop leaves the viewer not busy.
        QApplication::sendEvent(&view(), &enter);
        QDragLeaveEvent leave;
        QApplication::sendEvent(&view(), &leave);
        QVERIFY(!view().isBusy());
    }

    void resizeReturnsToTheFittedView()
    {
        show(4, 1600, 1200);
        QCOMPARE(view().realSize(), 0);
        QSignalSpy scale(&view(), &XMImgView::scaleChanged);
        view().resize(800, 450);
        // A resize while at its own size returns to the fitted view.
        QTRY_COMPARE(scale.count(), 1);
        // 1600 by 1200 in 800 by 450: the height wins, 450 / 1200 = 0.375, and 600 by 450 needs no
        // bars.
        QCOMPARE(scale.at(0).at(0).toDouble(), 0.375);
        QVERIFY(!view().zoomModel().hBarShown() && !view().zoomModel().vBarShown());
    }

    void rotationTurnsOnlyTheViewersCopy()
    {
        xm::ImagePtr img = Fixtures::makeImage(4, 320, 200, 2);
        // The DPI values are made unequal so the turn can be seen to swap them.
        XMBase_SetImageDpi(img.get(), 300, 150);
        QCOMPARE(view().setImage(img.get()), 0);
        QSignalSpy scale(&view(), &XMImgView::scaleChanged);
        QCOMPARE(view().rotateLeft(), 0);
        QCOMPARE(scale.count(), 1);
        XMImage own = nullptr;
        view().getImage(&own);
        QVERIFY(Fixtures::samePixels(own, turned(img.get(), XMBase_ImageRotateLeft, true).get()));
        uint32_t xDpi = 0, yDpi = 0;
        XMBase_GetImageDpi(own, &xDpi, &yDpi);
        QCOMPARE(xDpi, 150u);
        QCOMPARE(yDpi, 300u);
        // 320 by 200 turned is 200 by 320, which fits in 480 high at its own size.
        QCOMPARE(view().zoomModel().rect().width(), 200.0f);
        QCOMPARE(view().rotateRight(), 0);
        view().getImage(&own);
        QVERIFY(Fixtures::samePixels(own, img.get()));
        const ViewRect before = view().zoomModel().rect();
        scale.clear();
        QCOMPARE(view().rotate180(), 0);
        // A half turn keeps the size, so nothing is emitted and the position stays.
        QCOMPARE(scale.count(), 0);
        QCOMPARE(view().zoomModel().rect().left, before.left);
        view().getImage(&own);
        QVERIFY(Fixtures::samePixels(own, turned(img.get(), XMBase_ImageRotate180, false).get()));
        // The screen shows the turned copy.
        const QImage expected = Fixtures::toQImage(own);
        // The turned 320 by 200 copy is centred at (160, 140).
        QCOMPARE(shown().copy(160, 140, 320, 200), onBackground(expected));
    }

    void destructorReportsNoScale()
    {
        show(4, 320, 240);
        QSignalSpy scale(m_view.get(), &XMImgView::scaleChanged);
        m_view.reset();
        // Destroying the viewer emits scale 0 once.
        QCOMPARE(scale.count(), 1);
        QCOMPARE(scale.at(0).at(0).toDouble(), 0.0);
    }
};

TALOMA_TEST_MAIN(TestXMImgView)
#include "TestXMImgView.moc"

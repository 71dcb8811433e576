// Mouse, keyboard, wheel, scroll bar and drag-and-drop handling of the bar,
// driven with real events on an offscreen window.
#include "TestMain.h"
#include "ThumbTestFiles.h"
#include "XMImgThumb.h"

#include <QDialog>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWindow>

namespace {
// QTest moves a widget's pointer through the cursor, without buttons; a
// drag needs the held button in the event.
void dragTo(QWidget* w, QPoint pos, Qt::KeyboardModifiers mods = {})
{
    // The held-buttons set carries LeftButton while the changed button is NoButton, so the bar
    // treats this as a move during a press; the global position is mapped from the same point so
    // both coordinates agree.
    QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, mods);
    QApplication::sendEvent(w, &e);
}
// Asks each index up to the count for its selecting flag and keeps the set ones in ascending
// order; result codes are ignored, so an empty bar gives an empty list.
QList<int> selection(XMImgThumb& bar)
{
    QList<int> out;
    int n = 0;
    bar.getItemCount(&n);
    for (int i = 0; i < n; ++i) {
        bool s = false;
        bar.getItemSelecting(i, &s);
        if (s)
            out << i;
    }
    return out;
}
} // namespace

// Each slot starts from the bar built by init, with 8 pages and item 0 current, and cleanup
// destroys it, so no selection, scroll or zoom carries over between tests.
class TestThumbInput : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void clickSelectsOne();
    void ctrlTogglesOnRelease();
    void shiftSelectsRange();
    void pressOnSelectedKeepsSelectionUntilRelease();
    void clickOnEmptySpaceClears();
    void rubberBandSelectsAndAutoScrolls();
    void rubberBandOfNothingClears();
    void rightClickAndContextMenu();
    void doubleClick();
    void keys_data();
    void keys();
    void keysInStrips();
    void wheelScrollsAndZooms();
    void scrollArrowsAndSlider();
    void hoverAndLeave();
    void busyRefusals();
    void modalDialogClearsHover();
    void dropReportsPositionAndMarker();
    void dropOnEmptyBarAndScrollBar();
    void dragOutCarriesUrlsAndPicture();
    void dragStartsFromTheCurrentItem();

private:
    // Item i's cell centre in widget coordinates, read from the bar's geometry at call time, so it
    // follows any scrolling done earlier in the same test.
    QPoint centre(int i) const { return m_bar->geometry().cellInWidget(i).center(); }
    // Owns the generated picture files that the bar lists.
    std::unique_ptr<ThumbTestFiles> m_files;
    QStringList m_pages;
    // Destroyed in cleanup before the next init builds a new one.
    std::unique_ptr<XMImgThumb> m_bar;
};

void TestThumbInput::init()
{
    m_files = std::make_unique<ThumbTestFiles>();
    // Eight generated pages, later also used as sources for drops and reloads.
    m_pages = m_files->make(8);
    m_bar = std::make_unique<XMImgThumb>();
    // Grid of two columns with a vertical bar: 8 items are 610 pixels high.
    m_bar->resize(300, 600);
    m_bar->show();
    // Geometry and hit tests need a shown, exposed window; without this wait the clicks may land
    // before layout.
    QVERIFY(QTest::qWaitForWindowExposed(m_bar.get()));
    QCOMPARE(m_bar->addItems(m_pages, false), 0);
    // Makes item 0 current, selected and the anchor; several tests rely on that starting selection
    // of {0}.
    QCOMPARE(m_bar->setCurrItem(0), 0);
    // The content is taller than the widget, so the scroll tests have exactly 10 pixels to move.
    QVERIFY(m_bar->geometry().vShown);
}

void TestThumbInput::cleanup()
{
    m_bar.reset();
}

void TestThumbInput::clickSelectsOne()
{
    // Records the bar's signals as short strings such as "curr 3" and "sel" for order checks.
    ThumbSignalLog log(m_bar.get());
    QTest::mouseClick(m_bar.get(), Qt::LeftButton, {}, centre(3));
    QCOMPARE(m_bar->currentIndex(), 3);
    QCOMPARE(m_bar->anchorIndex(), 3);
    QCOMPARE(selection(*m_bar), QList<int>{3});
    // The current-item signal comes before the selection signal.
    QCOMPARE(log.take(), (QStringList{"curr 3", "sel"}));
    // A completed click leaves no pending interaction behind.
    QVERIFY(!m_bar->isBusy());
}

void TestThumbInput::ctrlTogglesOnRelease()
{
    // With Ctrl held, the press moves the current item at once but leaves toggling until the
    // release.
    QTest::mousePress(m_bar.get(), Qt::LeftButton, Qt::ControlModifier, centre(2));
    QCOMPARE(m_bar->currentIndex(), 2);
    QCOMPARE(selection(*m_bar), QList<int>{0}); // nothing yet
    QTest::mouseRelease(m_bar.get(), Qt::LeftButton, Qt::ControlModifier, centre(2));
    QCOMPARE(selection(*m_bar), (QList<int>{0, 2}));
    // A Ctrl click on the selected item 0 deselects it, yet the anchor still moves to it.
    QTest::mouseClick(m_bar.get(), Qt::LeftButton, Qt::ControlModifier, centre(0));
    QCOMPARE(selection(*m_bar), QList<int>{2});
    QCOMPARE(m_bar->anchorIndex(), 0);
    // Ctrl+drag of an unselected item starts no drag.
    QTest::mousePress(m_bar.get(), Qt::LeftButton, Qt::ControlModifier, centre(0));
    dragTo(m_bar.get(), centre(0) + QPoint(40, 0), Qt::ControlModifier);
    // The 40-pixel move passed the drag distance, but because the item was unselected the press is
    // still pending.
    QCOMPARE(m_bar->pressedIndex(), 0); // still pending, no drag ran
    QTest::mouseRelease(m_bar.get(), Qt::LeftButton, Qt::ControlModifier,
                        centre(0) + QPoint(40, 0));
    // The release toggles item 0 back on even though the pointer moved off its centre.
    QCOMPARE(selection(*m_bar), (QList<int>{0, 2}));
}

void TestThumbInput::shiftSelectsRange()
{
    QTest::mouseClick(m_bar.get(), Qt::LeftButton, {}, centre(1));
    // Shift selects the whole range from the anchor to the clicked item and moves only the current
    // item.
    QTest::mouseClick(m_bar.get(), Qt::LeftButton, Qt::ShiftModifier, centre(4));
    QCOMPARE(selection(*m_bar), (QList<int>{1, 2, 3, 4}));
    QCOMPARE(m_bar->currentIndex(), 4);
    QCOMPARE(m_bar->anchorIndex(), 1);
    QTest::mouseClick(m_bar.get(), Qt::LeftButton, Qt::ShiftModifier, centre(0));
    // A second Shift click replaces the range instead of adding to it: anchor 1 to item 0 gives
    // {0, 1}.
    QCOMPARE(selection(*m_bar), (QList<int>{0, 1}));
    // Without an anchor only the clicked item is selected.
    m_bar->removeAllItems(0);
    QCOMPARE(m_bar->addItems(m_pages.mid(0, 4), false), 0);
    // Listing items again without choosing a current one leaves no anchor.
    QCOMPARE(m_bar->anchorIndex(), -1);
    QTest::mouseClick(m_bar.get(), Qt::LeftButton, Qt::ShiftModifier, centre(2));
    QCOMPARE(selection(*m_bar), QList<int>{2});
    // The Shift click does not set an anchor either.
    QCOMPARE(m_bar->anchorIndex(), -1);
}

void TestThumbInput::pressOnSelectedKeepsSelectionUntilRelease()
{
    QTest::mouseClick(m_bar.get(), Qt::LeftButton, {}, centre(1));
    QTest::mouseClick(m_bar.get(), Qt::LeftButton, Qt::ShiftModifier, centre(3));
    // A plain press on an item of a multiple selection keeps all three selected.
    QTest::mousePress(m_bar.get(), Qt::LeftButton, {}, centre(2));
    QCOMPARE(selection(*m_bar), (QList<int>{1, 2, 3}));
    QCOMPARE(m_bar->pressedIndex(), 2);
    // The pressed index stays recorded until release so the whole selection could be dragged.
    QVERIFY(m_bar->isBusy()); // an item drag may start
    QTest::mouseRelease(m_bar.get(), Qt::LeftButton, {}, centre(2));
    // With no drag, the release collapses the selection to the pressed item.
    QCOMPARE(selection(*m_bar), QList<int>{2});
    QCOMPARE(m_bar->pressedIndex(), -1);
}

void TestThumbInput::clickOnEmptySpaceClears()
{
    // At x 135 the point lies in no cell.
    const QPoint gap(135, 80); // between the two columns
    QTest::mousePress(m_bar.get(), Qt::LeftButton, {}, gap);
    // The press alone does not clear; it may still become a rubber band.
    QCOMPARE(selection(*m_bar), QList<int>{0});
    ThumbSignalLog log(m_bar.get());
    QTest::mouseRelease(m_bar.get(), Qt::LeftButton, {}, gap);
    QCOMPARE(selection(*m_bar), QList<int>{});
    // The release emits only a selection signal; no current-item signal is sent.
    QCOMPARE(log.take(), QStringList{"sel"});
    QCOMPARE(m_bar->currentIndex(), 0); // the current item stays
}

void TestThumbInput::rubberBandSelectsAndAutoScrolls()
{
    const QPoint start(135, 5);
    QTest::mousePress(m_bar.get(), Qt::LeftButton, {}, start);
    // A one-pixel move from the press stays under the drag distance.
    dragTo(m_bar.get(), QPoint(136, 6)); // below the drag distance
    QVERIFY(!m_bar->rubberBandShown());
    dragTo(m_bar.get(), QPoint(200, 200));
    QVERIFY(m_bar->rubberBandShown());
    // The band from x 135 to 200 crosses only the right column's items 1 and 3.
    QCOMPARE(selection(*m_bar), (QList<int>{1, 3}));
    dragTo(m_bar.get(), QPoint(20, 200));
    // Moving back left recomputes the selection from the band alone, so the right column drops
    // out.
    QCOMPARE(selection(*m_bar), (QList<int>{0, 2}));
    // Below the widget: the content moves up by the overshoot.
    dragTo(m_bar.get(), QPoint(20, 605));
    // The pointer is 5 pixels below the 600-pixel widget, so the content scrolls by 5.
    QCOMPARE(m_bar->geometry().content.top, -5.0);
    dragTo(m_bar.get(), QPoint(20, 650));
    // A 50-pixel overshoot would scroll by 50, but only 10 pixels of content remain.
    QCOMPARE(m_bar->geometry().content.top, -10.0); // clamped at the end
    QTest::mouseRelease(m_bar.get(), Qt::LeftButton, {}, QPoint(20, 650));
    QVERIFY(!m_bar->rubberBandShown());
    // With the content scrolled, the band now reaches the lower left cells, so every left-column
    // item is selected.
    QCOMPARE(selection(*m_bar), (QList<int>{0, 2, 4, 6}));
    QVERIFY(!m_bar->isBusy());
}

void TestThumbInput::rubberBandOfNothingClears()
{
    QTest::mousePress(m_bar.get(), Qt::LeftButton, {}, QPoint(133, 20));
    // Both corners stay within the column gap, so the shown band touches no cell.
    dragTo(m_bar.get(), QPoint(138, 140)); // inside the gap only
    QVERIFY(m_bar->rubberBandShown());
    // The earlier selection of item 0 is cleared during the drag, not only on release.
    QCOMPARE(selection(*m_bar), QList<int>{});
    QTest::mouseRelease(m_bar.get(), Qt::LeftButton, {}, QPoint(138, 140));
    QCOMPARE(selection(*m_bar), QList<int>{});
}

void TestThumbInput::rightClickAndContextMenu()
{
    ThumbSignalLog log(m_bar.get());
    // A right click on an unselected item selects it alone and makes it current, like a left
    // click.
    QTest::mouseClick(m_bar.get(), Qt::RightButton, {}, centre(3));
    QCOMPARE(selection(*m_bar), QList<int>{3});
    QCOMPARE(m_bar->currentIndex(), 3);
    QContextMenuEvent onItem(QContextMenuEvent::Mouse, centre(3));
    QApplication::sendEvent(m_bar.get(), &onItem);
    // The empty-space menu reports -1.
    QContextMenuEvent onEmpty(QContextMenuEvent::Mouse, QPoint(135, 80));
    QApplication::sendEvent(m_bar.get(), &onEmpty);
    // At x 295 the point is on the scroll bar, which sends no menu signal, so the log holds only
    // two menu entries.
    QContextMenuEvent onBar(QContextMenuEvent::Mouse, QPoint(295, 300));
    QApplication::sendEvent(m_bar.get(), &onBar);
    QCOMPARE(log.take(), (QStringList{"curr 3", "sel", "menu 3", "menu -1"}));
    // Right click on a selected item of several keeps them; on empty space clears.
    QTest::mouseClick(m_bar.get(), Qt::LeftButton, Qt::ShiftModifier, centre(5));
    // A right click on item 4 inside the range 3 to 5 keeps the range.
    QTest::mouseClick(m_bar.get(), Qt::RightButton, {}, centre(4));
    QCOMPARE(selection(*m_bar), (QList<int>{3, 4, 5}));
    QTest::mouseClick(m_bar.get(), Qt::RightButton, Qt::ControlModifier, centre(0));
    // A right click with Ctrl does not change the current item.
    QCOMPARE(m_bar->currentIndex(), 4);
    QTest::mouseClick(m_bar.get(), Qt::RightButton, {}, QPoint(135, 80));
    QCOMPARE(selection(*m_bar), QList<int>{});
}

void TestThumbInput::doubleClick()
{
    ThumbSignalLog log(m_bar.get());
    // The click parts of a double click also emit current and selection signals; they are removed
    // below so only the double-click reports are compared.
    QTest::mouseDClick(m_bar.get(), Qt::LeftButton, {}, centre(2));
    QTest::mouseDClick(m_bar.get(), Qt::LeftButton, {}, QPoint(135, 80));
    QStringList got = log.take();
    got.removeAll("curr 2");
    got.removeAll("sel");
    // A double click on an item reports its index, and one on empty space reports -1.
    QCOMPARE(got, (QStringList{"dbl 2", "dbl -1"}));
}

void TestThumbInput::keys_data()
{
    // Rows give the item clicked first, the key and modifiers, then the expected current item and
    // selection.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("selected");
    // Grid of 8 in 2 columns; the start item is clicked first (current and anchor).
    QTest::newRow("right") << 2 << int(Qt::Key_Right) << 0 << 3 << QList<int>{3};
    // Left at the first item stays there instead of wrapping.
    QTest::newRow("left at 0") << 0 << int(Qt::Key_Left) << 0 << 0 << QList<int>{0};
    // With two columns, Down moves by two: 2 becomes 4.
    QTest::newRow("down") << 2 << int(Qt::Key_Down) << 0 << 4 << QList<int>{4};
    // Items 0 and 1 make up the top row, so Up from 1 changes nothing.
    QTest::newRow("up at top") << 1 << int(Qt::Key_Up) << 0 << 1 << QList<int>{1};
    QTest::newRow("end") << 2 << int(Qt::Key_End) << 0 << 7 << QList<int>{7};
    // Shift+Home selects from the anchor 3 back to the first item.
    QTest::newRow("shift home") << 3 << int(Qt::Key_Home) << int(Qt::ShiftModifier) << 0
                                << QList<int>{0, 1, 2, 3};
    // Shift+Down moves the current item by two and selects the anchor-to-current range, 3 to 5.
    QTest::newRow("shift down") << 3 << int(Qt::Key_Down) << int(Qt::ShiftModifier) << 5
                                << QList<int>{3, 4, 5};
    QTest::newRow("ctrl right does nothing")
        << 2 << int(Qt::Key_Right) << int(Qt::ControlModifier) << 2 << QList<int>{2};
    // Ctrl+A selects everything and leaves the current item where it was.
    QTest::newRow("ctrl a") << 2 << int(Qt::Key_A) << int(Qt::ControlModifier) << 2
                            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    // Keys the bar does not handle leave the state unchanged.
    QTest::newRow("other key") << 2 << int(Qt::Key_Space) << 0 << 2 << QList<int>{2};
}

void TestThumbInput::keys()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // The click sets both the current item and the anchor to the row's start.
    QTest::mouseClick(m_bar.get(), Qt::LeftButton, {}, centre(start));
    // The key codes are stored as ints in the data table and cast back here.
    QTest::keyClick(m_bar.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTEST(m_bar->currentIndex(), "current");
    QTEST(selection(*m_bar), "selected");
    // The new current item is in view.
    QVERIFY(QRect(0, 0, 290, 600).contains(m_bar->geometry().cellInWidget(m_bar->currentIndex())));
}

void TestThumbInput::keysInStrips()
{
    // In type 0 only Right moves the current item, and Down is ignored.
    QCOMPARE(m_bar->setType(0), 0);
    QTest::keyClick(m_bar.get(), Qt::Key_Down);
    QCOMPARE(m_bar->currentIndex(), 0);
    QTest::keyClick(m_bar.get(), Qt::Key_Right);
    QCOMPARE(m_bar->currentIndex(), 1);
    // In type 1 the roles swap: Right is ignored and Down moves by one.
    QCOMPARE(m_bar->setType(1), 0);
    QTest::keyClick(m_bar.get(), Qt::Key_Right);
    QCOMPARE(m_bar->currentIndex(), 1);
    QTest::keyClick(m_bar.get(), Qt::Key_Down);
    QCOMPARE(m_bar->currentIndex(), 2);
    // Shift with no current item: the anchor becomes current first.
    m_bar->removeAllItems(0);
    QCOMPARE(m_bar->addItems(m_pages.mid(0, 3), false), 0);
    // Listing items again leaves no current item and no anchor, so Shift+Down has nothing to
    // extend from.
    QTest::keyClick(m_bar.get(), Qt::Key_Down, Qt::ShiftModifier); // no anchor: nothing
    QCOMPARE(m_bar->currentIndex(), -1);
    QTest::keyClick(m_bar.get(), Qt::Key_Down); // no current: nothing
    QCOMPARE(m_bar->currentIndex(), -1);
    // Home works without a current item and picks item 0.
    QTest::keyClick(m_bar.get(), Qt::Key_Home);
    QCOMPARE(m_bar->currentIndex(), 0);
}

void TestThumbInput::wheelScrollsAndZooms()
{
    // Sends one vertical wheel step at the point (100, 100) with the given delta and modifiers and
    // no buttons held.
    auto wheel = [this](int delta, Qt::KeyboardModifiers mods) {
        QWheelEvent e(QPointF(100, 100), m_bar->mapToGlobal(QPoint(100, 100)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_bar.get(), &e);
    };
    wheel(-120, {});
    // One wheel step down would move further, but the content is only 10 pixels taller than the
    // widget.
    QCOMPARE(m_bar->geometry().content.top, -10.0); // only 10 pixels to scroll
    wheel(120, {});
    QCOMPARE(m_bar->geometry().content.top, 0.0);
    wheel(120, Qt::ControlModifier);
    // Ctrl with a wheel step up zooms in by a factor of 1.2.
    QCOMPARE(m_bar->itemSize(), 144);
    wheel(-120, Qt::ControlModifier);
    QCOMPARE(m_bar->itemSize(), 119); // 144 / 1.2 in single precision, truncated
    wheel(-120, Qt::ControlModifier | Qt::ShiftModifier); // not exactly Ctrl: scroll
    QCOMPARE(m_bar->itemSize(), 119);
    // The plain scroll went to the end of the content, now taller after the zoom: its top sits at
    // the widget height minus the content height.
    QCOMPARE(m_bar->geometry().content.top, 600.0 - m_bar->geometry().content.height());
}

void TestThumbInput::scrollArrowsAndSlider()
{
    m_bar->removeAllItems(0);
    // Forty 60 by 80 pictures give enough content for the arrows and slider to have a long range.
    QCOMPARE(m_bar->addItems(m_files->make(40, 60, 80, "more"), false), 0);
    QCOMPARE(m_bar->geometry().content.bottom, 600.0); // the last item was scrolled into view
    QCOMPARE(m_bar->setCurrItem(0), 0);
    QCOMPARE(m_bar->geometry().content.top, 0.0);
    // The arrow rectangles are taken once; the arrows themselves do not move when the content
    // scrolls.
    const XMScrollGeometry bars = m_bar->geometry().scrollGeometry();
    const QPoint down = bars.partRect(XM_SCROLL_DOWN).center();
    QTest::mousePress(m_bar.get(), Qt::LeftButton, {}, down);
    // The press only records which part is held and marks the bar busy.
    QCOMPARE(m_bar->pressedPart(), int(XM_SCROLL_DOWN));
    QVERIFY(m_bar->isBusy());
    QTest::mouseRelease(m_bar.get(), Qt::LeftButton, {}, down);
    // The scroll happens on the release over the same arrow: one step moves the content by 60
    // pixels.
    QCOMPARE(m_bar->geometry().content.top, -60.0);
    // Released elsewhere: no scroll.
    QTest::mousePress(m_bar.get(), Qt::LeftButton, {}, down);
    QTest::mouseRelease(m_bar.get(), Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(m_bar->geometry().content.top, -60.0);
    const QPoint up = bars.partRect(XM_SCROLL_UP).center();
    // One step up from -60 brings the top back to 0.
    QTest::mouseClick(m_bar.get(), Qt::LeftButton, {}, up);
    QCOMPARE(m_bar->geometry().content.top, 0.0);
    // The slider follows the mouse: dragged by d, content moves d * CH / track.
    const QRect slider = m_bar->geometry().scrollGeometry().partRect(XM_SCROLL_VSLIDER);
    QTest::mousePress(m_bar.get(), Qt::LeftButton, {}, slider.center());
    dragTo(m_bar.get(), slider.center() + QPoint(0, 58));
    const double ch = m_bar->geometry().content.height();
    // Here the track is 580 pixels long, so a 58-pixel drag moves the content by a tenth of its
    // height.
    QCOMPARE(m_bar->geometry().content.top, -58.0 * ch / 580.0);
    QCOMPARE(m_bar->geometry().scrollGeometry().partRect(XM_SCROLL_VSLIDER).top(),
             slider.top() + 58);
    QTest::mouseRelease(m_bar.get(), Qt::LeftButton, {}, slider.center() + QPoint(0, 58));
    // The release clears the pressed part to 0.
    QCOMPARE(m_bar->pressedPart(), 0);
    // A groove press changes nothing.
    const double top = m_bar->geometry().content.top;
    // This point is on the groove below the slider.
    QTest::mouseClick(m_bar.get(), Qt::LeftButton, {}, QPoint(295, 580));
    QCOMPARE(m_bar->geometry().content.top, top);
}

void TestThumbInput::hoverAndLeave()
{
    // This first move comes before the Enter event; the next move, after Enter, sets the hot item.
    QTest::mouseMove(m_bar.get(), centre(3));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(m_bar.get(), &enter);
    QTest::mouseMove(m_bar.get(), centre(3) + QPoint(1, 0));
    QCOMPARE(m_bar->hotIndex(), 3);
    QTest::mouseMove(m_bar.get(), QPoint(295, 300));
    QCOMPARE(m_bar->hotIndex(), -1);
    // This reduces to the scroll bar's own hit test at the same point, whichever part it finds
    // there.
    QCOMPARE(m_bar->hoverPart(),
             int(XM_SCROLL_VSLIDER) == m_bar->geometry().scrollGeometry().hitTest(QPoint(295, 300))
                 ? int(XM_SCROLL_VSLIDER)
                 : m_bar->geometry().scrollGeometry().hitTest(QPoint(295, 300)));
    // The point must be on some scroll part, since 0 means none.
    QVERIFY(m_bar->hoverPart() != 0);
    // A press in the column gap starts a pending rubber band.
    QTest::mousePress(m_bar.get(), Qt::LeftButton, {}, QPoint(135, 80));
    QVERIFY(m_bar->isBusy());
    QEvent leave(QEvent::Leave);
    // Leaving clears hover, the hot item and the pending press at once.
    QApplication::sendEvent(m_bar.get(), &leave);
    QCOMPARE(m_bar->hoverPart(), 0);
    QCOMPARE(m_bar->hotIndex(), -1);
    QVERIFY(!m_bar->isBusy());
}

// Moves sent directly, with no button held whatever earlier tests left
// in QTest's mouse state.
void TestThumbInput::modalDialogClearsHover()
{
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(m_bar.get(), &enter);
    // Both the changed and held buttons are NoButton, so this is a plain hover move.
    QMouseEvent move(QEvent::MouseMove, centre(3), m_bar->mapToGlobal(centre(3)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m_bar.get(), &move);
    QCOMPARE(m_bar->hotIndex(), 3);
    // Showing and activating a modal dialog must clear the hover state without any Leave sent by
    // the test.
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(m_bar->hotIndex(), -1);
    QCOMPARE(m_bar->hoverPart(), 0);
    dialog.accept();
    // After the dialog closes, the hot item stays cleared until a new move arrives.
    QCOMPARE(m_bar->hotIndex(), -1);
}

void TestThumbInput::busyRefusals()
{
    // A pending rubber band is enough to make every modifying call below return 1.
    QTest::mousePress(m_bar.get(), Qt::LeftButton, {}, QPoint(135, 80)); // pending rubber band
    QVERIFY(m_bar->isBusy());
    QCOMPARE(m_bar->setCurrItem(3), 1);
    QCOMPARE(m_bar->removeItem(0, 0), 1);
    QCOMPARE(m_bar->sortItems(), 1);
    QCOMPARE(m_bar->refreshItem(0), 1);
    QCOMPARE(m_bar->setType(1), 1);
    QCOMPARE(m_bar->zoomInItems(), 1);
    QCOMPARE(m_bar->setItemFileName(0, m_pages[0]), 1);
    // Key navigation is ignored while busy too: End would otherwise select item 7.
    QTest::keyClick(m_bar.get(), Qt::Key_End);
    QCOMPARE(m_bar->currentIndex(), 0);
    // Removing everything is never refused and ends the interaction.
    QCOMPARE(m_bar->removeAllItems(0), 0);
    QVERIFY(!m_bar->isBusy());
}

namespace {
// Holds one set of URL mime data and sends drag events with it; the data outlives each event
// because the session owns it.
struct DragSession
{
    QMimeData mime;
    explicit DragSession(const QList<QUrl>& urls) { mime.setUrls(urls); }
    bool enter(QWidget* w, QPoint p)
    {
        QDragEnterEvent e(p, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(w, &e);
        // Reports whether the bar accepted the enter event, which decides whether moves and drops
        // follow.
        return e.isAccepted();
    }
    void move(QWidget* w, QPoint p)
    {
        QDragMoveEvent e(p, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(w, &e);
    }
    void drop(QWidget* w, QPoint p)
    {
        QDropEvent e(p, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(w, &e);
    }
};
} // namespace

void TestThumbInput::dropReportsPositionAndMarker()
{
    // Two pictures that the bar does not list, so the drop carries files from outside.
    const QStringList outside = m_files->make(2, 50, 50, "outside");
    DragSession session({QUrl::fromLocalFile(outside[0]), QUrl::fromLocalFile(outside[1])});
    QStringList dropped;
    // -2 matches no real position and not -1, so a missing signal cannot pass for a result.
    int droppedPos = -2;
    // Starts as a non-null pointer so the later null check shows the signal set it.
    const QObject* source = this;
    connect(m_bar.get(), &XMImgThumb::drop, this,
            [&](const QObject* s, const QStringList& f, int pos) {
                source = s;
                dropped = f;
                droppedPos = pos;
            });
    QVERIFY(session.enter(m_bar.get(), centre(2)));
    // A drag held over the bar counts as busy, like a pending press.
    QVERIFY(m_bar->isBusy());
    session.move(m_bar.get(), centre(2) + QPoint(-10, 0));
    // The left half of cell 2 means inserting before item 2.
    QCOMPARE(m_bar->insertPos(), 2);
    QVERIFY(m_bar->markerValid());
    // The marker is a vertical line at x 5, at the left edge of the column, spanning cell 2's row.
    QCOMPARE(m_bar->marker(), QLine(5, 160, 5, 300));
    session.move(m_bar.get(), centre(3) + QPoint(10, 0));
    // The right half of cell 3 means inserting after it, at 4.
    QCOMPARE(m_bar->insertPos(), 4);
    session.drop(m_bar.get(), centre(3) + QPoint(10, 0));
    QCOMPARE(droppedPos, 4);
    QCOMPARE(dropped, outside);
    // These events come from no widget, and the signal reports that source as null.
    QCOMPARE(source, nullptr);
    QVERIFY(!m_bar->isBusy());
    // Dropping ends the busy state and hides the marker.
    QVERIFY(!m_bar->markerValid());
    // Data without URLs is refused.
    QMimeData text;
    text.setText("words");
    QDragEnterEvent e(centre(2), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(m_bar.get(), &e);
    // The bar refuses mime data that has only text and stays idle.
    QVERIFY(!e.isAccepted());
    QVERIFY(!m_bar->isBusy());
}

void TestThumbInput::dropOnEmptyBarAndScrollBar()
{
    DragSession session({QUrl::fromLocalFile(m_pages[0])});
    QList<int> positions;
    connect(m_bar.get(), &XMImgThumb::drop, this,
            [&](const QObject*, const QStringList&, int pos) { positions << pos; });
    // Over the scroll bar a drag is still accepted, but there is no insert position and no marker.
    QVERIFY(session.enter(m_bar.get(), QPoint(295, 300)));
    session.move(m_bar.get(), QPoint(295, 300));
    QCOMPARE(m_bar->insertPos(), -1);
    QVERIFY(!m_bar->markerValid());
    // The drop here is still reported, with position -1.
    session.drop(m_bar.get(), QPoint(295, 300));
    m_bar->removeAllItems(0);
    QVERIFY(session.enter(m_bar.get(), QPoint(100, 100)));
    session.move(m_bar.get(), QPoint(100, 100));
    // On an empty bar a drop anywhere inserts at 0.
    session.drop(m_bar.get(), QPoint(100, 100));
    QCOMPARE(positions, (QList<int>{-1, 0}));
    // A drag that leaves clears the marker and the busy state.
    QVERIFY(session.enter(m_bar.get(), QPoint(100, 100)));
    QDragLeaveEvent leave;
    QApplication::sendEvent(m_bar.get(), &leave);
    QVERIFY(!m_bar->isBusy());
    QCOMPARE(m_bar->insertPos(), -1);
}

void TestThumbInput::dragOutCarriesUrlsAndPicture()
{
    // The drag picture needs the loaded thumbnails, not the default image.
    QVERIFY(waitForThumbnails(m_bar.get()));
    QTest::mouseClick(m_bar.get(), Qt::LeftButton, {}, centre(1));
    QTest::mouseClick(m_bar.get(), Qt::LeftButton, Qt::ShiftModifier, centre(3));
    // URLs are listed in index order of the selected items.
    QCOMPARE(m_bar->selectedUrls(),
             (QList<QUrl>{QUrl::fromLocalFile(m_pages[1]), QUrl::fromLocalFile(m_pages[2]),
                          QUrl::fromLocalFile(m_pages[3])}));
    const QPixmap pixmap = m_bar->dragPixmap();
    // The count 3 is the size of the selection, not of the picture.
    QCOMPARE(pixmap.size(), QSize(90, 120)); // the current item's thumbnail
    // The count "3" is written over its middle in dark ink.
    const QImage picture = pixmap.toImage();
    int dark = 0;
    for (int y = 30; y < 90; ++y)
        for (int x = 20; x < 70; ++x)
            dark += qGray(picture.pixel(x, y)) < qGray(ThumbTestFiles::colourFor(3).rgb()) - 40;
    QVERIFY(dark > 20);
    m_bar->removeAllItems(0);
    QVERIFY(m_bar->dragPixmap().isNull()); // no item, no default image: no picture
}

void TestThumbInput::dragStartsFromTheCurrentItem()
{
    QVERIFY(waitForThumbnails(m_bar.get()));
    QTest::mouseClick(m_bar.get(), Qt::LeftButton, {}, centre(1));
    // Events sent to the window go through normal delivery to the bar, so a real drag can start
    // from the mouse moves.
    QWindow* window = m_bar->windowHandle();
    // Item 1 is already current and selected, so this press may begin a drag of it.
    QTest::mousePress(window, Qt::LeftButton, {}, centre(1));
    QCOMPARE(m_bar->pressedIndex(), 1);
    QVERIFY(m_bar->isBusy()); // an item drag may start
    // Two pixels is below the drag distance, so the press stays pending.
    QTest::mouseMove(window, centre(1) + QPoint(2, 0));
    QVERIFY(m_bar->isBusy()); // below the drag distance
    // The drag starts (and, with no drop target on this platform, ends): the
    // pending state is gone while the button is still held.
    QTest::mouseMove(window, centre(1) + QPoint(30, 30));
    QCOMPARE(m_bar->pressedIndex(), -1);
    QVERIFY(!m_bar->isBusy());
    QTest::mouseRelease(window, Qt::LeftButton, {}, centre(1) + QPoint(30, 30));
    QCOMPARE(selection(*m_bar), QList<int>{1}); // a release after a drag changes nothing
}

TALOMA_TEST_MAIN(TestThumbInput)
#include "tst_thumbinput.moc"

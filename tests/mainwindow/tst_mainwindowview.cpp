// The main window's view commands driven through its own actions: zoom
// reaching the viewer and the status bar, the bar toggles, the colour
// readout, the thumbnail grid and full screen with every way back.
#include "ConfigStore.h"
#include "Dialog_FullScreen.h"
#include "ImageFixtures.h"
#include "MainWindow.h"
#include "TestMain.h"
#include "Widget_StatusBar.h"
#include "XMImgFmt.h"
#include "XMImgThumb.h"
#include "XMImgView.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <memory>

namespace {

// Page widths tell the pages apart: the TIFF's pages are 40, 50 and 60
// pixels wide.
bool writeMultiPage(const QString& path, const QList<QSize>& sizes)
{
    // The writer starts null and the function returns before the loop if it cannot be opened, so
    // close is only called on a writer that was opened.
    XMImgWriter writer = nullptr;
    if (XMImgFmt_OpenImageWriter(QFile::encodeName(path).constData(), 0, &writer) != XM_OK)
        return false;
    bool ok = true;
    for (int i = 0; i < sizes.size(); ++i) {
        // Each page also gets its index as the last argument, so with the three sizes in
        // initTestCase the pages come out 40, 50 and 60 pixels wide, all 30 high.
        xm::ImagePtr page = Fixtures::makeImage(4, sizes[i].width(), sizes[i].height(), i);
        // Because of the short-circuit, once one save fails the later pages are not saved, though
        // their images are still made; the result stays false.
        ok = ok && XMImgFmt_SaveImageToWriter(writer, page.get(), nullptr) == XM_OK;
    }
    // Close is called even after a failed save; the file counts as written only if closing and
    // every save both returned XM_OK.
    return XMImgFmt_CloseImageWriter(writer) == XM_OK && ok;
}

bool writeSingle(const QString& path, int width, int height, uint32_t type = 4)
{
    xm::ImagePtr page = Fixtures::makeImage(type, width, height);
    return XMImgFmt_SaveImage(page.get(), 0, nullptr, QFile::encodeName(path).constData()) == XM_OK;
}

// Returns 0 when the viewer has no image, so a width check fails instead of dereferencing null.
// For a multi-page file the width shows which page is on screen.
int shownWidth(XMImgView* view)
{
    XMImage image = nullptr;
    if (view->getImage(&image) != 0 || !image)
        return 0;
    XMImageInfo info;
    XMBase_GetImageInfo(image, &info);
    return int(info.width);
}

QString percent(double scale)
{
    // The scale is cut down, not rounded, so a scale of 0.8333 gives int(83.33) = 83 and the text
    // "83%".
    return QStringLiteral("%1%").arg(int(scale * 100));
}

void sendMouse(QWidget* target, QEvent::Type type, const QPoint& pos, Qt::MouseButtons held)
{
    // A move carries no button of its own and reports the held ones in the buttons mask; a press
    // or release names the left button.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, held, Qt::NoModifier);
    // The event is sent, not posted, so the widget has handled it by the time this returns and the
    // test can check isBusy() straight away.
    QApplication::sendEvent(target, &event);
}

} // namespace

// The image files are written once in initTestCase. Each test gets a new, shown MainWindow from
// init, and cleanup destroys it.
class TestMainWindowView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void zoomCommandsReachViewerAndStatusBar_data();
    void zoomCommandsReachViewerAndStatusBar();
    void zoomWithoutImageChangesNothing_data();
    void zoomWithoutImageChangesNothing();
    void barTogglesHideAndShow_data();
    void barTogglesHideAndShow();
    void statusBarKeepsItsTextsWhileHidden();
    void colorInfoReachesViewer();
    void gridSwitchesLayoutAndDockWidth();
    void gridWhileBarBusyOnlyResizesDock();

    void fullScreenWithEmptyListDoesNothing();
    void fullScreenOpensAtCurrentItemAndPage();
    void fullScreenNavigationLeavesMainWindowAlone();
    void everyWayOutBringsMainWindowBack_data();
    void everyWayOutBringsMainWindowBack();
    void fullScreenOpensAgainAfterLeaving();

private:
    void trigger(const char* action);
    void invokeSlot(const char* slot);
    void addFiles(const QStringList& files);
    void showTiffSecondPage();
    Dialog_FullScreen* openFullScreen();
    QPushButton* fullScreenButton(const char* name);

    // Lives as long as the test object, so the files written in initTestCase stay on disk for
    // every test.
    QTemporaryDir m_dir;
    QString m_png, m_tiff, m_jpeg, m_large;
    // Owns the window. The three pointers below belong to it and are valid only between init and
    // cleanup.
    std::unique_ptr<MainWindow> m_window;
    XMImgView* m_view = nullptr;
    XMImgThumb* m_thumb = nullptr;
    Widget_StatusBar* m_status = nullptr;
};

void TestMainWindowView::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_png = m_dir.filePath("one.png");
    m_tiff = m_dir.filePath("three.tif");
    m_jpeg = m_dir.filePath("photo.jpg");
    m_large = m_dir.filePath("large.png");
    QVERIFY(writeSingle(m_png, 30, 20, 2));
    // The TIFF is the middle of the three files, and its second page (50 wide) is where
    // showTiffSecondPage leaves the window.
    QVERIFY(writeMultiPage(m_tiff, {QSize(40, 30), QSize(50, 30), QSize(60, 30)}));
    QVERIFY(writeSingle(m_jpeg, 70, 40));
    // Larger than any window here, so fitting shrinks it.
    QVERIFY(writeSingle(m_large, 1600, 2400));
}

void TestMainWindowView::init()
{
    // Set before the window is made, so anything the window reads at construction sees a cache
    // folder inside the temporary directory.
    setConfigString("save", "cachePath", m_dir.filePath("Cache/"));
    m_window = std::make_unique<MainWindow>(QStringLiteral("english"));
    m_window->show();
    // Waiting for exposure makes the visibility and size checks in the tests refer to a window
    // that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_view = m_window->findChild<XMImgView*>("viewer");
    m_thumb = m_window->findChild<XMImgThumb*>("thumbnailBar");
    // The status widget is found by type alone; the viewer and thumbnail bar are found by object
    // name.
    m_status = m_window->findChild<Widget_StatusBar*>();
    QVERIFY(m_view && m_thumb && m_status);
}

void TestMainWindowView::cleanup()
{
    m_window.reset();
    // Flushing deferred deletions here removes any object scheduled with deleteLater, such as a
    // full-screen dialog, before the next test builds its window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestMainWindowView::trigger(const char* action)
{
    auto* a = m_window->findChild<QAction*>(QLatin1String(action));
    // A missing action fails the test, but QVERIFY2 only returns from this helper, so the calling
    // test goes on to its next check.
    QVERIFY2(a, action);
    a->trigger();
}

// A disabled action never reaches its slot; this calls the slot itself, as
// a shortcut or a stale menu could.
void TestMainWindowView::invokeSlot(const char* slot)
{
    // invokeMethod finds the slot by name and returns false when there is none, which fails the
    // test with that name.
    QVERIFY2(QMetaObject::invokeMethod(m_window.get(), slot), slot);
}

void TestMainWindowView::addFiles(const QStringList& files)
{
    // Every caller expects addItems to return 0.
    QCOMPARE(m_thumb->addItems(files, true), 0);
}

void TestMainWindowView::showTiffSecondPage()
{
    addFiles({m_png, m_tiff, m_jpeg});
    // Index 1 is the TIFF in the list of three, which the next line confirms before paging.
    QCOMPARE(m_thumb->setCurrItem(1), 0);
    QCOMPARE(m_window->currentFileName(), m_tiff);
    trigger("act_nextPage");
    QCOMPARE(m_window->currentPage(), 1);
    // Width 50 proves that the second page is really the one shown, not just that the page counter
    // moved.
    QCOMPARE(shownWidth(m_view), 50);
}

Dialog_FullScreen* TestMainWindowView::openFullScreen()
{
    trigger("act_fullscreen");
    // Null when the command made no dialog.
    return m_window->fullScreenDialog();
}

QPushButton* TestMainWindowView::fullScreenButton(const char* name)
{
    Dialog_FullScreen* dialog = m_window->fullScreenDialog();
    // Null when no dialog is open, so callers must open one before clicking a button.
    return dialog ? dialog->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
}

// ---- Zoom -----------------------------------------------------------------------------

void TestMainWindowView::zoomCommandsReachViewerAndStatusBar_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("shown");
    // Every row starts from the real size (100%); an empty text means a fit,
    // whose scale depends on the window and is taken from the viewer.
    QTest::newRow("zoom in") << "act_zoomIn"
                             << "120%";
    QTest::newRow("zoom out") << "act_zoomOut"
                              << "83%";
    QTest::newRow("real size") << "act_realSize"
                               << "100%";
    // The empty text sends this row to the fit checks after the early return in the test.
    QTest::newRow("fit size") << "act_fitWindowSize"
                              << "";
    QTest::newRow("fit width") << "act_fitWindowWidth"
                               << "";
}

void TestMainWindowView::zoomCommandsReachViewerAndStatusBar()
{
    QFETCH(QString, action);
    QFETCH(QString, shown);
    addFiles({m_large});
    // The large image starts at full width, so each row zooms from a known starting scale.
    QCOMPARE(shownWidth(m_view), 1600);
    QCOMPARE(m_view->realSize(), 0);
    QCOMPARE(m_status->scaleText(), QStringLiteral("100%"));

    // The spy is made before the action, so it only records signals caused by this one command.
    QSignalSpy scales(m_view, &XMImgView::scaleChanged);
    trigger(qPrintable(action));
    // For every row, the status text must be the viewer's own scale put through percent().
    QCOMPARE(m_status->scaleText(), percent(m_view->scale()));
    if (!shown.isEmpty()) {
        QCOMPARE(m_status->scaleText(), shown);
        return;
    }
    // A fit must have announced its scale, and the last value sent must equal the scale the viewer
    // now has.
    QVERIFY(!scales.isEmpty());
    QCOMPARE(scales.last().at(0).toDouble(), m_view->scale());
    const QSize view = m_view->size();
    const double scale = m_view->scale();
    // The image is larger than any window here, so a fit has to shrink it.
    QVERIFY2(scale < 1.0, qPrintable(QString::number(scale)));
    if (action == "act_fitWindowSize") {
        // Both scaled sides must fit inside the viewer, with half a pixel allowed for rounding.
        QVERIFY(1600 * scale <= view.width() + 0.5);
        QVERIFY(2400 * scale <= view.height() + 0.5);
        // At least one side must touch its edge within a pixel: in an 800 by 600 viewer, a scale
        // of 0.25 gives 400 by 600, filling the height.
        QVERIFY(qAbs(2400 * scale - view.height()) <= 1.0 ||
                qAbs(1600 * scale - view.width()) <= 1.0);
    } else {
        // The page is taller than wide, so a vertical scroll bar takes its
        // share of the width.
        const int bar = m_view->zoomModel().vBarShown() ? m_view->zoomModel().scrollSize() : 0;
        // The scaled width must fill the width left over after any vertical scroll bar, within one
        // pixel.
        QVERIFY2(qAbs(1600 * scale - (view.width() - bar)) <= 1.0,
                 qPrintable(QStringLiteral("%1 of %2").arg(1600 * scale).arg(view.width())));
    }
}

void TestMainWindowView::zoomWithoutImageChangesNothing_data()
{
    QTest::addColumn<bool>("hadImage");
    QTest::newRow("never an image") << false;
    // This case covers an image that was shown and then removed with the whole list, leaving the
    // viewer empty again.
    QTest::newRow("list closed") << true;
}

void TestMainWindowView::zoomWithoutImageChangesNothing()
{
    QFETCH(bool, hadImage);
    if (hadImage) {
        addFiles({m_jpeg});
        QCOMPARE(m_thumb->removeAllItems(0), 0);
        // An index of -1 means nothing is selected after removing every item.
        QCOMPARE(m_window->currentIndex(), -1);
    }
    XMImage image = nullptr;
    QVERIFY(m_view->getImage(&image) != 0 || !image);
    const QString before = m_status->scaleText();
    QSignalSpy scales(m_view, &XMImgView::scaleChanged);
    // Each zoom slot is run once in turn, whether or not its action is enabled.
    for (const char* slot :
         {"on_act_zoomIn_triggered", "on_act_zoomOut_triggered", "on_act_realSize_triggered",
          "on_act_fitWindowSize_triggered", "on_act_fitWindowWidth_triggered"})
        invokeSlot(slot);
    QCOMPARE(scales.count(), 0);
    // With no image, the scale stays at 0.0 after all five commands.
    QCOMPARE(m_view->scale(), 0.0);
    QCOMPARE(m_status->scaleText(), before);
}

// ---- Bars and colour readout -------------------------------------------------------------

void TestMainWindowView::barTogglesHideAndShow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<QString>("hiddenText");
    QTest::newRow("tool bar") << "act_toolBar"
                              << "toolBar"
                              << "toolBar displayed"
                              << "toolBar hidden";
    QTest::newRow("status bar") << "act_statusBar"
                                << "statusBar"
                                << "statusBar displayed"
                                << "statusBar hidden";
    QTest::newRow("thumbnail bar") << "act_thumbnailBar"
                                   << "dockWidget"
                                   << "thumbnailBar enabled"
                                   << "thumbnailBar hidden";
}

void TestMainWindowView::barTogglesHideAndShow()
{
    QFETCH(QString, action);
    QFETCH(QString, widget);
    QFETCH(QString, shownText);
    QFETCH(QString, hiddenText);
    auto* a = m_window->findChild<QAction*>(action);
    auto* bar = m_window->findChild<QWidget*>(widget);
    QVERIFY(a && bar);
    // Each bar starts switched on, so the first trigger hides it and the second shows it again.
    QVERIFY(a->isChecked());
    QVERIFY(bar->isVisible());

    a->trigger();
    QVERIFY(!a->isChecked());
    QVERIFY(!bar->isVisible());
    QCOMPARE(m_status->statusText(), hiddenText);
    // Only the hiding message has its colour checked.
    QCOMPARE(m_status->statusColor(), QColor(Qt::black));

    a->trigger();
    QVERIFY(a->isChecked());
    QVERIFY(bar->isVisible());
    QCOMPARE(m_status->statusText(), shownText);
}

void TestMainWindowView::statusBarKeepsItsTextsWhileHidden()
{
    showTiffSecondPage();
    // The slot is called with fixed coordinates so the readout has an exact value to compare after
    // the bar is hidden and shown again.
    m_window->on_viewerMousePos(7, 9);
    const QString page = m_status->pageText();
    const QString size = m_status->sizeText();
    const QString scale = m_status->scaleText();
    // The page readout counts from 1: the second of three pages reads "2/3".
    QCOMPARE(page, QStringLiteral("2/3"));
    QCOMPARE(size, QStringLiteral("50*30*24"));
    QCOMPARE(m_status->mousePosText(), QStringLiteral("X:7, Y:9"));

    trigger("act_statusBar");
    // Hiding is checked on the window's status bar, and showing again is checked on the custom
    // status widget.
    QVERIFY(!m_window->statusBar()->isVisible());
    trigger("act_statusBar");
    QVERIFY(m_status->isVisible());
    QCOMPARE(m_status->pageText(), page);
    QCOMPARE(m_status->sizeText(), size);
    QCOMPARE(m_status->scaleText(), scale);
    QCOMPARE(m_status->mousePosText(), QStringLiteral("X:7, Y:9"));
    QCOMPARE(m_status->statusText(), QStringLiteral("statusBar displayed"));
}

void TestMainWindowView::colorInfoReachesViewer()
{
    addFiles({m_jpeg});
    auto* a = m_window->findChild<QAction*>("act_colorInfo");
    // The action is checkable and starts unchecked, so the first trigger turns the readout on.
    QVERIFY(a && a->isCheckable() && !a->isChecked());
    QVERIFY(!m_view->colorInfoShown());
    a->trigger();
    QVERIFY(m_view->colorInfoShown());
    QCOMPARE(m_status->statusText(), QStringLiteral("colorInfo enabled"));
    a->trigger();
    QVERIFY(!m_view->colorInfoShown());
    QCOMPARE(m_status->statusText(), QStringLiteral("colorInfo disenabled"));
}

// ---- Thumbnail grid ------------------------------------------------------------------------

void TestMainWindowView::gridSwitchesLayoutAndDockWidth()
{
    addFiles({m_png, m_tiff, m_jpeg});
    auto* dock = m_window->findChild<QDockWidget*>("dockWidget");
    // QTRY_COMPARE keeps processing events until the dock reaches the width, since the resize may
    // only take effect after the event loop runs.
    QTRY_COMPARE(dock->width(), 200);
    QCOMPARE(m_thumb->itemType(), 1);

    trigger("act_thumbGrid");
    // The grid toggle flips the bar's item type between two values, and the dock width changes
    // with it.
    QCOMPARE(m_thumb->itemType(), 2);
    QTRY_COMPARE(dock->width(), 300);

    trigger("act_thumbGrid");
    QCOMPARE(m_thumb->itemType(), 1);
    QTRY_COMPARE(dock->width(), 200);
}

void TestMainWindowView::gridWhileBarBusyOnlyResizesDock()
{
    addFiles({m_png});
    auto* dock = m_window->findChild<QDockWidget*>("dockWidget");
    auto* grid = m_window->findChild<QAction*>("act_thumbGrid");
    QTRY_COMPARE(dock->width(), 200);
    // A bar taller than 200 pixels leaves room, below its one item, for a press 20 pixels above
    // the bottom edge.
    QVERIFY(m_thumb->height() > 200);

    // A rubber band started on the empty space below the one item.
    const QPoint start(m_thumb->width() / 2, m_thumb->height() - 20);
    sendMouse(m_thumb, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Moving while the button is held turns the press into a drag, which makes the bar busy.
    sendMouse(m_thumb, QEvent::MouseMove, start - QPoint(30, 40), Qt::LeftButton);
    QVERIFY(m_thumb->isBusy());

    grid->trigger();
    // While the bar is busy the layout stays unchanged and only the dock is widened.
    QCOMPARE(m_thumb->itemType(), 1);
    QTRY_COMPARE(dock->width(), 300);
    // The menu tells the layout the bar really has, so the next click
    // asks for the grid again.
    QVERIFY(!grid->isChecked());

    // The release carries no held buttons, ending the drag, so the bar is idle again.
    sendMouse(m_thumb, QEvent::MouseButtonRelease, start - QPoint(30, 40), Qt::NoButton);
    QVERIFY(!m_thumb->isBusy());
    QCOMPARE(m_thumb->itemType(), 1);
    // With the bar idle, the same action now switches to the grid and stays checked.
    grid->trigger();
    QVERIFY(grid->isChecked());
    QCOMPARE(m_thumb->itemType(), 2);
}

// ---- Full screen ---------------------------------------------------------------------------

void TestMainWindowView::fullScreenWithEmptyListDoesNothing()
{
    QVERIFY(!m_window->findChild<QAction*>("act_fullscreen")->isEnabled());
    // The slot is called even though the action is disabled, to show that the slot itself refuses
    // an empty list.
    invokeSlot("on_act_fullscreen_triggered");
    QVERIFY(!m_window->fullScreenDialog());
    QVERIFY(m_window->isVisible());
    // Every top-level widget is checked, so a dialog that was made but never shown or kept would
    // still be caught.
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<Dialog_FullScreen*>(top), "a full-screen dialog was made");
}

void TestMainWindowView::fullScreenOpensAtCurrentItemAndPage()
{
    showTiffSecondPage();
    QVERIFY(m_window->findChild<QAction*>("act_fullscreen")->isEnabled());
    Dialog_FullScreen* dialog = openFullScreen();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    // The dialog must ask for the full-screen state; the geometry check below holds whether or not
    // the window manager honours it.
    QVERIFY(dialog->windowState() & Qt::WindowFullScreen);
    // The screen the main window was on, whether or not a window manager
    // honours the full-screen state.
    QTRY_COMPARE(dialog->geometry(), m_window->screen()->geometry());
    QVERIFY(!m_window->isVisible());
    QCOMPARE(dialog->currentFile(), m_tiff);
    // Indexes count from zero, so the dialog starts on the second of three files and the second of
    // three pages, where the main window was.
    QCOMPARE(dialog->navigation().fileIndex(), 1);
    QCOMPARE(dialog->navigation().fileCount(), 3);
    QCOMPARE(dialog->navigation().pageIndex(), 1);
    QCOMPARE(dialog->navigation().pageCount(), 3);
    QCOMPARE(shownWidth(dialog->view()), 50);
    // A second request while it is open makes no second dialog.
    invokeSlot("on_act_fullscreen_triggered");
    // The same pointer comes back, so the dialog already open was kept and no second one was made.
    QCOMPARE(m_window->fullScreenDialog(), dialog);
}

void TestMainWindowView::fullScreenNavigationLeavesMainWindowAlone()
{
    showTiffSecondPage();
    Dialog_FullScreen* dialog = openFullScreen();
    QVERIFY(dialog);

    // btn_next moves within the file, from page index 1 to 2; the width of 60 confirms the third
    // page.
    fullScreenButton("btn_next")->click();
    QCOMPARE(dialog->navigation().pageIndex(), 2);
    QCOMPARE(shownWidth(dialog->view()), 60);
    // btn_nextPage moves to the next file, the JPEG.
    fullScreenButton("btn_nextPage")->click();
    QCOMPARE(dialog->currentFile(), m_jpeg);
    fullScreenButton("btn_prePage")->click();
    // Two steps back from the JPEG pass the TIFF and reach the PNG, the first file.
    fullScreenButton("btn_prePage")->click();
    QCOMPARE(dialog->currentFile(), m_png);

    QCOMPARE(m_window->currentIndex(), 1);
    QCOMPARE(m_window->currentPage(), 1);
    QCOMPARE(m_window->currentFileName(), m_tiff);
    QCOMPARE(m_thumb->currentIndex(), 1);
    QCOMPARE(shownWidth(m_view), 50);
    // Moving around inside the dialog leaves the main window's file, page, selection, viewer and
    // status bar unchanged.
    QCOMPARE(m_status->pageText(), QStringLiteral("2/3"));
}

void TestMainWindowView::everyWayOutBringsMainWindowBack_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("exit button") << "button";
    QTest::newRow("escape") << "escape";
    QTest::newRow("close") << "close";
    QTest::newRow("close event") << "event";
}

void TestMainWindowView::everyWayOutBringsMainWindowBack()
{
    QFETCH(QString, way);
    showTiffSecondPage();
    // A QPointer becomes null when the dialog is deleted, so the checks below can watch its
    // deletion without holding a dangling pointer.
    QPointer<Dialog_FullScreen> dialog = openFullScreen();
    QVERIFY(dialog);
    QVERIFY(!m_window->isVisible());
    // The main window is hidden while the dialog is open, so this spy checks that leaving full
    // screen never counts as the application's last window closing.
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);

    if (way == "button") {
        QTest::mouseClick(fullScreenButton("btn_exit"), Qt::LeftButton);
    } else if (way == "escape") {
        // The key goes to the dialog's viewer, where the focus would be, and not to the dialog
        // itself.
        QTest::keyClick(dialog->view(), Qt::Key_Escape);
    } else if (way == "close") {
        QVERIFY(dialog->close());
    } else {
        QCloseEvent event;
        QApplication::sendEvent(dialog, &event);
        // The close event must be accepted, which means the dialog agrees to close.
        QVERIFY(event.isAccepted());
    }

    QVERIFY(m_window->isVisible());
    QVERIFY(!m_window->fullScreenDialog());
    QVERIFY(lastClosed.isEmpty());
    // Still alive until the event loop gets control back: the request came
    // from inside the dialog's own handlers.
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    // Flushing deferred deletions destroys the dialog, which shows it was scheduled with
    // deleteLater rather than deleted at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dialog.isNull());
    QCOMPARE(m_window->currentIndex(), 1);
    // Whatever the way out, the main window is still on the TIFF's second page.
    QCOMPARE(m_window->currentPage(), 1);
}

void TestMainWindowView::fullScreenOpensAgainAfterLeaving()
{
    showTiffSecondPage();
    QPointer<Dialog_FullScreen> first = openFullScreen();
    QVERIFY(first);
    // Escape leaves the first dialog, but its deletion is still pending when the second one is
    // requested.
    QTest::keyClick(first->view(), Qt::Key_Escape);
    QVERIFY(m_window->isVisible());

    // Again before the first one is gone, and again after.
    QPointer<Dialog_FullScreen> second = openFullScreen();
    // A new dialog is made instead of reusing the one waiting to be deleted.
    QVERIFY(second && second != first);
    QVERIFY(second->isVisible());
    QVERIFY(!m_window->isVisible());
    // The new dialog opens on the main window's page again, index 1.
    QCOMPARE(second->navigation().pageIndex(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The flush removes only the first dialog; the second stays open.
    QVERIFY(first.isNull());
    QVERIFY(second);
    fullScreenButton("btn_exit")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(second.isNull());

    // The main window moves on to the next file, so the third dialog must follow the new current
    // item.
    trigger("act_next");
    QCOMPARE(m_window->currentFileName(), m_jpeg);
    QPointer<Dialog_FullScreen> third = openFullScreen();
    QVERIFY(third);
    QCOMPARE(third->currentFile(), m_jpeg);
    // The JPEG has a single page, so the dialog opens at page index 0.
    QCOMPARE(third->navigation().pageIndex(), 0);
    QVERIFY(!m_window->isVisible());
    third->close();
    // Closing the third dialog directly brings the main window back, just as the exit button does.
    QVERIFY(m_window->isVisible());
}

TALOMA_TEST_MAIN(TestMainWindowView)
#include "tst_mainwindowview.moc"

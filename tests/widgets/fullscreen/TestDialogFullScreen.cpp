// The full-screen view on the offscreen platform with small multi-page files
// written by our own writers, driven through real key and mouse events. A
// button's shortcut clicks it after a short animation, hence QTRY after keys.
#include "Dialog_FullScreen.h"
#include "ImageFixtures.h"
#include "TestMain.h"
#include "XMImgFmt.h"
#include "XMImgView.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Page widths tell the pages apart: the TIFF's pages are 40, 50 and 60
// pixels wide; the PDF's 1-inch-wide pages render 200 pixels wide.
bool writeMultiPage(const QString& path, const QList<QSize>& sizes, uint32_t dpi)
{
    // Writes one page per size, each seeded by its index so the pages differ, and stores the given
    // resolution on every page. After a failed save, && skips the remaining saves. The writer is
    // still closed, and any failure returns false.
    XMImgWriter writer = nullptr;
    if (XMImgFmt_OpenImageWriter(QFile::encodeName(path).constData(), 0, &writer) != XM_OK)
        return false;
    bool ok = true;
    for (int i = 0; i < sizes.size(); ++i) {
        xm::ImagePtr page = Fixtures::makeImage(4, sizes[i].width(), sizes[i].height(), i);
        XMBase_SetImageDpi(page.get(), dpi, dpi);
        ok = ok && XMImgFmt_SaveImageToWriter(writer, page.get(), nullptr) == XM_OK;
    }
    return XMImgFmt_CloseImageWriter(writer) == XM_OK && ok;
}

// Returns 0 when the view shows no image; the tests use that to recognise an empty view.
int shownWidth(XMImgView* view)
{
    XMImage image = nullptr;
    if (view->getImage(&image) != 0 || !image)
        return 0;
    XMImageInfo info;
    XMBase_GetImageInfo(image, &info);
    return int(info.width);
}

} // namespace

class TestDialogFullScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensFramelessFullScreenAtGivenPage();
    void pdfPageShownAt200Dpi();
    void unreadableFileShowsEmptyView_data();
    void unreadableFileShowsEmptyView();
    void keysStepThroughFilesAndPages();
    void buttonsStepThroughFiles();
    void controlsFadeAndComeBackOnMouseMove();
    void everyWayOutRestoresMainWindow_data();
    void everyWayOutRestoresMainWindow();

private:
    std::unique_ptr<Dialog_FullScreen> open(int file, int page);
    static QPushButton* button(Dialog_FullScreen* dialog, const char* name);

    QTemporaryDir m_dir;
    QStringList m_files; // TIFF (3 pages), PDF (2), PNG (1), missing, garbage
    // Passed to every dialog; the tests hide it and check that leaving full screen shows it again.
    QWidget m_mainWindow;
};

void TestDialogFullScreen::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString tiff = m_dir.filePath("three.tif");
    const QString pdf = m_dir.filePath("two.pdf");
    const QString png = m_dir.filePath("one.png");
    QVERIFY(writeMultiPage(tiff, {QSize(40, 30), QSize(50, 30), QSize(60, 30)}, 300));
    QVERIFY(writeMultiPage(pdf, {QSize(100, 50), QSize(100, 80)}, 100));
    xm::ImagePtr single = Fixtures::makeImage(2, 20, 20);
    QCOMPARE(XMImgFmt_SaveImage(single.get(), 0, nullptr, QFile::encodeName(png).constData()),
             int(XM_OK));
    QFile garbage(m_dir.filePath("garbage.tif"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    // The length is given explicitly because the literal holds a NUL byte. The file starts like a
    // TIFF but cannot be read as one.
    garbage.write("II*\0not really a tiff", 21);
    garbage.close();
    // Order matters: the tests address the TIFF as 0, the PDF as 1, the missing file as 3 and the
    // garbage file as 4.
    m_files = QStringList{tiff, pdf, png, m_dir.filePath("missing.png"), garbage.fileName()};
}

std::unique_ptr<Dialog_FullScreen> TestDialogFullScreen::open(int file, int page)
{
    // The dialog receives the main window but does not keep it as its Qt parent (checked below),
    // so the unique_ptr alone owns it. A window that never becomes active only logs a warning.
    auto dialog = std::make_unique<Dialog_FullScreen>(&m_mainWindow, m_files, file, page);
    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog.get()))
        qWarning("full-screen window did not become active");
    return dialog;
}

QPushButton* TestDialogFullScreen::button(Dialog_FullScreen* dialog, const char* name)
{
    // Looks the button up by object name; a renamed button yields null.
    return dialog->findChild<QPushButton*>(QLatin1String(name));
}

void TestDialogFullScreen::opensFramelessFullScreenAtGivenPage()
{
    auto dialog = open(0, 1);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->windowState() & Qt::WindowFullScreen);
    QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(dialog->parent() == nullptr);
    QVERIFY(dialog->styleSheet().contains("rgb(0, 0, 0)"));
    QCOMPARE(dialog->windowTitle(), QString("Full Screen"));
    QCOMPARE(button(dialog.get(), "btn_exit")->text(), QString("Exit fullscreen"));
    QCOMPARE(button(dialog.get(), "btn_exit")->font().pointSize(), 35);
    QVERIFY(dialog->view()->hasFocus());

    QCOMPARE(dialog->currentFile(), m_files[0]);
    QCOMPARE(dialog->navigation().pageCount(), 3);
    // Page 1 of the TIFF is the one 50 pixels wide.
    QCOMPARE(shownWidth(dialog->view()), 50);
    // The page sits on black: the view's corner, beside the fitted page.
    const QImage shot = dialog->view()->grab().toImage();
    QCOMPARE(shot.pixelColor(1, 1), QColor(Qt::black));
    // By these checks, btn_prePage and btn_nextPage step between files, while btn_pre and btn_next
    // step between pages. At file 0 only the previous-file button is off.
    QVERIFY(!button(dialog.get(), "btn_prePage")->isEnabled());
    QVERIFY(button(dialog.get(), "btn_nextPage")->isEnabled());
    QVERIFY(button(dialog.get(), "btn_pre")->isEnabled());
    QVERIFY(button(dialog.get(), "btn_next")->isEnabled());
}

void TestDialogFullScreen::pdfPageShownAt200Dpi()
{
    auto dialog = open(1, 1);
    QCOMPARE(dialog->navigation().pageCount(), 2);
    XMImage image = nullptr;
    QCOMPARE(dialog->view()->getImage(&image), 0);
    XMImageInfo info;
    XMBase_GetImageInfo(image, &info);
    uint32_t xDpi = 0, yDpi = 0;
    XMBase_GetImageDpi(image, &xDpi, &yDpi);
    QCOMPARE(xDpi, 200u);
    QCOMPARE(yDpi, 200u);
    // A page of 1 by 0.8 inches.
    QVERIFY2(qAbs(int(info.width) - 200) <= 1, qPrintable(QString::number(info.width)));
    QVERIFY2(qAbs(int(info.height) - 160) <= 1, qPrintable(QString::number(info.height)));
    // Page 1 is the PDF's last page, so next-page is off while previous-page stays on.
    QVERIFY(!button(dialog.get(), "btn_next")->isEnabled());
    QVERIFY(button(dialog.get(), "btn_pre")->isEnabled());
}

void TestDialogFullScreen::unreadableFileShowsEmptyView_data()
{
    QTest::addColumn<int>("file");
    QTest::newRow("missing") << 3;
    QTest::newRow("not an image") << 4;
}

void TestDialogFullScreen::unreadableFileShowsEmptyView()
{
    QFETCH(int, file);
    auto dialog = open(file, 0);
    // Neither unreadable file yields pages, so both page buttons are off. The file buttons follow
    // the file's position; only index 4 is last.
    QCOMPARE(dialog->navigation().pageCount(), 0);
    QCOMPARE(shownWidth(dialog->view()), 0);
    QVERIFY(!button(dialog.get(), "btn_pre")->isEnabled());
    QVERIFY(!button(dialog.get(), "btn_next")->isEnabled());
    QVERIFY(button(dialog.get(), "btn_prePage")->isEnabled());
    QCOMPARE(button(dialog.get(), "btn_nextPage")->isEnabled(), file < m_files.size() - 1);

    // The operator can still move on to a readable file.
    QTest::keyClick(dialog->view(), Qt::Key_Left);
    QTRY_COMPARE(dialog->navigation().fileIndex(), file - 1);
}

void TestDialogFullScreen::keysStepThroughFilesAndPages()
{
    auto dialog = open(0, 0);
    XMImgView* view = dialog->view();
    QCOMPARE(shownWidth(view), 40);
    // Ctrl+Right, Ctrl+Left, PageUp and PageDown step pages, while plain Left and Right step
    // files.
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
    QTRY_COMPARE(shownWidth(view), 50);
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
    QTRY_COMPARE(shownWidth(view), 60);
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier); // last page: stays
    // Nothing should change here, so the check does not wait.
    QCOMPARE(dialog->navigation().pageIndex(), 2);
    QCOMPARE(shownWidth(view), 60);
    QTest::keyClick(view, Qt::Key_Left, Qt::ControlModifier);
    QTRY_COMPARE(shownWidth(view), 50);
    QTest::keyClick(view, Qt::Key_PageUp);
    QTRY_COMPARE(shownWidth(view), 40);
    QTest::keyClick(view, Qt::Key_PageDown);
    QTRY_COMPARE(shownWidth(view), 50);

    // Keys bound to disabled buttons do nothing.
    QTest::keyClick(view, Qt::Key_Left);
    QCOMPARE(dialog->navigation().fileIndex(), 0);
    QTest::keyClick(view, Qt::Key_Right);
    // The next file opens at its page 0, the PDF page rendered 200 pixels wide. The file after it
    // is the 20-pixel PNG with a single page, so both page buttons turn off.
    QTRY_COMPARE(dialog->navigation().fileIndex(), 1);
    QCOMPARE(dialog->navigation().pageIndex(), 0);
    QCOMPARE(shownWidth(view), 200);
    QTest::keyClick(view, Qt::Key_Right);
    QTRY_COMPARE(shownWidth(view), 20);
    QVERIFY(!button(dialog.get(), "btn_pre")->isEnabled());
    QVERIFY(!button(dialog.get(), "btn_next")->isEnabled());
    QTest::keyClick(view, Qt::Key_Left);
    QTRY_COMPARE(dialog->currentFile(), m_files[1]);
    QVERIFY(dialog->isVisible());
}

void TestDialogFullScreen::buttonsStepThroughFiles()
{
    auto dialog = open(3, 0);
    // A mouse click acts at once, without the shortcut's animation, so no QTRY is needed. From
    // file 3 the next file is 4, the last; four previous-file clicks then walk back past both
    // unreadable files to file 0.
    QTest::mouseClick(button(dialog.get(), "btn_nextPage"), Qt::LeftButton);
    QCOMPARE(dialog->navigation().fileIndex(), 4);
    QVERIFY(!button(dialog.get(), "btn_nextPage")->isEnabled());
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(button(dialog.get(), "btn_prePage"), Qt::LeftButton);
    QCOMPARE(dialog->navigation().fileIndex(), 0);
    QVERIFY(!button(dialog.get(), "btn_prePage")->isEnabled());
    QTest::mouseClick(button(dialog.get(), "btn_next"), Qt::LeftButton);
    QCOMPARE(shownWidth(dialog->view()), 50);
    QTest::mouseClick(button(dialog.get(), "btn_pre"), Qt::LeftButton);
    QCOMPARE(shownWidth(dialog->view()), 40);
}

void TestDialogFullScreen::controlsFadeAndComeBackOnMouseMove()
{
    auto dialog = open(0, 0);
    QCOMPARE(dialog->controlsOpacity(), 0.7);
    QCOMPARE(dialog->exitOpacity(), 0.7);
    QCOMPARE(dialog->fadeDelay(), 1000);
    QCOMPARE(dialog->fadeDuration(), 4000);
    // Shortened so that the wait and the fade take 120 ms instead of five seconds.
    dialog->setFadeDelay(40);
    dialog->setFadeDuration(80);
    XMImgView* view = dialog->view();
    const QPoint centre = view->rect().center();

    // A mouse move starts the delay, not the fade. Fading begins only after the delay, and then
    // the controls and the exit button both reach 0.
    QTest::mouseMove(view, centre);
    QVERIFY(!dialog->isFading());
    QTRY_VERIFY(dialog->isFading());
    QTRY_COMPARE(dialog->controlsOpacity(), 0.0);
    QCOMPARE(dialog->exitOpacity(), 0.0);

    // A move to a different point restores both opacities at once and stops the fade; after that,
    // the exit button fades out again.
    QTest::mouseMove(view, centre + QPoint(5, 5));
    QCOMPARE(dialog->controlsOpacity(), 0.7);
    QCOMPARE(dialog->exitOpacity(), 0.7);
    QVERIFY(!dialog->isFading());
    QTRY_COMPARE(dialog->exitOpacity(), 0.0);
}

void TestDialogFullScreen::everyWayOutRestoresMainWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("exit button") << "button";
    QTest::newRow("escape") << "escape";
    QTest::newRow("closed by the platform") << "close";
}

void TestDialogFullScreen::everyWayOutRestoresMainWindow()
{
    QFETCH(QString, how);
    // Hidden first, so finding it visible afterwards proves that the way out showed it.
    m_mainWindow.hide();
    auto dialog = open(0, 0);
    // Every way out must emit requestExitFullScreen exactly once, show the main window and hide
    // the dialog.
    QSignalSpy spy(dialog.get(), &Dialog_FullScreen::requestExitFullScreen);
    if (how == "button")
        QTest::mouseClick(button(dialog.get(), "btn_exit"), Qt::LeftButton);
    else if (how == "escape")
        QTest::keyClick(dialog->view(), Qt::Key_Escape);
    else
        QVERIFY(dialog->close());
    QCOMPARE(spy.count(), 1);
    QVERIFY(m_mainWindow.isVisible());
    QVERIFY(!dialog->isVisible());

    dialog->close(); // a second way out does not ask again
    QCOMPARE(spy.count(), 1);
    // Hidden again so the next data row starts from the same state.
    m_mainWindow.hide();
}

TALOMA_TEST_MAIN(TestDialogFullScreen)
#include "TestDialogFullScreen.moc"

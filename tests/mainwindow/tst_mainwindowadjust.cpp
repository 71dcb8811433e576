// The editing commands of the main window with real files: the adjustment
// dialog (OK, Cancel after a live preview, auto save), the side bar's pending
// and modified states on single- and multi-page files, its placement, and
// auto crop (a page cut out of its dark background, nothing chosen).
#include "ConfigStore.h"
#include "Dialog_ImgProc_Adjust.h"
#include "ImageEdits.h"
#include "ImageFixtures.h"
#include "MainWindow.h"
#include "ModalDialogAnswerer.h"
#include "TestMain.h"
#include "Widget_Imgproc_Base.h"
#include "Widget_Imgproc_SideBar.h"
#include "XMImgFmt.h"
#include "XMImgThumb.h"
#include "XMImgView.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// Reads the size through XMBase_GetImageInfo into a zero-initialised info and narrows the
// library's width and height to int.
QSize sizeOf(XMImage image)
{
    XMImageInfo info{};
    XMBase_GetImageInfo(image, &info);
    return QSize(int(info.width), int(info.height));
}

// Writes every image as one page of a multi-page TIFF. After the first failed page the remaining
// pages are skipped, but the writer is still closed. The result is true only when every page was
// saved and the close succeeded. If opening fails, it returns false and there is nothing to close.
bool writeTiffPages(const QString& file, const std::vector<XMImage>& pages)
{
    const TiffSaveInfo info{5, 80, 2, 150.f, 150.f};
    XMTiffWriter writer = nullptr;
    if (XMImgFmt_OpenTiffWriter(QFile::encodeName(file).constData(), &writer) != XM_OK)
        return false;
    int rc = XM_OK;
    for (XMImage page : pages)
        if (rc == XM_OK)
            rc = XMImgFmt_SaveImageToTiffWriter(writer, page, &info);
    return XMImgFmt_CloseTiffWriter(writer) == XM_OK && rc == XM_OK;
}

// Loads page 0 of the file in full into an owning ImagePtr. If the load leaves the image unset,
// the pointer is empty, which is what QVERIFY(saved) checks.
xm::ImagePtr readPage(const QString& file)
{
    XMImgFmtPageInfo info{};
    XMImage image = nullptr;
    XMImgFmt_LoadImage(QFile::encodeName(file).constData(), 0, &info, XM_LOAD_FULL, 0, &image);
    return xm::ImagePtr(image);
}

// Creates and shows an English main window, then looks up its thumbnail bar, viewer, side bar and
// side-bar push button by object name. Each pointer is null when no child has that name.
struct Window
{
    Window() : w(QStringLiteral("english"))
    {
        w.show();
        thumb = w.findChild<XMImgThumb*>(QStringLiteral("thumbnailBar"));
        view = w.findChild<XMImgView*>(QStringLiteral("viewer"));
        sideBar = w.findChild<Widget_Imgproc_SideBar*>(QStringLiteral("m_sideBar"));
        push = w.findChild<QPushButton*>(QStringLiteral("m_pbtn_push"));
    }

    bool open(const QString& file)
    {
        // Adds the file to the thumbnail bar and selects it as item 0. It then requires that the
        // window reports it as the current file and that the viewer holds an image. The && chain
        // stops at the first step that fails.
        return thumb->addItems({file}, false) == XM_OK && thumb->setCurrItem(0) == XM_OK &&
               w.currentFileName() == file && shown();
    }

    XMImage shown() const
    {
        // Stays nullptr when the viewer has no image to give, so open() fails on a page that was
        // never displayed.
        XMImage image = nullptr;
        view->getImage(&image);
        return image;
    }

    QAction* action(const char* name) { return w.findChild<QAction*>(name); }
    template <typename T> T* bar(const char* name)
    {
        // Looks up a side-bar child of type T by its Latin-1 object name, giving null when no such
        // child exists.
        return sideBar->findChild<T*>(QString::fromLatin1(name));
    }

    MainWindow w;
    XMImgThumb* thumb = nullptr;
    XMImgView* view = nullptr;
    Widget_Imgproc_SideBar* sideBar = nullptr;
    QPushButton* push = nullptr;
};

} // namespace

class TestMainWindowAdjust : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void sideBarStates_data();
    void sideBarStates();
    void sideBarShowsPreviewThenFullPage();
    void sideBarPlacement();
    void adjustOkAdjustsAndMarks();
    void adjustCancelUndoesLivePreview();
    void adjustWithAutoSaveWritesTheFile();
    void autoCropCutsThePage();
    void autoCropWithNothingChosenLeavesThePage();

private:
    QString writePng(const QString& name, const QImage& image);
    QTemporaryDir m_dir;
};

void TestMainWindowAdjust::initTestCase()
{
    // Every fixture file is written under this temporary directory, so the tests cannot run
    // without it.
    QVERIFY(m_dir.isValid());
}

void TestMainWindowAdjust::init()
{
    // Clears the settings sections the tests change, such as applyImg and autoSave, so a setting
    // written by one test does not carry over into the next.
    for (const char* section : {"adjust", "autoCrop", "save"})
        removeConfigSection(section);
}

QString TestMainWindowAdjust::writePng(const QString& name, const QImage& image)
{
    return Fixtures::writeQImage(image, m_dir.filePath(name), "PNG");
}

void TestMainWindowAdjust::sideBarStates_data()
{
    QTest::addColumn<bool>("multiPage");
    QTest::addColumn<bool>("editedBefore");
    QTest::addColumn<QString>("finish");
    QTest::addColumn<bool>("okEnabled");
    QTest::addColumn<bool>("modifiedAfter");
    // A single page finished with OK keeps the change and marks the window modified. Cancel
    // restores the page and leaves it unmarked. A file with two pages keeps OK disabled while a
    // change is pending.
    QTest::newRow("single page, OK") << false << false << "pbtn_ok" << true << true;
    QTest::newRow("single page, Cancel") << false << false << "pbtn_cancel" << true << false;
    // An earlier edit of the page is not forgotten by a cancelled change.
    QTest::newRow("edited page, Cancel") << false << true << "pbtn_cancel" << true << true;
    QTest::newRow("multi-page file, Cancel") << true << false << "pbtn_cancel" << false << false;
}

void TestMainWindowAdjust::sideBarStates()
{
    QFETCH(bool, multiPage);
    QFETCH(bool, editedBefore);
    QFETCH(QString, finish);
    xm::ImagePtr page = Fixtures::makeImage(XM_IMAGE_RGB, 120, 90, 1);
    // Each row writes its own TIFF, named after its data tag.
    const QString file = m_dir.filePath(QStringLiteral("%1.tif").arg(QTest::currentDataTag()));
    std::vector<XMImage> pages{page.get()};
    // In the multi-page case the same image is written again as the second page.
    if (multiPage)
        pages.push_back(page.get());
    QVERIFY(writeTiffPages(file, pages));

    Window win;
    QVERIFY(win.open(file));
    QCOMPARE(win.w.pageCount(), multiPage ? 2 : 1);
    if (editedBefore)
        win.w.setModified(true);
    QVERIFY(win.sideBar->isVisible() && win.push->isVisible());
    QVERIFY(win.action("act_adjust")->isEnabled());

    // Moving the brightness slider puts the side bar into its pending state and shows a preview.
    win.bar<QSlider>("slider_brightness")->setValue(40);
    QTEST(win.bar<QPushButton>("pbtn_ok")->isEnabled(), "okEnabled");
    // Pending: nothing else may adjust, save or edit the shown preview.
    QVERIFY(!win.action("act_adjust")->isEnabled());
    QVERIFY(!win.action("act_save")->isEnabled());
    QVERIFY(!win.action("act_autoCrop")->isEnabled());
    // A pending preview alone does not change the modified flag.
    QCOMPARE(win.w.isModified(), editedBefore);

    win.bar<QPushButton>(qPrintable(finish))->click();
    QTEST(win.w.isModified(), "modifiedAfter");
    QVERIFY(win.action("act_adjust")->isEnabled());
    // Whichever button finishes the change, the view holds the full 120x90 page.
    QCOMPARE(sizeOf(win.shown()), QSize(120, 90));
    xm::ImagePtr expected;
    const bool ok = finish == "pbtn_ok";
    // The expected pixels are the original page adjusted with brightness 40 after OK, or with no
    // change after Cancel.
    QCOMPARE(ImageEdits::adjust(page.get(), {ok ? 40 : 0, 0, 1.0, false}, &expected), int(XM_OK));
    QVERIFY(Fixtures::samePixels(win.shown(), expected.get()));
    // Both buttons reset the side bar's adjustment to its default value.
    QCOMPARE(win.sideBar->adjustment(), ColorAdjustment());
}

void TestMainWindowAdjust::sideBarShowsPreviewThenFullPage()
{
    const QSize bound = ImageEdits::previewBound();
    // The page is twice the bound's width and half its height, so only the width exceeds the
    // bound. The preview is expected at half size on both sides; for example, a bound of 800x600
    // gives a 1600x300 page and an 800x150 preview.
    const QSize full(bound.width() * 2, bound.height() / 2);
    const QString file =
        writePng("wide.png", Fixtures::makePageQImage(full.width(), full.height()));
    Window win;
    QVERIFY(win.open(file));
    // Ticking enhance-text starts a preview at the reduced scale.
    win.bar<QCheckBox>("checkBox_enhanceText")->setChecked(true);
    QCOMPARE(sizeOf(win.shown()), QSize(full.width() / 2, full.height() / 2));
    win.bar<QPushButton>("pbtn_ok")->click();
    // OK applies the edit to the full-size page, and enhance-text leaves it black and white.
    QCOMPARE(sizeOf(win.shown()), full);
    XMImageInfo info{};
    XMBase_GetImageInfo(win.shown(), &info);
    QCOMPARE(info.type, uint32_t(XM_IMAGE_BW));
    QVERIFY(win.w.isModified());
}

void TestMainWindowAdjust::sideBarPlacement()
{
    const QString file = writePng("small.png", Fixtures::makePageQImage(60, 40));
    Window win;
    QVERIFY(win.open(file));
    win.w.resize(800, 600);
    // The hidden side bar sits just past the right edge, and the "<<" button is flush with that
    // edge. The positions are polled with QTRY because they settle only after the resize and the
    // slide have run.
    QTRY_COMPARE(win.sideBar->x(), win.w.width());
    QCOMPARE(win.push->x(), win.w.width() - win.push->width());
    QCOMPARE(win.push->text(), QStringLiteral("<<"));
    win.push->click();
    QCOMPARE(win.push->text(), QStringLiteral(">>"));
    // Once opened, the bar lies against the right edge with the button, now ">>", directly to its
    // left.
    QTRY_COMPARE(win.sideBar->x(), win.w.width() - win.sideBar->width());
    QTRY_COMPARE(win.push->x(), win.sideBar->x() - win.push->width());
    win.w.resize(900, 650);
    // After a resize the bar follows the right edge and stays vertically centred. At a height of
    // 650 its y is 325 minus half its own height.
    QTRY_COMPARE(win.sideBar->x(), 900 - win.sideBar->width());
    QCOMPARE(win.sideBar->y(), 650 / 2 - win.sideBar->height() / 2);
    // Cancel slides it out again.
    win.bar<QPushButton>("pbtn_cancel")->click();
    QTRY_COMPARE(win.sideBar->x(), 900);
    QCOMPARE(win.push->text(), QStringLiteral("<<"));
}

void TestMainWindowAdjust::adjustOkAdjustsAndMarks()
{
    xm::ImagePtr page = Fixtures::makeImage(XM_IMAGE_GRAY, 80, 60, 2);
    const QString file = writePng("ok.png", Fixtures::toQImage(page.get()));
    Window win;
    QVERIFY(win.open(file));
    // The answerer sets contrast to 30 when the dialog is shown, then answers OK.
    ModalDialogAnswerer answer(QMessageBox::Ok);
    answer.onShown([](QWidget* dialog) {
        static_cast<Dialog_ImgProc_Adjust*>(dialog)->baseWidget()->setContrast(30);
    });
    win.action("act_adjust")->trigger();
    QVERIFY(answer.answered());
    QVERIFY(win.w.isModified());
    xm::ImagePtr expected;
    // The expected result is a contrast change of 30 alone.
    QCOMPARE(ImageEdits::adjust(page.get(), {0, 30, 1.0, false}, &expected), int(XM_OK));
    QVERIFY(Fixtures::samePixels(win.shown(), expected.get()));
    // The side bar's held image must match the adjusted page too, not only the view.
    QVERIFY(Fixtures::samePixels(win.sideBar->heldImage(), expected.get()));
}

void TestMainWindowAdjust::adjustCancelUndoesLivePreview()
{
    // applyImg makes the dialog apply changes to the view live. The callback therefore checks,
    // while the dialog is still open, that the view already differs from the original.
    setConfigBool("adjust", "applyImg", true);
    xm::ImagePtr page = Fixtures::makeImage(XM_IMAGE_RGB, 80, 60, 3);
    const QString file = writePng("cancel.png", Fixtures::toQImage(page.get()));
    Window win;
    QVERIFY(win.open(file));
    bool previewSeen = false;
    ModalDialogAnswerer answer(QMessageBox::Cancel);
    answer.onShown([&](QWidget* dialog) {
        static_cast<Dialog_ImgProc_Adjust*>(dialog)->baseWidget()->setBrightness(-90);
        previewSeen = !Fixtures::samePixels(win.shown(), page.get());
    });
    win.action("act_adjust")->trigger();
    QVERIFY(answer.answered());
    QVERIFY(previewSeen);
    QVERIFY(!win.w.isModified());
    QVERIFY(Fixtures::samePixels(win.shown(), page.get()));
    // A cancelled dialog leaves the brightness setting at its default.
    QCOMPARE(getConfigInt("adjust", "brightness", 0), 0);
}

void TestMainWindowAdjust::adjustWithAutoSaveWritesTheFile()
{
    // With autoSave on, OK writes the file straight away. The window is then not modified, and the
    // file on disk holds the adjusted pixels.
    setConfigBool("save", "autoSave", true);
    xm::ImagePtr page = Fixtures::makeImage(XM_IMAGE_GRAY, 50, 50, 4);
    const QString file = writePng("autosave.png", Fixtures::toQImage(page.get()));
    Window win;
    QVERIFY(win.w.isAutoSave());
    QVERIFY(win.open(file));
    ModalDialogAnswerer answer(QMessageBox::Ok);
    answer.onShown([](QWidget* dialog) {
        static_cast<Dialog_ImgProc_Adjust*>(dialog)->baseWidget()->setBrightness(25);
    });
    win.action("act_adjust")->trigger();
    QVERIFY(!win.w.isModified());
    xm::ImagePtr saved = readPage(file);
    QVERIFY(saved);
    QVERIFY(Fixtures::samePixels(saved.get(), win.shown()));
    QVERIFY(!Fixtures::samePixels(saved.get(), page.get()));
}

namespace {

// Draws a 400x500 near-black picture holding a 260x320 light rectangle at (60,80), with a black
// bar on it as text. A crop that finds the paper must come out under 300x350.
QImage paperOnDarkLid()
{
    QImage picture(400, 500, QImage::Format_RGB888);
    picture.fill(QColor(20, 20, 20));
    QPainter painter(&picture);
    painter.fillRect(60, 80, 260, 320, QColor(245, 245, 240));
    painter.fillRect(100, 140, 150, 12, Qt::black);
    return picture;
}

} // namespace

void TestMainWindowAdjust::autoCropCutsThePage()
{
    const QString file = writePng("lid.png", paperOnDarkLid());
    Window win;
    QVERIFY(win.open(file));
    ModalDialogAnswerer answer(QMessageBox::Ok);
    answer.onShown([](QWidget* dialog) {
        // Ticks the crop option before OK, so the auto-crop command has something to do.
        dialog->findChild<QCheckBox*>(QStringLiteral("cbtn_crop"))->setChecked(true);
    });
    win.action("act_autoCrop")->trigger();
    QVERIFY(answer.answered());
    const QSize cropped = sizeOf(win.shown());
    QVERIFY2(cropped.width() < 300 && cropped.height() < 350,
             qPrintable(QStringLiteral("%1x%2").arg(cropped.width()).arg(cropped.height())));
    QVERIFY(win.w.isModified());
    QCOMPARE(sizeOf(win.sideBar->heldImage()), cropped);
    // The chosen option is stored in the autoCrop settings section.
    QCOMPARE(getConfigBool("autoCrop", "crop", false), true);
}

void TestMainWindowAdjust::autoCropWithNothingChosenLeavesThePage()
{
    const QString file = writePng("nothing.png", paperOnDarkLid());
    Window win;
    QVERIFY(win.open(file));
    ModalDialogAnswerer answer(QMessageBox::Ok);
    answer.onShown([](QWidget* dialog) {
        // Turning on the advanced-parameter group without choosing any action leaves the page at
        // 400x500 and unmodified. The group's state is still saved.
        dialog->findChild<QGroupBox*>(QStringLiteral("gbox_param"))->setChecked(true);
    });
    win.action("act_autoCrop")->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(sizeOf(win.shown()), QSize(400, 500));
    QVERIFY(!win.w.isModified());
    QCOMPARE(getConfigBool("autoCrop", "useAdvancedParam", false), true);
}

TALOMA_TEST_MAIN(TestMainWindowAdjust)
#include "tst_mainwindowadjust.moc"

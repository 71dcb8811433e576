// "Image edit..." from the main window with real files: the page drawn on in
// the annotation editor comes back as a 24-bit colour page of the same size
// and resolution, marked modified (or saved at once with auto save on);
// Cancel leaves the page as it was.
// Mouse events through the window system layer, so moves carry the held
// button as a real drag does.
#define QTEST_QPA_MOUSE_HANDLING
#include "ConfigStore.h"
#include "ImageFixtures.h"
#include "MainWindow.h"
#include "ModalDialogAnswerer.h"
#include "TestMain.h"
#include "XMImgFmt.h"
#include "XMImgThumb.h"
#include "XMImgView.h"

#include <QAction>
#include <QComboBox>
#include <QGraphicsView>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Opens the main window and finds its thumbnail bar and viewer; tests read the page from the
// viewer.
struct Window
{
    Window() : w(QStringLiteral("english"))
    {
        w.show();
        thumb = w.findChild<XMImgThumb*>(QStringLiteral("thumbnailBar"));
        view = w.findChild<XMImgView*>(QStringLiteral("viewer"));
    }

    bool open(const QString& file)
    {
        // True only when the file was added, made current and the viewer holds an image.
        return thumb->addItems({file}, false) == XM_OK && thumb->setCurrItem(0) == XM_OK && shown();
    }

    XMImage shown() const
    {
        // Starts null, so a viewer that fills nothing makes open() report failure.
        XMImage image = nullptr;
        view->getImage(&image);
        return image;
    }

    MainWindow w;
    XMImgThumb* thumb = nullptr;
    XMImgView* view = nullptr;
};

// In the editor: an 8-pixel line across the page, from (10, 10) to the
// opposite corner less 10.
void drawLine(QWidget* dialog, const QSize& page)
{
    dialog->findChild<QComboBox*>(QStringLiteral("comboBox_lineWidth"))->setCurrentIndex(3);
    dialog->findChild<QPushButton*>(QStringLiteral("btn_line"))->click();
    auto* view = dialog->findChild<QGraphicsView*>(QStringLiteral("graphicsView"));
    // Scene points are mapped to viewport pixels, so the line lands on the same page positions at
    // any zoom.
    const QPoint from = view->mapFromScene(QPointF(10, 10));
    const QPoint to = view->mapFromScene(QPointF(page.width() - 10, page.height() - 10));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    // A move halfway between press and release makes the editor see a drag with the left button
    // held.
    QTest::mouseMove(view->viewport(), (from + to) / 2);
    QTest::mouseMove(view->viewport(), to);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
}

QByteArray local(const QString& path)
{
    return QFile::encodeName(path);
}

uint32_t typeOf(XMImage image)
{
    // Only the type is read; it stays 0 if the info call fills nothing.
    XMImageInfo info{};
    XMBase_GetImageInfo(image, &info);
    return info.type;
}

} // namespace

class TestMainWindowImageEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // Clearing the save section for each test keeps auto save off unless a test sets it.
    void init() { removeConfigSection("save"); }
    void editedPageComesBackAsColour_data();
    void editedPageComesBackAsColour();
    void cancelLeavesThePage();
    void autoSaveWritesTheEditedPage();

private:
    QString writePage(const QString& name, uint32_t type, const QSize& size);
    QTemporaryDir m_dir;
};

QString TestMainWindowImageEdit::writePage(const QString& name, uint32_t type, const QSize& size)
{
    xm::ImagePtr page =
        Fixtures::makeImage(type, uint32_t(size.width()), uint32_t(size.height()), 3);
    // Different x and y resolutions let the checks below catch the two being swapped or lost.
    XMBase_SetImageDpi(page.get(), 300, 200);
    const QString file = m_dir.filePath(name);
    if (XMImgFmt_SaveImage(page.get(), 0, nullptr, local(file).constData()) != XM_OK)
        return QString();
    return file;
}

void TestMainWindowImageEdit::editedPageComesBackAsColour_data()
{
    QTest::addColumn<uint32_t>("type");
    QTest::newRow("one-bit") << 1u;
    QTest::newRow("grey") << 2u;
    QTest::newRow("colour") << 4u;
    QTest::newRow("colour with alpha") << 6u;
}

void TestMainWindowImageEdit::editedPageComesBackAsColour()
{
    QFETCH(uint32_t, type);
    const QSize size(240, 180);
    const QString file = writePage(
        QStringLiteral("page-%1.%2").arg(type).arg(type == 1 ? "tif" : "png"), type, size);
    QVERIFY(!file.isEmpty());
    Window win;
    QVERIFY(win.open(file));
    QCOMPARE(typeOf(win.shown()), type);
    // A page with transparency comes back on white paper.
    QImage before(size, QImage::Format_RGB32);
    before.fill(Qt::white);
    QPainter(&before).drawImage(0, 0, Fixtures::toQImage(win.shown()));

    ModalDialogAnswerer answer(QStringLiteral("btn_ok"));
    // The line is drawn when the editor shows, before the answerer presses btn_ok.
    answer.onShown([&](QWidget* dialog) { drawLine(dialog, size); });
    win.w.findChild<QAction*>(QStringLiteral("act_imageEdit"))->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogClass(), QStringLiteral("Dialog_ImageEditor"));

    const XMImage edited = win.shown();
    XMImageInfo info{};
    QCOMPARE(XMBase_GetImageInfo(edited, &info), int(XM_OK));
    QCOMPARE(info.type, uint32_t(XM_IMAGE_RGB));
    QCOMPARE(QSize(int(info.width), int(info.height)), size);
    uint32_t xDpi = 0, yDpi = 0;
    XMBase_GetImageDpi(edited, &xDpi, &yDpi);
    QCOMPARE(xDpi, 300u);
    QCOMPARE(yDpi, 200u);
    QVERIFY(win.w.isModified());
    // The line crosses the middle of the page.
    const QImage pixels = Fixtures::toQImage(edited);
    // On a 240x180 page the line runs from (10, 10) to (230, 170), and at x = 120 it reaches y =
    // 10 + 110 * 160 / 220 = 90, the centre.
    QCOMPARE(QColor(pixels.pixel(size.width() / 2, size.height() / 2)), QColor(Qt::red));
    // Away from the line the page is as it was (one-bit black stays black).
    // Only the lower left third is looked at: the line runs above it.
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width() / 3; ++x) {
            // Points less than 12 rows below the page diagonal are skipped; at x = 40 the diagonal
            // gives 30, so rows up to 41 are skipped, while the line there lies near row 32.
            if (y < x * size.height() / size.width() + 12)
                continue;
            if (pixels.pixel(x, y) != before.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 changed").arg(x).arg(y)));
        }
    }
    QVERIFY(win.w.findChild<QAction*>(QStringLiteral("act_save"))->isEnabled());
}

void TestMainWindowImageEdit::cancelLeavesThePage()
{
    const QString file = writePage(QStringLiteral("cancel.png"), 2, QSize(200, 100));
    Window win;
    QVERIFY(win.open(file));
    XMImage before = nullptr;
    // The copy, owned by original, keeps the pre-edit pixels apart from whatever the viewer holds
    // afterwards.
    QCOMPARE(XMBase_CloneImage(win.shown(), 0, 0, &before), int(XM_OK));
    const xm::ImagePtr original(before);

    ModalDialogAnswerer answer(QStringLiteral("btn_cancel"));
    answer.onShown([&](QWidget* dialog) { drawLine(dialog, QSize(200, 100)); });
    win.w.findChild<QAction*>(QStringLiteral("act_imageEdit"))->trigger();
    QVERIFY(answer.answered());
    QVERIFY(Fixtures::samePixels(win.shown(), original.get()));
    QVERIFY(!win.w.isModified());
}

void TestMainWindowImageEdit::autoSaveWritesTheEditedPage()
{
    setConfigBool("save", "autoSave", true);
    const QSize size(200, 120);
    const QString file = writePage(QStringLiteral("auto.png"), 2, size);
    Window win;
    // Confirms the setting took effect before the page is opened.
    QVERIFY(win.w.isAutoSave());
    QVERIFY(win.open(file));
    ModalDialogAnswerer answer(QStringLiteral("btn_ok"));
    answer.onShown([&](QWidget* dialog) { drawLine(dialog, size); });
    win.w.findChild<QAction*>(QStringLiteral("act_imageEdit"))->trigger();
    QVERIFY(answer.answered());
    // The edited page was written at once, so it is not left marked modified.
    QVERIFY(!win.w.isModified());
    XMImgFmtPageInfo pageInfo{};
    XMImage saved = nullptr;
    // Reading the file back shows that the saved file itself holds the RGB page with the red line.
    QCOMPARE(XMImgFmt_LoadImage(local(file).constData(), 0, &pageInfo, XM_LOAD_FULL, 0, &saved),
             int(XM_OK));
    const xm::ImagePtr owned(saved);
    QCOMPARE(typeOf(saved), uint32_t(XM_IMAGE_RGB));
    const QImage pixels = Fixtures::toQImage(saved);
    QCOMPARE(QColor(pixels.pixel(size.width() / 2, size.height() / 2)), QColor(Qt::red));
}

TALOMA_TEST_MAIN(TestMainWindowImageEdit)
#include "tst_mainwindowimageedit.moc"

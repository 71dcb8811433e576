// Rotation and image information from the main window with real files:
// quick turns mark the page (and with auto save write it at once), a turn
// that fails says so and leaves the page alone, the multiple rotation turns
// the chosen items' files and the shown page follows, and the information
// dialog describes the page held in memory.
#include "ConfigStore.h"
#include "MainWindow.h"
#include "ModalDialogAnswerer.h"
#include "TestMain.h"
#include "Widget_Imgproc_SideBar.h"
#include "Widget_StatusBar.h"
#include "WriteFixtures.h"
#include "XMImgFmt.h"
#include "XMImgThumb.h"
#include "XMImgView.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <cstdlib>
#include <sys/resource.h>
#include <vector>

class TestMainWindowRotate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void init() { removeConfigSection("save"); }
    void quickTurnMarksThePage_data();
    void quickTurnMarksThePage();
    void quickTurnWithAutoSaveWritesTheFile();
    void failedTurnLeavesThePage_data();
    void failedTurnLeavesThePage();
    void multiRotateTurnsOddPositions();
    void multiRotateWithoutCurrentItemShowsNoProgress();
    void imageInfoDescribesTheShownPage();

private:
    QString folder();
    QTemporaryDir m_dir;
    int m_serial = 0;
};

namespace {

struct Window
{
    Window() : w(QStringLiteral("english"))
    {
        w.show();
        thumb = w.findChild<XMImgThumb*>(QStringLiteral("thumbnailBar"));
        view = w.findChild<XMImgView*>(QStringLiteral("viewer"));
        status = w.findChild<Widget_StatusBar*>();
    }

    bool open(const QStringList& files, int current = 0)
    {
        if (thumb->addItems(files, false) != XM_OK)
            return false;
        if (current < 0)
            return true;
        return thumb->setCurrItem(current) == XM_OK && w.currentFileName() == files.at(current) &&
               shown();
    }

    XMImage shown() const
    {
        XMImage image = nullptr;
        view->getImage(&image);
        return image;
    }

    QSize shownSize() const
    {
        XMImageInfo info{};
        if (!shown() || XMBase_GetImageInfo(shown(), &info) != XM_OK)
            return QSize();
        return QSize(int(info.width), int(info.height));
    }

    void trigger(const char* action) { w.findChild<QAction*>(action)->trigger(); }

    MainWindow w;
    XMImgThumb* thumb = nullptr;
    XMImgView* view = nullptr;
    Widget_StatusBar* status = nullptr;
};

QString writePage(const QString& path, uint32_t type, uint32_t width, uint32_t height)
{
    xm::ImagePtr page = WriteFixtures::page(type, width, height, 150, 4);
    XMImgFmt_SaveImage(page.get(), 0, nullptr, path.toLocal8Bit().constData());
    return path;
}

QSize fileSize(const QString& path)
{
    XMImgFmtPageInfo info{};
    XMImage image = nullptr;
    if (XMImgFmt_LoadImage(path.toLocal8Bit().constData(), 0, &info, XM_LOAD_FULL, 0, &image) !=
        XM_OK)
        return QSize();
    XMBase_DestroyImage(image);
    return QSize(int(info.width), int(info.height));
}

ModalDialogAnswerer::Step okOnMessage()
{
    return ModalDialogAnswerer::Step::custom([](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (!box)
            return false;
        box->button(QMessageBox::Ok)->click();
        return true;
    });
}

// Address space of this process now, in bytes.
rlim_t addressSpaceInUse()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').first().toULongLong()) * 1024;
    return 0;
}

} // namespace

QString TestMainWindowRotate::folder()
{
    const QString dir = m_dir.filePath(QString::number(++m_serial));
    QDir().mkpath(dir);
    return dir + QLatin1Char('/');
}

void TestMainWindowRotate::quickTurnMarksThePage_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QSize>("size");
    QTest::newRow("90 left") << "act_90Left" << QSize(30, 40);
    QTest::newRow("90 right") << "act_90Right" << QSize(30, 40);
    QTest::newRow("180") << "act_180" << QSize(40, 30);
}

void TestMainWindowRotate::quickTurnMarksThePage()
{
    QFETCH(QString, action);
    QFETCH(QSize, size);
    const QString file = writePage(folder() + QStringLiteral("p.png"), 4, 40, 30);
    const QByteArray before = WriteFixtures::readFile(file);
    Window win;
    QVERIFY(win.open({file}));
    QVERIFY(!win.w.isModified());
    win.trigger(action.toLatin1().constData());
    QCOMPARE(win.shownSize(), size);
    QVERIFY(win.w.isModified());
    // The side bar works from the turned page, so its next change keeps the turn.
    auto* sideBar = win.w.findChild<Widget_Imgproc_SideBar*>(QStringLiteral("m_sideBar"));
    QVERIFY(sideBar && sideBar->heldImage());
    XMImageInfo held = {};
    XMBase_GetImageInfo(sideBar->heldImage(), &held);
    QCOMPARE(QSize(int(held.width), int(held.height)), size);
    // Without auto save the file waits for a save.
    QCOMPARE(WriteFixtures::readFile(file), before);
    // No page shown: nothing happens, nothing is marked.
    win.view->clearImage();
    win.w.setModified(false);
    win.trigger(action.toLatin1().constData());
    QVERIFY(!win.w.isModified());
}

void TestMainWindowRotate::quickTurnWithAutoSaveWritesTheFile()
{
    setConfigBool("save", "autoSave", true);
    const QString file = writePage(folder() + QStringLiteral("p.tif"), 2, 40, 30);
    Window win;
    QVERIFY(win.w.isAutoSave());
    QVERIFY(win.open({file}));
    ModalDialogAnswerer none(ModalDialogAnswerer::NoDialog);
    win.trigger("act_90Right");
    QVERIFY(!win.w.isModified());
    QCOMPARE(fileSize(file), QSize(30, 40));
    win.trigger("act_180");
    QCOMPARE(fileSize(file), QSize(30, 40));
    QVERIFY(!win.w.isModified());
}

void TestMainWindowRotate::failedTurnLeavesThePage_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("90 right") << "act_90Right";
    QTest::newRow("180") << "act_180";
}

void TestMainWindowRotate::failedTurnLeavesThePage()
{
    QFETCH(QString, action);
    // A page whose turned copy does not fit in what memory is left. (A JPEG
    // file: its thumbnail is read from its small preview, so the thumbnail
    // loader does not hold a page-sized buffer of its own meanwhile.)
    const QString file = writePage(folder() + QStringLiteral("big.jpg"), 2, 8000, 6000);
    Window win;
    QVERIFY(win.open({file}));
    // Until the address space stays put, the loader is still at work.
    for (int steady = 0, rounds = 0; steady < 5 && rounds < 200; ++rounds) {
        const rlim_t was = addressSpaceInUse();
        QTest::qWait(20);
        steady = addressSpaceInUse() == was ? steady + 1 : 0;
    }
    rlimit old{};
    QCOMPARE(::getrlimit(RLIMIT_AS, &old), 0);
    const rlim_t inUse = addressSpaceInUse();
    QVERIFY(inUse > 0);
    rlimit tight = old;
    tight.rlim_cur = inUse + 16 * 1024 * 1024;
    QCOMPARE(::setrlimit(RLIMIT_AS, &tight), 0);
    // The allocator may keep freed memory of its own within the limit; it
    // is taken up too, all but a few megabytes for the command's small needs.
    std::vector<void*> ballast;
    while (void* block = std::malloc(1024 * 1024))
        ballast.push_back(block);
    for (int i = 0; i < 8 && !ballast.empty(); ++i) {
        std::free(ballast.back());
        ballast.pop_back();
    }
    win.trigger(action.toLatin1().constData());
    for (void* block : ballast)
        std::free(block);
    QCOMPARE(::setrlimit(RLIMIT_AS, &old), 0);
    QVERIFY2(win.status->statusText().startsWith(QStringLiteral("rotate failed: ")),
             qPrintable(win.status->statusText()));
    QCOMPARE(win.status->statusColor(), QColor(Qt::red));
    QVERIFY(!win.w.isModified());
    QCOMPARE(win.shownSize(), QSize(8000, 6000));
    // With memory back the same command works, and its message replaces
    // the error.
    win.trigger(action.toLatin1().constData());
    QVERIFY(win.w.isModified());
    QCOMPARE(win.status->statusText(),
             QStringLiteral("The page was changed and is not saved yet."));
    QCOMPARE(win.status->statusColor(), QColor(Qt::black));
}

void TestMainWindowRotate::multiRotateTurnsOddPositions()
{
    const QString dir = folder();
    QStringList files;
    for (int i = 0; i < 5; ++i)
        files << writePage(dir + QString::number(i + 1) + QStringLiteral(".png"), 4, 40, 30);
    Window win;
    QVERIFY(win.open(files, 0));
    ModalDialogAnswerer answers(
        {ModalDialogAnswerer::Step::custom([](QWidget* dialog) {
             auto* odd = dialog->findChild<QRadioButton*>(QStringLiteral("rbtn_evenPage"));
             if (!odd)
                 return false;
             odd->click();
             dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
             return true;
         }),
         okOnMessage()});
    win.trigger("act_multiRotate");
    QVERIFY(answers.answered());
    QCOMPARE(answers.text(), QStringLiteral("operation success"));
    const QList<QSize> expected{QSize(30, 40), QSize(40, 30), QSize(30, 40), QSize(40, 30),
                                QSize(30, 40)};
    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(fileSize(files.at(i)), expected.at(i));
    // The shown page was not edited, so it follows its turned file.
    QCOMPARE(win.shownSize(), QSize(30, 40));
    QVERIFY(!win.w.isModified());
}

void TestMainWindowRotate::multiRotateWithoutCurrentItemShowsNoProgress()
{
    const QString dir = folder();
    const QStringList files{writePage(dir + QStringLiteral("a.png"), 4, 40, 30),
                            writePage(dir + QStringLiteral("b.png"), 4, 40, 30)};
    Window win;
    QVERIFY(win.open(files, -1));
    QCOMPARE(win.w.currentIndex(), -1);
    // Only the choice is asked (current page, the default); nothing follows.
    ModalDialogAnswerer answer(QMessageBox::Ok);
    win.trigger("act_multiRotate");
    QVERIFY(answer.answered());
    QCOMPARE(answer.title(), QStringLiteral("Multiple rotation"));
    QTest::qWait(100);
    QCOMPARE(fileSize(files.at(0)), QSize(40, 30));
}

void TestMainWindowRotate::imageInfoDescribesTheShownPage()
{
    const QString file = folder() + QStringLiteral("two.tif");
    {
        xm::ImagePtr page = WriteFixtures::page(4, 2480, 3508, 300, 1);
        XMImgWriter writer = nullptr;
        QCOMPARE(XMImgFmt_OpenImageWriter(file.toLocal8Bit().constData(), 0, &writer), int(XM_OK));
        const ImageSaveInfo info{80, 5, 80};
        XMImgFmt_SaveImageToWriter(writer, page.get(), &info);
        XMImgFmt_SaveImageToWriter(writer, page.get(), &info);
        QCOMPARE(XMImgFmt_CloseImageWriter(writer), int(XM_OK));
    }
    Window win;
    QVERIFY(win.open({file}));
    win.trigger("act_nextPage");
    QCOMPARE(win.w.currentPage(), 1);
    win.trigger("act_90Right");
    QStringList values;
    ModalDialogAnswerer answer(QMessageBox::Ok);
    answer.onShown([&values](QWidget* dialog) {
        auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
        QTreeWidgetItem* image = tree->topLevelItem(1);
        for (int i = 0; i < image->childCount(); ++i)
            values << image->child(i)->text(1);
    });
    win.trigger("act_imageInfo");
    QVERIFY(answer.answered());
    QCOMPARE(answer.title(), QStringLiteral("Image information"));
    // The page as held in memory: turned, not yet saved.
    QCOMPARE(values, (QStringList{"tif", "3508", "2480", "24", "Color", "300 x 300",
                                  "29.70 x 21.00 cm, 11.69 x 8.27 inches", "1"}));
}

TALOMA_TEST_MAIN(TestMainWindowRotate)
#include "tst_mainwindowrotate.moc"

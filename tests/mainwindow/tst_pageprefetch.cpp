// Next and Previous in the main window served by the read-ahead: the page a
// move leads to was read while the one before was shown, a file replaced on
// disk is read afresh, a damaged neighbour still gets its error, and the
// page being edited is not kept.
#include "ImageFixtures.h"
#include "MainWindow.h"
#include "TestMain.h"
#include "Widget_Imgproc_SideBar.h"
#include "Widget_StatusBar.h"
#include "XMImgFmt.h"
#include "XMImgThumb.h"
#include "XMImgView.h"
#include "prefetch/PagePrefetcher.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Widths tell the pages apart.
bool writeSingle(const QString& path, int width)
{
    xm::ImagePtr page = Fixtures::makeImage(XM_IMAGE_RGB, width, 40, uint32_t(width));
    return XMImgFmt_SaveImage(page.get(), 0, nullptr, QFile::encodeName(path).constData()) == XM_OK;
}

bool writePages(const QString& path, const QList<int>& widths)
{
    XMImgWriter writer = nullptr;
    if (XMImgFmt_OpenImageWriter(QFile::encodeName(path).constData(), 0, &writer) != XM_OK)
        return false;
    bool ok = true;
    for (int width : widths) {
        xm::ImagePtr page = Fixtures::makeImage(XM_IMAGE_GRAY, width, 30, uint32_t(width));
        ok = ok && XMImgFmt_SaveImageToWriter(writer, page.get(), nullptr) == XM_OK;
    }
    return XMImgFmt_CloseImageWriter(writer) == XM_OK && ok;
}

struct Window
{
    Window() : w(QStringLiteral("english"))
    {
        w.show();
        thumb = w.findChild<XMImgThumb*>(QStringLiteral("thumbnailBar"));
        view = w.findChild<XMImgView*>(QStringLiteral("viewer"));
        prefetch = w.findChild<PagePrefetcher*>(QStringLiteral("pagePrefetcher"));
    }

    bool open(const QStringList& files)
    {
        return thumb->addItems(files, false) == XM_OK && thumb->setCurrItem(0) == XM_OK;
    }

    int shownWidth() const
    {
        XMImage image = nullptr;
        XMImageInfo info{};
        if (view->getImage(&image) != XM_OK || !image || XMBase_GetImageInfo(image, &info) != XM_OK)
            return 0;
        return int(info.width);
    }

    void trigger(const char* action) { w.findChild<QAction*>(action)->trigger(); }

    MainWindow w;
    XMImgThumb* thumb = nullptr;
    XMImgView* view = nullptr;
    PagePrefetcher* prefetch = nullptr;
};

} // namespace

class TestPagePrefetch : public QObject
{
    Q_OBJECT

private slots:
    void nextAndPreviousItemsComeFromTheReadAhead();
    void pagesOfAFileComeFromTheReadAhead();
    void replacedFileIsReadAfresh();
    void damagedNeighbourStillReportsItsError();
    void partlyDecodedPageIsShownWithItsDamage();
    void editedPageIsNotKept();
    void sideBarAdjustsThePageShownAfterAMove();

private:
    QTemporaryDir m_dir;
};

void TestPagePrefetch::nextAndPreviousItemsComeFromTheReadAhead()
{
    const QStringList files{m_dir.filePath("n1.png"), m_dir.filePath("n2.png"),
                            m_dir.filePath("n3.png")};
    for (int i = 0; i < 3; ++i)
        QVERIFY(writeSingle(files[i], 50 + 10 * i));
    Window win;
    QVERIFY(win.prefetch);
    QVERIFY(win.open(files));
    QCOMPARE(win.shownWidth(), 50);
    QTRY_VERIFY(win.prefetch->isIdle() && win.prefetch->isCached(files[1], 0));
    int hits = win.prefetch->hits();
    win.trigger("act_next");
    QCOMPARE(win.shownWidth(), 60);
    QCOMPARE(win.prefetch->hits(), ++hits);
    // Both neighbours now: the one after, and the one before kept from
    // being shown.
    QTRY_VERIFY(win.prefetch->isIdle() && win.prefetch->isCached(files[2], 0));
    QVERIFY(win.prefetch->isCached(files[0], 0));
    win.trigger("act_next");
    QCOMPARE(win.shownWidth(), 70);
    win.trigger("act_previous");
    QCOMPARE(win.shownWidth(), 60);
    QCOMPARE(win.prefetch->hits(), hits + 2);
}

void TestPagePrefetch::pagesOfAFileComeFromTheReadAhead()
{
    const QString file = m_dir.filePath("pages.tif");
    QVERIFY(writePages(file, {40, 50, 60}));
    Window win;
    QVERIFY(win.open({file}));
    QCOMPARE(win.w.pageCount(), 3);
    QTRY_VERIFY(win.prefetch->isIdle() && win.prefetch->isCached(file, 1));
    const int hits = win.prefetch->hits();
    win.trigger("act_nextPage");
    QCOMPARE(win.w.currentPage(), 1);
    QCOMPARE(win.shownWidth(), 50);
    QCOMPARE(win.prefetch->hits(), hits + 1);
    QTRY_VERIFY(win.prefetch->isIdle() && win.prefetch->isCached(file, 2));
    win.trigger("act_nextPage");
    QCOMPARE(win.shownWidth(), 60);
    QCOMPARE(win.prefetch->hits(), hits + 2);
}

void TestPagePrefetch::replacedFileIsReadAfresh()
{
    const QStringList files{m_dir.filePath("r1.png"), m_dir.filePath("r2.png")};
    QVERIFY(writeSingle(files[0], 30));
    QVERIFY(writeSingle(files[1], 35));
    Window win;
    QVERIFY(win.open(files));
    QTRY_VERIFY(win.prefetch->isIdle() && win.prefetch->isCached(files[1], 0));
    // Replaced the way programs save: written beside, then renamed over.
    const QString beside = m_dir.filePath("r2.new.png");
    QVERIFY(writeSingle(beside, 45));
    QVERIFY(QFile::remove(files[1]));
    QVERIFY(QFile::rename(beside, files[1]));
    const int hits = win.prefetch->hits();
    win.trigger("act_next");
    QCOMPARE(win.shownWidth(), 45);
    QCOMPARE(win.prefetch->hits(), hits);
}

void TestPagePrefetch::damagedNeighbourStillReportsItsError()
{
    const QStringList files{m_dir.filePath("d1.png"), m_dir.filePath("d2.png")};
    QVERIFY(writeSingle(files[0], 30));
    {
        QFile bad(files[1]);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("\x89PNG\r\n\x1a\n but not really");
    }
    Window win;
    QVERIFY(win.open(files));
    QTRY_VERIFY(win.prefetch->isIdle());
    QVERIFY(!win.prefetch->isCached(files[1], 0));
    win.trigger("act_next");
    QCOMPARE(win.shownWidth(), 0);
    auto* status = win.w.findChild<Widget_StatusBar*>();
    QVERIFY(status->statusText().contains(QStringLiteral("d2.png")));
    win.trigger("act_previous");
    QCOMPARE(win.shownWidth(), 30);
}

// A JPEG whose coded data is scrambled half-way decodes in part: the part is
// shown, never taken from the read-ahead (which cannot tell of the damage),
// and the status bar says it is damaged.
void TestPagePrefetch::partlyDecodedPageIsShownWithItsDamage()
{
    const QStringList files{m_dir.filePath("whole.png"), m_dir.filePath("scrambled.jpg")};
    QVERIFY(writeSingle(files[0], 30));
    QImage card(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < card.height(); ++y)
        for (int x = 0; x < card.width(); ++x)
            card.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    QVERIFY(card.save(files[1], "JPEG", 90));
    {
        QFile jpeg(files[1]);
        QVERIFY(jpeg.open(QIODevice::ReadWrite));
        QByteArray bytes = jpeg.readAll();
        const int sos = bytes.indexOf("\xFF\xDA");
        QVERIFY(sos > 0);
        const int from = sos + (bytes.size() - sos) / 2;
        for (int i = 0; i < 48; ++i) // no 0xFF, so no marker appears
            bytes[from + i] = char((i * 37 + 11) % 251);
        QVERIFY(jpeg.seek(0));
        QCOMPARE(jpeg.write(bytes), qint64(bytes.size()));
    }
    Window win;
    QVERIFY(win.open(files));
    QTRY_VERIFY(win.prefetch->isIdle());
    QVERIFY(!win.prefetch->isCached(files[1], 0));
    win.trigger("act_next");
    QCOMPARE(win.shownWidth(), 320);
    auto* status = win.w.findChild<Widget_StatusBar*>();
    QVERIFY(status->statusText().contains(QStringLiteral("scrambled.jpg")));
    QVERIFY(status->statusText().contains(QStringLiteral("damaged")));
    win.trigger("act_previous");
    QCOMPARE(win.shownWidth(), 30);
    QVERIFY(!status->statusText().contains(QStringLiteral("damaged")));
}

void TestPagePrefetch::editedPageIsNotKept()
{
    const QString file = m_dir.filePath("edited.tif");
    QVERIFY(writePages(file, {40, 50}));
    Window win;
    QVERIFY(win.open({file}));
    QTRY_VERIFY(win.prefetch->isIdle() && win.prefetch->isCached(file, 1));
    win.w.setModified(true);
    // Even asked for outright, the edited page is read but not kept.
    win.prefetch->prefetch({PageRef{file, 0}});
    QTRY_VERIFY(win.prefetch->isIdle());
    QVERIFY(!win.prefetch->isCached(file, 0));
    // Moving on drops the edits of a multi-page file; from then on the
    // page on disk is read ahead again and served.
    win.trigger("act_nextPage");
    QVERIFY(!win.w.isModified());
    QTRY_VERIFY(win.prefetch->isIdle() && win.prefetch->isCached(file, 0));
    const int hits = win.prefetch->hits();
    win.trigger("act_previousPage");
    QCOMPARE(win.shownWidth(), 40);
    QCOMPARE(win.prefetch->hits(), hits + 1);
}

// The side bar copies a page shown by a move only when a control is first
// used: that copy must be of the page now shown, and the moved control must
// keep its value.
void TestPagePrefetch::sideBarAdjustsThePageShownAfterAMove()
{
    const QStringList files{m_dir.filePath("s1.png"), m_dir.filePath("s2.png")};
    QVERIFY(writeSingle(files[0], 30));
    QVERIFY(writeSingle(files[1], 45));
    Window win;
    QVERIFY(win.open(files));
    win.trigger("act_next");
    QCOMPARE(win.shownWidth(), 45);
    auto* bar = win.w.findChild<Widget_Imgproc_SideBar*>(QStringLiteral("m_sideBar"));
    auto* brightness = bar->findChild<QSlider*>(QStringLiteral("slider_brightness"));
    brightness->setValue(40);
    QCOMPARE(bar->adjustment().brightness, 40);
    QVERIFY(bar->heldImage());
    XMImageInfo held{};
    XMBase_GetImageInfo(bar->heldImage(), &held);
    QCOMPARE(int(held.width), 45);
    QCOMPARE(win.shownWidth(), 45);
}

TALOMA_TEST_MAIN(TestPagePrefetch)
#include "tst_pageprefetch.moc"

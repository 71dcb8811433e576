// The main window's image list with real files of every kind: what is shown
// when items and pages change, the save question when an edited page is
// left, lost and unreadable files, closing, deleting, moving, sorting, drops
// and the file dialogs. The files are written in the test by the program's
// own image-format layer (multi-page TIFF, PDF, OFD, animated GIF) and Qt.
#include "ConfigStore.h"
#include "FilePermissionsEnforced.h"
#include "ImageFixtures.h"
#include "MainWindow.h"
#include "ModalDialogAnswerer.h"
#include "TestMain.h"
#include "Widget_StatusBar.h"
#include "XMImgFmt.h"
#include "XMImgThumb.h"
#include "XMImgView.h"
#include "XMLineEdit.h"

#include <QCryptographicHash>
#include <QFileDialog>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTranslator>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Step = ModalDialogAnswerer::Step;

// One page of a multi-page fixture: the pixel type handed to Fixtures::makeImage and the page size
// in pixels.
struct PageSpec
{
    // The tests expect types 1, 2 and 4 to come back as depths 1, 8 and 24, so the TIFF's pages
    // show as 64*48*1, 50*70*8 and 90*30*24.
    uint32_t type;
    uint32_t width;
    uint32_t height;
};

// The pages of the multi-page fixtures: sizes and depths differ, so the
// page on screen tells which one was loaded.
const std::vector<PageSpec> kTiffPages{{1, 64, 48}, {2, 50, 70}, {4, 90, 30}};
// Both document fixtures, PDF and OFD, are written from these two pages. The OFD shows them at
// their pixel size, while the PDF is rendered again at 200 dpi.
const std::vector<PageSpec> kDocPages{{4, 300, 400}, {4, 400, 200}};
// At 100 dpi the 300 x 400 page is 3 x 4 inches, which is 216 x 288 points. pdfPagesRenderAt200Dpi
// turns that into 600 x 800 pixels.
const uint32_t kDocDpi = 100;

// Writes every page in the list into one file through the program's image writer and returns false
// if opening, any page or closing fails. The same call with flag 0 writes three.tif, two.pdf and
// two.ofd, so here only the file name tells the formats apart.
bool writePages(const QString& file, const std::vector<PageSpec>& pages, uint32_t dpi)
{
    XMImgWriter writer = nullptr;
    // When the writer cannot be opened nothing is written, and the caller's QVERIFY reports it.
    if (XMImgFmt_OpenImageWriter(QFile::encodeName(file).constData(), 0, &writer) != XM_OK)
        return false;
    const ImageSaveInfo info{90, 5, 80};
    // After the first failed page, && skips the saves of the later pages. The loop still builds
    // those pages, and the writer is still closed below.
    bool ok = true;
    uint32_t seed = 0;
    for (const PageSpec& spec : pages) {
        // The pre-increment gives each page its own seed (1, 2, 3 for the TIFF), counted from 1.
        xm::ImagePtr page = Fixtures::makeImage(spec.type, spec.width, spec.height, ++seed);
        // Every page carries the same dpi in both directions. For the documents this dpi sets the
        // page size in points.
        XMBase_SetImageDpi(page.get(), dpi, dpi);
        ok = ok && XMImgFmt_SaveImageToWriter(writer, page.get(), &info) == XM_OK;
    }
    // The close is called before ok is tested, so the writer is closed even when a page failed.
    return XMImgFmt_CloseImageWriter(writer) == XM_OK && ok;
}

// Writes an animated GIF of the given number of 80 x 60 frames, each made with its frame index as
// seed. Returns false if opening, any frame or closing fails.
bool writeGif(const QString& file, int frames)
{
    const XMGifCanvas canvas{80, 60};
    XMGifWriter writer = nullptr;
    if (XMImgFmt_OpenGifWriter(QFile::encodeName(file).constData(), &canvas, &writer) != XM_OK)
        return false;
    bool ok = true;
    for (int i = 0; i < frames; ++i) {
        xm::ImagePtr frame = Fixtures::makeImage(4, 80, 60, uint32_t(i));
        // Uses the same short-circuit as writePages: after one failure the later frames are not
        // saved, but the writer is still closed.
        ok = ok && XMImgFmt_SaveImageToGifWriter(writer, 200, 0xFFFFFFFFu, frame.get()) == XM_OK;
    }
    return XMImgFmt_CloseGifWriter(writer) == XM_OK && ok;
}

// The original paths of what lies in the desktop's trash, each with the
// digest of the trashed file, read from the trash's own records.
QMap<QString, QByteArray> trashedFiles();

// Returns the SHA-256 of the file's bytes, or an empty array when the file cannot be opened. A
// missing file therefore compares equal to the empty value trashedFiles gives for a path it does
// not hold, and unequal to any real digest.
QByteArray digestOf(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Page sizes in points as poppler reads them, "1" -> "612 x 792".
QStringList pdfPageSizes(const QString& file)
{
    // Runs pdfinfo and blocks for up to 30 seconds.
    QProcess info;
    // With -f and -l, pdfinfo prints one "Page N size" line for each page in the range. 99 is
    // above the page count of any fixture here, so every page is listed.
    info.start(QStringLiteral("pdfinfo"), {"-f", "1", "-l", "99", file});
    // A timeout, a missing pdfinfo or a failed run all give an empty list, which the caller's
    // check for 2 sizes then reports.
    if (!info.waitForFinished(30000) || info.exitCode() != 0)
        return {};
    QStringList sizes;
    const QStringList lines = QString::fromUtf8(info.readAllStandardOutput()).split('\n');
    for (const QString& line : lines) {
        // Captures width and height in points: a line such as "Page    1 size: 216 x 288 pts"
        // gives "216 x 288". All other lines of the output fail to match and are skipped.
        const QRegularExpression re(QStringLiteral("^Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
        const auto m = re.match(line);
        if (m.hasMatch())
            sizes << m.captured(1) + " x " + m.captured(2);
    }
    return sizes;
}

// Follows the desktop trash layout under the generic data folder. Each record in info/ holds the
// original path, and the trashed file in files/ has the record's name without its ".trashinfo"
// ending.
QMap<QString, QByteArray> trashedFiles()
{
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QStringLiteral("/Trash/");
    QMap<QString, QByteArray> trashed;
    const QStringList infos =
        QDir(trash + "info").entryList({QStringLiteral("*.trashinfo")}, QDir::Files);
    for (const QString& info : infos) {
        // A record is in INI form, so QSettings reads the Path key of its [Trash Info] group as
        // "Trash Info/Path".
        QSettings record(trash + "info/" + info, QSettings::IniFormat);
        // The stored path is percent-encoded. Decoding it gives back the absolute path that the
        // tests compare with.
        const QString path = QUrl::fromPercentEncoding(
            record.value(QStringLiteral("Trash Info/Path")).toByteArray());
        // For example, the record "grey.png.trashinfo" leads to files/grey.png.
        const QString stored = trash + "files/" + info.chopped(int(strlen(".trashinfo")));
        // For a path trashed more than once, only the record read last is kept. A record whose
        // stored file is gone maps to an empty digest.
        trashed.insert(path, digestOf(stored));
    }
    return trashed;
}

} // namespace

// Each slot is one test. Every test builds a fresh window and shows it, and drives it by
// triggering actions by object name or by calling its slots, with ModalDialogAnswerer objects
// answering the modal dialogs that come up. Most tests fill the list through the thumbnail bar.
class TestMainWindowList : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests: installs the translator, makes the folders and writes every
    // fixture file.
    void initTestCase();
    // Runs before every test function and before every data row of one.
    void init();

    void opensEachKindAtItsFirstPage_data();
    void opensEachKindAtItsFirstPage();
    void pdfPagesRenderAt200Dpi();
    void pageMoves();
    void pageField_data();
    void pageField();
    void typingTheShownPageKeepsItsEdits();
    void switchingItemsStartsAtPageZero();
    void statusBarFollowsCountAndIndex();
    void emptyListClearsTheShownPage();
    void unreadableFileShowsEmptyViewer_data();
    void unreadableFileShowsEmptyViewer();
    void lostFileOffersRemoval_data();
    void lostFileOffersRemoval();

    void leavingEditedPageAsks_data();
    void leavingEditedPageAsks();
    void autoSaveSavesOnSwitchWithoutAsking();
    void editedMultiPageIsDroppedSilently();
    void promptDuringThumbnailPress_data();
    void promptDuringThumbnailPress();

    void nextAndPreviousWithoutCurrentItem_data();
    void nextAndPreviousWithoutCurrentItem();
    void jumpDialogStartsAtFirstItem();

    void closeSelected_data();
    void closeSelected();
    void deleteSelected_data();
    void deleteSelected();
    void deleteQuestionCountsAndNames_data();
    void deleteQuestionCountsAndNames();
    void undeletableFileStaysListed_data();
    void undeletableFileStaysListed();
    void closeAllClearsListWithoutTouchingFiles_data();
    void closeAllClearsListWithoutTouchingFiles();

    void moveToMovesSelectedItems();
    void sortOrdersForBookScans();
    void busyBarCarriesOutChangesWhenFree_data();
    void busyBarCarriesOutChangesWhenFree();
    void refusedMoveIsTold();
    void dropsOnViewer();
    void dropsOnThumbnailBar();
    void openAndInsertThroughFileDialog_data();
    void openAndInsertThroughFileDialog();
    void unreadableFilesAreNamedInOneMessage();
    void oneUnreadableFileIsCountedInTheSingular();
    void openDialogStartsInDocumentsWithNamedFilters();
    void pagingKeys();
    void windowTitleNamesTheShownFile();

private:
    // A fresh copy of a fixture in a folder of its own for the running test row.
    QString copyOf(const QString& fixture);
    // Gives the folder of the running test function and data row; copyOf puts its copies there.
    QString workFolder() const;

    // Children are found by object name, and the status bar by type. Each finder returns null when
    // the window has no such child.
    static XMImgThumb* thumb(MainWindow& w) { return w.findChild<XMImgThumb*>("thumbnailBar"); }
    static XMImgView* viewer(MainWindow& w) { return w.findChild<XMImgView*>("viewer"); }
    static Widget_StatusBar* status(MainWindow& w) { return w.findChild<Widget_StatusBar*>(); }
    static XMLineEdit* field(MainWindow& w) { return w.findChild<XMLineEdit*>("pageNumberField"); }
    // Fails the running test with the action's name when no such action exists. Otherwise it
    // triggers the action as the menu or a shortcut would.
    static void trigger(MainWindow& w, const char* action)
    {
        auto* a = w.findChild<QAction*>(action);
        QVERIFY2(a, action);
        a->trigger();
    }
    // The file names of the thumbnail bar, in list order.
    static QStringList items(MainWindow& w);
    static XMImageInfo shownInfo(MainWindow& w);
    static bool pageFieldShown(MainWindow& w);
    static void edit(MainWindow& w);
    static void verifyNothingShown(MainWindow& w);

    // Holds the fixtures, every work folder and the cache. All of it is removed when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // A member, so the installed translator outlives every window of the run.
    QTranslator m_english;
    // The master fixtures. Tests only ever work on copies made by copyOf, so a test that saves,
    // deletes or moves files cannot spoil another.
    QString m_master;
    // init writes this path into the "save" settings before every test.
    QString m_cache;
    int m_copies = 0;
};

void TestMainWindowList::initTestCase()
{
    // Every later path is built inside this folder, so nothing goes on if it could not be made.
    QVERIFY(m_dir.isValid());
    // The texts checked are the ones the operator reads.
    QVERIFY(m_english.load(QStringLiteral(":/translation/Scanner_zh_EN.qm")));
    // With this translator installed, the compared texts are the English ones the window shows.
    QCoreApplication::installTranslator(&m_english);
    m_master = m_dir.filePath("fixtures/");
    m_cache = m_dir.filePath("Cache/");
    QVERIFY(QDir().mkpath(m_master));
    QVERIFY(QDir().mkpath(m_cache));
    // The Qt-written fixtures all differ in size, so the size text tells which file is shown:
    // colour.jpg gives 120*80*24, grey.png 90*60*8, other.png 70*110*24 and third.png 40*40*24.
    Fixtures::writeQImage(Fixtures::makePageQImage(120, 80), m_master + "colour.jpg");
    Fixtures::writeQImage(Fixtures::makePageQImage(90, 60, QImage::Format_Grayscale8),
                          m_master + "grey.png");
    Fixtures::writeQImage(Fixtures::makePageQImage(70, 110), m_master + "other.png");
    Fixtures::writeQImage(Fixtures::makePageQImage(40, 40), m_master + "third.png");
    Fixtures::writeQImage(Fixtures::makePageQImage(50, 30), m_master + "fourth.png");
    QImage alpha = Fixtures::makePageQImage(50, 40, QImage::Format_ARGB32);
    // One fully transparent pixel. The test expects this PNG to come back at 32 bits per pixel.
    alpha.setPixelColor(0, 0, QColor(255, 0, 0, 0));
    Fixtures::writeQImage(alpha, m_master + "alpha.png");
    // The TIFF pages are written at 150 dpi and the document pages at kDocDpi.
    QVERIFY(writePages(m_master + "three.tif", kTiffPages, 150));
    QVERIFY(writePages(m_master + "two.pdf", kDocPages, kDocDpi));
    QVERIFY(writePages(m_master + "two.ofd", kDocPages, kDocDpi));
    QVERIFY(writeGif(m_master + "two.gif", 2));
    // Starts like a JPEG, so the list takes it, but holds no picture.
    QFile broken(m_master + "broken.jpg");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray::fromHex("ffd8ffe000104a46494600") + QByteArray(300, '\x5a'));
    broken.close();
    QFile pdf(m_master + "broken.pdf");
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    // A catalog and no pages, which the test expects to read as zero pages.
    pdf.write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n%%EOF\n");
    pdf.close();
    QFile tiff(m_master + "broken.tif");
    QVERIFY(tiff.open(QIODevice::WriteOnly));
    // The file is closed when tiff goes out of scope at the end of the function.
    tiff.write(QByteArray::fromHex("49492a0008000000"));
}

void TestMainWindowList::init()
{
    // Clears the "save" settings before each test, so auto-save switched on by one test does not
    // reach the next.
    removeConfigSection("save");
    setConfigString("save", "cachePath", m_cache);
}

QString TestMainWindowList::workFolder() const
{
    // One folder per function and data row. For example, row "PNG, grey" becomes "PNG,_grey", then
    // "PNG_grey", giving …/opensEachKindAtItsFirstPage/PNG_grey/.
    QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
    tag.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")));
    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    // Tests without data rows use the function's folder alone.
    return m_dir.filePath(tag.isEmpty() ? function + "/" : function + "/" + tag + "/");
}

QString TestMainWindowList::copyOf(const QString& fixture)
{
    const QString folder = workFolder();
    // The result of mkpath is ignored. If it fails, the copy below fails and an empty name is
    // returned.
    QDir().mkpath(folder);
    const QString target = folder + fixture;
    // QFile::copy will not overwrite an existing file, so an earlier copy of the same name is
    // removed first.
    QFile::remove(target);
    // An empty result makes the caller's later comparisons fail rather than work on the master.
    if (!QFile::copy(m_master + fixture, target))
        return QString();
    return target;
}

QStringList TestMainWindowList::items(MainWindow& w)
{
    QStringList names;
    int count = 0;
    // count stays 0 if the call fails, which gives an empty list.
    thumb(w)->getItemCount(&count);
    for (int i = 0; i < count; ++i) {
        QString name;
        thumb(w)->getItemFileName(i, &name);
        names << name;
    }
    return names;
}

XMImageInfo TestMainWindowList::shownInfo(MainWindow& w)
{
    XMImage shown = nullptr;
    // Zero-initialised, so when nothing is shown the width and height read 0.
    XMImageInfo info{};
    if (viewer(w)->getImage(&shown) == XM_OK && shown)
        XMBase_GetImageInfo(shown, &info);
    return info;
}

bool TestMainWindowList::pageFieldShown(MainWindow& w)
{
    // The field sits on the toolbar through the QAction the toolbar made for it. That action's
    // visibility is what counts, and false is returned when the field is not on the bar.
    auto* bar = w.findChild<QToolBar*>("toolBar");
    const auto actions = bar->actions();
    for (QAction* a : actions)
        if (bar->widgetForAction(a) == field(w))
            return a->isVisible();
    return false;
}

// What an editing command does to the shown page.
void TestMainWindowList::edit(MainWindow& w)
{
    // rotateLeft returns 0 on success. A quarter turn swaps width and height, so other.png's 70 x
    // 110 becomes 110 x 70.
    QCOMPARE(viewer(w)->rotateLeft(), 0);
    // The modified flag is set here as the window's editing command would set it. The save
    // question and isModified depend on it.
    w.setModified(true);
}

void TestMainWindowList::verifyNothingShown(MainWindow& w)
{
    // Checks every sign of a shown page at once: file name, index, page count, page, modified
    // flag, image, size text, page field and Save.
    QCOMPARE(w.currentFileName(), QString());
    QCOMPARE(w.currentIndex(), -1);
    QCOMPARE(w.pageCount(), 0);
    QCOMPARE(w.currentPage(), -1);
    QVERIFY(!w.isModified());
    XMImage shown = nullptr;
    QCOMPARE(viewer(w)->getImage(&shown), 0);
    QVERIFY(!shown);
    QCOMPARE(status(w)->sizeText(), QStringLiteral("0*0*0"));
    QVERIFY(!pageFieldShown(w));
    QVERIFY(!w.findChild<QAction*>("act_save")->isEnabled());
}

// ---- Showing ---------------------------------------------------------------------------------

void TestMainWindowList::opensEachKindAtItsFirstPage_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("size");
    // PDF pages are rendered at 200 dpi from 100-dpi pages: twice the pixels.
    QTest::newRow("JPEG") << "colour.jpg" << 1 << "120*80*24";
    QTest::newRow("PNG, grey") << "grey.png" << 1 << "90*60*8";
    QTest::newRow("PNG, transparent") << "alpha.png" << 1 << "50*40*32";
    QTest::newRow("TIFF, 3 pages") << "three.tif" << 3 << "64*48*1";
    // A 300 x 400 page at 100 dpi is 216 x 288 points, which at 200 dpi is 600 x 800 pixels.
    QTest::newRow("PDF, 2 pages") << "two.pdf" << 2 << "600*800*24";
    // OFD pages keep their pixel size of 300 x 400.
    QTest::newRow("OFD, 2 pages") << "two.ofd" << 2 << "300*400*24";
    QTest::newRow("GIF, 2 frames") << "two.gif" << 2 << "80*60*24";
}

void TestMainWindowList::opensEachKindAtItsFirstPage()
{
    QFETCH(QString, fixture);
    QFETCH(int, pages);
    QFETCH(QString, size);
    const QString file = copyOf(fixture);
    MainWindow w("english");
    w.show();
    // With true as the second argument the added item becomes current, so the window shows it at
    // once.
    QCOMPARE(thumb(w)->addItems({file}, true), 0);
    QCOMPARE(w.currentIndex(), 0);
    QCOMPARE(w.currentFileName(), file);
    QCOMPARE(w.pageCount(), pages);
    QCOMPARE(w.currentPage(), 0);
    QVERIFY(!w.isModified());
    QCOMPARE(status(w)->sizeText(), size);
    // pageText counts items, not pages: it reads "1/1" even for the three-page TIFF.
    QCOMPARE(status(w)->pageText(), QStringLiteral("1/1"));
    QCOMPARE(pageFieldShown(w), pages > 1);
    if (pages > 1)
        QCOMPARE(field(w)->text(), QStringLiteral("1/%1").arg(pages));
    // Save is offered only for single-page files; next page only for files with more than one
    // page.
    QCOMPARE(w.findChild<QAction*>("act_save")->isEnabled(), pages == 1);
    QCOMPARE(w.findChild<QAction*>("act_nextPage")->isEnabled(), pages > 1);
}

// The page size poppler reads, times 200/72, is the size on screen, and the
// page carries 200 dpi (the status bar and the full-screen view rely on it).
void TestMainWindowList::pdfPagesRenderAt200Dpi()
{
    const QString file = copyOf("two.pdf");
    // Sizes are read outside the program, so the rendering is checked against an independent
    // source.
    const QStringList points = pdfPageSizes(file);
    QCOMPARE(points.size(), 2);
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems({file}, true), 0);
    for (int page = 0; page < 2; ++page) {
        if (page == 1)
            trigger(w, "act_nextPage");
        QCOMPARE(w.currentPage(), page);
        const QStringList wh = points.at(page).split(" x ");
        const XMImageInfo info = shownInfo(w);
        // A tolerance of one pixel allows for pdfinfo's rounded point values. For example, 216 ×
        // 200 / 72 = 600.
        QVERIFY(qAbs(int(info.width) - qRound(wh.at(0).toDouble() * 200 / 72)) <= 1);
        QVERIFY(qAbs(int(info.height) - qRound(wh.at(1).toDouble() * 200 / 72)) <= 1);
        XMImage shown = nullptr;
        viewer(w)->getImage(&shown);
        uint32_t xDpi = 0, yDpi = 0;
        QCOMPARE(XMBase_GetImageDpi(shown, &xDpi, &yDpi), 0);
        QCOMPARE(xDpi, 200u);
        QCOMPARE(yDpi, 200u);
        QCOMPARE(status(w)->sizeText(),
                 QStringLiteral("%1*%2*24").arg(info.width).arg(info.height));
    }
    // After the loop the second page is shown: 400 x 200 pixels at 100 dpi is 288 x 144 points,
    // which gives 800 x 400 at 200 dpi.
    QCOMPARE(status(w)->sizeText(), QStringLiteral("800*400*24"));
}

void TestMainWindowList::pageMoves()
{
    const QString file = copyOf("three.tif");
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems({file}, true), 0);
    // The action, the page it leads to, and what the status bar then shows.
    const QList<QPair<const char*, int>> steps{
        {"act_nextPage", 1},  {"act_nextPage", 2},     {"act_nextPage", 2}, {"act_previousPage", 1},
        {"act_firstPage", 0}, {"act_previousPage", 0}, {"act_lastPage", 2}, {"act_firstPage", 0},
    };
    // Indexed by page: the size text expected for each of the TIFF's three pages.
    const QStringList sizes{"64*48*1", "50*70*8", "90*30*24"};
    for (const auto& step : steps) {
        trigger(w, step.first);
        QVERIFY2(w.currentPage() == step.second, step.first);
        QCOMPARE(status(w)->sizeText(), sizes.at(step.second));
        QCOMPARE(field(w)->text(), QStringLiteral("%1/3").arg(step.second + 1));
        // Next page is off on the last page, and previous page is off on the first.
        QCOMPARE(w.findChild<QAction*>("act_nextPage")->isEnabled(), step.second < 2);
        QCOMPARE(w.findChild<QAction*>("act_previousPage")->isEnabled(), step.second > 0);
    }
    QCOMPARE(w.currentIndex(), 0);
    QCOMPARE(w.pageCount(), 3);
}

void TestMainWindowList::pageField_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("page");
    QTest::newRow("to the last page") << 0 << "3" << 2;
    QTest::newRow("back to the first") << 2 << "1" << 0;
    // Surrounding spaces are ignored.
    QTest::newRow("spaces around") << 0 << " 2 " << 1;
    QTest::newRow("the page shown") << 1 << "2" << 1;
    // Zero, too large, letters, empty and negative input all leave the page as it was.
    QTest::newRow("zero") << 1 << "0" << 1;
    QTest::newRow("too large") << 1 << "4" << 1;
    QTest::newRow("letters") << 2 << "abc" << 2;
    QTest::newRow("empty") << 2 << "" << 2;
    QTest::newRow("negative") << 0 << "-2" << 0;
}

// Whatever was typed, the field ends up showing the page on screen.
void TestMainWindowList::pageField()
{
    QFETCH(int, startPage);
    QFETCH(QString, typed);
    QFETCH(int, page);
    const QString file = copyOf("three.tif");
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems({file}, true), 0);
    for (int i = 0; i < startPage; ++i)
        trigger(w, "act_nextPage");
    QCOMPARE(w.currentPage(), startPage);
    field(w)->setText(typed);
    // Called directly, standing in for the field finishing its edit.
    w.on_multiPageLineEditFinished();
    QCOMPARE(w.currentPage(), page);
    QCOMPARE(field(w)->text(), QStringLiteral("%1/3").arg(page + 1));
    // The depth list maps kTiffPages types 1, 2 and 4 to depths 1, 8 and 24.
    QCOMPARE(status(w)->sizeText(), QStringLiteral("%1*%2*%3")
                                        .arg(kTiffPages[size_t(page)].width)
                                        .arg(kTiffPages[size_t(page)].height)
                                        .arg(QStringList{"1", "8", "24"}.at(page)));
}

// The field finishes whenever it loses the focus; the page on screen, which
// may be turned for "Save as", is not read again for that.
void TestMainWindowList::typingTheShownPageKeepsItsEdits()
{
    const QString file = copyOf("three.tif");
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems({file}, true), 0);
    trigger(w, "act_nextPage");
    edit(w);
    // Page 1 is 50 x 70; turned, it reads 70 x 50.
    QCOMPARE(shownInfo(w).width, 70u);
    field(w)->setText("2");
    w.on_multiPageLineEditFinished();
    QCOMPARE(w.currentPage(), 1);
    QVERIFY(w.isModified());
    // Typing the same page keeps the turned 70 x 50 image and the modified flag.
    QCOMPARE(shownInfo(w).width, 70u);
    QCOMPARE(shownInfo(w).height, 50u);
    QCOMPARE(field(w)->text(), QStringLiteral("2/3"));
    // Another page is another matter: the edits go.
    field(w)->setText("3");
    w.on_multiPageLineEditFinished();
    QCOMPARE(w.currentPage(), 2);
    // Going to page 3 of a multi-page file drops the edits without asking.
    QVERIFY(!w.isModified());
    QCOMPARE(status(w)->sizeText(), QStringLiteral("90*30*24"));
}

void TestMainWindowList::switchingItemsStartsAtPageZero()
{
    const QString tiff = copyOf("three.tif");
    const QString pdf = copyOf("two.pdf");
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems({tiff, pdf}, false), 0);
    // With false, addItems leaves nothing current, so the first item is chosen here.
    QCOMPARE(thumb(w)->setCurrItem(0), 0);
    trigger(w, "act_lastPage");
    QCOMPARE(w.currentPage(), 2);
    trigger(w, "act_next");
    QCOMPARE(w.currentFileName(), pdf);
    // The new item opens at page 0, not at the last page used on the TIFF.
    QCOMPARE(w.currentPage(), 0);
    QCOMPARE(w.pageCount(), 2);
    QCOMPARE(field(w)->text(), QStringLiteral("1/2"));
    trigger(w, "act_nextPage");
    // The PDF is left at its second page, and the TIFF is shown again from page 0, not from page 2
    // where it was left.
    trigger(w, "act_previous");
    QCOMPARE(w.currentFileName(), tiff);
    QCOMPARE(w.currentPage(), 0);
    QCOMPARE(status(w)->sizeText(), QStringLiteral("64*48*1"));
}

void TestMainWindowList::statusBarFollowsCountAndIndex()
{
    const QString a = copyOf("colour.jpg"), b = copyOf("grey.png"), c = copyOf("other.png");
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems({a, b, c}, false), 0);
    QCOMPARE(w.currentIndex(), -1);
    // "0/3" means no current item among three items.
    QCOMPARE(status(w)->pageText(), QStringLiteral("0/3"));
    QCOMPARE(thumb(w)->setCurrItem(2), 0);
    QCOMPARE(status(w)->pageText(), QStringLiteral("3/3"));
    QCOMPARE(status(w)->sizeText(), QStringLiteral("70*110*24"));
    // An item before the current one goes: the same file stays shown, one up.
    QCOMPARE(thumb(w)->removeItem(0, 0), 0);
    // The current index follows the file from 2 to 1.
    QCOMPARE(w.currentIndex(), 1);
    QCOMPARE(w.currentFileName(), c);
    QCOMPARE(status(w)->pageText(), QStringLiteral("2/2"));
    QCOMPARE(status(w)->sizeText(), QStringLiteral("70*110*24"));
    trigger(w, "act_first");
    QCOMPARE(status(w)->pageText(), QStringLiteral("1/2"));
    QCOMPARE(status(w)->sizeText(), QStringLiteral("90*60*8"));
}

void TestMainWindowList::emptyListClearsTheShownPage()
{
    const QString tiff = copyOf("three.tif"), png = copyOf("grey.png");
    MainWindow w("english");
    w.show();
    // The TIFF is added last and becomes the current item.
    QCOMPARE(thumb(w)->addItems({png, tiff}, true), 0);
    trigger(w, "act_nextPage");
    QCOMPARE(w.currentPage(), 1);
    // Closing the current item leaves nothing current, though one item stays.
    QCOMPARE(thumb(w)->removeItem(1, 0), 0);
    verifyNothingShown(w);
    // No item is current, one remains: "0/1".
    QCOMPARE(status(w)->pageText(), QStringLiteral("0/1"));
    QCOMPARE(status(w)->mousePosText(), QStringLiteral("X:0, Y:0"));
    QCOMPARE(thumb(w)->setCurrItem(0), 0);
    // removeAllItems clears the list; the files stay on disk, as the last check shows.
    QCOMPARE(thumb(w)->removeAllItems(0), 0);
    verifyNothingShown(w);
    QCOMPARE(status(w)->pageText(), QStringLiteral("0/0"));
    QVERIFY(QFile::exists(tiff) && QFile::exists(png));
}

void TestMainWindowList::unreadableFileShowsEmptyViewer_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("JPEG without a picture") << "broken.jpg";
    QTest::newRow("PDF without pages") << "broken.pdf";
    QTest::newRow("TIFF header only") << "broken.tif";
}

void TestMainWindowList::unreadableFileShowsEmptyViewer()
{
    QFETCH(QString, fixture);
    const QString good = copyOf("grey.png"), broken = copyOf(fixture);
    const QByteArray before = digestOf(broken);
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems({good, broken}, false), 0);
    QCOMPARE(items(w), (QStringList{good, broken}));
    QCOMPARE(thumb(w)->setCurrItem(0), 0);
    // NoDialog expects no dialog, so seen() must stay empty.
    ModalDialogAnswerer sentinel(ModalDialogAnswerer::NoDialog);
    trigger(w, "act_next");
    // The file is there, so nothing is offered for removal.
    QCOMPARE(sentinel.seen(), QStringList());
    QCOMPARE(w.currentIndex(), 1);
    QCOMPARE(w.currentFileName(), broken);
    // The file is listed but has zero pages.
    QCOMPARE(w.pageCount(), 0);
    XMImage shown = nullptr;
    viewer(w)->getImage(&shown);
    QVERIFY(!shown);
    QCOMPARE(status(w)->sizeText(), QStringLiteral("0*0*0"));
    QCOMPARE(status(w)->pageText(), QStringLiteral("2/2"));
    // Not an empty page: the operator is told the file does not decode.
    QCOMPARE(status(w)->statusColor(), QColor(Qt::red));
    QVERIFY2(status(w)->statusText().contains(broken), qPrintable(status(w)->statusText()));
    QVERIFY(status(w)->statusText().contains(QStringLiteral("cannot be read")));
    QVERIFY(!pageFieldShown(w));
    QVERIFY(!w.findChild<QAction*>("act_save")->isEnabled());
    // Turning and paging are off while nothing is shown.
    QVERIFY(!w.findChild<QAction*>("act_90Left")->isEnabled());
    QVERIFY(!w.findChild<QAction*>("act_nextPage")->isEnabled());
    QCOMPARE(items(w), (QStringList{good, broken}));
    // Showing a broken file never writes to it.
    QCOMPARE(digestOf(broken), before);
    trigger(w, "act_first");
    QCOMPARE(status(w)->sizeText(), QStringLiteral("90*60*8"));
    // A readable page takes the error about the other one away.
    QCOMPARE(status(w)->statusText(), QString());
    QCOMPARE(status(w)->statusColor(), QColor(Qt::black));
}

void TestMainWindowList::lostFileOffersRemoval_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("pageArrives");
    QTest::newRow("yes removes the item") << int(QMessageBox::Yes) << false;
    QTest::newRow("no keeps it") << int(QMessageBox::No) << false;
    // A scanned page is put in front while the question is open.
    QTest::newRow("yes, a page arrives meanwhile") << int(QMessageBox::Yes) << true;
    QTest::newRow("no, a page arrives meanwhile") << int(QMessageBox::No) << true;
}

void TestMainWindowList::lostFileOffersRemoval()
{
    QFETCH(int, button);
    QFETCH(bool, pageArrives);
    const QString kept = copyOf("grey.png"), lost = copyOf("other.png");
    const QString arrived = copyOf("third.png");
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems({kept, lost}, false), 0);
    QCOMPARE(thumb(w)->setCurrItem(0), 0);
    // The file is removed after it is listed, so the window first finds it missing when it tries
    // to show it.
    QVERIFY(QFile::remove(lost));
    ModalDialogAnswerer answer(static_cast<QMessageBox::StandardButton>(button));
    if (pageArrives)
        answer.onShown([&w, arrived](QWidget*) {
            QCOMPARE(thumb(w)->insertItems({arrived}, 0, false, false), 0);
        });
    trigger(w, "act_next");
    QVERIFY(answer.answered());
    QCOMPARE(answer.title(), QStringLiteral("Question"));
    QCOMPARE(answer.text(), QStringLiteral("File lost; delete?"));
    QStringList expected{kept, lost};
    if (pageArrives)
        expected.prepend(arrived);
    if (button == QMessageBox::Yes) {
        expected.removeOne(lost);
        QCOMPARE(items(w), expected);
        // After Yes nothing is current, for example "0/2" for arrived and kept.
        verifyNothingShown(w);
        QCOMPARE(status(w)->pageText(), QStringLiteral("0/%1").arg(expected.size()));
    } else {
        QCOMPARE(items(w), expected);
        // With a page arrived, the lost item moves from index 1 to 2 and stays current there.
        QCOMPARE(w.currentIndex(), expected.indexOf(lost));
        QCOMPARE(w.currentFileName(), lost);
        QCOMPARE(w.pageCount(), 0);
        QCOMPARE(status(w)->sizeText(), QStringLiteral("0*0*0"));
    }
    // Neither answer deletes anything; Yes only takes the item off the list.
    QVERIFY(QFile::exists(kept) && QFile::exists(arrived));
}

// ---- Leaving an edited page ------------------------------------------------------------------

void TestMainWindowList::leavingEditedPageAsks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("autoSaveAfter");
    // The columns name the save dialog's buttons by object name.
    QTest::newRow("yes") << "pbtn_yes" << true << false;
    QTest::newRow("save, do not remind again") << "pbtn_yesToAll" << true << true;
    QTest::newRow("no") << "pbtn_No" << false << false;
}

void TestMainWindowList::leavingEditedPageAsks()
{
    QFETCH(QString, button);
    QFETCH(bool, saved);
    QFETCH(bool, autoSaveAfter);
    const QString edited = copyOf("other.png"), next = copyOf("grey.png");
    const QByteArray before = digestOf(edited);
    MainWindow w("english");
    w.show();
    // Taken after the window is built, so only later writes to the settings file would change it.
    const QByteArray settingsBefore = digestOf(configFilePath());
    QCOMPARE(thumb(w)->addItems({edited, next}, false), 0);
    QCOMPARE(thumb(w)->setCurrItem(0), 0);
    edit(w);
    {
        // Saving by hand ends with "Saved successfully".
        QVector<Step> answers{Step(button)};
        // Yes saves and then confirms with a message needing Ok. "Save, do not remind again" saves
        // without that message.
        if (saved && !autoSaveAfter)
            answers.append(Step(QMessageBox::Ok));
        ModalDialogAnswerer chain(answers);
        trigger(w, "act_next");
        // The first dialog must be the window's save box, identified by its class name.
        QCOMPARE(chain.seen().value(0), QStringLiteral("Dialog_SaveMessageBox"));
        QCOMPARE(chain.seen().size(), answers.size());
    }
    QCOMPARE(w.currentFileName(), next);
    QVERIFY(!w.isModified());
    QCOMPARE(w.isAutoSave(), autoSaveAfter);
    QCOMPARE(w.findChild<QAction*>("act_autoSave")->isChecked(), autoSaveAfter);
    // "Do not remind again" turns auto-save on for the running window only; the settings file
    // stays the same.
    QCOMPARE(digestOf(configFilePath()), settingsBefore);
    QCOMPARE(items(w), (QStringList{edited, next}));
    if (saved) {
        // Turned a quarter: 70 x 110 became 110 x 70.
        QCOMPARE(QImageReader(edited).size(), QSize(110, 70));
    } else {
        QCOMPARE(digestOf(edited), before);
    }
    if (!autoSaveAfter)
        return;
    // For the rest of the run the next edited page is saved without a word.
    edit(w);
    ModalDialogAnswerer sentinel(ModalDialogAnswerer::NoDialog);
    trigger(w, "act_previous");
    QCOMPARE(sentinel.seen(), QStringList());
    // grey.png's 90 x 60, turned, is saved without a question as 60 x 90.
    QCOMPARE(QImageReader(next).size(), QSize(60, 90));
    QCOMPARE(digestOf(configFilePath()), settingsBefore);
}

void TestMainWindowList::autoSaveSavesOnSwitchWithoutAsking()
{
    // Set before the window is built, so the window starts with auto-save on. init clears it for
    // the next test.
    setConfigBool("save", "autoSave", true);
    const QString edited = copyOf("other.png"), next = copyOf("grey.png");
    MainWindow w("english");
    w.show();
    QVERIFY(w.isAutoSave());
    QCOMPARE(thumb(w)->addItems({edited, next}, false), 0);
    QCOMPARE(thumb(w)->setCurrItem(0), 0);
    edit(w);
    ModalDialogAnswerer sentinel(ModalDialogAnswerer::NoDialog);
    trigger(w, "act_last");
    QCOMPARE(sentinel.seen(), QStringList());
    QCOMPARE(w.currentFileName(), next);
    // other.png's 70 x 110 was written turned, as 110 x 70.
    QCOMPARE(QImageReader(edited).size(), QSize(110, 70));
    QVERIFY(status(w)->statusText().startsWith("The edited image was saved automatically"));
    QVERIFY(!w.isModified());
}

// Saving is offered for single-page files only: a page of a TIFF that is
// left (for another item or another page) loses its edits, asking nothing.
void TestMainWindowList::editedMultiPageIsDroppedSilently()
{
    const QString tiff = copyOf("three.tif"), png = copyOf("grey.png");
    const QByteArray before = digestOf(tiff);
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems({tiff, png}, false), 0);
    QCOMPARE(thumb(w)->setCurrItem(0), 0);
    // The sentinel spans both the page change and the item change.
    ModalDialogAnswerer sentinel(ModalDialogAnswerer::NoDialog);
    edit(w);
    // The edits on page 0 go when the window moves to page 1.
    trigger(w, "act_nextPage");
    QVERIFY(!w.isModified());
    QCOMPARE(status(w)->sizeText(), QStringLiteral("50*70*8"));
    edit(w);
    trigger(w, "act_next");
    QCOMPARE(w.currentFileName(), png);
    QVERIFY(!w.isModified());
    QCOMPARE(sentinel.seen(), QStringList());
    QCOMPARE(digestOf(tiff), before);
    // act_first goes back to the TIFF item at page 0, read again from the file, unturned.
    trigger(w, "act_first");
    QCOMPARE(w.currentPage(), 0);
    QCOMPARE(status(w)->sizeText(), QStringLiteral("64*48*1"));
}

void TestMainWindowList::promptDuringThumbnailPress_data()
{
    QTest::addColumn<bool>("lost");
    QTest::addColumn<QString>("button");
    QTest::newRow("lost file, remove it") << true << "Yes";
    QTest::newRow("lost file, keep it") << true << "No";
    QTest::newRow("edited page, do not save") << false << "pbtn_No";
}

// A click on a thumbnail switches items inside the bar's mouse press, and the
// prompt that follows takes the mouse release, as it does for the operator:
// the bar must not be left holding a press that refuses every later change.
void TestMainWindowList::promptDuringThumbnailPress()
{
    QFETCH(bool, lost);
    QFETCH(QString, button);
    const QString a = copyOf("grey.png"), b = copyOf("other.png"), c = copyOf("third.png");
    MainWindow w("english");
    w.show();
    // Waits until the window is on screen, so the bar's cell geometry places the press on real
    // pixels.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(thumb(w)->addItems({a, b, c}, false), 0);
    QCOMPARE(thumb(w)->setCurrItem(0), 0);
    if (lost)
        QVERIFY(QFile::remove(b));
    else
        edit(w);
    const QPoint at = thumb(w)->geometry().cellInWidget(1).center();
    // Confirms the point hits item 1 before pressing there.
    QCOMPARE(thumb(w)->geometry().itemAt(at), 1);
    ModalDialogAnswerer answer(button);
    // Only a press is sent, with no release. The prompt comes up inside the bar's press handling
    // and is answered there.
    QTest::mousePress(thumb(w), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(answer.answered());
    // The bar must not be busy after the prompt. Otherwise the act_last below would not go
    // through.
    QVERIFY(!thumb(w)->isBusy());
    if (lost && button == "Yes") {
        QCOMPARE(items(w), (QStringList{a, c}));
        verifyNothingShown(w);
    } else {
        QCOMPARE(items(w), (QStringList{a, b, c}));
        QCOMPARE(w.currentFileName(), b);
        // No to the save question drops a's edits, and b is shown unmodified. A lost b that is
        // kept is current with no page.
        QVERIFY(!w.isModified());
    }
    trigger(w, "act_last");
    QCOMPARE(w.currentFileName(), c);
    QCOMPARE(status(w)->sizeText(), QStringLiteral("40*40*24"));
}

// ---- Moving between items --------------------------------------------------------------------

void TestMainWindowList::nextAndPreviousWithoutCurrentItem_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("index");
    QTest::newRow("next") << "act_next" << 0;
    QTest::newRow("previous") << "act_previous" << 0;
    QTest::newRow("first") << "act_first" << 0;
    // With no current item, next, previous and first all go to index 0, and last goes to the final
    // item, 2.
    QTest::newRow("last") << "act_last" << 2;
}

void TestMainWindowList::nextAndPreviousWithoutCurrentItem()
{
    QFETCH(QString, action);
    QFETCH(int, index);
    const QStringList files{copyOf("colour.jpg"), copyOf("grey.png"), copyOf("other.png")};
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems(files, false), 0);
    QCOMPARE(w.currentIndex(), -1);
    trigger(w, qPrintable(action));
    QCOMPARE(w.currentIndex(), index);
    QCOMPARE(w.currentFileName(), files.at(index));
    QCOMPARE(w.currentPage(), 0);
    // The bar's own current index agrees with the window's.
    QCOMPARE(thumb(w)->currentIndex(), index);
}

void TestMainWindowList::jumpDialogStartsAtFirstItem()
{
    const QStringList files{copyOf("colour.jpg"), copyOf("grey.png"), copyOf("other.png")};
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems(files, false), 0);
    int startValue = -1;
    ModalDialogAnswerer answer(QMessageBox::Ok);
    // Notes the spin box's first value, then sets it to 3.
    answer.onShown([&startValue](QWidget* dialog) {
        auto* spin = dialog->findChild<QSpinBox*>();
        startValue = spin ? spin->value() : -1;
        if (spin)
            spin->setValue(3);
    });
    trigger(w, "act_openPageNum");
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogClass(), QStringLiteral("Dialog_OpenImageIndex"));
    // 1 is the first item, counted from one, although nothing was current.
    QCOMPARE(startValue, 1);
    // 3, counted from one, is index 2.
    QCOMPARE(w.currentIndex(), 2);
    QCOMPARE(w.currentFileName(), files.at(2));

    ModalDialogAnswerer cancel(QMessageBox::Cancel);
    // Cancel throws away the 1 typed in.
    cancel.onShown([](QWidget* dialog) { dialog->findChild<QSpinBox*>()->setValue(1); });
    trigger(w, "act_openPageNum");
    QVERIFY(cancel.answered());
    QCOMPARE(w.currentIndex(), 2);
}

// ---- Closing and deleting --------------------------------------------------------------------

void TestMainWindowList::closeSelected_data()
{
    QTest::addColumn<bool>("currentSelected");
    QTest::newRow("the edited page among them") << true;
    QTest::newRow("the edited page not among them") << false;
}

// Closing asks about the edited page only when the page itself goes; the
// files stay on disk either way.
void TestMainWindowList::closeSelected()
{
    QFETCH(bool, currentSelected);
    const QString a = copyOf("colour.jpg"), b = copyOf("grey.png"), c = copyOf("other.png");
    QList<QByteArray> before{digestOf(a), digestOf(b), digestOf(c)};
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems({a}, true), 0);
    // Inserted items come selected; made current, the last one is shown.
    QCOMPARE(thumb(w)->addItems({b, c}, currentSelected), 0);
    // When b and c are made current, c, the last added, is shown.
    const QString shown = currentSelected ? c : a;
    QCOMPARE(w.currentFileName(), shown);
    edit(w);
    if (currentSelected) {
        ModalDialogAnswerer answer(QMessageBox::No);
        trigger(w, "act_closeFile");
        QVERIFY(answer.answered());
        QCOMPARE(answer.title(), QStringLiteral("Question"));
        // The question comes only because the edited page is among the items closed; No drops the
        // edits.
        QCOMPARE(answer.text(), QStringLiteral("Image modified, save changes?"));
        verifyNothingShown(w);
    } else {
        ModalDialogAnswerer sentinel(ModalDialogAnswerer::NoDialog);
        trigger(w, "act_closeFile");
        QCOMPARE(sentinel.seen(), QStringList());
        QCOMPARE(w.currentFileName(), a);
        QCOMPARE(w.currentIndex(), 0);
        QVERIFY(w.isModified());
        // colour.jpg's 120 x 80, turned, is 80 x 120: the edited image is still shown.
        QCOMPARE(shownInfo(w).width, 80u);
    }
    QCOMPARE(items(w), QStringList{a});
    // "0/1" with nothing current, or "1/1" with a still shown.
    QCOMPARE(status(w)->pageText(), QStringLiteral("%1/1").arg(currentSelected ? 0 : 1));
    // Closing neither writes nor deletes any file.
    QCOMPARE((QList<QByteArray>{digestOf(a), digestOf(b), digestOf(c)}), before);
}

void TestMainWindowList::deleteSelected_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("confirm");
    QTest::newRow("edited, delete") << true << int(QMessageBox::Yes);
    QTest::newRow("edited, keep") << true << int(QMessageBox::No);
    QTest::newRow("unedited, delete") << false << int(QMessageBox::Yes);
}

void TestMainWindowList::deleteSelected()
{
    QFETCH(bool, edited);
    QFETCH(int, confirm);
    const QString a = copyOf("colour.jpg"), b = copyOf("grey.png"), c = copyOf("other.png"),
                  d = copyOf("third.png");
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems({a, d}, true), 0);
    // b and c go in at position 1, giving a, b, c, d. The last of them, c, is current.
    QCOMPARE(thumb(w)->insertItems({b, c}, 1, false, true), 0);
    QCOMPARE(items(w), (QStringList{a, b, c, d}));
    QCOMPARE(w.currentFileName(), c);
    if (edited)
        edit(w);
    QVector<Step> answers;
    if (edited)
        answers.append(Step(QMessageBox::No));
    // The first answer goes to the save question (No), the second to the trash question.
    answers.append(Step(static_cast<QMessageBox::StandardButton>(confirm)));
    const QString deleteQuestion =
        QStringLiteral("Prompt: Move these 2 files to the trash?\n") + b + QLatin1Char('\n') + c;
    const QMap<QString, QByteArray> before{{b, digestOf(b)}, {c, digestOf(c)}};
    {
        ModalDialogAnswerer chain(answers);
        trigger(w, "act_deleteFile");
        QStringList expected;
        if (edited)
            expected << QStringLiteral("Question: Image modified, save changes?");
        expected << deleteQuestion;
        QCOMPARE(chain.seen(), expected);
    }
    const bool deleted = confirm == QMessageBox::Yes;
    QCOMPARE(QFile::exists(b), !deleted);
    QCOMPARE(QFile::exists(c), !deleted);
    QVERIFY(QFile::exists(a) && QFile::exists(d));
    // What was deleted can be taken back out of the trash, unchanged.
    const QMap<QString, QByteArray> trashed = trashedFiles();
    for (const QString& file : {b, c})
        QCOMPARE(trashed.value(file), deleted ? before.value(file) : QByteArray());
    if (deleted) {
        QCOMPARE(items(w), (QStringList{a, d}));
        verifyNothingShown(w);
        QCOMPARE(status(w)->statusText(), QStringLiteral("2 files moved to the trash."));
    } else {
        QCOMPARE(items(w), (QStringList{a, b, c, d}));
        QCOMPARE(w.currentFileName(), c);
        // No to the save question dropped the edits, even though the files were kept.
        QVERIFY(!w.isModified());
    }
    // The edits were never written.
    if (!deleted)
        QCOMPARE(QImageReader(c).size(), QSize(70, 110));
}

void TestMainWindowList::deleteQuestionCountsAndNames_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("named");
    QTest::newRow("one file") << 1 << true;
    QTest::newRow("five files") << 5 << true;
    // Names are listed up to five files; from six on only the count is given.
    QTest::newRow("six files") << 6 << false;
}

// Opening several files selects them all: the one question says how many
// files it concerns, and which, while they are few.
void TestMainWindowList::deleteQuestionCountsAndNames()
{
    QFETCH(int, count);
    QFETCH(bool, named);
    QStringList files;
    QVERIFY(QDir().mkpath(workFolder()));
    for (int i = 0; i < count; ++i) {
        // page0.png, page1.png, and so on: distinct names in one folder.
        const QString file = workFolder() + QStringLiteral("page%1.png").arg(i);
        QVERIFY(QFile::copy(m_master + "grey.png", file));
        files << file;
    }
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems(files, true), 0);
    QString question;
    {
        ModalDialogAnswerer answer(QMessageBox::No);
        trigger(w, "act_deleteFile");
        question = answer.text();
    }
    QString expected;
    if (count == 1)
        expected = QStringLiteral("Move this file to the trash?\n") + files.first();
    else if (named)
        expected =
            QStringLiteral("Move these %1 files to the trash?\n").arg(count) + files.join('\n');
    else
        expected = QStringLiteral("Move the %1 selected files to the trash?").arg(count);
    QCOMPARE(question, expected);
    // No keeps every item and file.
    QCOMPARE(items(w), files);
    for (const QString& file : files)
        QVERIFY(QFile::exists(file));
}

void TestMainWindowList::undeletableFileStaysListed_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("read-only folder") << "chmod";
    QTest::newRow("a folder now stands under its name") << "folder";
}

// The file that cannot go stays listed and is named in the error; the
// others are deleted and leave the list.
void TestMainWindowList::undeletableFileStaysListed()
{
    QFETCH(QString, how);
    const QString a = copyOf("colour.jpg");
    const QString stuckFolder = workFolder() + "stuck/";
    QVERIFY(QDir().mkpath(stuckFolder));
    const QString stuck = stuckFolder + "grey.png";
    QVERIFY(QFile::copy(m_master + "grey.png", stuck));
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems({a, stuck}, true), 0);
    QCOMPARE(items(w), (QStringList{a, stuck}));
    // A read-only folder stops root from deleting too while this lives.
    FilePermissionsEnforced enforced;
    // The test requires enforcement to be active; without it the checks below would prove nothing.
    QVERIFY(enforced.active());
    if (how == "chmod") {
        // 0555 takes write permission from the folder, so its entries cannot be removed.
        QVERIFY(::chmod(QFile::encodeName(stuckFolder).constData(), 0555) == 0);
    } else {
        QVERIFY(QFile::remove(stuck));
        // The name now belongs to a non-empty folder, which cannot be removed as a file.
        QVERIFY(QDir().mkpath(stuck + "/inside"));
    }
    {
        // Yes answers the delete question and Ok the error message that names stuck.
        ModalDialogAnswerer chain({Step(QMessageBox::Yes), Step(QMessageBox::Ok)});
        trigger(w, "act_deleteFile");
        QCOMPARE(chain.seen().size(), 2);
        QVERIFY(chain.seen().at(1).startsWith("Prompt: "));
        QVERIFY(chain.seen().at(1).contains(stuck));
    }
    ::chmod(QFile::encodeName(stuckFolder).constData(), 0755);
    QVERIFY(!QFile::exists(a));
    // QFileInfo::exists also holds when the name is now a folder.
    QVERIFY(QFileInfo::exists(stuck));
    // a is deleted and leaves the list; stuck stays.
    QCOMPARE(items(w), QStringList{stuck});
    QCOMPARE(status(w)->statusColor(), QColor(Qt::red));
    QVERIFY(status(w)->statusText().contains(stuck));
}

void TestMainWindowList::closeAllClearsListWithoutTouchingFiles_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("edited");
    QTest::newRow("a page of a PDF") << "two.pdf" << false;
    QTest::newRow("an edited page of a PDF") << "two.pdf" << true;
    QTest::newRow("an edited image") << "grey.png" << true;
}

void TestMainWindowList::closeAllClearsListWithoutTouchingFiles()
{
    QFETCH(QString, shown);
    QFETCH(bool, edited);
    const QStringList files{copyOf("colour.jpg"), copyOf("three.tif"), copyOf(shown)};
    QList<QByteArray> before;
    for (const QString& f : files)
        before << digestOf(f);
    MainWindow w("english");
    w.show();
    // The last file is shown and current.
    QCOMPARE(thumb(w)->addItems(files, true), 0);
    QCOMPARE(w.currentFileName(), files.at(2));
    if (edited)
        edit(w);
    // Only an edited single-page image can be saved, so only that one asks.
    const bool asks = edited && shown == "grey.png";
    if (asks) {
        ModalDialogAnswerer answer(QMessageBox::No);
        trigger(w, "act_closeAll");
        QVERIFY(answer.answered());
        QCOMPARE(answer.text(), QStringLiteral("Image modified, save changes?"));
    } else {
        ModalDialogAnswerer sentinel(ModalDialogAnswerer::NoDialog);
        trigger(w, "act_closeAll");
        QCOMPARE(sentinel.seen(), QStringList());
    }
    QCOMPARE(items(w), QStringList());
    verifyNothingShown(w);
    QCOMPARE(status(w)->pageText(), QStringLiteral("0/0"));
    // Closing all leaves every file's bytes as they were.
    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(digestOf(files.at(i)), before.at(i));
    // Close all is off once the list is empty.
    QVERIFY(!w.findChild<QAction*>("act_closeAll")->isEnabled());
}

// ---- Moving, sorting, drops, file dialogs ----------------------------------------------------

void TestMainWindowList::moveToMovesSelectedItems()
{
    const QString a = copyOf("colour.jpg"), b = copyOf("grey.png"), c = copyOf("other.png"),
                  d = copyOf("third.png");
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems({a, d}, true), 0);
    // The list is a, b, c, d, with c current.
    QCOMPARE(thumb(w)->insertItems({b, c}, 1, false, true), 0);
    QCOMPARE(w.currentFileName(), c);
    int startValue = -1;
    ModalDialogAnswerer answer(QMessageBox::Ok);
    answer.onShown([&startValue](QWidget* dialog) {
        auto* spin = dialog->findChild<QSpinBox*>();
        // Starts at 3, which here is c's place counted from one.
        startValue = spin->value();
        spin->setValue(3);
    });
    // The context menu's entry, through its own connection.
    trigger(w, "act_moveTo");
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogClass(), QStringLiteral("Dialog_MoveTo"));
    QCOMPARE(startValue, 3);
    // Without b and c the list is a, d; the two go in at position 3.
    QCOMPARE(items(w), (QStringList{a, d, b, c}));
    // c moves from index 2 to 3 and stays current.
    QCOMPARE(w.currentIndex(), 3);
    QCOMPARE(w.currentFileName(), c);
    QCOMPARE(status(w)->pageText(), QStringLiteral("4/4"));

    ModalDialogAnswerer cancel(QMessageBox::Cancel);
    cancel.onShown([](QWidget* dialog) { dialog->findChild<QSpinBox*>()->setValue(1); });
    trigger(w, "act_moveTo");
    QVERIFY(cancel.answered());
    // Cancel throws away the 1 and the order stays.
    QCOMPARE(items(w), (QStringList{a, d, b, c}));
}

void TestMainWindowList::sortOrdersForBookScans()
{
    const QStringList files{copyOf("colour.jpg"), copyOf("grey.png"), copyOf("other.png"),
                            copyOf("third.png"), copyOf("fourth.png")};
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems(files, false), 0);
    // grey.png, the second file, is current before the sort.
    QCOMPARE(thumb(w)->setCurrItem(1), 0);
    trigger(w, "act_sortPages");
    // Fronts in order, then backs from the last one scanned.
    QCOMPARE(items(w), (QStringList{files[0], files[2], files[4], files[3], files[1]}));
    QCOMPARE(w.currentFileName(), files[1]);
    // The current file follows the sort to index 4.
    QCOMPARE(w.currentIndex(), 4);
    QCOMPARE(status(w)->pageText(), QStringLiteral("5/5"));
}

// A change asked while the thumbnail bar is busy with a mouse press is
// carried out once the button is let go, never dropped.
void TestMainWindowList::busyBarCarriesOutChangesWhenFree_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QVector<int>>("expected"); // fixture indices, in list order
    // Close drops item 2, the only selected one.
    QTest::newRow("close") << "act_closeFile" << QVector<int>{0, 1, 3};
    // With four items the sort gives the fronts 0 and 2, then the backs from the last: 3, then 1.
    QTest::newRow("sort") << "act_sortPages" << QVector<int>{0, 2, 3, 1};
    // Move with position 1 puts item 2 first.
    QTest::newRow("move") << "act_moveTo" << QVector<int>{2, 0, 1, 3};
}

void TestMainWindowList::busyBarCarriesOutChangesWhenFree()
{
    QFETCH(QString, action);
    QFETCH(QVector<int>, expected);
    const QStringList files{copyOf("colour.jpg"), copyOf("grey.png"), copyOf("other.png"),
                            copyOf("third.png")};
    MainWindow w("english");
    w.show();
    // The bar's cell geometry needs the window on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(thumb(w)->addItems(files, false), 0);
    QCOMPARE(thumb(w)->setCurrItem(0), 0);
    // Pressing item 2 selects it alone and keeps the bar busy until the
    // release.
    const QPoint at = thumb(w)->geometry().cellInWidget(2).center();
    QTest::mousePress(thumb(w), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(thumb(w)->isBusy());
    QCOMPARE(w.currentIndex(), 2);
    {
        // An empty list expects no dialog for close and sort. For move, one dialog is expected and
        // its spin box is set to 1.
        ModalDialogAnswerer answers(QVector<Step>{});
        if (action == "act_moveTo")
            answers.expect(Step(QMessageBox::Ok).onShown([](QWidget* dialog) {
                dialog->findChild<QSpinBox*>()->setValue(1);
            }));
        // The action is triggered while the press still holds the bar, so the change has to wait.
        trigger(w, action.toLatin1().constData());
    }
    QTest::mouseRelease(thumb(w), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(!thumb(w)->isBusy());
    QStringList want;
    for (int i : expected)
        want << files.at(i);
    // QTRY_COMPARE polls, giving a change carried out after the release time to happen.
    QTRY_COMPARE(items(w), want);
    // After close nothing is current; otherwise the pressed file stays shown.
    QCOMPARE(w.currentFileName(), action == "act_closeFile" ? QString() : files.at(2));
    QVERIFY(!status(w)->statusText().contains("not carried out"));
}

// A change the bar can no longer carry out is told in the status bar.
void TestMainWindowList::refusedMoveIsTold()
{
    const QString a = copyOf("colour.jpg"), b = copyOf("grey.png");
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems({a, b}, true), 0);
    // A drag of the bar's own items whose files left the list meanwhile.
    w.on_thumbDrop(thumb(w), {m_dir.filePath("gone.png")}, 0);
    QCOMPARE(items(w), (QStringList{a, b}));
    QVERIFY2(status(w)->statusText().contains("was not carried out"),
             qPrintable(status(w)->statusText()));
}

void TestMainWindowList::dropsOnViewer()
{
    const QString a = copyOf("colour.jpg"), b = copyOf("grey.png"), c = copyOf("other.png");
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems({a, b}, true), 0);
    QCOMPARE(thumb(w)->setCurrItem(0), 0);
    // Thumbnails dragged onto the viewer change nothing.
    w.on_viewerDrop(thumb(w), {b});
    QCOMPARE(items(w), (QStringList{a, b}));
    QCOMPARE(w.currentFileName(), a);
    // Files from elsewhere are appended and shown.
    QObject outside;
    w.on_viewerDrop(&outside, {c});
    QCOMPARE(items(w), (QStringList{a, b, c}));
    QCOMPARE(w.currentIndex(), 2);
    QCOMPARE(w.currentFileName(), c);
    // other.png is 70*110*24.
    QCOMPARE(status(w)->sizeText(), QStringLiteral("70*110*24"));
}

void TestMainWindowList::dropsOnThumbnailBar()
{
    const QString a = copyOf("colour.jpg"), b = copyOf("grey.png"), c = copyOf("other.png"),
                  tiff = copyOf("three.tif");
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems({a, b}, true), 0);
    QObject outside;
    // A drop from another source goes in at the given index and is shown from page 0.
    w.on_thumbDrop(&outside, {tiff}, 1);
    QCOMPARE(items(w), (QStringList{a, tiff, b}));
    QCOMPARE(w.currentIndex(), 1);
    QCOMPARE(w.currentFileName(), tiff);
    QCOMPARE(w.pageCount(), 3);
    QCOMPARE(w.currentPage(), 0);
    // Thumbnails dragged within the bar are moved, the shown file stays.
    w.on_thumbDrop(thumb(w), {b}, 0);
    QCOMPARE(items(w), (QStringList{b, a, tiff}));
    // The current index follows the TIFF from 1 to 2.
    QCOMPARE(w.currentIndex(), 2);
    QCOMPARE(w.currentFileName(), tiff);
    // Index 3 equals the item count, so the file is appended and shown.
    w.on_thumbDrop(&outside, {c}, 3);
    QCOMPARE(items(w), (QStringList{b, a, tiff, c}));
    QCOMPARE(w.currentFileName(), c);
}

void TestMainWindowList::openAndInsertThroughFileDialog_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("at");
    // Open appends at the end whatever is current.
    QTest::newRow("open appends") << "act_open" << 0 << false << 2;
    // Insert puts the file before the current item, at index 1.
    QTest::newRow("insert before the current item") << "act_insert" << 1 << false << 1;
    QTest::newRow("insert without current item appends") << "act_insert" << -1 << false << 2;
    QTest::newRow("open cancelled") << "act_open" << 0 << true << -1;
    QTest::newRow("insert cancelled") << "act_insert" << 1 << true << -1;
}

void TestMainWindowList::openAndInsertThroughFileDialog()
{
    QFETCH(QString, action);
    QFETCH(int, current);
    QFETCH(bool, cancel);
    QFETCH(int, at);
    const QString a = copyOf("colour.jpg"), b = copyOf("grey.png"), chosen = copyOf("three.tif");
    MainWindow w("english");
    w.show();
    QCOMPARE(thumb(w)->addItems({a, b}, false), 0);
    if (current >= 0)
        QCOMPARE(thumb(w)->setCurrItem(current), 0);
    const QString shownBefore = w.currentFileName();
    // Made on the heap, so one variable can hold either an answerer that cancels or one that picks
    // the file.
    std::unique_ptr<ModalDialogAnswerer> answer =
        cancel ? std::make_unique<ModalDialogAnswerer>(QMessageBox::Cancel)
               : std::make_unique<ModalDialogAnswerer>(chosen);
    trigger(w, qPrintable(action));
    QVERIFY(answer->answered());
    QCOMPARE(answer->dialogClass(), QStringLiteral("QFileDialog"));
    if (cancel) {
        QCOMPARE(items(w), (QStringList{a, b}));
        QCOMPARE(w.currentFileName(), shownBefore);
        return;
    }
    QStringList expected{a, b};
    expected.insert(at, chosen);
    QCOMPARE(items(w), expected);
    QCOMPARE(w.currentIndex(), at);
    QCOMPARE(w.currentFileName(), chosen);
    // The chosen file is three.tif, with three pages.
    QCOMPARE(w.pageCount(), 3);
}

// Damaged files are not listed as empty pages: one message names each with
// its reason, and the readable ones of the same choice are opened.
void TestMainWindowList::unreadableFilesAreNamedInOneMessage()
{
    const QString good = copyOf("grey.png"), jpeg = copyOf("broken.jpg"),
                  other = copyOf("other.png");
    // A text file named like a PDF and an empty JPEG. copyOf above has already made their folder.
    const QString text = workFolder() + "notes.pdf", empty = workFolder() + "empty.jpg";
    QFile notes(text);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("Minutes of the meeting\n");
    notes.close();
    QFile none(empty);
    QVERIFY(none.open(QIODevice::WriteOnly));
    none.close();
    MainWindow w("english");
    w.show();
    QString message;
    {
        // Step::files picks all five files in one dialog. The second step notes the text of the
        // message that follows.
        ModalDialogAnswerer chain({Step::files({good, jpeg, text, empty, other}),
                                   Step(QMessageBox::Ok).onShown([&](QWidget* dialog) {
                                       message = static_cast<QMessageBox*>(dialog)->text();
                                   })});
        trigger(w, "act_open");
        QCOMPARE(chain.seen().size(), 2);
    }
    const QStringList lines = message.split('\n');
    // A heading, then one line for each failed file, in the order chosen.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QStringLiteral("These files could not be opened:"));
    QCOMPARE(lines.at(1), jpeg + ": it is damaged: its first page cannot be decoded");
    QCOMPARE(lines.at(2), text + ": it is not an image or document in a format this program reads");
    QCOMPARE(lines.at(3), empty + ": the file is empty");
    // The readable files are listed in the order chosen; the failed ones are left out.
    QCOMPARE(items(w), (QStringList{good, other}));
    QCOMPARE(status(w)->statusColor(), QColor(Qt::red));
    // The status bar counts the failed files: 3 here.
    QCOMPARE(status(w)->statusText(), QStringLiteral("3 files could not be opened."));
}

void TestMainWindowList::oneUnreadableFileIsCountedInTheSingular()
{
    const QString good = copyOf("grey.png"), jpeg = copyOf("broken.jpg");
    MainWindow w("english");
    w.show();
    {
        ModalDialogAnswerer chain({Step::files({good, jpeg}), Step(QMessageBox::Ok)});
        trigger(w, "act_open");
    }
    // One failed file is counted in the singular.
    QCOMPARE(status(w)->statusText(), QStringLiteral("1 file could not be opened."));
}

// The first Open starts in the documents folder, whatever folder the
// program was started in; the next one where the last files came from.
void TestMainWindowList::openDialogStartsInDocumentsWithNamedFilters()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The folder must exist, since canonicalFilePath gives an empty string for a missing path.
    QVERIFY(QDir().mkpath(documents));
    const QString good = copyOf("grey.png");
    MainWindow w("english");
    w.show();
    QString firstFolder, secondFolder;
    QStringList filters;
    {
        ModalDialogAnswerer chain({Step::files({good}).onShown([&](QWidget* dialog) {
            auto* files = static_cast<QFileDialog*>(dialog);
            firstFolder = files->directory().absolutePath();
            filters = files->nameFilters();
        })});
        trigger(w, "act_open");
    }
    // Canonical paths compare equal despite symbolic links or trailing slashes.
    QCOMPARE(QFileInfo(firstFolder).canonicalFilePath(), QFileInfo(documents).canonicalFilePath());
    // More than the combined filter, the JPEG filter, the PDF filter and "All files".
    QVERIFY(filters.size() > 3);
    QVERIFY2(filters.first().startsWith("Images and documents (*.jpg *.jpeg "),
             qPrintable(filters.first()));
    for (const char* pattern : {"*.png", "*.tif", "*.pdf", "*.ofd", "*.gif", "*.pbm"})
        QVERIFY2(filters.first().contains(pattern), pattern);
    QVERIFY(filters.contains("JPEG (*.jpg *.jpeg)"));
    QVERIFY(filters.contains("PDF (*.pdf)"));
    QCOMPARE(filters.last(), QStringLiteral("All files (*)"));
    {
        // Notes the second dialog's starting folder, then rejects the dialog, so nothing is
        // opened.
        ModalDialogAnswerer chain({Step::custom([&](QWidget* dialog) {
            auto* files = static_cast<QFileDialog*>(dialog);
            secondFolder = files->directory().absolutePath();
            files->reject();
            return true;
        })});
        trigger(w, "act_open");
    }
    // The second Open starts in the folder grey.png's copy came from.
    QCOMPARE(QFileInfo(secondFolder).canonicalFilePath(),
             QFileInfo(QFileInfo(good).absolutePath()).canonicalFilePath());
}

// The paging keys move through the pages of the shown file, with Ctrl
// through the files; with the focus in the thumbnail bar Home and End stay
// its own keys for the first and last file.
void TestMainWindowList::pagingKeys()
{
    const QString a = copyOf("colour.jpg"), tiff = copyOf("three.tif"), b = copyOf("grey.png");
    MainWindow w("english");
    w.show();
    // Key clicks reach the window only when it is active.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(thumb(w)->addItems({a, tiff, b}, false), 0);
    // The TIFF is the current item.
    QCOMPARE(thumb(w)->setCurrItem(1), 0);
    viewer(w)->setFocus();
    // End goes to the last page, 2.
    QTest::keyClick(viewer(w), Qt::Key_End);
    QCOMPARE(w.currentPage(), 2);
    QTest::keyClick(viewer(w), Qt::Key_PageUp);
    QCOMPARE(w.currentPage(), 1);
    QTest::keyClick(viewer(w), Qt::Key_Home);
    QCOMPARE(w.currentPage(), 0);
    // Ctrl+PageDown goes to the next file: from the TIFF to b.
    QTest::keyClick(viewer(w), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(w.currentFileName(), b);
    // Ctrl+Home goes to the first file, a.
    QTest::keyClick(viewer(w), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(w.currentFileName(), a);
    thumb(w)->setFocus();
    QTest::keyClick(thumb(w), Qt::Key_End);
    // In the bar, End goes to the last file, b.
    QCOMPARE(w.currentFileName(), b);
}

// The title tells which file is shown, and marks unsaved edits.
void TestMainWindowList::windowTitleNamesTheShownFile()
{
    const QString a = copyOf("colour.jpg"), b = copyOf("grey.png");
    const QString application = QStringLiteral("Taloma scanning software");
    MainWindow w("english");
    w.show();
    // With nothing shown, the title is the application's name alone.
    QCOMPARE(w.windowTitle(), application);
    QCOMPARE(thumb(w)->addItems({a, b}, true), 0);
    // "[*]" is Qt's placeholder, shown as "*" only while the window is marked modified. grey.png,
    // added last, is the current file.
    QCOMPARE(w.windowTitle(), QString::fromUtf8("grey.png[*] \u2014 ") + application);
    QVERIFY(!w.isWindowModified());
    trigger(w, "act_first");
    QCOMPARE(w.windowTitle(), QString::fromUtf8("colour.jpg[*] \u2014 ") + application);
    edit(w);
    // Editing marks the window modified too.
    QVERIFY(w.isWindowModified());
    {
        ModalDialogAnswerer answer(QMessageBox::No);
        trigger(w, "act_closeAll");
    }
    // No drops the edits, and with the list empty the title is the application's name again.
    QCOMPARE(w.windowTitle(), application);
    QVERIFY(!w.isWindowModified());
}

TALOMA_TEST_MAIN(TestMainWindowList)
#include "tst_mainwindowlist.moc"

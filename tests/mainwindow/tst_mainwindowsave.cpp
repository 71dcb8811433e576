// Saving from the main window with real files: an edited page goes back into
// its own file as that file was (TIFF compression, resolution), a scanned
// page in the cache folder goes where the save dialog says and the next one
// is offered the same folder, save as writes a copy and nothing else, the
// auto-save switch, and failures that keep the old file and the edit. Files
// are judged by tiffinfo, pdftotext and qpdf as well as by our own reader.
#include "ConfigStore.h"
#include "Dialog_SaveAs.h"
#include "FilePermissionsEnforced.h"
#include "MainWindow.h"
#include "ModalDialogAnswerer.h"
#include "OcrTestSupport.h"
#include "PageSave.h"
#include "Peers.h"
#include "ResultText.h"
#include "TestMain.h"
#include "Widget_StatusBar.h"
#include "WriteFixtures.h"
#include "XMImgFmt.h"
#include "XMImgThumb.h"
#include "XMImgView.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray local(const QString& path)
{
    return QFile::encodeName(path);
}

xm::ImagePtr pageWithDpi(uint32_t type, uint32_t width, uint32_t height, uint32_t xDpi,
                         uint32_t yDpi, uint32_t seed = 0)
{
    xm::ImagePtr image = Fixtures::makeImage(type, width, height, seed);
    XMBase_SetImageDpi(image.get(), xDpi, yDpi);
    return image;
}

// A one-page TIFF with the given compression, as a scanner may leave it.
bool writeTiff(const QString& file, XMImage image, uint32_t compression)
{
    uint32_t xDpi = 0, yDpi = 0;
    XMBase_GetImageDpi(image, &xDpi, &yDpi);
    const TiffSaveInfo info{compression, 80, 2, float(xDpi), float(yDpi)};
    XMTiffWriter writer = nullptr;
    if (XMImgFmt_OpenTiffWriter(local(file).constData(), &writer) != XM_OK)
        return false;
    const int rc = XMImgFmt_SaveImageToTiffWriter(writer, image, &info);
    return XMImgFmt_CloseTiffWriter(writer) == XM_OK && rc == XM_OK;
}

bool writePage(const QString& file, XMImage image)
{
    return XMImgFmt_SaveImage(image, 0, nullptr, local(file).constData()) == XM_OK;
}

// The whole page as our reader loads it, with its size and resolution.
xm::ImagePtr readPage(const QString& file, XMImgFmtPageInfo* info = nullptr)
{
    XMImgFmtPageInfo dummy{};
    XMImage image = nullptr;
    XMImgFmt_LoadImage(local(file).constData(), 0, info ? info : &dummy, XM_LOAD_FULL, 0, &image);
    return xm::ImagePtr(image);
}

QSize sizeOf(XMImage image)
{
    XMImageInfo info{};
    XMBase_GetImageInfo(image, &info);
    return QSize(int(info.width), int(info.height));
}

// The rule a save run answers its dialogs by: a save dialog gets the next
// of the given names typed into its file dialog (in the given folder, when
// one is set) and accepted, or is cancelled when no name is left, and the
// folder it opened in is noted; a message box gets Yes when yesToQuestions
// and it has one, else Ok; the save question gets its Yes button. The lines
// seen: "save dialog <title> in <folder>", "<box title>: <box text>",
// "save question".
ModalDialogAnswerer::Rule saveRule(QStringList names = {}, QString folder = {},
                                   QStringList* folders = nullptr, bool yesToQuestions = false)
{
    auto pending = std::make_shared<QStringList>(std::move(names));
    auto accepting = std::make_shared<bool>(false);
    return [=](QWidget* active) -> QString {
        if (*accepting)
            return QString();
        if (auto* box = qobject_cast<QMessageBox*>(active)) {
            const QString line = ModalDialogAnswerer::describe(box);
            if (QAbstractButton* yes = box->button(QMessageBox::Yes); yes && yesToQuestions)
                yes->click();
            else if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
            return line;
        }
        if (auto* dialog = qobject_cast<Dialog_SaveAs*>(active)) {
            auto* files = dialog->findChild<QFileDialog*>(QStringLiteral("fileDialog"));
            // Accepting hides the file dialog; it shows again when the target
            // was refused.
            if (!files || !files->isVisible())
                return QString();
            const QString shownIn = files->directory().absolutePath();
            if (folders)
                *folders << shownIn;
            const QString line = "save dialog " + dialog->windowTitle() + " in " + shownIn;
            if (pending->isEmpty()) {
                files->reject();
                return line;
            }
            if (!folder.isEmpty())
                files->setDirectory(folder);
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(pending->takeFirst());
            // Accepted from the event loop, not from inside the answerer's
            // poll: a message box the acceptance opens must find it free.
            *accepting = true;
            QTimer::singleShot(0, files, [accepting, files] {
                *accepting = false;
                QMetaObject::invokeMethod(files, "accept");
            });
            return line;
        }
        if (auto* yes = active->findChild<QPushButton*>(QStringLiteral("pbtn_yes"))) {
            yes->click();
            return QStringLiteral("save question");
        }
        return QString();
    };
}

// Caps the size of files this process writes while it lives, as a full disk
// would; writes past the cap fail (SIGXFSZ ignored) instead of killing us.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// A folder nobody may write into while the object lives.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(QString path) : m_path(std::move(path))
    {
        ::chmod(local(m_path).constData(), 0555);
    }
    ~ReadOnlyFolder() { ::chmod(local(m_path).constData(), 0755); }

private:
    QString m_path;
};

} // namespace

class TestMainWindowSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void editedTiffKeepsCompressionAndResolution_data();
    void editedTiffKeepsCompressionAndResolution();
    void jpegTakesLibraryDefaults_data();
    void jpegTakesLibraryDefaults();
    void unchangedPageIsNotRewritten_data();
    void unchangedPageIsNotRewritten();
    void cachePageGoesWhereTheDialogSays();
    void cachePageWithAutoSaveIsRewrittenInPlace();
    void cachePageAsSearchablePdf();
    void saveAsOntoListedFileIsRefused();
    void saveAsWritesOnlyACopy_data();
    void saveAsWritesOnlyACopy();
    void autoSaveSwitch();
    void failedSaveKeepsFileAndEdit_data();
    void failedSaveKeepsFileAndEdit();
    void failedSaveOnSwitchStaysOnPage_data();
    void failedSaveOnSwitchStaysOnPage();
    void closeStopsWhenItsSaveFails_data();
    void closeStopsWhenItsSaveFails();

private:
    // A fresh folder for one test or row.
    QString folder(const QString& name);
    QString cache() const { return m_dir.filePath(QStringLiteral("Cache/")); }

    QTemporaryDir m_dir;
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
        return thumb->addItems(files, false) == XM_OK && thumb->setCurrItem(current) == XM_OK &&
               w.currentFileName() == files.at(current) && shown();
    }

    XMImage shown() const
    {
        XMImage image = nullptr;
        view->getImage(&image);
        return image;
    }

    // An edit as the editing commands make it: a quarter turn, marked.
    void edit()
    {
        view->rotateLeft();
        w.setModified(true);
    }

    void trigger(const char* action) { w.findChild<QAction*>(action)->trigger(); }

    QStringList items() const
    {
        int count = 0;
        thumb->getItemCount(&count);
        QStringList names;
        for (int i = 0; i < count; ++i) {
            QString name;
            thumb->getItemFileName(i, &name);
            names << name;
        }
        return names;
    }

    MainWindow w;
    XMImgThumb* thumb = nullptr;
    XMImgView* view = nullptr;
    Widget_StatusBar* status = nullptr;
};

} // namespace

void TestMainWindowSave::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir().mkpath(cache()));
    // The save dialog starts there unless told otherwise, so a folder that
    // was not handed to it shows.
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
}

void TestMainWindowSave::init()
{
    for (const char* section : {"save", "saveAs", "saveParam"})
        removeConfigSection(section);
    setConfigString("save", "cachePath", cache());
}

QString TestMainWindowSave::folder(const QString& name)
{
    const QString path = m_dir.filePath(name);
    if (!QDir().mkpath(path))
        qWarning("cannot make %s", qPrintable(path));
    return path;
}

void TestMainWindowSave::editedTiffKeepsCompressionAndResolution_data()
{
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<uint32_t>("compression");
    QTest::addColumn<QString>("scheme");
    QTest::newRow("G4, 1-bit") << 1u << 4u << "CCITT Group 4";
    QTest::newRow("LZW, grey") << 2u << 5u << "LZW";
    QTest::newRow("JPEG, colour") << 4u << 7u << "JPEG";
    QTest::newRow("none, colour") << 4u << 1u << "None";
}

void TestMainWindowSave::editedTiffKeepsCompressionAndResolution()
{
    QFETCH(uint32_t, type);
    QFETCH(uint32_t, compression);
    QFETCH(QString, scheme);
    REQUIRE_PEER("tiffinfo");
    // The write settings say otherwise; the file's own compression wins.
    setConfigInt("saveParam", "tiffCompBW", 1);
    setConfigInt("saveParam", "tiffCompClr", compression == 7 ? 1 : 2);
    const QString file = folder(QTest::currentDataTag()) + "/page.tif";
    xm::ImagePtr original = pageWithDpi(type, 120, 80, 300, 200, 1);
    QVERIFY(writeTiff(file, original.get(), compression));

    Window win;
    QVERIFY(win.open({file}));
    QTRY_COMPARE(win.thumb->itemImageSize(0), QSize(120, 80));
    win.edit();
    ModalDialogAnswerer script(saveRule());
    win.trigger("act_save");
    QCOMPARE(script.seen(), QStringList{"tips: save succeed"});
    QVERIFY(!win.w.isModified());

    QCOMPARE(Peers::tiffinfoField(file, "Compression Scheme"), scheme);
    // A quarter turn exchanges the resolutions too.
    QCOMPARE(Peers::tiffinfoField(file, "Resolution"), QStringLiteral("200, 300 pixels/inch"));
    QCOMPARE(PageSave::tiffCompressionOf(file), compression);
    XMImgFmtPageInfo info{};
    xm::ImagePtr saved = readPage(file, &info);
    QVERIFY(saved);
    QCOMPARE(sizeOf(saved.get()), QSize(80, 120));
    QCOMPARE(info.xDpi, 200u);
    QCOMPARE(info.yDpi, 300u);
    if (compression != 7)
        QVERIFY(Fixtures::samePixels(saved.get(), win.shown()));
    QTRY_COMPARE(win.thumb->itemImageSize(0), QSize(80, 120));
    QCOMPARE(win.items(), QStringList{file});
}

void TestMainWindowSave::jpegTakesLibraryDefaults_data()
{
    QTest::addColumn<bool>("autoSave");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("auto save off") << false << QStringList{"tips: save succeed"};
    QTest::newRow("auto save on") << true << QStringList();
}

// The write settings are for new files; an own JPEG is written as the image
// library writes it by default.
void TestMainWindowSave::jpegTakesLibraryDefaults()
{
    QFETCH(bool, autoSave);
    QFETCH(QStringList, boxes);
    setConfigInt("saveParam", "jpegQuality", 5);
    setConfigBool("save", "autoSave", autoSave);
    const QString dir = folder(QStringLiteral("jpeg-%1").arg(autoSave));
    const QString file = dir + "/photo.jpg";
    xm::ImagePtr original = WriteFixtures::smoothPage(4, 160, 100);
    XMBase_SetImageDpi(original.get(), 150, 150);
    QVERIFY(!Fixtures::writeQImage(Fixtures::toQImage(original.get()), file, "JPG", 98).isEmpty());

    Window win;
    QVERIFY(win.open({file}));
    QCOMPARE(win.w.isAutoSave(), autoSave);
    QTRY_COMPARE(win.thumb->itemImageSize(0), QSize(160, 100));
    win.edit();
    ModalDialogAnswerer script(saveRule());
    win.trigger("act_save");
    QCOMPARE(script.seen(), boxes);
    QVERIFY(!win.w.isModified());

    const QString reference = dir + "/reference.jpg";
    QVERIFY(writePage(reference, win.shown()));
    QCOMPARE(WriteFixtures::readFile(file), WriteFixtures::readFile(reference));
    QTRY_COMPARE(win.thumb->itemImageSize(0), QSize(100, 160));
}

void TestMainWindowSave::unchangedPageIsNotRewritten_data()
{
    QTest::addColumn<bool>("scanned");
    QTest::addColumn<bool>("autoSave");
    QTest::newRow("own JPEG") << false << false;
    QTest::newRow("own JPEG, auto save on") << false << true;
    QTest::newRow("scanned page, auto save on") << true << true;
}

// Saving a page without an edit would only re-encode it (a JPEG loses a
// little each time); the file keeps its bytes and the operator is told why.
void TestMainWindowSave::unchangedPageIsNotRewritten()
{
    QFETCH(bool, scanned);
    QFETCH(bool, autoSave);
    setConfigBool("save", "autoSave", autoSave);
    const QString dir = folder(QTest::currentDataTag());
    const QString file = (scanned ? cache() + "unchanged" : dir + "/photo") + ".jpg";
    xm::ImagePtr original = WriteFixtures::smoothPage(4, 160, 100);
    QVERIFY(!Fixtures::writeQImage(Fixtures::toQImage(original.get()), file, "JPG", 98).isEmpty());
    const QByteArray before = WriteFixtures::readFile(file);
    const QDateTime modified = QFileInfo(file).lastModified();

    Window win;
    QVERIFY(win.open({file}));
    QVERIFY(!win.w.isModified());
    {
        ModalDialogAnswerer none(ModalDialogAnswerer::NoDialog);
        win.trigger("act_save");
    }
    QCOMPARE(WriteFixtures::readFile(file), before);
    QCOMPARE(QFileInfo(file).lastModified(), modified);
    QCOMPARE(win.status->statusText(),
             QStringLiteral("The page has not changed; there was nothing to save."));
    QCOMPARE(win.status->statusColor(), QColor(Qt::black));
    QCOMPARE(win.items(), QStringList{file});
}

// A scanned page is saved where the operator says; the item follows it, the
// cache file stays, and the next scanned page is offered the same folder.
void TestMainWindowSave::cachePageGoesWhereTheDialogSays()
{
    setConfigInt("saveAs", "suffix", 2); // PNG
    const QString out = folder("chosen");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString scan1 = cache() + "dialog-1.png";
    const QString scan2 = cache() + "dialog-2.png";
    QVERIFY(writePage(scan1, pageWithDpi(4, 90, 60, 200, 200, 11).get()));
    QVERIFY(writePage(scan2, pageWithDpi(4, 70, 50, 200, 200, 12).get()));
    const QByteArray cacheBytes = WriteFixtures::readFile(scan1);

    Window win;
    QVERIFY(win.open({scan1, scan2}));
    win.edit();
    {
        QStringList folders;
        ModalDialogAnswerer script(saveRule({"first"}, out, &folders));
        win.trigger("act_save");
        QCOMPARE(script.seen().size(), 2);
        QVERIFY(script.seen().at(0).startsWith("save dialog Save in "));
        QCOMPARE(script.seen().at(1), QStringLiteral("tips: save succeed"));
        QCOMPARE(folders, QStringList{documents});
    }
    const QString first = out + "/first.png";
    QCOMPARE(win.items(), (QStringList{first, scan2}));
    QCOMPARE(win.w.currentFileName(), first);
    QVERIFY(!win.w.isModified());
    QCOMPARE(WriteFixtures::readFile(scan1), cacheBytes);
    xm::ImagePtr saved = readPage(first);
    QVERIFY(saved);
    QVERIFY(Fixtures::samePixels(saved.get(), win.shown()));
    QTRY_COMPARE(win.thumb->itemImageSize(0), QSize(60, 90));

    QCOMPARE(win.thumb->setCurrItem(1), 0);
    QCOMPARE(win.w.currentFileName(), scan2);
    win.edit();
    {
        QStringList folders;
        ModalDialogAnswerer script(saveRule({"second"}, QString(), &folders));
        win.trigger("act_save");
        QCOMPARE(folders, QStringList{out});
    }
    QCOMPARE(win.items(), (QStringList{first, out + "/second.png"}));
    QVERIFY(QFileInfo::exists(scan2));
}

void TestMainWindowSave::cachePageWithAutoSaveIsRewrittenInPlace()
{
    setConfigBool("save", "autoSave", true);
    const QString scan = cache() + "auto.png";
    QVERIFY(writePage(scan, pageWithDpi(4, 90, 60, 200, 200, 13).get()));

    Window win;
    QVERIFY(win.open({scan}));
    QTRY_COMPARE(win.thumb->itemImageSize(0), QSize(90, 60));
    win.edit();
    ModalDialogAnswerer script(saveRule());
    win.trigger("act_save");
    QCOMPARE(script.seen(), QStringList());
    QCOMPARE(win.items(), QStringList{scan});
    QCOMPARE(win.w.currentFileName(), scan);
    QVERIFY(!win.w.isModified());
    xm::ImagePtr saved = readPage(scan);
    QVERIFY(saved);
    QVERIFY(Fixtures::samePixels(saved.get(), win.shown()));
    QTRY_COMPARE(win.thumb->itemImageSize(0), QSize(60, 90));
}

void TestMainWindowSave::cachePageAsSearchablePdf()
{
    REQUIRE_PEER("pdftotext");
    REQUIRE_PEER("qpdf");
    OcrTest::setOcrLanguages("eng");
    setConfigInt("saveAs", "suffix", 10); // OCR->PDF
    const QString words = QStringLiteral("Saved pages keep their words");
    const QImage line =
        OcrTest::renderPage(words, QStringLiteral("DejaVu Serif"), 46).copy(0, 60, 2480, 260);
    const QString scan = cache() + "text.png";
    QVERIFY(line.save(scan));
    const QString out = folder("searchable");

    Window win;
    QVERIFY(win.open({scan}));
    // An edit that leaves the text upright.
    win.w.setModified(true);
    QStringList folders;
    ModalDialogAnswerer script(saveRule({"words"}, out, &folders));
    win.trigger("act_save");
    QCOMPARE(script.seen().size(), 2);
    QCOMPARE(script.seen().at(1), QStringLiteral("tips: save succeed"));
    const QString pdf = out + "/words.pdf";
    QCOMPARE(win.items(), QStringList{pdf});
    QCOMPARE(Peers::run("qpdf", {"--check", pdf}).exitCode, 0);
    const QString text = OcrTest::pdfText(pdf);
    QVERIFY2(OcrTest::wordAccuracy(words, text) >= 0.8, qPrintable(text));
}

void TestMainWindowSave::saveAsOntoListedFileIsRefused()
{
    setConfigInt("saveAs", "suffix", 2); // PNG
    const QString dir = folder("listed");
    const QString a = dir + "/a.png";
    const QString b = dir + "/b.png";
    QVERIFY(writePage(a, pageWithDpi(4, 60, 40, 100, 100, 14).get()));
    QVERIFY(writePage(b, pageWithDpi(4, 60, 40, 100, 100, 15).get()));
    const QByteArray aBytes = WriteFixtures::readFile(a);
    const QByteArray bBytes = WriteFixtures::readFile(b);

    Window win;
    QVERIFY(win.open({a, b}));
    win.edit();
    QStringList folders;
    ModalDialogAnswerer script(saveRule({"b"}, dir, &folders));
    win.trigger("act_saveAs");
    QCOMPARE(script.seen().size(), 3);
    QVERIFY(script.seen().at(0).startsWith("save dialog Save As in "));
    QCOMPARE(script.seen().at(1), QStringLiteral("tips: find savePath in thumbnail"));
    // Refused, the dialog comes back; the operator gives up.
    QVERIFY(script.seen().at(2).startsWith("save dialog Save As in "));
    QCOMPARE(WriteFixtures::readFile(a), aBytes);
    QCOMPARE(WriteFixtures::readFile(b), bBytes);
    QCOMPARE(WriteFixtures::strayFiles(dir, {"a.png", "b.png"}), QStringList());
    QVERIFY(win.w.isModified());
}

void TestMainWindowSave::saveAsWritesOnlyACopy_data()
{
    QTest::addColumn<bool>("autoSave");
    QTest::addColumn<QString>("box");
    QTest::newRow("auto save off") << false << "tips: save succeed";
    QTest::newRow("auto save on") << true << "";
}

void TestMainWindowSave::saveAsWritesOnlyACopy()
{
    QFETCH(bool, autoSave);
    QFETCH(QString, box);
    setConfigBool("save", "autoSave", autoSave);
    setConfigInt("saveAs", "suffix", 6); // TIF
    setConfigInt("saveParam", "tiffCompClr", 0);
    const QString dir = folder(QStringLiteral("copy-%1").arg(autoSave));
    const QString page = dir + "/page.png";
    const QString scan = cache() + QStringLiteral("copy-%1.png").arg(autoSave);
    QVERIFY(writePage(page, pageWithDpi(4, 60, 40, 100, 100, 16).get()));
    QVERIFY(writePage(scan, pageWithDpi(4, 50, 30, 100, 100, 17).get()));
    const QByteArray before = WriteFixtures::readFile(page);

    Window win;
    QVERIFY(win.open({page, scan}));
    win.edit();
    QStringList folders;
    ModalDialogAnswerer script(saveRule({"copy"}, dir, &folders));
    win.trigger("act_saveAs");
    QCOMPARE(script.seen().size(), box.isEmpty() ? 1 : 2);
    if (!box.isEmpty())
        QCOMPARE(script.seen().at(1), box);

    const QString copy = dir + "/copy.tif";
    QCOMPARE(PageSave::tiffCompressionOf(copy), 1u);
    xm::ImagePtr saved = readPage(copy);
    QVERIFY(saved);
    QVERIFY(Fixtures::samePixels(saved.get(), win.shown()));
    QCOMPARE(win.items(), (QStringList{page, scan}));
    QCOMPARE(win.w.currentFileName(), page);
    QVERIFY(win.w.isModified());
    QCOMPARE(WriteFixtures::readFile(page), before);
}

void TestMainWindowSave::autoSaveSwitch()
{
    const QString dir = folder("switch");
    const QString a = dir + "/a.png";
    const QString b = dir + "/b.png";
    QVERIFY(writePage(a, pageWithDpi(4, 60, 40, 100, 100, 18).get()));
    QVERIFY(writePage(b, pageWithDpi(4, 60, 40, 100, 100, 19).get()));

    Window win;
    QAction* act = win.w.findChild<QAction*>(QStringLiteral("act_autoSave"));
    win.trigger("act_autoSave");
    QVERIFY(act->isChecked() && win.w.isAutoSave());
    QCOMPARE(getConfigString("save", "autoSave", "unset"), QStringLiteral("1"));
    QCOMPARE(win.status->statusText(), QStringLiteral("enabling automatic saving"));
    QCOMPARE(win.status->statusColor(), QColor(Qt::black));
    win.trigger("act_autoSave");
    QVERIFY(!act->isChecked() && !win.w.isAutoSave());
    QCOMPARE(getConfigString("save", "autoSave", "unset"), QStringLiteral("0"));
    QCOMPARE(win.status->statusText(), QStringLiteral("cancel auto save"));

    // "Save, do not remind again" when leaving an edited page turns auto
    // save on for this run only.
    removeConfigSection("save");
    setConfigString("save", "cachePath", cache());
    QVERIFY(win.open({a, b}));
    win.edit();
    {
        ModalDialogAnswerer answer(QStringLiteral("pbtn_yesToAll"));
        QCOMPARE(win.thumb->setCurrItem(1), 0);
        QVERIFY(answer.answered());
    }
    QVERIFY(act->isChecked() && win.w.isAutoSave());
    QCOMPARE(getConfigString("save", "autoSave", "unset"), QStringLiteral("unset"));
    xm::ImagePtr saved = readPage(a);
    QVERIFY(saved);
    QCOMPARE(sizeOf(saved.get()), QSize(40, 60));
}

void TestMainWindowSave::failedSaveKeepsFileAndEdit_data()
{
    // kind: "tif" and "jpg" own files; "cache" a scanned page saved in place
    // with auto save on; "dialog" a scanned page saved where the dialog
    // says; "saveas" a copy of an own file.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("code");
    const int denied = XM_ACCESS_DENIED;
    QTest::newRow("own tiff, folder read-only") << "tif"
                                                << "read-only" << denied;
    QTest::newRow("own tiff, disk full") << "tif"
                                         << "full" << int(XM_FAILED);
    QTest::newRow("own jpeg, disk full") << "jpg"
                                         << "full" << int(XM_FAILED);
    QTest::newRow("scanned, auto save, cache read-only") << "cache"
                                                         << "read-only" << denied;
    QTest::newRow("scanned, auto save, disk full") << "cache"
                                                   << "full" << int(XM_FAILED);
    QTest::newRow("scanned, chosen folder read-only") << "dialog"
                                                      << "read-only" << denied;
    QTest::newRow("scanned, chosen folder, disk full") << "dialog"
                                                       << "full" << int(XM_FAILED);
    QTest::newRow("save as, folder read-only") << "saveas"
                                               << "read-only" << denied;
    QTest::newRow("save as, disk full") << "saveas"
                                        << "full" << int(XM_FAILED);
}

void TestMainWindowSave::failedSaveKeepsFileAndEdit()
{
    QFETCH(QString, kind);
    QFETCH(QString, failure);
    QFETCH(int, code);
    // Read-only folders bind root too while this lives.
    FilePermissionsEnforced enforced;
    QVERIFY(enforced.active());
    const bool scanned = kind == "cache" || kind == "dialog";
    const bool asked = kind == "dialog" || kind == "saveas";
    setConfigBool("save", "autoSave", kind == "cache");
    setConfigInt("saveAs", "suffix", 2); // PNG
    const QString row = "failing-" + kind + "-" + failure;
    const QString dir = folder(row + (scanned ? "/Cache" : ""));
    const QString chosen = folder(row + "-chosen");
    if (scanned)
        setConfigString("save", "cachePath", dir + "/");
    const QString file = dir + "/page." + (kind == "tif" || kind == "jpg" ? kind : "png");
    xm::ImagePtr original = pageWithDpi(4, 400, 300, 200, 200, 20);
    QVERIFY(kind == "tif" ? writeTiff(file, original.get(), 5) : writePage(file, original.get()));
    const QByteArray before = WriteFixtures::readFile(file);

    Window win;
    QVERIFY(win.open({file}));
    win.edit();
    ModalDialogAnswerer script(saveRule(asked ? QStringList{"other"} : QStringList(), chosen));
    {
        std::unique_ptr<ReadOnlyFolder> readOnly;
        std::unique_ptr<FileSizeLimit> full;
        if (failure == "read-only")
            readOnly = std::make_unique<ReadOnlyFolder>(asked ? chosen : dir);
        else
            full = std::make_unique<FileSizeLimit>(4096);
        win.trigger(kind == "saveas" ? "act_saveAs" : "act_save");
    }
    const QString text = "save image doc failed: " + resultCodeText(code);
    QVERIFY(!script.seen().isEmpty());
    QCOMPARE(script.seen().last(), "tips: " + text);
    QCOMPARE(win.status->statusText(), text);
    QCOMPARE(win.status->statusColor(), QColor(Qt::red));
    QVERIFY(win.w.isModified());
    QCOMPARE(win.w.currentFileName(), file);
    QCOMPARE(win.items(), QStringList{file});
    QCOMPARE(WriteFixtures::readFile(file), before);
    QCOMPARE(WriteFixtures::strayFiles(dir, {"page." + QFileInfo(file).suffix()}), QStringList());
    QCOMPARE(WriteFixtures::strayFiles(chosen, {}), QStringList());
    if (asked)
        return; // a second try would ask for a name again
    // Once the cause is gone, the save works and its message replaces the
    // red error.
    win.trigger("act_save");
    QVERIFY(!win.w.isModified());
    QCOMPARE(win.status->statusText(), "Saved: " + file);
    QCOMPARE(win.status->statusColor(), QColor(Qt::black));
}

void TestMainWindowSave::failedSaveOnSwitchStaysOnPage_data()
{
    QTest::addColumn<bool>("autoSave");
    QTest::addColumn<QString>("failure");
    QTest::newRow("auto save, disk full") << true << "full";
    QTest::newRow("asked, disk full") << false << "full";
    QTest::newRow("scanned page, no place chosen") << false << "cancel";
}

// Switching to another item saves an edited page first; when that save
// fails or the operator chooses no place, the page and its edits stay.
void TestMainWindowSave::failedSaveOnSwitchStaysOnPage()
{
    QFETCH(bool, autoSave);
    QFETCH(QString, failure);
    setConfigBool("save", "autoSave", autoSave);
    const QString row = QString("switch-%1-%2").arg(autoSave).arg(failure);
    const QString dir = failure == "cancel" ? cache() : folder(row);
    const QString file = QDir::cleanPath(dir + "/" + row + ".png");
    const QString other = folder(row + "-other") + "/other.png";
    xm::ImagePtr original = pageWithDpi(4, 400, 300, 200, 200, 21);
    QVERIFY(writePage(file, original.get()));
    QVERIFY(writePage(other, original.get()));
    const QByteArray before = WriteFixtures::readFile(file);

    Window win;
    QVERIFY(win.open({file, other}));
    win.edit();
    {
        ModalDialogAnswerer script(saveRule()); // a save dialog is cancelled, boxes closed
        std::unique_ptr<FileSizeLimit> full;
        if (failure == "full")
            full = std::make_unique<FileSizeLimit>(4096);
        win.thumb->setCurrItem(1);
        QCOMPARE(script.seen().contains("save question"), !autoSave);
    }
    QCOMPARE(win.w.currentFileName(), file);
    QCOMPARE(win.w.currentIndex(), 0);
    QCOMPARE(win.thumb->currentIndex(), 0);
    QVERIFY(win.w.isModified());
    QCOMPARE(sizeOf(win.shown()), QSize(300, 400));
    QCOMPARE(WriteFixtures::readFile(file), before);

    if (failure == "full") {
        // With room on the disk again the same switch saves and moves on.
        ModalDialogAnswerer script(saveRule());
        win.thumb->setCurrItem(1);
        QCOMPARE(win.w.currentIndex(), 1);
        xm::ImagePtr saved = readPage(file);
        QVERIFY(saved);
        QCOMPARE(sizeOf(saved.get()), QSize(300, 400));
    }
}

void TestMainWindowSave::closeStopsWhenItsSaveFails_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("close selected") << "act_closeFile";
    QTest::newRow("close all") << "act_closeAll";
}

// The operator asked for the edits to be saved; when that fails the items
// stay listed and the edited page stays shown.
void TestMainWindowSave::closeStopsWhenItsSaveFails()
{
    QFETCH(QString, action);
    setConfigBool("save", "autoSave", false);
    const QString dir = folder("close-" + action);
    const QString file = dir + "/page.png";
    const QString other = dir + "/other.png";
    xm::ImagePtr original = pageWithDpi(4, 400, 300, 200, 200, 22);
    QVERIFY(writePage(file, original.get()));
    QVERIFY(writePage(other, original.get()));
    const QByteArray before = WriteFixtures::readFile(file);

    Window win;
    QVERIFY(win.open({file, other}));
    bool selected = false;
    QVERIFY(win.thumb->getItemSelecting(0, &selected) == XM_OK && selected);
    win.edit();
    ModalDialogAnswerer script(saveRule({}, {}, nullptr, true));
    {
        FileSizeLimit full(4096);
        win.trigger(qPrintable(action));
    }
    QVERIFY(script.seen().contains("Question: modified, save it?"));
    QVERIFY(script.seen().contains("tips: save image doc failed: " + resultCodeText(XM_FAILED)));
    QCOMPARE(win.items(), (QStringList{file, other}));
    QCOMPARE(win.w.currentFileName(), file);
    QVERIFY(win.w.isModified());
    QCOMPARE(sizeOf(win.shown()), QSize(300, 400));
    QCOMPARE(WriteFixtures::readFile(file), before);
}

TALOMA_TEST_MAIN(TestMainWindowSave)
#include "tst_mainwindowsave.moc"

// Scanning into the main window with the built-in virtual scanner feeding
// scripted pages: where pages land in the list, the clear prompt, continuing,
// a batch scan with a stored scheme, stopping, device problems, pages that
// cannot be written, choosing a device, the status bar and closing.
#include "CachePath.h"
#include "ConfigStore.h"
#include "ModalDialogAnswerer.h"
#include "ScanTestWindow.h"
#include "TestMain.h"
#include "XMBase.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

// Fills a zeroed 1024-byte buffer through XMBase_GetConfigPath and converts it from UTF-8. init
// appends file names straight onto this result, so the path must already end in a separator.
QString configFolder()
{
    char folder[1024] = {};
    XMBase_GetConfigPath(folder, sizeof folder);
    return QString::fromUtf8(folder);
}

// Maps each path to the text after its last dot, so "…/p3.jpg" gives "jpg". This lets the tests
// check formats without depending on cache file names.
QStringList suffixes(const QStringList& files)
{
    QStringList out;
    for (const QString& f : files)
        out << QFileInfo(f).suffix();
    return out;
}

} // namespace

// Every test slot opens its own ScanTestWindow. init runs before each slot, so every test starts
// from default settings and its own cache folder under m_dir.
class TestMainWindowScan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void scanIntoListAppendsInOrder();
    void insertAfterCurrentPage();
    void clearPrompt_data();
    void clearPrompt();
    void continueAfterSingleScanScansOneMore();
    void batchScanWithStoredScheme();
    void batchScanThroughTheSchemeDialog();
    void schemeBoxFollowsStoredSchemes();
    void searchableBatchHandsFilesToRecognition();
    void escapeStopsTheScanAndClosingIsRefused();
    void jamIsReportedAndEarlierPagesKept();
    void lostPagesAreCountedInTheEndQuestion();
    void fullDiskCancelsTheScan();
    void cancelledDeviceChoiceLeavesNoDevice();
    void fiftyFeederPagesArriveWhole();

private:
    // Files the test adds to the list before scanning.
    QStringList listedFiles(int count);

    // Shared by all tests for listed pages, batch targets and caches. It lives until the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // Cache path of the test now running, set by init and ending in "/Cache/".
    QString m_cache;
};

void TestMainWindowScan::initTestCase()
{
    // The test environment loads no SANE back-end: the virtual scanner is
    // the default device at once.
    QVERIFY(m_dir.isValid());
}

void TestMainWindowScan::init()
{
    // Removing both ini files before every test keeps schemes and settings stored by an earlier
    // test out of the next one.
    QFile::remove(configFolder() + "config.ini");
    QFile::remove(configFolder() + "scanners.ini");
    // Named after the running slot, so for scanIntoListAppendsInOrder this is
    // "<m_dir>/scanIntoListAppendsInOrder/Cache/". Cache files of different tests therefore never
    // mix.
    m_cache = m_dir.filePath(QStringLiteral("%1/Cache/").arg(QTest::currentTestFunction()));
    // Stored after the ini files are removed, so the window the test opens uses this cache.
    setConfigString("save", "cachePath", m_cache);
}

// Also the program that the thread checker runs: pages written on the
// device's thread while the user-interface thread lists them.
void TestMainWindowScan::fiftyFeederPagesArriveWhole()
{
    ScanTestWindow w;
    QVERIFY(w.open());
    // Fifty pages at 75 dpi in gray keep the run short while still crossing threads many times.
    QVERIFY(w.setOptions({{"page-count", "50"}, {"resolution", "75"}, {"mode", "Gray"}}));
    // The answerer exists before the trigger, so the end question is answered No as soon as it
    // appears.
    ModalDialogAnswerer end(QMessageBox::No);
    w.action("act_acquire")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(end.answered(), 120000);
    const QStringList files = w.files();
    QCOMPARE(files.size(), 50);
    // Building a set from the list catches duplicates: fifty pages must have fifty distinct paths.
    QCOMPARE(QSet<QString>(files.begin(), files.end()).size(), 50);
    for (const QString& f : files) {
        const QImage page(f);
        // Each file must decode to an image wider than 500 pixels. The failing path is printed.
        QVERIFY2(!page.isNull() && page.width() > 500, qPrintable(f));
    }
    QCOMPARE(w.status->statusText(), QStringLiteral("Scan finished: 50 page(s) received"));
}

// Writes count PNG files named "<test>-listed<i>.png" into m_dir, each with its own width and
// colour. For example, i = 2 gives a 42×30 image filled with RGB(40, 100, 200).
QStringList TestMainWindowScan::listedFiles(int count)
{
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString file = m_dir.filePath(
            QStringLiteral("%1-listed%2.png").arg(QTest::currentTestFunction()).arg(i));
        QImage page(40 + i, 30, QImage::Format_RGB32);
        page.fill(QColor(20 * i, 100, 200));
        page.save(file);
        files << file;
    }
    return files;
}

void TestMainWindowScan::scanIntoListAppendsInOrder()
{
    ScanTestWindow w;
    QVERIFY(w.open());
    QVERIFY(w.action("act_acquire")->isEnabled());
    QVERIFY(w.setOptions({{"script", "content,gray,color"}}));
    const QStringList before = listedFiles(2);
    w.thumb->addItems(before, true);
    // Waits until the second of the two listed files is the current one.
    QTRY_COMPARE(w.window->currentIndex(), 1);

    // The list is not empty, so the clear prompt appears. It is answered by button text and keeps
    // both listed files.
    ModalDialogAnswerer keep(QStringLiteral("Do NOT clear, then start scan"));
    ModalDialogAnswerer end(QMessageBox::No);
    w.action("act_acquire")->trigger();
    // Already answered when trigger returns, so the prompt runs inside the trigger, before any
    // scan.
    QVERIFY(keep.answered());
    QTRY_VERIFY_WITH_TIMEOUT(end.answered(), 30000);
    QCOMPARE(end.text(),
             QStringLiteral("This scan is complete. Do you want to continue scanning?"));

    const QStringList files = w.files();
    // The two files listed before the scan stay first and unchanged.
    QCOMPARE(files.mid(0, 2), before);
    // The script names three pages, so three new jpg files follow the listed ones.
    QCOMPARE(suffixes(files.mid(2)), (QStringList{"jpg", "jpg", "jpg"}));
    for (const QString& f : files.mid(2))
        QVERIFY2(f.startsWith(m_cache), qPrintable(f));
    // Appended in scan order: each cache file is newer than the one before.
    QVERIFY(QFileInfo(files.at(2)).lastModified() <= QFileInfo(files.at(3)).lastModified());
    QVERIFY(QFileInfo(files.at(3)).lastModified() <= QFileInfo(files.at(4)).lastModified());
    QCOMPARE(w.window->currentIndex(), 1); // scanned files never become current
    QCOMPARE(w.status->statusText(), QStringLiteral("Scan finished: 3 page(s) received"));
    // After the scan, acquiring is possible again and stopping is not.
    QVERIFY(w.action("act_acquire")->isEnabled());
    QVERIFY(!w.action("act_stopScan")->isEnabled());
}

void TestMainWindowScan::insertAfterCurrentPage()
{
    ScanTestWindow w;
    QVERIFY(w.open());
    QVERIFY(w.setOptions({{"page-count", "3"}}));
    const QStringList before = listedFiles(5);
    w.thumb->addItems(before, false);
    // Makes the third of five listed files current, at index 2.
    w.thumb->setCurrItem(2);
    QTRY_COMPARE(w.window->currentIndex(), 2);

    // Once the placement dialog is shown, the answerer clicks "after current" and then presses Ok.
    ModalDialogAnswerer where(QMessageBox::Ok);
    where.onShown([](QWidget* dialog) {
        // If no such radio button exists, no click happens and the dialog is accepted with its
        // preset choice.
        if (auto* after = dialog->findChild<QRadioButton*>("rbtn_afterCurr"))
            after->click();
    });
    ModalDialogAnswerer end(QMessageBox::No);
    w.action("act_insertFromScanner")->trigger();
    QVERIFY(where.answered());
    QTRY_VERIFY_WITH_TIMEOUT(end.answered(), 30000);

    const QStringList files = w.files();
    // Five listed plus three scanned gives eight.
    QCOMPARE(files.size(), 8);
    QCOMPARE(files.mid(0, 3), before.mid(0, 3));
    // The scanned pages fill indices 3 to 5. The listed files that were at 3 and 4 move to 6 and
    // 7.
    QCOMPARE(files.mid(6), before.mid(3));
    for (int i = 3; i < 6; ++i)
        QVERIFY(files.at(i).startsWith(m_cache));
    // In scan order: each cache file is newer than the one before.
    QVERIFY(QFileInfo(files.at(3)).lastModified() <= QFileInfo(files.at(4)).lastModified());
    QVERIFY(QFileInfo(files.at(4)).lastModified() <= QFileInfo(files.at(5)).lastModified());
    QCOMPARE(w.window->currentIndex(), 2);
}

void TestMainWindowScan::clearPrompt_data()
{
    // Each row gives the prompt button, how many of the two listed files remain, and how many
    // scanned pages arrive.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("listedAfter"); // of the 2 listed before
    QTest::addColumn<int>("scannedAfter");
    QTest::newRow("clear") << "Clear, then start scan" << 0 << 2;
    QTest::newRow("do not clear") << "Do NOT clear, then start scan" << 2 << 2;
    // Cancel must keep both listed files and start no scan at all.
    QTest::newRow("cancel") << "Cancel" << 2 << 0;
}

void TestMainWindowScan::clearPrompt()
{
    QFETCH(QString, button);
    QFETCH(int, listedAfter);
    QFETCH(int, scannedAfter);
    ScanTestWindow w;
    QVERIFY(w.open());
    QVERIFY(w.setOptions({{"page-count", "2"}}));
    const QStringList before = listedFiles(2);
    w.thumb->addItems(before, true);

    // The Cancel button is the standard one (its text is translated).
    auto promptAnswer = button == "Cancel"
                            ? std::make_unique<ModalDialogAnswerer>(QMessageBox::Cancel)
                            : std::make_unique<ModalDialogAnswerer>(button);
    ModalDialogAnswerer& prompt = *promptAnswer;
    // Created only when a scan is expected. With Cancel, no end question may appear and none is
    // answered.
    std::unique_ptr<ModalDialogAnswerer> end;
    if (scannedAfter > 0)
        end = std::make_unique<ModalDialogAnswerer>(QMessageBox::No);
    w.action("act_acquire")->trigger();
    QVERIFY(prompt.answered());
    QCOMPARE(prompt.title(), QStringLiteral("Question"));
    QCOMPARE(prompt.text(),
             QStringLiteral("Already exist images in image list.\nDo you want to clear?"));
    if (end)
        QTRY_VERIFY_WITH_TIMEOUT(end->answered(), 30000);
    else
        QTest::qWait(300); // no scan may start

    const QStringList files = w.files();
    int listed = 0, scanned = 0;
    for (const QString& f : files)
        (before.contains(f) ? listed : scanned)++;
    QCOMPARE(listed, listedAfter);
    QCOMPARE(scanned, scannedAfter);
    for (const QString& f : before)
        QVERIFY(QFileInfo::exists(f)); // clearing the list deletes no file
}

void TestMainWindowScan::continueAfterSingleScanScansOneMore()
{
    ScanTestWindow w;
    QVERIFY(w.open());
    QVERIFY(w.setOptions({{"page-count", "5"}}));
    {
        // Answering Yes after one single-page scan starts another. The block ends this answerer
        // before the second question, which enough answers No.
        ModalDialogAnswerer again(QMessageBox::Yes);
        w.action("act_acquireSingle")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(again.answered(), 30000);
    }
    // Exactly one page after the first single scan, although the device offers five.
    QCOMPARE(w.count(), 1);
    ModalDialogAnswerer enough(QMessageBox::No);
    QTRY_VERIFY_WITH_TIMEOUT(enough.answered(), 30000);
    QCOMPARE(w.count(), 2); // the second scan was a single-page scan too
}

void TestMainWindowScan::batchScanWithStoredScheme()
{
    const QString target = m_dir.filePath("batch/");
    // Stores one scheme, "invoices", and makes it current before the window opens.
    setConfigString("aquire", "cfgNameList", "invoices");
    setConfigString("aquire", "currentKeyName", "invoices");
    setConfigString("invoices", "aquireIntoPath", target);
    setConfigString("invoices", "namePrefix", "ZAVuzi");
    setConfigInt("invoices", "digit", 2); // the index of "3 digits"
    setConfigInt("invoices", "startIndex", 1);
    setConfigInt("invoices", "format", 0);
    QDir().mkpath(target);
    // An empty file already named ZAVuzi002.jpg makes the scan skip that name. The three pages
    // become 001, 003 and 004.
    QFile taken(target + "ZAVuzi002.jpg");
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();

    ScanTestWindow w;
    QVERIFY(w.open());
    auto* box = w.window->findChild<QComboBox*>("m_acquireIntoCfg");
    QVERIFY(box);
    // The box shows the stored current scheme as soon as the window is open.
    QCOMPARE(box->currentText(), QStringLiteral("invoices"));
    QVERIFY(w.setOptions({{"page-count", "3"}}));

    // The limit is 1 << 30 = 1073741824 bytes. With less free space the test is skipped.
    if (QStorageInfo(target).bytesAvailable() < (qint64(1) << 30))
        QSKIP("less than 1 GiB free: the disk question would come first");
    ModalDialogAnswerer end(QMessageBox::No);
    w.action("act_acquireIntoTool")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(end.answered(), 30000);
    QCOMPARE(w.files(), (QStringList{target + "ZAVuzi001.jpg", target + "ZAVuzi003.jpg",
                                     target + "ZAVuzi004.jpg"}));
    // The stored running number stays; only the scan's copy advanced.
    QCOMPARE(getConfigInt("invoices", "startIndex", 0), 1);
}

void TestMainWindowScan::batchScanThroughTheSchemeDialog()
{
    const QString target = m_dir.filePath("dialog/");
    setConfigString("aquire", "cfgNameList", "letters");
    setConfigString("aquire", "currentKeyName", "letters");
    setConfigString("letters", "aquireIntoPath", target);
    setConfigString("letters", "namePrefix", "L");
    setConfigInt("letters", "digit", 1); // two digits

    ScanTestWindow w;
    QVERIFY(w.open());
    QVERIFY(w.setOptions({{"page-count", "2"}}));
    // Answered by the object name of the dialog's button, which accepts the stored letters scheme
    // and starts the scan.
    ModalDialogAnswerer scheme(QStringLiteral("pushButton_okAndScan"));
    ModalDialogAnswerer end(QMessageBox::No);
    w.action("act_acquireInto")->trigger();
    QVERIFY(scheme.answered());
    // Confirms that the dialog answered was the scheme dialog and not another modal box.
    QCOMPARE(scheme.dialogClass(), QStringLiteral("Dialog_AquireInto"));
    QTRY_VERIFY_WITH_TIMEOUT(end.answered(), 30000);
    // With two digits and no stored start index, the names run L01, L02.
    QCOMPARE(w.files(), (QStringList{target + "L01.jpg", target + "L02.jpg"}));
    auto* box = w.window->findChild<QComboBox*>("m_acquireIntoCfg");
    QCOMPARE(box->currentText(), QStringLiteral("letters"));
}

void TestMainWindowScan::schemeBoxFollowsStoredSchemes()
{
    setConfigString("aquire", "cfgNameList", "alpha,beta");
    setConfigString("aquire", "currentKeyName", "beta");
    ScanTestWindow w;
    QVERIFY(w.open());
    auto* box = w.window->findChild<QComboBox*>("m_acquireIntoCfg");
    // Two stored names give three entries. One entry comes before the names, so alpha sits at
    // index 1.
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(1), QStringLiteral("alpha"));
    QCOMPARE(box->currentText(), QStringLiteral("beta"));

    // Picking a scheme in the box makes it the stored current scheme.
    box->setCurrentIndex(1);
    // Choosing an entry writes the current scheme to the config at once, with no dialog.
    QCOMPARE(getConfigString("aquire", "currentKeyName", QString()), QStringLiteral("alpha"));

    // The scheme dialog changed the stored list: the box follows.
    setConfigString("aquire", "cfgNameList", "alpha,beta,gamma");
    setConfigString("aquire", "currentKeyName", "gamma");
    w.window->on_reloadAcquireIntoCfg();
    // Three names plus the leading entry give four.
    QCOMPARE(box->count(), 4);
    QCOMPARE(box->currentText(), QStringLiteral("gamma"));

    // A damaged list still offers its names; the default scheme is chosen.
    setConfigString("aquire", "cfgNameList", "alpha,,beta");
    w.window->on_reloadAcquireIntoCfg();
    // The empty name between the commas is dropped, leaving the leading entry, alpha and beta. The
    // stored current name "gamma" is no longer listed, so index 0 is chosen.
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(box->itemText(2), QStringLiteral("beta"));
}

// A batch into a searchable format writes searchable files, hands each to
// the recognition program, and the waiting dialog closes by itself once the
// hand-off has ended.
void TestMainWindowScan::searchableBatchHandsFilesToRecognition()
{
    const QString target = m_dir.filePath("searchable/");
    setConfigString("aquire", "cfgNameList", "ocr");
    setConfigString("aquire", "currentKeyName", "ocr");
    setConfigString("ocr", "aquireIntoPath", target);
    setConfigString("ocr", "namePrefix", "doc");
    setConfigInt("ocr", "format", 10); // OCR->PDF
    // m_dir lies under QDir::tempPath(), so this is the free space the batch target uses.
    if (QStorageInfo(QDir::tempPath()).bytesAvailable() < (qint64(1) << 30))
        QSKIP("less than 1 GiB free: the disk question would come first");

    ScanTestWindow w;
    QVERIFY(w.open());
    QVERIFY(w.setOptions({{"page-count", "2"}, {"resolution", "100"}}));
    // By text: the waiting dialog, which has no buttons, must close by itself.
    ModalDialogAnswerer end(QStringLiteral("No"));
    w.action("act_acquireIntoTool")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(end.answered(), 120000);
    QCOMPARE(w.count(), 2);
    for (const QString& f : w.files())
        QVERIFY2(f.startsWith(target) && f.endsWith(".pdf"), qPrintable(f));
    // Neither the waiting dialog nor any other modal widget is left open, so nothing still waits
    // for a click.
    QVERIFY(!w.window->findChild<QDialog*>("Dialog_WaitingOcr"));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMainWindowScan::escapeStopsTheScanAndClosingIsRefused()
{
    ScanTestWindow w;
    QVERIFY(w.open());
    // Fifty pages with a 300 ms read delay keep the scan running while the test closes and presses
    // Escape.
    QVERIFY(w.setOptions({{"page-count", "50"}, {"read-delay-ms", "300"}}));
    w.action("act_acquire")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(w.count() >= 2, 30000);
    QVERIFY(w.window->isScanning());
    // The status bar counts pages while the scan runs.
    QTRY_COMPARE(w.status->statusText(), QStringLiteral("Scanning: 2 page(s) received"));
    QVERIFY(w.action("act_stopScan")->isEnabled());
    QVERIFY(!w.action("act_acquire")->isEnabled());
    // While scanning, starting another scan and changing the device are both blocked; only
    // stopping is offered.
    QVERIFY(!w.action("act_selectDevice")->isEnabled());

    {
        ModalDialogAnswerer refused(QMessageBox::Ok);
        // close() returns false while scanning. The refusal box is answered Ok and the window
        // stays open.
        QVERIFY(!w.window->close());
        QVERIFY(refused.answered());
        QCOMPARE(refused.text(),
                 QStringLiteral("Device is Running!\nPlease finish scanning first."));
        QVERIFY(w.window->isVisible());
    }

    ModalDialogAnswerer end(QMessageBox::No);
    w.window->activateWindow();
    // Escape is sent only after the window is active, so the key reaches it and not the refused
    // box.
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    QTest::keyClick(w.window.get(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(end.answered(), 30000);
    const int scanned = w.count();
    // Stopped well short of 50: at least the two pages seen and fewer than ten. The count is
    // printed on failure.
    QVERIFY2(scanned >= 2 && scanned < 10, qPrintable(QString::number(scanned)));
    QVERIFY(!w.window->isScanning());
    QVERIFY(!w.action("act_stopScan")->isEnabled());
    for (const QString& f : w.files())
        QVERIFY(QFileInfo(f).size() > 0);
}

void TestMainWindowScan::jamIsReportedAndEarlierPagesKept()
{
    ScanTestWindow w;
    QVERIFY(w.open());
    QVERIFY(w.setOptions({{"script", "content,gray,content,content,jam@3"}}));
    // Two answerers: Ok for the error box and No for the end question that still follows it.
    ModalDialogAnswerer problem(QMessageBox::Ok);
    ModalDialogAnswerer end(QMessageBox::No);
    w.action("act_acquire")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(end.answered(), 30000);
    QVERIFY(problem.answered());
    QCOMPARE(problem.title(), QStringLiteral("error"));
    QCOMPARE(problem.text(), QStringLiteral("The scanner stopped: Paper jam"));
    // The script ends in a jam, and the two pages expected before it stay in the list.
    QCOMPARE(w.count(), 2);
    // A device problem turns the status text red.
    QCOMPARE(w.status->statusColor(), QColor(Qt::red));
}

void TestMainWindowScan::lostPagesAreCountedInTheEndQuestion()
{
    ScanTestWindow w;
    QVERIFY(w.open());
    QVERIFY(w.setOptions({{"page-count", "3"}, {"read-delay-ms", "400"}}));
    ModalDialogAnswerer end(QMessageBox::No);
    w.action("act_acquire")->trigger(); // the cache folder passes its probe
    // A file where the cache folder was: no page can be written, also as root.
    QVERIFY(QDir(m_cache).removeRecursively());
    // cleanPath drops the trailing slash, so the blocking file sits exactly where the cache folder
    // was.
    QFile blocker(QDir::cleanPath(m_cache));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QTRY_VERIFY_WITH_TIMEOUT(end.answered(), 30000);
    QCOMPARE(end.text(), QStringLiteral("This scan is complete, but 3 page(s) could not be "
                                        "written. Do you want to continue scanning?"));
    // No page that failed to write is listed.
    QCOMPARE(w.count(), 0);
    QVERIFY2(w.status->statusText().startsWith("A scanned page could not be written to"),
             qPrintable(w.status->statusText()));
    QCOMPARE(w.status->statusColor(), QColor(Qt::red));
    // Frees the path again once the test has checked everything.
    QFile::remove(QDir::cleanPath(m_cache));
}

// A file-size limit makes every write fail as a full disk would (EFBIG),
// also for root; the scan is cancelled instead of losing all 50 sheets.
void TestMainWindowScan::fullDiskCancelsTheScan()
{
    ScanTestWindow w;
    QVERIFY(w.open());
    QVERIFY(w.setOptions({{"page-count", "50"}, {"read-delay-ms", "100"}}));
    ModalDialogAnswerer end(QMessageBox::No);
    w.action("act_acquire")->trigger();
    struct rlimit original;
    // Keeps the current limits so they can be restored.
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &original), 0);
    struct rlimit tiny = original;
    // Only the soft limit drops, to 1024 bytes. Restoring the original later needs no privilege.
    tiny.rlim_cur = 1024;
    ::signal(SIGXFSZ, SIG_IGN);
    // Applied after the trigger, so the scan has started before writes begin to fail. The limit
    // holds for the whole process.
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // qWaitFor is used instead of QTRY so that the limit is always restored before any check can
    // leave the test early.
    const bool answered = QTest::qWaitFor([&end] { return end.answered(); }, 30000);
    ::setrlimit(RLIMIT_FSIZE, &original);
    QVERIFY(answered);
    QCOMPARE(w.count(), 0);
    const QRegularExpression question(
        QStringLiteral("^This scan is complete, but (\\d+) page\\(s\\) could not be written\\."));
    const QRegularExpressionMatch match = question.match(end.text());
    QVERIFY2(match.hasMatch(), qPrintable(end.text()));
    const int lost = match.captured(1).toInt();
    // Between one and nine lost pages shows that the scan was cancelled early and did not run
    // through all 50 sheets.
    QVERIFY2(lost >= 1 && lost < 10, qPrintable(end.text()));
    QCOMPARE(w.status->statusColor(), QColor(Qt::red));
}

void TestMainWindowScan::cancelledDeviceChoiceLeavesNoDevice()
{
    ScanTestWindow w;
    QVERIFY(w.open());
    // Cancel answers the device choice.
    ModalDialogAnswerer cancel(QMessageBox::Cancel);
    w.action("act_selectDevice")->trigger();
    QVERIFY(cancel.answered());
    QVERIFY(!w.window->device());
    // With no device, the status bar tells the user where to choose one.
    QCOMPARE(w.status->statusText(),
             QStringLiteral("Please go to 'Menu Bar ->Scan' to select a device"));
    QVERIFY(!w.action("act_acquire")->isEnabled());
    QVERIFY(!w.action("act_scannerSettings")->isEnabled());
    // Only choosing a device stays possible, so the user can try again.
    QVERIFY(w.action("act_selectDevice")->isEnabled());
}

TALOMA_TEST_MAIN(TestMainWindowScan)
#include "tst_mainwindowscan.moc"

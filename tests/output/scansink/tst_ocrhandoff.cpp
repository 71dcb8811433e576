// The text-recognition hand-off of batch scans: one recognition program per
// saved file, a program that cannot be started reported, the waiting dialog
// closing by itself when the hand-off thread ends, and a whole OCR->PDF batch
// through the real RiDOD read back by Poppler.
#include "Dialog_WaitingOcr.h"
#include "OcrHandOff.h"
#include "OcrTestSupport.h"
#include "Peers.h"
#include "ScanPageSink.h"
#include "SchemeParam.h"
#include "TestEnvironment.h"
#include "TestMain.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMutex>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

namespace {

// A stand-in recognition program that notes each command line it gets.
QString writeRecorder(const QString& folder, const QString& log)
{
    // The script is created inside the given folder; an empty string comes back only when the file
    // cannot be opened, and callers check for it with isEmpty().
    const QString script = folder + "/recorder.sh";
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // printf '%s\n' with "$*" writes all arguments joined by spaces as one line per call, so a
    // path that contains a space still lands on a single line. The log path sits in single quotes
    // inside the script.
    file.write(QString("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\n").arg(log).toUtf8());
    file.close();
    // Without the owner execute bit the hand-off could not start the script as a program.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

// Polls the log every 20 ms for up to 20 seconds until it holds at least count non-empty lines.
// The started programs run on their own, so the log may not exist yet; a failed open keeps the
// lines already read. On timeout it returns whatever it has, which then fails the caller's
// comparison and shows the lines in the test output.
QStringList waitForLines(const QString& log, int count)
{
    QDeadlineTimer deadline(20000);
    QStringList lines;
    do {
        QFile file(log);
        if (file.open(QIODevice::ReadOnly))
            lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        if (lines.size() >= count)
            break;
        QThread::msleep(20);
    } while (!deadline.hasExpired());
    return lines;
}

// Returns the number on pdfinfo's "Pages:" line, for example 2 for "Pages:          2". It returns
// -1 if pdfinfo fails or prints no such line.
int pdfPages(const QString& file)
{
    const Peers::Result r = Peers::run("pdfinfo", {file});
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(r.out));
    return r.exitCode == 0 && m.hasMatch() ? m.captured(1).toInt() : -1;
}

// RiDOD runs detached: wait until the file has become a searchable PDF.
QString waitForSearchableText(const QString& pdf)
{
    // Recognition of a page can take a long time, so the wait is three minutes with a poll every
    // 200 ms. An empty string means no text ever appeared.
    QDeadlineTimer deadline(180000);
    while (!deadline.hasExpired()) {
        const QString text = OcrTest::pdfText(pdf);
        // Text made only of whitespace counts as not yet recognised.
        if (!text.trimmed().isEmpty())
            return text;
        QThread::msleep(200);
    }
    return QString();
}

} // namespace

// Each slot runs with a fresh temporary folder that init() creates.
class TestOcrHandOff : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startsOneProgramPerFile();
    void programThatCannotStartIsReported();
    void waitingDialogClosesWhenHandOffEnds();
    void destructorJoinsTheThread();
    void ocrPdfBatchBecomesSearchable_data();
    void ocrPdfBatchBecomesSearchable();
    void schemeFromSettings();

private:
    // init() replaces this for every test function, which also drops the previous folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestOcrHandOff::init()
{
    // The XXXXXX part is replaced by random characters, so runs never share a folder under the
    // test home.
    m_dir = std::make_unique<QTemporaryDir>(TestEnvironment::home() + "/handoff-XXXXXX");
    QVERIFY(m_dir->isValid());
}

void TestOcrHandOff::startsOneProgramPerFile()
{
    const QString log = m_dir->path() + "/calls.log";
    const QString program = writeRecorder(m_dir->path(), log);
    QVERIFY(!program.isEmpty());
    OcrHandOff handOff(program);
    QSemaphore ended;
    // The hand-off thread calls this callback when it ends. The semaphore lets the test thread
    // wait for that with a timeout instead of blocking forever.
    handOff.setThreadEnded([&] { ended.release(); });
    QCOMPARE(handOff.start(), int(XM_OK));
    QVERIFY(handOff.isRunning());
    const QStringList files{"/scans/ZAVuzi001.pdf", "/scans/with space/ZAVuzi002.pdf",
                            "/scans/ZAVuzi003.pdf"};
    for (const QString& file : files)
        QCOMPARE(handOff.post(file), int(XM_OK));
    handOff.requestEnd();
    // After requestEnd() the hand-off refuses further files with XM_INVALID_ARG rather than
    // queueing them.
    QCOMPARE(handOff.post("/too/late.pdf"), int(XM_INVALID_ARG));
    // Waits up to 20 seconds for the thread to end; join() is called only after that has been
    // seen.
    QVERIFY(ended.tryAcquire(1, 20000));
    handOff.join();
    QVERIFY(!handOff.isRunning());
    // Each file starts its own process, so the log lines may arrive in any order and are sorted
    // before the comparison. In that sort "/scans/ZAVuzi003.pdf" comes before "/scans/with
    // space/…" because 'Z' sorts before 'w'.
    QStringList lines = waitForLines(log, files.size());
    lines.sort();
    // Each call gets the path as a single -filePath= argument, with the space in "with space" kept
    // intact.
    QCOMPARE(lines, QStringList({"-filePath=/scans/ZAVuzi001.pdf", "-filePath=/scans/ZAVuzi003.pdf",
                                 "-filePath=/scans/with space/ZAVuzi002.pdf"}));
    // Without an explicit program, the hand-off uses RiDOD in the application's own folder.
    QCOMPARE(OcrHandOff::defaultProgram(), QCoreApplication::applicationDirPath() + "/RiDOD");
}

void TestOcrHandOff::programThatCannotStartIsReported()
{
    const QString missing = m_dir->path() + "/no-such-program";
    OcrHandOff handOff(missing);
    QMutex mutex;
    QStringList failures;
    // The callback can run on the hand-off thread, so the list is guarded. Reading it after join()
    // needs no lock because the thread has finished.
    handOff.setStartFailed([&](const QString& program, const QString& file) {
        QMutexLocker lock(&mutex);
        failures << program + ' ' + file;
    });
    QCOMPARE(handOff.start(), int(XM_OK));
    handOff.post("/scans/a.pdf");
    handOff.post("/scans/b.pdf");
    handOff.requestEnd();
    handOff.join();
    // Each posted file is reported once, in post order, with the program that could not be
    // started.
    QCOMPARE(failures, QStringList({missing + " /scans/a.pdf", missing + " /scans/b.pdf"}));
}

void TestOcrHandOff::waitingDialogClosesWhenHandOffEnds()
{
    const QString log = m_dir->path() + "/calls.log";
    OcrHandOff handOff(writeRecorder(m_dir->path(), log));
    Dialog_WaitingOcr waiting;
    QCOMPARE(waiting.windowTitle(), QString("Processing ocr..."));
    // Masking with Qt::WindowType_Mask compares only those bits of the flags, leaving out the hint
    // bits Qt sets on its own.
    QCOMPARE(int(waiting.windowFlags() & Qt::WindowType_Mask), 27); // Qt adds the hints
    QCOMPARE(waiting.size(), QSize(430, 135));
    bool textShown = false;
    // The text may sit in any label of the dialog, so every label is searched.
    for (QLabel* label : waiting.findChildren<QLabel*>())
        textShown = textShown || label->text() == "Ocr in progress, please wait...";
    QVERIFY(textShown);
    // ocrFinish is emitted from the hand-off thread. If the dialog lost a finish that came before
    // exec(), exec() would never return and the test would hang.
    handOff.setThreadEnded([&] { emit waiting.ocrFinish(); });
    QCOMPARE(handOff.start(), int(XM_OK));
    handOff.post("/scans/one.pdf");
    handOff.requestEnd();
    QThread::msleep(100); // the thread may well have ended before the dialog runs
    // exec() returning Accepted shows that the finish signal closed the dialog, not a user action.
    QCOMPARE(waiting.exec(), int(QDialog::Accepted));
    handOff.join();
    QCOMPARE(waitForLines(log, 1), QStringList({"-filePath=/scans/one.pdf"}));
}

void TestOcrHandOff::destructorJoinsTheThread()
{
    // Atomic because the hand-off thread sets it.
    std::atomic<bool> ended{false};
    {
        // Neither requestEnd() nor join() is called here. Leaving the block must end the thread
        // and run its end callback before the destructor returns, otherwise ended is still false
        // below.
        OcrHandOff handOff(m_dir->path() + "/no-such-program");
        handOff.setThreadEnded([&] { ended = true; });
        QCOMPARE(handOff.start(), int(XM_OK));
        handOff.post("/scans/a.pdf");
    }
    QVERIFY(ended);
}

void TestOcrHandOff::ocrPdfBatchBecomesSearchable_data()
{
    QTest::addColumn<bool>("multiFile");
    QTest::newRow("one file per page") << false;
    QTest::newRow("one multi-page file") << true;
}

// The batch writes the pages under their ".pdf" names for the recognition
// program, which the hand-off starts per file; RiDOD turns each into a
// searchable PDF that Poppler reads and qpdf accepts.
void TestOcrHandOff::ocrPdfBatchBecomesSearchable()
{
    QFETCH(bool, multiFile);
    const QString folder = m_dir->path() + "/ocr";
    // A scheme that saves PDF pages marked for recognition, named ZAVuzi with three digits in the
    // "ocr" folder.
    AquireIntoParam param;
    param.aquireIntoPath = folder + '/';
    param.namePrefix = "ZAVuzi";
    param.digit = 3;
    param.format = "pdf";
    param.isOcr = true;
    param.multiFile = multiFile;
    OcrHandOff handOff(TestEnvironment::binDir() + "/RiDOD");
    QStringList failures;
    // With the real program, any file it could not be started for makes the test fail below.
    handOff.setStartFailed([&](const QString&, const QString& file) { failures << file; });
    QCOMPARE(handOff.start(), int(XM_OK));
    ScanPageSink sink;
    QStringList files;
    // The sink reports a file only once it is complete; each one goes straight to the hand-off.
    // With multiFile, that happens only when the multi-page file is closed.
    sink.setFileReady([&](const QString& file) {
        files << file;
        handOff.post(file);
    });
    sink.beginBatch(param, ColourFolderNames());
    xm::ImagePtr image = OcrTest::toImage(OcrTest::englishPage(), 4);
    for (int i = 0; i < 2; ++i)
        QVERIFY(sink.addPage(image.get()).kind != PageOutcome::Lost);
    // finish() closes an open multi-page file and so reports it. It must come before requestEnd(),
    // because after that post() refuses files.
    sink.finish();
    handOff.requestEnd();
    handOff.join();
    QVERIFY(failures.isEmpty());
    // Two pages give one file holding both pages, or one file per page.
    QCOMPARE(files.size(), multiFile ? 1 : 2);
    for (const QString& file : files) {
        // The hand-off ending does not mean RiDOD is done, so each file is polled until it has
        // text.
        const QString text = waitForSearchableText(file);
        // Only the first line of the English page text is compared; more than 80% of its words
        // must be recognised. The text read is printed on failure.
        QVERIFY2(OcrTest::wordAccuracy(OcrTest::englishText().section("\n", 0, 0), text) > 0.8,
                 qPrintable(text));
        // The recognised PDF must keep the page count the sink wrote, and qpdf must find it
        // well-formed.
        QCOMPARE(pdfPages(file), multiFile ? 2 : 1);
        QCOMPARE(Peers::run("qpdf", {"--check", file}).exitCode, 0);
    }
}

// The record a stored scheme gives, as the scheme dialog gives it.
void TestOcrHandOff::schemeFromSettings()
{
    StoredScheme stored = StoredScheme::defaults();
    stored.aquireIntoPath = "/scans/";
    stored.digit = 2;
    stored.format = 10;
    stored.multiFile = true;
    stored.multiCustom = true;
    stored.multiPages = 3;
    stored.evenOdd = 1;
    // Stores the scheme under the name "office", which readSchemeParam reads back.
    stored.write("office");
    WriteSettings write;
    write.jpegQuality = 55;
    // The JPEG quality of the parameters comes from the stored write settings, not from the scheme
    // record.
    write.store();
    const AquireIntoParam param = readSchemeParam("office");
    QCOMPARE(param.aquireIntoPath, QString("/scans/"));
    // The name prefix comes from the scheme defaults, since the test never sets it.
    QCOMPARE(param.namePrefix, QString("ZAVuzi"));
    // A stored digit of 2 comes back as 3, just as a digit of 9 does below.
    QCOMPARE(param.digit, 3);
    // Format index 10 gives "pdf" with isOcr set.
    QCOMPARE(param.format, QString("pdf"));
    QVERIFY(param.isOcr);
    QVERIFY(param.multiFile);
    // multiCustom is a bool in the stored record and an int in the parameters.
    QCOMPARE(param.multiCustom, 1);
    QCOMPARE(param.multiPages, 3);
    QCOMPARE(param.evenOdd, 1);
    QCOMPARE(param.jpegQuality, 55);

    // A stored format outside the list falls back to JPG without multi-page files.
    stored.format = 12;
    stored.digit = 9;
    stored.multiPages = 5000;
    // This takes the record and settings directly; a default WriteSettings is passed, so nothing
    // is read from the stored settings.
    const AquireIntoParam fallback = aquireIntoParamFromScheme(stored, WriteSettings());
    QCOMPARE(fallback.format, QString("jpg"));
    QVERIFY(!fallback.isOcr);
    QVERIFY(!fallback.multiFile);
    QCOMPARE(fallback.digit, 3);
    // 5000 pages per file are capped to 1000.
    QCOMPARE(fallback.multiPages, 1000);
    // Multi-page files only for formats that gather pages.
    stored.format = 2;
    QVERIFY(!aquireIntoParamFromScheme(stored, WriteSettings()).multiFile);
}

TALOMA_TEST_MAIN(TestOcrHandOff)
#include "tst_ocrhandoff.moc"

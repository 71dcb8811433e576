// The recognition program: real files converted in place, damaged files
// left alone with a logged reason, and many copies started at once taking
// their turns through the shared queue, also when some of them are killed.
#include "OcrQueue.h"
#include "OcrTestSupport.h"
#include "Peers.h"
#include "TestMain.h"
#include "XMImgFmt.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Path of the program under test; every child process in these tests launches this file from the
// test binary folder.
QString ridod()
{
    return TestEnvironment::binDir() + "/RiDOD";
}

// Renders the text as a full page, then keeps a band 2480 pixels wide and 260 high starting at row
// 60, so each TIFF page holds just that one line.
QImage strip(const QString& text)
{
    return OcrTest::renderPage(text, QStringLiteral("DejaVu Serif"), 46).copy(0, 60, 2480, 260);
}

// TIFF data under whatever name, as a batch scan leaves it.
bool writeTiff(const QString& file, const QList<QImage>& pages)
{
    XMImgWriter writer = nullptr;
    if (XMImgFmt_OpenImageWriter(QFile::encodeName(file), XM_FMT_TIFF, &writer) != XM_OK)
        return false;
    bool ok = true;
    for (const QImage& page : pages) {
        xm::ImagePtr image = OcrTest::toImage(page, XM_IMAGE_GRAY);
        // After the first failed save, ok stays false and the short-circuit skips the remaining
        // saves.
        ok = ok && XMImgFmt_SaveImageToWriter(writer, image.get(), nullptr) == XM_OK;
    }
    // Close is called first in the expression, so the writer is released even when a save failed.
    return XMImgFmt_CloseImageWriter(writer) == XM_OK && ok;
}

// Gives an empty array when the file cannot be opened, so callers cannot tell a missing file from
// an empty one.
QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The inherited environment plus the slot count; with an empty traceFile, any TALOMA_OCR_TRACE
// already in the environment is passed on unchanged.
QProcessEnvironment environment(int slotCount, const QString& traceFile = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TALOMA_OCR_SLOTS", QString::number(slotCount));
    if (!traceFile.isEmpty())
        env.insert("TALOMA_OCR_TRACE", traceFile);
    return env;
}

// Returns at once without waiting; the caller waits for or kills the process.
std::unique_ptr<QProcess> start(const QString& file, const QProcessEnvironment& env)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->start(ridod(), {"-filePath=" + file});
    return process;
}

// Gives -1 when the program runs longer than two minutes or does not exit normally, so that case
// never matches the codes 0, 1 and 2 the tests expect.
int run(const QStringList& args)
{
    QProcess process;
    process.start(ridod(), args);
    if (!process.waitForFinished(120000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Joins the text of every .log in the log folder, with the folder string prefixed directly to each
// name. Logs from earlier cases stay there, so a match may come from any run that logged the same
// path.
QString logText()
{
    char folder[1024] = {};
    XMBase_GetLogFilePath(folder, sizeof folder);
    QString text;
    for (const QString& name : QDir(QString::fromUtf8(folder)).entryList({"*.log"}))
        text += QString::fromUtf8(contents(QString::fromUtf8(folder) + name));
    return text;
}

// Queue tickets are the files named t-* in the queue folder; every test expects none once its
// processes have ended.
QStringList ticketFiles()
{
    return QDir(QString::fromStdString(OcrQueue::defaultFolder())).entryList({"t-*"}, QDir::Files);
}

// A one-page PDF of a JPEG page as another program makes it (img2pdf keeps
// the JPEG stream as it is), with `damage` applied to the JPEG's bytes
// inside the PDF; empty when img2pdf failed.
QByteArray pdfOfJpeg(const QString& folder, const QImage& page,
                     const std::function<void(QByteArray&)>& damage)
{
    // The same two names serve every row, so each call overwrites the previous row's JPEG and PDF.
    const QString jpeg = folder + "/page.jpg", pdf = folder + "/page.pdf";
    if (!page.save(jpeg, "JPEG", 85) || Peers::run("img2pdf", {jpeg, "-o", pdf}).exitCode != 0)
        return {};
    const QByteArray jpegBytes = contents(jpeg);
    QByteArray stream = jpegBytes;
    damage(stream);
    // The damage lambdas only overwrite bytes in place, so the stream keeps its length and the
    // PDF's recorded stream length and offsets still fit.
    QByteArray data = contents(pdf);
    // A negative index means the PDF does not hold the JPEG bytes verbatim; the row then gets
    // empty data, which the test rejects.
    const int at = data.indexOf(jpegBytes);
    if (at < 0)
        return {};
    return data.replace(at, jpegBytes.size(), stream);
}

// Picks the reader by suffix, ignoring case; any other suffix is read back as RTF.
QString documentText(const QString& file)
{
    if (file.endsWith(".pdf", Qt::CaseInsensitive))
        return OcrTest::pdfText(file);
    if (file.endsWith(".ofd", Qt::CaseInsensitive))
        return OcrTest::ofdText(file);
    return OcrTest::rtfToText(contents(file));
}

} // namespace

class TestOcrRidod : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void convertsScansInPlace_data();
    void convertsScansInPlace();
    void damagedFilesStayAsTheyWere_data();
    void damagedFilesStayAsTheyWere();
    void pdfWithDamagedImageStaysAsItWas_data();
    void pdfWithDamagedImageStaysAsItWas();
    void wrongCommandLines();
    void copiesStartedTogetherTakeTurnsInOrder();
    void killedProcessesDoNotBlockTheQueue();

private:
    // One folder for all cases, so rows that reuse a name overwrite the earlier file.
    QTemporaryDir m_dir;
};

void TestOcrRidod::initTestCase()
{
    QVERIFY(QFile::exists(ridod()));
    REQUIRE_PEER("pdftotext");
    OcrTest::setOcrLanguages("eng");
}

void TestOcrRidod::convertsScansInPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("two pages under .pdf")
        << "scan.pdf" << QStringList{"First page of the batch", "Second page follows here"};
    QTest::newRow("under .ofd") << "scan.ofd" << QStringList{"An open fixed layout page"};
    QTest::newRow("under .RTF") << "scan.RTF" << QStringList{"Rich text from a scanned page"};
}

void TestOcrRidod::convertsScansInPlace()
{
    QFETCH(QString, name);
    QFETCH(QStringList, lines);
    // The file holds TIFF data under the row's suffix; a successful run leaves a document of that
    // kind under the same name.
    const QString file = m_dir.filePath(name);
    QList<QImage> pages;
    for (const QString& line : lines)
        pages << strip(line);
    QVERIFY(writeTiff(file, pages));

    QCOMPARE(run({"-filePath=" + file}), 0);
    const QString text = documentText(file);
    // A word accuracy of 0.9 leaves room for a few recognition errors.
    QVERIFY2(OcrTest::wordAccuracy(lines.join(' '), text) >= 0.9, qPrintable(text));
    if (name.endsWith(".pdf")) {
        QCOMPARE(Peers::run("qpdf", {"--check", file}).exitCode, 0);
        // pdfinfo pads the label to a fixed column, so the spaces must match exactly.
        QVERIFY(Peers::run("pdfinfo", {file}).out.contains("Pages:           2"));
        QVERIFY(OcrTest::pdfText(file, 2).contains("Second"));
    }
    // Nothing left beside it.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".tmp").size(), 0);
}

void TestOcrRidod::damagedFilesStayAsTheyWere_data()
{
    QImage page = strip("Damaged");
    // Builds a real one-page TIFF, whose bytes feed the rows; the truncated row keeps the first
    // third, e.g. 1000 bytes of a 3000-byte file.
    const QString good = m_dir.filePath("good.tif");
    QVERIFY(writeTiff(good, {page}));
    const QByteArray tiff = contents(good);
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("truncated TIFF") << "cut.pdf" << tiff.left(tiff.size() / 3);
    QTest::newRow("not an image") << "noise.ofd" << QByteArray(5000, '\x5a');
    QTest::newRow("empty") << "empty.rtf" << QByteArray();
    // An intact TIFF, but .tif is not one of the output kinds, so this run must also end with exit
    // code 1.
    QTest::newRow("suffix names no searchable kind") << "page.tif" << tiff;
}

void TestOcrRidod::damagedFilesStayAsTheyWere()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    const QString file = m_dir.filePath(name);
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // Exit code 1 means the file could not be converted; its bytes must be unchanged and the log
    // must name its path.
    QCOMPARE(run({"-filePath=" + file}), 1);
    QCOMPARE(contents(file), data);
    QVERIFY2(logText().contains(file), qPrintable(logText().right(600)));
}

// Poppler draws a page whose JPEG does not decode as a blank or partial
// page without an error; recognising that would replace the picture with
// an empty page. The image is still there for a repair tool to extract.
void TestOcrRidod::pdfWithDamagedImageStaysAsItWas_data()
{
    REQUIRE_PEER("img2pdf");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("exitCode");
    const QString folder = m_dir.filePath("jpeg-pdf");
    QVERIFY(QDir().mkpath(folder));
    const QImage page = strip("Damaged picture").convertToFormat(QImage::Format_Grayscale8);
    const auto table = [](QByteArray& jpeg) { // the Huffman table definition
        const int dht = jpeg.indexOf("\xff\xc4");
        for (int i = dht + 5; i < dht + 25; ++i)
            jpeg[i] = char(0xee);
    };
    // Starts 40 bytes past the first FF DA marker and covers at most 400 bytes, stopping two bytes
    // before the end. Indices divisible by 7 are set to 0xff and the rest are XORed.
    const auto scan = [](QByteArray& jpeg) { // the coded data after the scan header
        const int sos = jpeg.indexOf("\xff\xda");
        for (int i = sos + 40; i < std::min(jpeg.size() - 2, sos + 440); ++i)
            jpeg[i] = char(i % 7 == 0 ? 0xff : jpeg[i] ^ 0x5a);
    };
    // The intact row expects success, which shows that img2pdf output itself converts; only the
    // damaged rows expect exit code 1.
    QTest::newRow("intact") << pdfOfJpeg(folder, page, [](QByteArray&) {}) << 0;
    QTest::newRow("Huffman table damaged") << pdfOfJpeg(folder, page, table) << 1;
    QTest::newRow("coded data damaged") << pdfOfJpeg(folder, page, scan) << 1;
}

void TestOcrRidod::pdfWithDamagedImageStaysAsItWas()
{
    QFETCH(QByteArray, data);
    QFETCH(int, exitCode);
    // Empty data means img2pdf failed or the JPEG was not found in its PDF.
    QVERIFY(!data.isEmpty());
    const QString file = m_dir.filePath("picture.pdf");
    {
        QFile f(file);
        // Truncate, since every row writes to the same name.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    QCOMPARE(run({"-filePath=" + file}), exitCode);
    if (exitCode == 0) {
        QVERIFY(OcrTest::pdfText(file).contains("picture"));
        return;
    }
    QCOMPARE(contents(file), data);
    const QString log = logText();
    // The log must name both the file and its failing page.
    QVERIFY2(log.contains(file) && log.contains("page 1"), qPrintable(log.right(600)));
}

void TestOcrRidod::wrongCommandLines()
{
    // Code 2 is for a malformed command line: no argument, an empty path, or another option
    // spelling. A missing file counts as unconvertible and gives 1.
    QCOMPARE(run({}), 2);
    QCOMPARE(run({"-filePath="}), 2);
    QCOMPARE(run({"--file", m_dir.filePath("x.pdf")}), 2);
    QCOMPARE(run({"-filePath=" + m_dir.filePath("missing.pdf")}), 1);
}

// Each process notes when it starts and ends its recognition; the notes
// show how many worked at once and in which order they were let in.
void TestOcrRidod::copiesStartedTogetherTakeTurnsInOrder()
{
    // Five processes share two slots, so at least three of them must wait.
    const int copies = 5;
    const int slotCount = 2;
    const QString traceFile = m_dir.filePath("trace.txt");
    QStringList files;
    for (int i = 0; i < copies; ++i) {
        files << m_dir.filePath(QString("batch%1.pdf").arg(i));
        QVERIFY(writeTiff(files.last(), {strip(QString("Batch page number %1").arg(i + 1))}));
    }
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QString& file : files)
        processes.push_back(start(file, environment(slotCount, traceFile)));
    for (auto& process : processes) {
        QVERIFY(process->waitForFinished(180000));
        QCOMPARE(process->exitCode(), 0);
    }
    for (int i = 0; i < copies; ++i)
        QVERIFY2(OcrTest::pdfText(files[i]).contains(QString::number(i + 1)), qPrintable(files[i]));

    struct Event
    {
        qint64 time;
        int change;
        qulonglong ticket;
    };
    std::vector<Event> events;
    // A trace line counts only with exactly four space-separated fields: word, ticket, an unused
    // field and time. Lines of any other shape, such as the empty one after the last newline, are
    // skipped.
    for (const QByteArray& line : contents(traceFile).split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 4)
            events.push_back(
                {parts[3].toLongLong(), parts[0] == "start" ? 1 : -1, parts[1].toULongLong()});
    }
    // Each process must leave exactly one start and one end.
    QCOMPARE(int(events.size()), 2 * copies);
    // At equal times, ends (-1) sort before starts (+1), so a slot handed over within one tick is
    // not counted as a third worker. Ties after that are ordered by ticket.
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        if (a.time != b.time)
            return a.time < b.time;
        return a.change != b.change ? a.change < b.change : a.ticket < b.ticket;
    });
    // Replaying the sorted changes gives the number working at once. For example, with starts at
    // t1 and t2 and then an end and a start both at t3, the count reaches 2 and stays there.
    int working = 0, most = 0;
    qulonglong lastTicket = 0;
    for (const Event& e : events) {
        working += e.change;
        most = std::max(most, working);
        if (e.change > 0) {
            // Processes must be let in with rising ticket numbers.
            QVERIFY2(e.ticket > lastTicket, "let in out of order");
            lastTicket = e.ticket;
        }
    }
    QVERIFY2(most <= slotCount, qPrintable(QString::number(most)));
    QCOMPARE(working, 0);
    QVERIFY(ticketFiles().isEmpty());
}

// The test holds the only slot; a queued process is killed and a dead
// ticket is left lying about. Neither may keep the next one waiting.
void TestOcrRidod::killedProcessesDoNotBlockTheQueue()
{
    const QString queueFolder = QString::fromStdString(OcrQueue::defaultFolder());
    QVERIFY(QDir().mkpath(queueFolder));
    // The test takes slot-0 itself, and with one slot the children have no other. O_CLOEXEC keeps
    // this descriptor out of the children, so only the test holds the lock.
    const int slot =
        ::open(QFile::encodeName(queueFolder + "slot-0"), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(slot >= 0);
    // Blocks until the lock is granted, so it hangs if another process already holds slot-0.
    QCOMPARE(::flock(slot, LOCK_EX), 0);

    const QString a = m_dir.filePath("killed.pdf");
    const QString b = m_dir.filePath("next.pdf");
    QVERIFY(writeTiff(a, {strip("Never converted")}));
    QVERIFY(writeTiff(b, {strip("Converted after all")}));
    const QByteArray before = contents(a);

    auto first = start(a, environment(1));
    // One ticket means the first process is queued behind the slot the test holds.
    QTRY_COMPARE_WITH_TIMEOUT(ticketFiles().size(), 1, 30000);
    // Kept so the second process's ticket can be shown to sort after it.
    const QString firstTicket = ticketFiles().first();
    // Killed without warning, so the process cannot remove its own ticket.
    first->kill();
    QVERIFY(first->waitForFinished(30000));
    {
        // Created and closed at once, so no process holds this ticket.
        QFile dead(queueFolder + "t-00000000000000000000");
        QVERIFY(dead.open(QIODevice::WriteOnly)); // no owner holds it
    }
    auto second = start(b, environment(1));
    // Its own ticket, once the dead ones are cleared away.
    QTRY_VERIFY_WITH_TIMEOUT(ticketFiles().size() == 1 && ticketFiles().first() > firstTicket,
                             30000);
    QCOMPARE(second->state(), QProcess::Running); // waiting for the slot the test holds
    ::close(slot);
    QVERIFY(second->waitForFinished(120000));
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(OcrTest::pdfText(b).contains("Converted"));
    // The killed process never got the slot, so its file must be byte for byte as before.
    QCOMPARE(contents(a), before);
    QVERIFY(ticketFiles().isEmpty());
}

TALOMA_TEST_MAIN(TestOcrRidod)
#include "tst_ocr_ridod.moc"

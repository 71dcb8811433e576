// The information log: dated files, the line layout, switching it off and
// on, writers on many threads, long and multi-line texts.
#include "TestMain.h"
#include "XMBase.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <thread>
#include <vector>

namespace {
// Builds the path of the current day's log file: the log folder as returned, which ends in a
// slash, then the date as yyyy-MM-dd and ".log". A test running across midnight would read a
// different file from the one written.
QString logFile()
{
    char folder[512] = {};
    XMBase_GetLogFilePath(folder, sizeof folder);
    return QString::fromUtf8(folder) + QDate::currentDate().toString("yyyy-MM-dd") + ".log";
}

QStringList logLines()
{
    // Flushing first makes lines still held in memory reach the file. A file that can't be opened
    // gives an empty list, and SkipEmptyParts drops the empty piece after the final newline.
    XMBase_FlushInfo();
    QFile f(logFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}
} // namespace

class TestXMLog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void lineLayout();
    void disableAndEnable();
    void manyThreads();
    void longAndMultiLineTexts();
};

void TestXMLog::init()
{
    // Flushing before the removal keeps lines buffered by an earlier test from landing in the
    // freshly emptied file.
    XMBase_FlushInfo();
    QFile::remove(logFile());
}

void TestXMLog::lineLayout()
{
    // The state folder must not exist yet, so the write below has to create the whole folder chain
    // itself. This holds only while this slot runs before any other slot that writes to the log.
    QVERIFY(!QDir(TestEnvironment::home() + "/.local/state/TalomaScan").exists());
    QCOMPARE(XMBase_WriteInfo(2, "on_newImage start, m_currScanCount=%d", 3), int(XM_OK));
    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 1);
    // Expected line: date, time with milliseconds, the process id in brackets, the letter I, then
    // the formatted text; the level 2 passed in does not appear as a number.
    const QRegularExpression layout(
        R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(\d+)\] I on_newImage start, m_currScanCount=3$)");
    const auto match = layout.match(lines.first());
    QVERIFY2(match.hasMatch(), qPrintable(lines.first()));
    QCOMPARE(match.captured(1).toLongLong(), qint64(QCoreApplication::applicationPid()));
    QVERIFY(lines.first().startsWith(QDate::currentDate().toString("yyyy-MM-dd")));
}

void TestXMLog::disableAndEnable()
{
    XMBase_WriteInfo(2, "one");
    XMBase_DisableInfo();
    XMBase_WriteInfo(2, "hidden");
    XMBase_EnableInfo();
    XMBase_WriteInfo(2, "~XMImgView");
    const QStringList lines = logLines();
    // The "hidden" line written while disabled must be absent.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].endsWith(" one"));
    QVERIFY(lines[1].endsWith(" ~XMImgView"));
}

void TestXMLog::manyThreads()
{
    std::vector<std::thread> writers;
    for (int t = 0; t < 6; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < 1000; ++i)
                XMBase_WriteInfo(2, "thread %d line %d", t, i);
        });
    }
    for (auto& w : writers)
        w.join();
    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 6000);
    // Each thread's lines stay in its own order.
    std::vector<int> next(6, 0);
    const QRegularExpression pattern(R"(thread (\d) line (\d+)$)");
    for (const QString& line : lines) {
        const auto m = pattern.match(line);
        QVERIFY(m.hasMatch());
        const int t = m.captured(1).toInt();
        // next[t] is the index expected next from thread t. Lines of different threads may
        // interleave freely, but each thread's own indices must run 0, 1, 2 and so on.
        QCOMPARE(m.captured(2).toInt(), next[t]++);
    }
}

void TestXMLog::longAndMultiLineTexts()
{
    const QByteArray huge(200000, 'z');
    XMBase_WriteInfo(2, "%s", huge.constData());
    XMBase_WriteInfo(2, "first\nsecond\r\nthird");
    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 2);
    // The 200000-byte text is cut so the line stays under 20000 characters, and it still ends in
    // the text's own letters.
    QVERIFY(lines[0].size() < 20000 && lines[0].endsWith("zzzz"));
    // Each line-break character becomes a space, so "\r\n" gives two spaces and the text stays on
    // one line.
    QVERIFY(lines[1].endsWith("first second  third"));
    QCOMPARE(XMBase_WriteInfo(2, nullptr), int(XM_INVALID_ARG));
}

TALOMA_TEST_GUILESS_MAIN(TestXMLog)
#include "tst_xmlog.moc"

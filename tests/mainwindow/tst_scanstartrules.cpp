// The scan start's own rules: where "Insert from scan" puts pages, the low
// disk threshold and the folder probe.
#include "ScanStartRules.h"
#include "TestMain.h"

#include <QDir>
#include <QTemporaryDir>

class TestScanStartRules : public QObject
{
    Q_OBJECT

private slots:
    void insertPosition_data();
    void insertPosition();
    void lowDiskIsUnderOneGiB();
    void probeFolder();
};

// The types run 0 to 3: before first, before current, after current, after last. "current" -1
// means no current item, and a position of -1 means append. After current with current 2 gives 3.
// After last gives the count, so 5 for five pages and 0 for an empty list. Both "current" types
// append when nothing is current.
void TestScanStartRules::insertPosition_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("position");
    QTest::newRow("before first") << 0 << 2 << 5 << 0;
    QTest::newRow("before current") << 1 << 2 << 5 << 2;
    QTest::newRow("before current, none current: append") << 1 << -1 << 5 << -1;
    QTest::newRow("after current") << 2 << 2 << 5 << 3;
    QTest::newRow("after current, none current: append") << 2 << -1 << 5 << -1;
    QTest::newRow("after last") << 3 << 2 << 5 << 5;
    QTest::newRow("after last, empty list") << 3 << -1 << 0 << 0;
}

void TestScanStartRules::insertPosition()
{
    QFETCH(int, type);
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(int, position);
    QCOMPARE(ScanStartRules::insertPosition(type, current, count), position);
}

void TestScanStartRules::lowDiskIsUnderOneGiB()
{
    // The threshold is 1 GiB, 1 << 30 = 1073741824 bytes. One KiB below it is low, exactly 1 GiB
    // is not, and 0 bytes is low.
    const qint64 gib = qint64(1) << 30;
    QVERIFY(ScanStartRules::isDiskLow(gib - 1024));
    QVERIFY(!ScanStartRules::isDiskLow(gib));
    QVERIFY(ScanStartRules::isDiskLow(qint64(0)));
}

void TestScanStartRules::probeFolder()
{
    QTemporaryDir dir;
    // None of "a", "b" or "Cache" exists yet. The probe must create the whole chain and leave the
    // last folder empty.
    const QString fresh = dir.filePath("a/b/Cache/");
    QVERIFY(ScanStartRules::probeFolder(fresh));
    QVERIFY(QDir(fresh).exists());
    QCOMPARE(QDir(fresh).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // A file where a folder must go fails the probe, also for root.
    QFile blocker(dir.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // "file" is a regular file where a folder is needed, so the probe cannot create "file/Cache/"
    // and must report false.
    QVERIFY(!ScanStartRules::probeFolder(dir.filePath("file/Cache/")));
}

TALOMA_TEST_GUILESS_MAIN(TestScanStartRules)
#include "tst_scanstartrules.moc"

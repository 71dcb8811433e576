// The read-ahead cache's rules: its byte bound and least-recently-used
// order, a file changed on disk losing its pages, the edited page never
// served; and which pages are read ahead.
#include "ImageFixtures.h"
#include "TestMain.h"
#include "prefetch/PageCache.h"
#include "prefetch/PrefetchPlan.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// 100 x 100 grey: 100 bytes a row, 10 000 bytes a page.
constexpr qint64 kPageBytes = 10000;

xm::ImagePtr page(uint32_t seed = 0)
{
    return Fixtures::makeImage(XM_IMAGE_GRAY, 100, 100, seed);
}

FileStamp stamp(qint64 modified)
{
    FileStamp s;
    s.size = 1000;
    s.modifiedNs = modified;
    s.fileNumber = 7;
    return s;
}

bool put(PageCache& cache, const QString& path, int n, const FileStamp& s = stamp(1))
{
    xm::ImagePtr image = page(uint32_t(n));
    return cache.insert(path, n, s, image);
}

} // namespace

class TestPageCache : public QObject
{
    Q_OBJECT

private slots:
    void keepsWithinTheBoundDroppingTheLeastRecentlyUsed();
    void refusesWhatCannotBeKept();
    void changedFileLosesAllItsPages();
    void editedPageIsNeverServed();
    void stampTellsReplacedFilesApart();
    void neighbours_data();
    void neighbours();
};

void TestPageCache::keepsWithinTheBoundDroppingTheLeastRecentlyUsed()
{
    QCOMPARE(PageCache::imageBytes(page().get()), kPageBytes);
    PageCache cache(3 * kPageBytes);
    for (int n = 0; n < 3; ++n)
        QVERIFY(put(cache, "a.tif", n));
    QCOMPARE(cache.bytes(), 3 * kPageBytes);
    // Page 0 used last: page 1 is the oldest and goes for page 3.
    QVERIFY(cache.find("a.tif", 0, stamp(1)));
    QVERIFY(put(cache, "a.tif", 3));
    QCOMPARE(cache.count(), 3);
    QVERIFY(cache.bytes() <= cache.maxBytes());
    QVERIFY(!cache.contains("a.tif", 1));
    for (int n : {0, 2, 3})
        QVERIFY(cache.contains("a.tif", n));
    // The same page again replaces its entry instead of counting twice.
    QVERIFY(put(cache, "a.tif", 3));
    QCOMPARE(cache.bytes(), 3 * kPageBytes);
    // What is served is the page that was kept; a page taken leaves.
    xm::ImagePtr expected = page(2);
    QVERIFY(Fixtures::samePixels(cache.find("a.tif", 2, stamp(1)), expected.get()));
    xm::ImagePtr taken = cache.take("a.tif", 2, stamp(1));
    QVERIFY(Fixtures::samePixels(taken.get(), expected.get()));
    QVERIFY(!cache.contains("a.tif", 2));
    QCOMPARE(cache.bytes(), 2 * kPageBytes);
    QVERIFY(!cache.take("a.tif", 3, stamp(2)));
}

void TestPageCache::refusesWhatCannotBeKept()
{
    PageCache cache(kPageBytes - 1);
    xm::ImagePtr big = page();
    QVERIFY(!cache.insert("a.png", 0, stamp(1), big));
    QVERIFY2(big, "a refused page stays with the caller");
    QCOMPARE(cache.count(), 0);

    PageCache room(4 * kPageBytes);
    xm::ImagePtr image = page();
    QVERIFY(!room.insert("gone.png", 0, FileStamp(), image)); // the file is missing
    xm::ImagePtr none;
    QVERIFY(!room.insert("a.png", 0, stamp(1), none));
    QCOMPARE(room.count(), 0);
    QCOMPARE(room.bytes(), qint64(0));
}

void TestPageCache::changedFileLosesAllItsPages()
{
    PageCache cache(10 * kPageBytes);
    for (int n = 0; n < 3; ++n)
        QVERIFY(put(cache, "a.tif", n));
    QVERIFY(put(cache, "b.tif", 0));
    QVERIFY(!cache.find("a.tif", 1, stamp(2)));
    QCOMPARE(cache.count(), 1);
    QVERIFY(cache.contains("b.tif", 0));
    QVERIFY(!cache.find("b.tif", 0, FileStamp())); // deleted since
    QCOMPARE(cache.count(), 0);
    QCOMPARE(cache.bytes(), qint64(0));

    QVERIFY(put(cache, "c.tif", 0));
    cache.invalidate("c.tif");
    QVERIFY(!cache.find("c.tif", 0, stamp(1)));
}

void TestPageCache::editedPageIsNeverServed()
{
    PageCache cache(10 * kPageBytes);
    QVERIFY(put(cache, "a.tif", 0));
    QVERIFY(put(cache, "a.tif", 1));
    cache.setEditedPage("a.tif", 1);
    QVERIFY(!cache.find("a.tif", 1, stamp(1)));
    QVERIFY(!cache.contains("a.tif", 1));
    // A read-ahead of it arriving while it is edited is not kept.
    QVERIFY(!put(cache, "a.tif", 1));
    QVERIFY(cache.find("a.tif", 0, stamp(1)));
    // Edits over (saved or dropped): the file decides again.
    cache.setEditedPage(QString(), -1);
    QVERIFY(put(cache, "a.tif", 1));
    QVERIFY(cache.find("a.tif", 1, stamp(1)));
}

void TestPageCache::stampTellsReplacedFilesApart()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.bin");
    auto write = [](const QString& to, const QByteArray& bytes) {
        QFile f(to);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    QVERIFY(write(path, "abcd"));
    const FileStamp first = FileStamp::of(path);
    QVERIFY(first.isValid());
    QCOMPARE(FileStamp::of(path), first);
    // Replaced the atomic way by a file of the same size: a new file number
    // even within the same clock tick.
    QVERIFY(write(path + ".new", "wxyz"));
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(path + ".new", path));
    QVERIFY(FileStamp::of(path) != first);
    QVERIFY(!FileStamp::of(dir.filePath("missing")).isValid());
    QVERIFY(!FileStamp::of(dir.path()).isValid()); // a folder is no page file
}

void TestPageCache::neighbours_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("single pages, middle") << 1 << 0 << 1 << QStringList{"c:0", "a:0"};
    QTest::newRow("first item") << 0 << 0 << 1 << QStringList{"b:0"};
    QTest::newRow("last item") << 2 << 0 << 1 << QStringList{"b:0"};
    QTest::newRow("first page of three") << 1 << 0 << 3 << QStringList{"b:1", "c:0", "a:0"};
    QTest::newRow("middle page") << 1 << 1 << 3 << QStringList{"b:2", "c:0", "b:0", "a:0"};
    QTest::newRow("last page") << 1 << 2 << 3 << QStringList{"c:0", "b:1", "a:0"};
    QTest::newRow("nothing shown") << -1 << 0 << 0 << QStringList{};
}

void TestPageCache::neighbours()
{
    QFETCH(int, index);
    QFETCH(int, page);
    QFETCH(int, pageCount);
    QStringList got;
    for (const PageRef& ref : PrefetchPlan::neighbours({"a", "b", "c"}, index, page, pageCount))
        got << QStringLiteral("%1:%2").arg(ref.path).arg(ref.page);
    QTEST(got, "expected");
}

TALOMA_TEST_GUILESS_MAIN(TestPageCache)
#include "tst_pagecache.moc"

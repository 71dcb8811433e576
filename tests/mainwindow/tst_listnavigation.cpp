// The arithmetic of moving through the image list and the pages of a file,
// the page-number field, the status bar's depth and the save decisions, by
// table: every end of every range and the "nothing current" states.
#include "ListNavigation.h"
#include "TestMain.h"

class TestListNavigation : public QObject
{
    Q_OBJECT

private slots:
    void itemMoves_data();
    void itemMoves();
    void pageMoves_data();
    void pageMoves();
    void pageField_data();
    void pageField();
    void bitsPerPixel_data();
    void bitsPerPixel();
    void cachePage_data();
    void cachePage();
    void saveDialogFolder_data();
    void saveDialogFolder();
};

// Each row: n items, current index i, then the targets of First, Last, Next
// and Previous (-1 = stay where we are).
void TestListNavigation::itemMoves_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("previous");
    // With an empty list, every move is -1.
    QTest::newRow("empty list") << 0 << -1 << -1 << -1 << -1 << -1;
    // With no current item, First, Next and Previous go to 0 and Last goes to n-1. A move whose
    // target is the item already current gives -1, so a single current item gives -1 for all four
    // moves.
    QTest::newRow("one item, none current") << 1 << -1 << 0 << 0 << 0 << 0;
    QTest::newRow("one item, current") << 1 << 0 << -1 << -1 << -1 << -1;
    QTest::newRow("three, none current") << 3 << -1 << 0 << 2 << 0 << 0;
    // At an end, moves that would stay put or pass the end give -1. First at index 0 is -1 because
    // it is already there.
    QTest::newRow("three, at start") << 3 << 0 << -1 << 2 << 1 << -1;
    QTest::newRow("three, middle") << 3 << 1 << 0 << 2 << 2 << 0;
    QTest::newRow("three, at end") << 3 << 2 << 0 << -1 << -1 << 1;
    QTest::newRow("two, at end") << 2 << 1 << 0 << -1 << -1 << 0;
}

void TestListNavigation::itemMoves()
{
    QFETCH(int, n);
    QFETCH(int, i);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, next);
    QFETCH(int, previous);
    // Each function takes the item count and the current index, and returns the index to move to
    // or -1.
    QCOMPARE(ListNavigation::firstItem(n, i), first);
    QCOMPARE(ListNavigation::lastItem(n, i), last);
    QCOMPARE(ListNavigation::nextItem(n, i), next);
    QCOMPARE(ListNavigation::previousItem(n, i), previous);
}

// p pages, shown page q; targets of First, Last, Next and Previous page.
void TestListNavigation::pageMoves_data()
{
    QTest::addColumn<int>("p");
    QTest::addColumn<int>("q");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("previous");
    // Zero pages gives -1 for every move, whatever the shown page.
    QTest::newRow("unreadable file") << 0 << 0 << -1 << -1 << -1 << -1;
    QTest::newRow("nothing shown") << 0 << -1 << -1 << -1 << -1 << -1;
    QTest::newRow("single page") << 1 << 0 << -1 << -1 << -1 << -1;
    QTest::newRow("three, first page") << 3 << 0 << -1 << 2 << 1 << -1;
    QTest::newRow("three, middle page") << 3 << 1 << 0 << 2 << 2 << 0;
    QTest::newRow("three, last page") << 3 << 2 << 0 << -1 << -1 << 1;
    // No page shown yet: Next does not guess, First and Last still work.
    QTest::newRow("three, no page") << 3 << -1 << 0 << 2 << -1 << -1;
}

void TestListNavigation::pageMoves()
{
    QFETCH(int, p);
    QFETCH(int, q);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, next);
    QFETCH(int, previous);
    QCOMPARE(ListNavigation::firstPage(p, q), first);
    QCOMPARE(ListNavigation::lastPage(p, q), last);
    QCOMPARE(ListNavigation::nextPage(p, q), next);
    QCOMPARE(ListNavigation::previousPage(p, q), previous);
}

void TestListNavigation::pageField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("page");
    // pageFromField turns a typed page number, counted from 1, into a 0-based index, or -1. For
    // example, "3" with 3 pages gives 2, and "4" gives -1.
    QTest::newRow("first") << "1" << 3 << 0;
    QTest::newRow("last") << "3" << 3 << 2;
    QTest::newRow("zero") << "0" << 3 << -1;
    QTest::newRow("too large") << "4" << 3 << -1;
    // A number too large for an int still gives -1 rather than wrapping round into range.
    QTest::newRow("far too large") << "99999999999999" << 3 << -1;
    QTest::newRow("negative") << "-1" << 3 << -1;
    QTest::newRow("letters") << "abc" << 3 << -1;
    QTest::newRow("empty") << "" << 3 << -1;
    // Spaces around the number are accepted.
    QTest::newRow("spaces around") << " 2 " << 3 << 1;
    // "010" is read as decimal ten, not octal eight, so with 12 pages it gives index 9.
    QTest::newRow("leading zero is decimal") << "010" << 12 << 9;
    QTest::newRow("hexadecimal") << "0x2" << 3 << -1;
    // The field's own "2/3" text is rejected; only a bare number typed in counts.
    QTest::newRow("field text unchanged") << "2/3" << 3 << -1;
    QTest::newRow("list of pages") << "1,2" << 3 << -1;
    QTest::newRow("fraction") << "2.0" << 3 << -1;
    // With no pages, every input gives -1.
    QTest::newRow("no pages") << "1" << 0 << -1;
}

void TestListNavigation::pageField()
{
    QFETCH(QString, text);
    QFETCH(int, pages);
    QFETCH(int, page);
    QCOMPARE(ListNavigation::pageFromField(text, pages), page);
}

void TestListNavigation::bitsPerPixel_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<int>("bits");
    // Rows pair each type code with the depth named by the row. Colour codes with and without a
    // fourth channel give 32 and 24 bits.
    QTest::newRow("no image") << 0u << 0;
    QTest::newRow("one-bit") << 1u << 1;
    QTest::newRow("grey") << 2u << 8;
    QTest::newRow("BGR") << 3u << 24;
    QTest::newRow("RGB") << 4u << 24;
    QTest::newRow("BGRA") << 5u << 32;
    QTest::newRow("RGBA") << 6u << 32;
}

void TestListNavigation::bitsPerPixel()
{
    QFETCH(uint, type);
    QFETCH(int, bits);
    QCOMPARE(ListNavigation::bitsPerPixelForType(type), bits);
}

void TestListNavigation::cachePage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("cache");
    QTest::addColumn<bool>("cached");
    // A file counts as a cache page only when its path starts with the cache folder, sub-folders
    // included. The folder appearing later in the path does not count, and an empty file or cache
    // path gives false.
    const QString cache = "/home/op/Documents/TalomaScan/Cache/";
    QTest::newRow("scanned page") << cache + "1a2b.jpg" << cache << true;
    QTest::newRow("page in a sub-folder") << cache + "batch/3.jpg" << cache << true;
    QTest::newRow("own file") << "/home/op/scans/page.jpg" << cache << false;
    QTest::newRow("cache named later in the path") << "/mnt" + cache + "x.jpg" << cache << false;
    QTest::newRow("no cache folder") << "/home/op/page.jpg"
                                     << "" << false;
    QTest::newRow("no file") << "" << cache << false;
}

void TestListNavigation::cachePage()
{
    QFETCH(QString, file);
    QFETCH(QString, cache);
    QFETCH(bool, cached);
    QCOMPARE(ListNavigation::isCachePage(file, cache), cached);
}

void TestListNavigation::saveDialogFolder_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("folder");
    // saveDialogFolder returns the text before the last slash. With no slash, or only a leading
    // one, it returns empty, so "/a.jpg" gives "" rather than "/". Dots in folder names are kept.
    QTest::newRow("nothing remembered") << ""
                                        << "";
    QTest::newRow("plain path") << "/home/op/scans/a.pdf"
                                << "/home/op/scans";
    QTest::newRow("bare name") << "a.jpg"
                               << "";
    QTest::newRow("slash first only") << "/a.jpg"
                                      << "";
    QTest::newRow("relative folder") << "scans/a.jpg"
                                     << "scans";
    QTest::newRow("dots in folder") << "/home/op/v1.2/a"
                                    << "/home/op/v1.2";
}

void TestListNavigation::saveDialogFolder()
{
    QFETCH(QString, target);
    QFETCH(QString, folder);
    QCOMPARE(ListNavigation::saveDialogFolder(target), folder);
}

TALOMA_TEST_GUILESS_MAIN(TestListNavigation)
#include "tst_listnavigation.moc"

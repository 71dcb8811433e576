// The full-screen view's navigation rules: which buttons are enabled in each
// state and where each move leads.
#include "FullScreenNav.h"
#include "TestMain.h"

class TestFullScreenNav : public QObject
{
    Q_OBJECT

private slots:
    void enabledButtons_data();
    void enabledButtons();
    void moves_data();
    void moves();
    void pageIndexBeyondCountMovesToLastPage();
};

void TestFullScreenNav::enabledButtons_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("file");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("prevFile");
    QTest::addColumn<bool>("nextFile");
    QTest::addColumn<bool>("prevPage");
    QTest::addColumn<bool>("nextPage");

    // Each row gives the file count, file index, page index and page count, then the expected
    // flags. An index of -1 means nothing is chosen; a page count of 0 means the file is
    // unreadable or not yet read.
    QTest::newRow("empty list") << 0 << 0 << 0 << 0 << false << false << false << false;
    // With no file chosen, or with an index past the end, both file moves are on, and either one
    // leads to file 0.
    QTest::newRow("no file chosen") << 3 << -1 << -1 << 0 << true << true << false << false;
    QTest::newRow("file index past end") << 3 << 3 << 0 << 0 << true << true << false << false;
    QTest::newRow("first file, first page") << 3 << 0 << 0 << 3 << false << true << false << true;
    QTest::newRow("middle file, middle page") << 3 << 1 << 1 << 3 << true << true << true << true;
    QTest::newRow("last file, last page") << 3 << 2 << 2 << 3 << true << false << true << false;
    QTest::newRow("only file, one page") << 1 << 0 << 0 << 1 << false << false << false << false;
    QTest::newRow("unreadable file") << 2 << 1 << 0 << 0 << true << false << false << false;
    // A known page count does not enable page moves while no page is chosen.
    QTest::newRow("no page chosen") << 2 << 0 << -1 << 3 << false << true << false << false;
}

void TestFullScreenNav::enabledButtons()
{
    QFETCH(int, files);
    QFETCH(int, file);
    QFETCH(int, page);
    QFETCH(int, pages);
    FullScreenNav nav(files, file, page);
    nav.setPageCount(pages);
    QTEST(nav.canPreviousFile(), "prevFile");
    QTEST(nav.canNextFile(), "nextFile");
    QTEST(nav.canPreviousPage(), "prevPage");
    QTEST(nav.canNextPage(), "nextPage");
}

void TestFullScreenNav::moves_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("file");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("move");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<int>("newFile");
    QTest::addColumn<int>("newPage");

    // A file move resets the page to 0 and the page count to 0. A move refused at either end keeps
    // both indexes; for example, nextFile at file 2 of 3 stays at file 2, page 1.
    QTest::newRow("next file from none") << 3 << -1 << -1 << 0 << "nextFile" << true << 0 << 0;
    QTest::newRow("previous file from none") << 3 << -1 << -1 << 0 << "prevFile" << true << 0 << 0;
    QTest::newRow("next file resets page") << 3 << 0 << 2 << 3 << "nextFile" << true << 1 << 0;
    QTest::newRow("previous file resets page") << 3 << 2 << 1 << 3 << "prevFile" << true << 1 << 0;
    QTest::newRow("next file at last") << 3 << 2 << 1 << 3 << "nextFile" << false << 2 << 1;
    QTest::newRow("previous file at first") << 3 << 0 << 1 << 3 << "prevFile" << false << 0 << 1;
    QTest::newRow("next file in empty list")
        << 0 << -1 << -1 << 0 << "nextFile" << false << -1 << -1;
    QTest::newRow("next page") << 2 << 0 << 0 << 3 << "nextPage" << true << 0 << 1;
    QTest::newRow("next page at last") << 2 << 0 << 2 << 3 << "nextPage" << false << 0 << 2;
    QTest::newRow("previous page") << 2 << 1 << 2 << 3 << "prevPage" << true << 1 << 1;
    QTest::newRow("previous page at first") << 2 << 1 << 0 << 3 << "prevPage" << false << 1 << 0;
    // Page moves are refused when the file has no readable page or no file is chosen at all; an
    // index of -1 stays -1.
    QTest::newRow("next page, unreadable") << 2 << 1 << 0 << 0 << "nextPage" << false << 1 << 0;
    QTest::newRow("next page, no file") << 2 << -1 << -1 << 0 << "nextPage" << false << -1 << -1;
}

void TestFullScreenNav::moves()
{
    QFETCH(int, files);
    QFETCH(int, file);
    QFETCH(int, page);
    QFETCH(int, pages);
    QFETCH(QString, move);
    FullScreenNav nav(files, file, page);
    nav.setPageCount(pages);
    bool moved = false;
    // Any move name other than the three listed runs goPreviousPage, so the data rows must spell
    // the names exactly.
    if (move == "nextFile")
        moved = nav.goNextFile();
    else if (move == "prevFile")
        moved = nav.goPreviousFile();
    else if (move == "nextPage")
        moved = nav.goNextPage();
    else
        moved = nav.goPreviousPage();
    QTEST(moved, "moved");
    QTEST(nav.fileIndex(), "newFile");
    QTEST(nav.pageIndex(), "newPage");
    if (moved && move.endsWith("File"))
        QCOMPARE(nav.pageCount(), 0); // to be read from the newly reached file
}

void TestFullScreenNav::pageIndexBeyondCountMovesToLastPage()
{
    // A start page past the end is clamped once the count is known: page 7 of 3 pages becomes
    // index 2, the last page.
    FullScreenNav nav(1, 0, 7);
    nav.setPageCount(3);
    QCOMPARE(nav.pageIndex(), 2);
    QVERIFY(nav.hasPage());
    QVERIFY(nav.canPreviousPage());
    QVERIFY(!nav.canNextPage());
}

TALOMA_TEST_GUILESS_MAIN(TestFullScreenNav)
#include "TestFullScreenNav.moc"

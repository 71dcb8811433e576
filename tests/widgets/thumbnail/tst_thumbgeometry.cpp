// The thumbnail bar's geometry as tables of cases worked out from its
// formulas: layout and bars, cells, normalisation, scrolling into view, hit
// testing, drop positions, page sorting, zoom steps and key navigation.
#include "TestMain.h"
#include "ThumbGeometry.h"

#include <QRandomGenerator>

namespace {
// s 10, b 10, t 120, x 20, m 8.
ThumbGeometry make(int type, int n, int w, int h, int textHeight = 20)
{
    // relayout(true) starts from unscrolled content; with these parameters a cell is 120 wide and
    // 120 + textHeight high, cells sit 10 apart, and the content has a 10-pixel margin.
    ThumbGeometry g;
    g.params.type = type;
    g.params.textHeight = textHeight;
    g.widgetSize = QSize(w, h);
    g.count = n;
    g.relayout(true);
    return g;
}
} // namespace

class TestThumbGeometry : public QObject
{
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void cells_data();
    void cells();
    void rowsAndColumns();
    void normalisation();
    void relayoutKeepsCorner();
    void ensureItemVisible_data();
    void ensureItemVisible();
    void itemAt_data();
    void itemAt();
    void visibleRangeMatchesBruteForce();
    void insertPosition_data();
    void insertPosition();
    void sortOrder_data();
    void sortOrder();
    void zoomSteps();
    void keyTarget_data();
    void keyTarget();
    void imageRect_data();
    void imageRect();
};

void TestThumbGeometry::layout_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("n");
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<int>("cw");
    QTest::addColumn<int>("ch");
    QTest::addColumn<bool>("h");
    QTest::addColumn<bool>("v");
    // Strip content is 10 + n * 130 wide and 160 high: 3 items give 400, which fits in 500 x 170.
    QTest::newRow("strip fits") << 0 << 3 << QSize(500, 170) << 400 << 160 << false << false;
    QTest::newRow("strip wide") << 0 << 5 << QSize(500, 170) << 660 << 160 << true << false;
    // Five items give 660 > 500, so a horizontal bar appears; its 10 pixels leave 155 of 165 for
    // the 160-high content, which adds the vertical bar.
    QTest::newRow("strip wide, low") << 0 << 5 << QSize(500, 165) << 660 << 160 << true << true;
    QTest::newRow("strip too low") << 0 << 3 << QSize(500, 150) << 400 << 160 << false << true;
    // At 395 the vertical bar leaves 385 for 400, so the horizontal bar follows.
    QTest::newRow("strip too low, wide") << 0 << 3 << QSize(395, 150) << 400 << 160 << true << true;
    // Column content is 140 wide and 10 + n * 150 high: 3 items give 460, 5 give 760.
    QTest::newRow("column fits") << 1 << 3 << QSize(200, 600) << 140 << 460 << false << false;
    QTest::newRow("column long") << 1 << 5 << QSize(200, 600) << 140 << 760 << false << true;
    QTest::newRow("column long, narrow") << 1 << 5 << QSize(145, 600) << 140 << 760 << true << true;
    QTest::newRow("column narrow") << 1 << 2 << QSize(130, 600) << 140 << 310 << true << false;
    // The grid takes (420 - 10) / 130 = 3 columns, so 7 items make 3 rows, 400 x 460.
    QTest::newRow("grid fits") << 2 << 7 << QSize(420, 1000) << 400 << 460 << false << false;
    QTest::newRow("grid high") << 2 << 7 << QSize(420, 300) << 400 << 460 << false << true;
    // At 410 the vertical bar leaves exactly 400, which still holds three columns.
    QTest::newRow("grid bar exactly fits")
        << 2 << 7 << QSize(410, 300) << 400 << 460 << false << true;
    // The bar's thickness takes one column: relaid with two.
    QTest::newRow("grid one column fewer")
        << 2 << 7 << QSize(405, 300) << 270 << 610 << false << true;
    // Less than one cell wide still gives one column, so two items stack to 310 with a horizontal
    // bar.
    QTest::newRow("grid narrower than a cell")
        << 2 << 2 << QSize(50, 1000) << 140 << 310 << true << false;
    // Columns never exceed the item count: 2 items make one row 270 wide.
    QTest::newRow("grid few items") << 2 << 2 << QSize(800, 600) << 270 << 160 << false << false;
    QTest::newRow("empty") << 2 << 0 << QSize(800, 600) << 0 << 0 << false << false;
}

void TestThumbGeometry::layout()
{
    QFETCH(int, type);
    QFETCH(int, n);
    QFETCH(QSize, widget);
    ThumbParams p;
    p.type = type;
    const ThumbLayoutResult r = thumbComputeLayout(p, widget, n);
    QTEST(r.contentWidth, "cw");
    QTEST(r.contentHeight, "ch");
    QTEST(r.hShown, "h");
    QTEST(r.vShown, "v");
    const ThumbGeometry g = make(type, n, widget.width(), widget.height());
    QCOMPARE(g.contentValid, n > 0);
    QTEST(g.hShown, "h");
}

void TestThumbGeometry::cells_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("cell");
    QTest::newRow("strip 0") << 0 << 0 << QRect(10, 10, 120, 140);
    QTest::newRow("strip 3") << 0 << 3 << QRect(10 + 3 * 130, 10, 120, 140);
    QTest::newRow("column 2") << 1 << 2 << QRect(10, 10 + 2 * 150, 120, 140);
    QTest::newRow("grid 2 (3 columns)") << 2 << 2 << QRect(270, 10, 120, 140);
    // Index 4 is row 1, column 1 of three: x 10 + 130, y 10 + 150.
    QTest::newRow("grid 4") << 2 << 4 << QRect(140, 160, 120, 140);
    QTest::newRow("grid 6") << 2 << 6 << QRect(10, 310, 120, 140);
}

void TestThumbGeometry::cells()
{
    QFETCH(int, type);
    QFETCH(int, index);
    const ThumbGeometry g = make(type, 7, 420, 2000);
    QTEST(g.cellInContent(index), "cell");
}

void TestThumbGeometry::rowsAndColumns()
{
    const ThumbGeometry grid = make(2, 7, 420, 2000);
    QCOMPARE(grid.columns(), 3);
    QCOMPARE(grid.rows(), 3);
    QCOMPARE(grid.rowOf(5), 1);
    QCOMPARE(grid.itemsInRow(0), 3);
    // The last row of 7 in 3 columns holds only item 6.
    QCOMPARE(grid.itemsInRow(2), 1);
    const ThumbGeometry strip = make(0, 7, 420, 200);
    QCOMPARE(strip.columns(), 7);
    QCOMPARE(strip.rows(), 1);
    QCOMPARE(strip.rowOf(5), 0);
    QCOMPARE(strip.itemsInRow(0), 7);
    const ThumbGeometry column = make(1, 7, 200, 300);
    QCOMPARE(column.columns(), 1);
    QCOMPARE(column.rows(), 7);
    QCOMPARE(column.rowOf(5), 5);
    const ThumbGeometry none = make(2, 0, 420, 300);
    QCOMPARE(none.columns(), 0);
    QCOMPARE(none.rows(), 0);
}

void TestThumbGeometry::normalisation()
{
    // A vertical strip wider than its content is centred horizontally.
    ThumbGeometry g = make(1, 1, 200, 600);
    // The 140-wide column in 200 is centred: (200 - 140) / 2 = 30.
    QCOMPARE(g.content.left, 30.0);
    // Narrower: horizontal bar, clamped (no centring, starts at 0).
    g = make(1, 2, 130, 600);
    QVERIFY(g.hShown);
    QCOMPARE(g.content.left, 0.0);
    g.scrollBy(-50, 0);
    // 140 of content in a 130 view clamps left to 130 - 140 = -10.
    QCOMPARE(g.content.left, -10.0); // no gap at the far end
    // A horizontal strip in a high widget is centred vertically.
    g = make(0, 2, 500, 300);
    // (300 - 160) / 2 = 70.
    QCOMPARE(g.content.top, 70.0);
    // A grid never centres: one item sits at (s, s).
    g = make(2, 1, 500, 500);
    QCOMPARE(g.cellInWidget(0).topLeft(), QPoint(10, 10));
    // Scrolling clamps at both ends.
    g = make(1, 10, 200, 400); // content height 1510
    g.scrollBy(0, -5000);
    QCOMPARE(g.content.bottom, 400.0);
    g.scrollBy(0, 5000);
    QCOMPARE(g.content.top, 0.0);
}

void TestThumbGeometry::relayoutKeepsCorner()
{
    ThumbGeometry g = make(1, 10, 200, 400);
    g.scrollBy(0, -300);
    g.count = 20;
    g.relayout();
    // relayout() without true keeps the scroll offset though the content grew; relayout(true)
    // resets it.
    QCOMPARE(g.content.top, -300.0);
    g.relayout(true);
    QCOMPARE(g.content.top, 0.0);
    // Removing items pulls the content back so no gap stays at the end.
    g.scrollBy(0, -2000);
    g.count = 3; // content height 460 in a 400 view
    g.relayout();
    // Top becomes 400 - 460 = -60.
    QCOMPARE(g.content.bottom, 400.0);
}

void TestThumbGeometry::ensureItemVisible_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<double>("startShift");
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    // Column, 10 items, view 400 (bar shown, centred at 25): item 5 at 760..900 scrolls up by 510.
    QTest::newRow("below") << 1 << QSize(200, 400) << 0.0 << 5 << 25.0 << -510.0;
    QTest::newRow("above") << 1 << QSize(200, 400) << -1000.0 << 0 << 25.0 << 0.0;
    // Item 2 at 310..450 shows at 210..350 after -100, already inside 400, so nothing moves.
    QTest::newRow("already visible") << 1 << QSize(200, 400) << -100.0 << 2 << 25.0 << -100.0;
    // A view lower than a cell plus spacing: no shift.
    QTest::newRow("view too small") << 1 << QSize(200, 150) << 0.0 << 5 << 25.0 << 0.0;
    // Strip, 10 items, view 500: item 9 at 1180..1300 to end at 490.
    QTest::newRow("strip right") << 0 << QSize(500, 170) << 0.0 << 9 << -810.0 << 0.0;
}

void TestThumbGeometry::ensureItemVisible()
{
    QFETCH(int, type);
    QFETCH(QSize, widget);
    QFETCH(double, startShift);
    QFETCH(int, index);
    ThumbGeometry g = make(type, 10, widget.width(), widget.height());
    if (type == 0)
        g.scrollBy(startShift, 0);
    else
        g.scrollBy(0, startShift);
    g.ensureItemVisible(index);
    QTEST(g.content.left, "left");
    QTEST(g.content.top, "top");
}

void TestThumbGeometry::itemAt_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("item");
    // Grid of 7 in 420 x 1000 (3 columns, no bars).
    QTest::newRow("first cell") << 2 << QPoint(10, 10) << 0;
    // Cell 4 spans 140..259 by 160..299, so (140, 299) is its last text row, while x 135 and y 155
    // fall in the 10-pixel gaps.
    QTest::newRow("cell text strip") << 2 << QPoint(140, 299) << 4;
    QTest::newRow("gap between cells") << 2 << QPoint(135, 50) << -1;
    QTest::newRow("gap between rows") << 2 << QPoint(50, 155) << -1;
    // Row 2, column 1 would be item 7, past the last item 6.
    QTest::newRow("after the last item") << 2 << QPoint(200, 350) << -1;
    QTest::newRow("right of the grid") << 2 << QPoint(405, 50) << -1;
    QTest::newRow("strip item 2") << 0 << QPoint(280, 40) << 2;
    // In the 160-high strip the cells end at y 149, so y 159 is in the bottom margin.
    QTest::newRow("strip below cells") << 0 << QPoint(280, 159) << -1;
    QTest::newRow("column item 1") << 1 << QPoint(100, 170) << 1;
    QTest::newRow("column left margin") << 1 << QPoint(5, 170) << -1;
}

void TestThumbGeometry::itemAt()
{
    QFETCH(int, type);
    QFETCH(QPoint, point);
    QFETCH(int, item);
    const ThumbGeometry g = type == 2   ? make(2, 7, 420, 1000)
                            : type == 0 ? make(0, 7, 1000, 160)
                                        : make(1, 7, 140, 2000);
    QCOMPARE(g.itemAt(point), item);
    // The arithmetic lookup agrees with a scan of all cells.
    int scanned = -1;
    // The scan stops at the first cell that contains the point.
    for (int i = 0; i < g.count && scanned < 0; ++i)
        if (g.cellInWidget(i).contains(point))
            scanned = i;
    QCOMPARE(scanned, item);
}

void TestThumbGeometry::visibleRangeMatchesBruteForce()
{
    // The fixed seed makes the 300 random layouts repeatable; each type comes round every third
    // round and text height alternates randomly between 20 and 0.
    QRandomGenerator rng(7);
    for (int round = 0; round < 300; ++round) {
        const int type = round % 3;
        ThumbGeometry g = make(type, 1 + rng.bounded(60), 50 + rng.bounded(600),
                               50 + rng.bounded(600), rng.bounded(2) ? 20 : 0);
        g.scrollBy(-rng.bounded(4000), -rng.bounded(4000));
        int first = 0, last = -1;
        g.visibleRange(&first, &last);
        const QRect view(QPoint(0, 0), g.widgetSize);
        // Only checks that no cell touching the view falls outside first..last; a wider range
        // would still pass.
        for (int i = 0; i < g.count; ++i) {
            if (g.cellInWidget(i).intersects(view))
                QVERIFY2(i >= first && i <= last,
                         qPrintable(QString("round %1 item %2").arg(round).arg(i)));
        }
    }
}

void TestThumbGeometry::insertPosition_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("n");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QLine>("marker");
    // Strip of 3 in 1000 x 165 (centred: top 2.5 -> 3); cells at x 10, 140, 270.
    QTest::newRow("strip before first") << 0 << 3 << QPoint(20, 50) << 0 << QLine(5, 10, 5, 150);
    QTest::newRow("strip left half of 2nd")
        << 0 << 3 << QPoint(199, 50) << 1 << QLine(135, 10, 135, 150);
    QTest::newRow("strip right half of 2nd")
        << 0 << 3 << QPoint(200, 50) << 2 << QLine(265, 10, 265, 150);
    QTest::newRow("strip right of last middle")
        << 0 << 3 << QPoint(330, 50) << 3 << QLine(395, 10, 395, 150);
    // Column of 3 in 200 x 1000 (centred: left 30); cells at y 10, 160, 310.
    QTest::newRow("column upper half of 2nd")
        << 1 << 3 << QPoint(100, 229) << 1 << QLine(10, 155, 130, 155);
    QTest::newRow("column lower half of 2nd")
        << 1 << 3 << QPoint(100, 230) << 2 << QLine(10, 305, 130, 305);
    QTest::newRow("column after last")
        << 1 << 3 << QPoint(100, 900) << 3 << QLine(10, 455, 130, 455);
    // Grid of 7, 3 columns in 420 x 1000.
    QTest::newRow("grid row 1 start") << 2 << 7 << QPoint(20, 200) << 3 << QLine(5, 160, 5, 300);
    // x 380 lies in the right half of cell 2 (270..390), so position 3 is marked at the end of row
    // 0, while a point at the start of row 1 marks the same position before cell 3.
    QTest::newRow("grid row 0 end") << 2 << 7 << QPoint(380, 100) << 3 << QLine(395, 10, 395, 150);
    // y 154 is in the spacing under row 0, so it counts as row 0, where x 200 is the right half of
    // cell 1.
    QTest::newRow("grid in row spacing belongs above")
        << 2 << 7 << QPoint(200, 154) << 2 << QLine(265, 10, 265, 150);
    // Row 2 holds only item 6; any point past it or below the grid inserts at the end, 7, with the
    // marker after item 6.
    QTest::newRow("grid short last row end")
        << 2 << 7 << QPoint(300, 350) << 7 << QLine(135, 310, 135, 450);
    QTest::newRow("grid below everything")
        << 2 << 7 << QPoint(20, 900) << 7 << QLine(135, 310, 135, 450);
}

void TestThumbGeometry::insertPosition()
{
    QFETCH(int, type);
    QFETCH(int, n);
    QFETCH(QPoint, point);
    const ThumbGeometry g = type == 0   ? make(0, n, 1000, 165)
                            : type == 1 ? make(1, n, 200, 1000)
                                        : make(2, n, 420, 1000);
    const ThumbInsertPos r = g.insertPosition(point);
    QTEST(r.pos, "pos");
    QVERIFY(r.markerValid);
    QTEST(r.marker, "marker");
}

void TestThumbGeometry::sortOrder_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QVector<int>>("order");
    // The expected orders list the even indices ascending, then the odd ones descending.
    QTest::newRow("six") << 6 << QVector<int>{0, 2, 4, 5, 3, 1};
    QTest::newRow("five") << 5 << QVector<int>{0, 2, 4, 3, 1};
    QTest::newRow("two") << 2 << QVector<int>{0, 1};
    QTest::newRow("one") << 1 << QVector<int>{0};
    QTest::newRow("none") << 0 << QVector<int>{};
}

void TestThumbGeometry::sortOrder()
{
    QFETCH(int, n);
    QFETCH(QVector<int>, order);
    QCOMPARE(thumbSortOrder(n), order);
    for (int i = 0; i < n; ++i)
        QCOMPARE(order[thumbSortedIndex(i, n)], i);
    QCOMPARE(thumbSortedIndex(-1, n), -1);
}

void TestThumbGeometry::zoomSteps()
{
    QVector<int> in, out;
    for (int s = 120, k = 0; k < 5; ++k)
        in.append(s = thumbZoomSize(s, true));
    for (int s = 120, k = 0; k < 5; ++k)
        out.append(s = thumbZoomSize(s, false));
    // Zooming in multiplies by 1.2 and drops the fraction (172.8 -> 172, 206.4 -> 206) and stops
    // at 240; zooming out shrinks to 99, 82, 68 and stops at 60.
    QCOMPARE(in, (QVector<int>{144, 172, 206, 240, 240}));
    QCOMPARE(out, (QVector<int>{99, 82, 68, 60, 60}));
}

void TestThumbGeometry::keyTarget_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("target");
    // 7 items; the grid has 3 columns.
    QTest::newRow("home") << int(Qt::Key_Home) << 2 << 4 << 0;
    QTest::newRow("end without current") << int(Qt::Key_End) << 1 << -1 << 6;
    QTest::newRow("left") << int(Qt::Key_Left) << 0 << 3 << 2;
    QTest::newRow("left at start") << int(Qt::Key_Left) << 2 << 0 << -1;
    // Left and Right move nothing in a column, as Up and Down move nothing in a strip.
    QTest::newRow("left in column") << int(Qt::Key_Left) << 1 << 3 << -1;
    QTest::newRow("right at end") << int(Qt::Key_Right) << 2 << 6 << -1;
    QTest::newRow("right in column") << int(Qt::Key_Right) << 1 << 3 << -1;
    QTest::newRow("up in strip") << int(Qt::Key_Up) << 0 << 3 << -1;
    QTest::newRow("up grid") << int(Qt::Key_Up) << 2 << 4 << 1;
    QTest::newRow("up first row") << int(Qt::Key_Up) << 2 << 2 << -1;
    QTest::newRow("up column") << int(Qt::Key_Up) << 1 << 2 << 1;
    QTest::newRow("down grid") << int(Qt::Key_Down) << 2 << 1 << 4;
    // Down from 5 would reach 8, past the end, so it lands on the last item 6.
    QTest::newRow("down to shorter row") << int(Qt::Key_Down) << 2 << 5 << 6;
    QTest::newRow("down last row") << int(Qt::Key_Down) << 2 << 6 << -1;
    QTest::newRow("down in strip") << int(Qt::Key_Down) << 0 << 1 << -1;
    QTest::newRow("down column") << int(Qt::Key_Down) << 1 << 5 << 6;
    QTest::newRow("arrow without current") << int(Qt::Key_Right) << 2 << -1 << -1;
}

void TestThumbGeometry::keyTarget()
{
    QFETCH(int, key);
    QFETCH(int, type);
    QFETCH(int, current);
    // Arguments after the key are the layout type, the current item, 7 items and 3 columns; -1
    // means no move.
    QTEST(thumbKeyTarget(key, type, current, 7, 3), "target");
}

void TestThumbGeometry::imageRect_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QRect>("rect");
    // The image is fitted into a 120 square, keeping its ratio, and centred: 120 * 2480 / 3508 =
    // 84.8 -> 84 wide at (120 - 84) / 2 = 18.
    QTest::newRow("A4 portrait") << QSize(2480, 3508) << QRect(18, 0, 84, 120);
    QTest::newRow("landscape") << QSize(300, 200) << QRect(0, 20, 120, 80);
    QTest::newRow("square") << QSize(500, 500) << QRect(0, 0, 120, 120);
    // Smaller images keep their size and are only centred: (120 - 51) / 2 = 34.5 -> 34 and (120 -
    // 30) / 2 = 45.
    QTest::newRow("small centred") << QSize(51, 30) << QRect(34, 45, 51, 30);
    // A 0 x 0 size gives an empty rectangle.
    QTest::newRow("not loaded") << QSize(0, 0) << QRect();
}

void TestThumbGeometry::imageRect()
{
    QFETCH(QSize, image);
    QTEST(thumbImageRect(image.width(), image.height(), 120), "rect");
}

TALOMA_TEST_GUILESS_MAIN(TestThumbGeometry)
#include "tst_thumbgeometry.moc"

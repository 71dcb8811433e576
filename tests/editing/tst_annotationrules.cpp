// The annotation editor's rules on their own: the arrow outline, the zoom
// steps and fit, and what the text tool does with a click.
#include "ArrowPath.h"
#include "EditorZoom.h"
#include "TestMain.h"
#include "TextToolRule.h"

#include <QtTest>

using Points = QVector<QPointF>;
// Registers the Release enum so it can serve as a data column type and be fetched with QFETCH.
Q_DECLARE_METATYPE(TextToolRule::Release)

class TestAnnotationRules : public QObject
{
    Q_OBJECT

private slots:
    void arrowPoints_data();
    void arrowPoints();
    void arrowPathIsClosedOutline();
    void zoomSteps_data();
    void zoomSteps();
    void textRelease_data();
    void textRelease();
    void textLeavesItem_data();
    void textLeavesItem();
    void editorGrows_data();
    void editorGrows();
};

void TestAnnotationRules::arrowPoints_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<Points>("expected"); // E, B-, N-, S, N+, B+, E
    // The shaft runs along x: the tip is at (100, 0), the barbs sit 25 back and 15 to each side at
    // (75, ±15), the notches sit 22 back and 10 to each side at (78, ±10), and the outline passes
    // through the start between the notches.
    QTest::newRow("right") << QPointF(0, 0) << QPointF(100, 0)
                           << Points{{100, 0}, {75, -15}, {78, -10}, {0, 0},
                                     {78, 10}, {75, 15},  {100, 0}};
    QTest::newRow("down") << QPointF(10, 10) << QPointF(10, 110)
                          << Points{{10, 110}, {25, 85}, {20, 88}, {10, 10},
                                    {0, 88},   {-5, 85}, {10, 110}};
    QTest::newRow("left") << QPointF(100, 0) << QPointF(0, 0)
                          << Points{{0, 0},    {25, 15},  {22, 10}, {100, 0},
                                    {22, -10}, {25, -15}, {0, 0}};
    QTest::newRow("up") << QPointF(0, 100) << QPointF(0, 0)
                        << Points{{0, 0},   {-15, 25}, {-10, 22}, {0, 100},
                                  {10, 22}, {15, 25},  {0, 0}};
    // Length 50 gives direction (0.6, 0.8): the barb base 25 back is (15, 20), and 15 along (−0.8,
    // 0.6) either way gives (27, 11) and (3, 29); the notch base 22 back is (16.8, 22.4), and 10
    // across gives (24.8, 16.4) and (8.8, 28.4).
    QTest::newRow("diagonal 3-4-5")
        << QPointF(0, 0) << QPointF(30, 40)
        << Points{{30, 40}, {27, 11}, {24.8, 16.4}, {0, 0}, {8.8, 28.4}, {3, 29}, {30, 40}};
    // A press alone: the head points right, behind the press point.
    QTest::newRow("zero length") << QPointF(5, 5) << QPointF(5, 5)
                                 << Points{{5, 5},    {-20, -10}, {-17, -5}, {5, 5},
                                           {-17, 15}, {-20, 20},  {5, 5}};
    // Shorter than the head: barbs and notches fall behind the start.
    QTest::newRow("shorter than head")
        << QPointF(0, 0) << QPointF(10, 0)
        << Points{{10, 0}, {-15, -15}, {-12, -10}, {0, 0}, {-12, 10}, {-15, 15}, {10, 0}};
}

void TestAnnotationRules::arrowPoints()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(Points, expected);
    const Points points = ArrowPath::points(start, end);
    QCOMPARE(points.size(), expected.size());
    // Each point is compared within 1e-3 because the diagonal row's coordinates are not exact in
    // floating point, and the first differing point is named.
    for (int i = 0; i < points.size(); ++i) {
        if (std::abs(points[i].x() - expected[i].x()) > 1e-3 ||
            std::abs(points[i].y() - expected[i].y()) > 1e-3)
            QFAIL(qPrintable(QStringLiteral("point %1 is (%2, %3), expected (%4, %5)")
                                 .arg(i)
                                 .arg(points[i].x())
                                 .arg(points[i].y())
                                 .arg(expected[i].x())
                                 .arg(expected[i].y())));
    }
}

void TestAnnotationRules::arrowPathIsClosedOutline()
{
    const QPainterPath path = ArrowPath::path({0, 0}, {100, 0});
    // Filled: the shaft between the notches and the head are inside, the
    // corners of the bounding box are not.
    QVERIFY(path.contains(QPointF(50, 0)));
    QVERIFY(path.contains(QPointF(90, 0)));
    // (80, 10.5) lies in the head, below its edge from (75, 15) to the tip, which is at y = 12
    // there; (50, 12) is outside because the shaft tapers from the notch at (78, 10) to the start,
    // reaching only about y = 6.4 at x = 50.
    QVERIFY(path.contains(QPointF(80, 10.5)));
    QVERIFY(!path.contains(QPointF(50, 12)));
    // The box spans from the start to the tip and from barb to barb.
    QCOMPARE(path.boundingRect(), QRectF(0, -15, 100, 30));
    // Only x is compared, and the first and last points of the outline both lie on the tip.
    QCOMPARE(path.elementAt(0).x, path.elementAt(path.elementCount() - 1).x);
}

// Operations: f fit, + zoom in, - zoom out, 1 actual size; an operation
// whose button would be disabled is skipped, as the dialog does.
void TestAnnotationRules::zoomSteps_data()
{
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QString>("operations");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("fit");
    QTest::addColumn<bool>("canIn");
    QTest::addColumn<bool>("canOut");
    const QSize page(1000, 1000);
    // Fit divides the view, less 5 in each dimension, by the page and takes the smaller ratio:
    // (505 − 5) / 1000 = 0.5, while 255 × 2005 gives (255 − 5) / 1000 = 0.25.
    QTest::newRow("fit on a table step")
        << QSize(505, 505) << page << "f" << 0.5 << 5 << true << true << true;
    QTest::newRow("fit, the narrower side decides")
        << QSize(255, 2005) << page << "f" << 0.25 << 2 << true << true << true;
    // From a fit of 0.25, zoom in goes to 0.3 and zoom out goes to 0.2, and the scale is no longer
    // a fit.
    QTest::newRow("fit then in: next step up")
        << QSize(255, 505) << page << "f+" << 0.3 << 2 << false << true << true;
    QTest::newRow("fit then out: next step down")
        << QSize(255, 505) << page << "f-" << 0.2 << 1 << false << true << true;
    // A fit that equals a step, here 0.5, is left for the step below, 0.4, rather than being
    // selected again.
    QTest::newRow("fit on a step then out skips that step")
        << QSize(505, 505) << page << "f-" << 0.4 << 3 << false << true << true;
    // A fit under the smallest step keeps its own 0.05 with zoom out disabled; zoom in then
    // reaches the smallest step, 0.1.
    QTest::newRow("fit below the table")
        << QSize(55, 55) << page << "f" << 0.05 << 0 << true << true << false;
    QTest::newRow("below the table, in")
        << QSize(55, 55) << page << "f+" << 0.1 << 0 << false << true << false;
    // Above the largest step the fit keeps 10.0 with zoom in disabled; zoom out lands on the
    // largest step, 6.0.
    QTest::newRow("fit beyond the table")
        << QSize(1005, 1005) << QSize(100, 100) << "f" << 10.0 << 14 << true << false << true;
    QTest::newRow("beyond the table, out")
        << QSize(1005, 1005) << QSize(100, 100) << "f-" << 6.0 << 13 << false << false << true;
    QTest::newRow("fit on the last step")
        << QSize(605, 605) << QSize(100, 100) << "f" << 6.0 << 14 << true << false << true;
    QTest::newRow("last step, out")
        << QSize(605, 605) << QSize(100, 100) << "f-" << 4.0 << 12 << false << true << true;
    QTest::newRow("1:1") << QSize(505, 505) << page << "f1" << 1.0 << 7 << false << true << true;
    QTest::newRow("1:1 then in") << QSize(505, 505) << page << "f1+" << 1.2 << 8 << false << true
                                 << true;
    // Presses past the largest step are skipped once canZoomIn is false, so the scale stops at
    // 6.0.
    QTest::newRow("in to the top")
        << QSize(505, 505) << page << "f1++++++++" << 6.0 << 13 << false << false << true;
    QTest::newRow("out to the bottom")
        << QSize(505, 505) << page << "f1---------" << 0.1 << 0 << false << true << false;
    QTest::newRow("in, then fit again")
        << QSize(505, 505) << page << "f++f" << 0.5 << 5 << true << true << true;
    // (3 − 5) / 1000 would be negative, and the fit gives 0.001 instead.
    QTest::newRow("view smaller than the margin")
        << QSize(3, 3) << page << "f" << 0.001 << 0 << true << true << false;
}

void TestAnnotationRules::zoomSteps()
{
    QFETCH(QSize, view);
    QFETCH(QSize, page);
    QFETCH(QString, operations);
    QFETCH(double, scale);
    QFETCH(int, index);
    QFETCH(bool, fit);
    QFETCH(bool, canIn);
    QFETCH(bool, canOut);
    EditorZoom zoom;
    double current = 1.0;
    for (QChar op : operations) {
        // A disabled + or − is skipped, as the dialog skips it, and current keeps the value
        // returned by the last operation that was applied.
        if (op == QLatin1Char('f'))
            current = zoom.fit(view, page);
        else if (op == QLatin1Char('+') && zoom.canZoomIn())
            current = zoom.zoomIn();
        else if (op == QLatin1Char('-') && zoom.canZoomOut())
            current = zoom.zoomOut();
        else if (op == QLatin1Char('1'))
            current = zoom.actualSize();
    }
    QCOMPARE(current, scale);
    QCOMPARE(zoom.index(), index);
    QCOMPARE(zoom.isFit(), fit);
    QCOMPARE(zoom.canZoomIn(), canIn);
    QCOMPARE(zoom.canZoomOut(), canOut);
}

void TestAnnotationRules::textRelease_data()
{
    QTest::addColumn<bool>("editorOpen");
    QTest::addColumn<bool>("pressWentToEditor");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<TextToolRule::Release>("expected");
    using R = TextToolRule::Release;
    // Page 0..400 x 0..300; an open editor covers 100..200 x 100..150.
    QTest::newRow("no editor, on the page") << false << false << QPointF(50, 50) << R::OpenEditor;
    QTest::newRow("no editor, off the page") << false << false << QPointF(450, 50) << R::Nothing;
    QTest::newRow("editor, click inside") << true << true << QPointF(150, 120) << R::ToEditor;
    QTest::newRow("editor, click outside") << true << false << QPointF(50, 50) << R::Commit;
    // After a press inside the open editor, the release goes to the editor wherever it lands, so a
    // drag out of the editor stays with it.
    QTest::newRow("editor, drag from inside to outside")
        << true << true << QPointF(250, 250) << R::ToEditor;
    // A release inside the editor goes to it even when the press did not.
    QTest::newRow("editor, press outside, release inside")
        << true << false << QPointF(150, 120) << R::ToEditor;
    // With an editor open, a click anywhere outside it commits, off the page too; with no editor
    // open, a click off the page does nothing.
    QTest::newRow("editor, click off the page") << true << false << QPointF(-20, 50) << R::Commit;
}

void TestAnnotationRules::textRelease()
{
    QFETCH(bool, editorOpen);
    QFETCH(bool, pressWentToEditor);
    QFETCH(QPointF, pos);
    QFETCH(TextToolRule::Release, expected);
    const QRectF editor = editorOpen ? QRectF(100, 100, 100, 50) : QRectF();
    QCOMPARE(
        TextToolRule::onRelease(editorOpen, pressWentToEditor, editor, pos, QRectF(0, 0, 400, 300)),
        expected);
    // In every row the press rule must come down to this: an editor is open and it contains the
    // point.
    QCOMPARE(TextToolRule::pressGoesToEditor(editorOpen, editor, pos),
             editorOpen && editor.contains(pos));
}

void TestAnnotationRules::textLeavesItem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("leaves");
    // Only text that is empty once spaces, tabs and line breaks are ignored leaves no item; a word
    // with whitespace around it still leaves one.
    QTest::newRow("nothing typed") << QString() << false;
    QTest::newRow("only spaces and line breaks") << QStringLiteral("  \n \t") << false;
    QTest::newRow("a word") << QStringLiteral("Paid") << true;
    QTest::newRow("Chinese") << QStringLiteral("已付款") << true;
    QTest::newRow("padded word") << QStringLiteral("  x\n") << true;
}

void TestAnnotationRules::textLeavesItem()
{
    QFETCH(QString, text);
    QFETCH(bool, leaves);
    QCOMPARE(TextToolRule::leavesItem(text), leaves);
}

void TestAnnotationRules::editorGrows_data()
{
    QTest::addColumn<QSize>("current");
    QTest::addColumn<int>("widest");
    QTest::addColumn<int>("lines");
    // Width is the widest line plus 20, and height is the line count times 30 plus 40; each keeps
    // the current value when that is larger, so a widest line of 200 gives 220 and 2 lines give
    // 100.
    QTest::addColumn<QSize>("expected");
    // Line spacing 30 in every row.
    QTest::newRow("grows wider and taller") << QSize(50, 50) << 200 << 2 << QSize(220, 100);
    QTest::newRow("never shrinks") << QSize(300, 200) << 10 << 1 << QSize(300, 200);
    QTest::newRow("only taller") << QSize(300, 60) << 100 << 4 << QSize(300, 160);
    // An invalid QSize() is smaller than any grown size, so one empty line gives 20 × 70.
    QTest::newRow("from nothing") << QSize() << 0 << 1 << QSize(20, 70);
}

void TestAnnotationRules::editorGrows()
{
    QFETCH(QSize, current);
    QFETCH(int, widest);
    QFETCH(int, lines);
    QFETCH(QSize, expected);
    QCOMPARE(TextToolRule::grownSize(current, widest, lines, 30), expected);
}

TALOMA_TEST_GUILESS_MAIN(TestAnnotationRules)
#include "tst_annotationrules.moc"

// The annotation scene and the renderer that burns its items into the page:
// undo gives the page back pixel for pixel, the rendered page keeps size and
// resolution, a shape changes the page where it was drawn and nowhere else,
// colours and sizes reach the items they should, and Chinese text renders
// as real glyphs.
#include "AnnotationFont.h"
#include "AnnotationRenderer.h"
#include "GraphicsScene.h"
#include "GraphicsTextEdit.h"
#include "ImageFixtures.h"
#include "SceneDriver.h"
#include "TestMain.h"

#include <QFontDatabase>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QRawFont>
#include <QtTest>

namespace {

// Renders the scene's page rectangle into an image of the page's own size, handing on the
// horizontal and vertical dots per metre separately so tests can check that both survive and
// compare the result pixel for pixel with the page.
QImage render(GraphicsScene& scene, const QImage& page)
{
    return AnnotationRenderer::render(scene, scene.pageRect(), page.size(), page.dotsPerMeterX(),
                                      page.dotsPerMeterY());
}

// Pages are RGB888, the format the renderer produces, so a rendered page can be compared with this
// page directly without conversion. The default 400 x 300 is the scene rectangle that the off-page
// tests expect to stay unchanged.
QImage whitePage(int width = 400, int height = 300)
{
    QImage page(width, height, QImage::Format_RGB888);
    page.fill(Qt::white);
    return page;
}

// Every pixel where two images of one size differ.
QRect changedArea(const QImage& a, const QImage& b)
{
    // The area starts as a null rectangle, and uniting a null rectangle with a 1 x 1 pixel gives
    // that pixel. Identical images therefore give an empty area. If pixels (3,4) and (5,2) differ,
    // the area is x 3, y 2, 3 wide and 3 high. Only a's bounds are walked, so b must be at least
    // as large.
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

// The scene must already be in text mode. The click opens the editor, and the editor is left open
// so each caller decides how the text is committed: by clicking elsewhere, leaving the mode, or
// undoing.
void typeText(GraphicsScene& scene, const QPointF& at, const QString& text)
{
    SceneDriver::click(scene, at);
    GraphicsTextEdit* editor = scene.textEditor();
    QVERIFY(editor);
    editor->insertPlainText(text);
}

// Ink: pixels clearly darker than white paper.
int inkPixels(const QImage& image)
{
    // The threshold is on the grey value. Black (grey 0) counts as ink. White (255) and a middle
    // grey of exactly 128 do not.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 128;
    return count;
}

// Each call builds its own scene and 200 x 120 page, so two glyphs never share state. Only the
// font's point size is passed on. It is set before the editor opens, because an open editor keeps
// the size it started with. Switching to no mode commits the text before rendering.
QImage glyphImage(const QFont& font, const QString& text)
{
    GraphicsScene scene;
    QImage page = whitePage(200, 120);
    scene.setPage(page);
    scene.setColor(Qt::black);
    scene.setFontPointSize(font.pointSize());
    scene.setMode(GraphicsScene::ModeText);
    typeText(scene, {10, 10}, text);
    scene.setMode(GraphicsScene::ModeNone);
    return render(scene, page);
}

} // namespace

// Each private slot runs as one test. A slot ending in _data supplies the rows for the test of the
// same name.
class TestGraphicsScene : public QObject
{
    Q_OBJECT

private slots:
    void undoingEveryItemGivesBackThePage_data();
    void undoingEveryItemGivesBackThePage();
    void renderedPageKeepsSizeAndResolution_data();
    void renderedPageKeepsSizeAndResolution();
    void shapeChangesThePageOnlyWhereDrawn_data();
    void shapeChangesThePageOnlyWhereDrawn();
    void startColoursAndChosenColour();
    void pressOffThePageDrawsNothing();
    void movesOffThePageAreIgnored();
    void rightReleaseFinishesTheItem();
    void undoClosesAnOpenEditorFirst();
    void emptyTextLeavesNothing();
    void openEditorKeepsItsFontTakesNewColour();
    void leavingTextModeCommitsTheText();
    void chineseTextRendersGlyphs();
};

// Four source formats, one of them with odd dimensions, so undo must hold whatever the page's
// depth and size.
void TestGraphicsScene::undoingEveryItemGivesBackThePage_data()
{
    QTest::addColumn<QImage>("page");
    QImage mono = Fixtures::makePageQImage(300, 200, QImage::Format_Mono);
    QTest::newRow("one-bit") << mono;
    QTest::newRow("grey") << Fixtures::makePageQImage(300, 200, QImage::Format_Grayscale8);
    QTest::newRow("RGB") << Fixtures::makePageQImage(301, 199, QImage::Format_RGB888);
    QTest::newRow("RGBA, opaque") << Fixtures::makePageQImage(300, 200, QImage::Format_RGBA8888);
}

void TestGraphicsScene::undoingEveryItemGivesBackThePage()
{
    QFETCH(QImage, page);
    GraphicsScene scene;
    scene.setPage(page);
    scene.setColor(QColor(0, 128, 255));
    scene.setPenWidth(5);
    for (int mode : {GraphicsScene::ModeRect, GraphicsScene::ModeEllipse, GraphicsScene::ModeLine,
                     GraphicsScene::ModeArrow, GraphicsScene::ModePen}) {
        scene.setMode(mode);
        // The start point shifts by ten times the mode's value so no two shapes begin at one
        // point. Each drag passes through three points, which also gives the pen mode a bend.
        SceneDriver::drag(scene, {{20.0 + mode * 10, 20}, {90, 70}, {150, 160}});
    }
    scene.setMode(GraphicsScene::ModeText);
    typeText(scene, {40, 100}, QStringLiteral("Paid 已付"));
    scene.setMode(GraphicsScene::ModeNone);
    // Five shapes plus one text item.
    QCOMPARE(scene.annotationCount(), 6);
    // This makes sure the annotations really change the render, so the final equality cannot pass
    // without anything having been drawn. The page is converted to RGB888 because the render is
    // always in that format.
    QVERIFY(render(scene, page) != page.convertToFormat(QImage::Format_RGB888));

    // Each undo removes one annotation, newest first.
    for (int i = 0; i < 6; ++i)
        scene.undo();
    QCOMPARE(scene.annotationCount(), 0);
    // With only the page left, undo does nothing.
    scene.undo();
    // Only the page item remains in the scene.
    QCOMPARE(scene.items().size(), 1);
    const QImage rendered = render(scene, page);
    QCOMPARE(rendered.format(), QImage::Format_RGB888);
    // Pixel-for-pixel equality: nothing drawn and undone may leave a trace.
    QCOMPARE(rendered, page.convertToFormat(QImage::Format_RGB888));
}

void TestGraphicsScene::renderedPageKeepsSizeAndResolution_data()
{
    // The resolutions are dots per inch divided by 0.0254 metres; for example 300 / 0.0254 gives
    // about 11811.
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("dotsPerMeter");
    QTest::newRow("one-bit 300 dpi") << QImage::Format_Mono << QSize(317, 211) << 11811;
    QTest::newRow("grey 200 dpi") << QImage::Format_Grayscale8 << QSize(250, 400) << 7874;
    QTest::newRow("colour 600 dpi") << QImage::Format_RGB888 << QSize(123, 77) << 23622;
    QTest::newRow("RGBA 72 dpi") << QImage::Format_RGBA8888 << QSize(64, 64) << 2835;
}

void TestGraphicsScene::renderedPageKeepsSizeAndResolution()
{
    QFETCH(QImage::Format, format);
    QFETCH(QSize, size);
    QFETCH(int, dotsPerMeter);
    QImage page = Fixtures::makePageQImage(size.width(), size.height(), format);
    page.setDotsPerMeterX(dotsPerMeter);
    // Y is set one higher than X, so a render that swapped or merged the two axes would fail.
    page.setDotsPerMeterY(dotsPerMeter + 1);
    GraphicsScene scene;
    scene.setPage(page);
    scene.setMode(GraphicsScene::ModeLine);
    SceneDriver::drag(scene, {{0, 0}, {30, 30}});
    const QImage rendered = render(scene, page);
    QCOMPARE(rendered.size(), size);
    // The output is RGB888 whatever the source format, including one-bit and RGBA sources.
    QCOMPARE(rendered.format(), QImage::Format_RGB888);
    QCOMPARE(rendered.dotsPerMeterX(), dotsPerMeter);
    QCOMPARE(rendered.dotsPerMeterY(), dotsPerMeter + 1);
}

void TestGraphicsScene::shapeChangesThePageOnlyWhereDrawn_data()
{
    // The near rectangles allow for the pen reaching past the drag points. For the rectangle, 100
    // to 160 with half of the width-3 pen on each side gives x 98 to 162, which is QRect(98, 98,
    // 65, 45) inclusive.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVector<QPointF>>("drag");
    QTest::addColumn<QPoint>("changed"); // a pixel the shape must cover
    QTest::addColumn<QRect>("near");     // no pixel outside this may change
    using P = QVector<QPointF>;
    // Pen width 3 for every row.
    QTest::newRow("rectangle") << int(GraphicsScene::ModeRect) << P{{100, 100}, {160, 140}}
                               << QPoint(130, 120) << QRect(98, 98, 65, 45);
    // Dragging from the lower right to the upper left must give the same rectangle, so the corners
    // are put in order before the shape is drawn.
    QTest::newRow("rectangle dragged up-left")
        << int(GraphicsScene::ModeRect) << P{{160, 140}, {100, 100}} << QPoint(130, 120)
        << QRect(98, 98, 65, 45);
    // (100, 120) is the left end of the ellipse's horizontal axis, which is the outline at its
    // centre height.
    QTest::newRow("ellipse") << int(GraphicsScene::ModeEllipse) << P{{100, 100}, {160, 140}}
                             << QPoint(100, 120) << QRect(97, 97, 67, 47);
    // (150, 125) is the midpoint of the line from (100, 100) to (200, 150).
    QTest::newRow("line") << int(GraphicsScene::ModeLine) << P{{100, 100}, {200, 150}}
                          << QPoint(150, 125) << QRect(97, 97, 107, 57);
    // The near rectangle stretches from y 83 to 117 to make room for the arrowhead at the (200,
    // 100) end. (180, 100) lies on the shaft.
    QTest::newRow("arrow") << int(GraphicsScene::ModeArrow) << P{{100, 100}, {200, 100}}
                           << QPoint(180, 100) << QRect(97, 83, 107, 35);
    // (135, 120) is the midpoint of the middle stroke, from (120, 130) to (150, 110).
    QTest::newRow("pen") << int(GraphicsScene::ModePen)
                         << P{{100, 100}, {120, 130}, {150, 110}, {180, 140}} << QPoint(135, 120)
                         << QRect(97, 97, 87, 47);
}

void TestGraphicsScene::shapeChangesThePageOnlyWhereDrawn()
{
    QFETCH(int, mode);
    QFETCH(QVector<QPointF>, drag);
    QFETCH(QPoint, changed);
    QFETCH(QRect, near);
    const QImage page = Fixtures::makePageQImage(400, 300);
    GraphicsScene scene;
    scene.setPage(page);
    scene.setColor(QColor(0, 0, 255));
    scene.setPenWidth(3);
    scene.setMode(mode);
    SceneDriver::drag(scene, drag);
    const QImage rendered = render(scene, page);
    // The rectangle row checks its centre, so it also proves that a rectangle is filled with the
    // chosen colour and not only outlined.
    QCOMPARE(QColor(rendered.pixel(changed)), QColor(0, 0, 255));
    // QImage::pixel returns ARGB values, so the RGB888 render and the page compare by colour even
    // if their formats differ.
    const QRect area = changedArea(rendered, page);
    // On failure, the message gives the area that actually changed.
    QVERIFY2(near.contains(area), qPrintable(QStringLiteral("changed %1,%2 %3x%4")
                                                 .arg(area.x())
                                                 .arg(area.y())
                                                 .arg(area.width())
                                                 .arg(area.height())));
}

void TestGraphicsScene::startColoursAndChosenColour()
{
    const QImage page = Fixtures::makePageQImage(300, 200);
    GraphicsScene scene;
    scene.setPage(page);
    QCOMPARE(scene.style().pen.color(), QColor(255, 0, 0));
    QCOMPARE(scene.style().pen.width(), 1);
    QCOMPARE(scene.style().brush.color(), QColor(255, 255, 255));
    QCOMPARE(scene.style().font.pointSize(), 36);
    // Before a colour is chosen, a rectangle is a white box, outline too.
    scene.setMode(GraphicsScene::ModeRect);
    SceneDriver::drag(scene, {{10, 10}, {60, 60}});
    QImage rendered = render(scene, page);
    // (35, 35) is inside the box and (10, 35) is on its left edge. Both are white, so the default
    // brush and the rectangle's outline are white while the pen is red.
    QCOMPARE(QColor(rendered.pixel(35, 35)), QColor(Qt::white));
    QCOMPARE(QColor(rendered.pixel(10, 35)), QColor(Qt::white));
    // ... while a line is red.
    scene.setMode(GraphicsScene::ModeLine);
    // Width 5 makes the line surely cover column 100, the pixel checked below.
    scene.setPenWidth(5);
    SceneDriver::drag(scene, {{100, 20}, {100, 80}});
    rendered = render(scene, page);
    QCOMPARE(QColor(rendered.pixel(100, 50)), QColor(Qt::red));

    const QColor green(0, 160, 0);
    // After a colour is chosen, rectangles, arrows and lines all take it. (170, 30) is inside the
    // rectangle, (240, 100) is on the arrow near its head, and (120, 50) is on the line.
    scene.setColor(green);
    scene.setMode(GraphicsScene::ModeRect);
    SceneDriver::drag(scene, {{150, 10}, {190, 50}});
    scene.setMode(GraphicsScene::ModeArrow);
    SceneDriver::drag(scene, {{150, 100}, {250, 100}});
    scene.setMode(GraphicsScene::ModeLine);
    SceneDriver::drag(scene, {{120, 20}, {120, 80}});
    rendered = render(scene, page);
    QCOMPARE(QColor(rendered.pixel(170, 30)), green);
    QCOMPARE(QColor(rendered.pixel(240, 100)), green);
    QCOMPARE(QColor(rendered.pixel(120, 50)), green);
    scene.setMode(GraphicsScene::ModeText);
    typeText(scene, {20, 120}, QStringLiteral("W"));
    scene.setMode(GraphicsScene::ModeNone);
    // items() lists items in descending stacking order. With equal Z values the newest item is on
    // top, so first() is the text just committed.
    const auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(scene.items().first());
    QVERIFY(text);
    QCOMPARE(text->defaultTextColor(), green);
}

void TestGraphicsScene::pressOffThePageDrawsNothing()
{
    const QImage page = whitePage();
    GraphicsScene scene;
    scene.setPage(page);
    scene.setColor(Qt::blue);
    for (int mode : {GraphicsScene::ModeRect, GraphicsScene::ModeLine, GraphicsScene::ModePen,
                     GraphicsScene::ModeText}) {
        scene.setMode(mode);
        // Each drag presses at (-50, -50), off the page. The later on-page and off-page moves must
        // not start an item, and in text mode they must not open an editor.
        SceneDriver::drag(scene, {{-50, -50}, {100, 100}, {450, 100}});
    }
    QCOMPARE(scene.annotationCount(), 0);
    QVERIFY(!scene.textEditor());
    // The page keeps its own scale in the result.
    QCOMPARE(scene.sceneRect(), QRectF(0, 0, 400, 300));
    // The page is already RGB888, so the render must equal it exactly.
    QCOMPARE(render(scene, page), page);
}

void TestGraphicsScene::movesOffThePageAreIgnored()
{
    GraphicsScene scene;
    scene.setPage(whitePage());
    scene.setMode(GraphicsScene::ModeLine);
    // The move to (500, 500) lies off the 400 x 300 page, so the line keeps the last on-page point
    // as its end.
    SceneDriver::drag(scene, {{10, 10}, {100, 50}, {500, 500}});
    // The line is the only item besides the page and is the newest, so it comes first.
    const auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(scene.items().first());
    QVERIFY(line);
    QCOMPARE(line->line(), QLineF(10, 10, 100, 50));
    QCOMPARE(scene.sceneRect(), QRectF(0, 0, 400, 300));
}

void TestGraphicsScene::rightReleaseFinishesTheItem()
{
    GraphicsScene scene;
    scene.setPage(whitePage());
    scene.setMode(GraphicsScene::ModeLine);
    // A drag with the right button also draws a line, and its release must finish the line just as
    // a left release does.
    SceneDriver::drag(scene, {{10, 10}, {50, 50}}, Qt::RightButton);
    // A move with no button held after the release leaves the line alone.
    SceneDriver::send(scene, QEvent::GraphicsSceneMouseMove, {200, 200}, Qt::NoButton,
                      Qt::NoButton);
    const auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(scene.items().first());
    QVERIFY(line);
    QCOMPARE(line->line(), QLineF(10, 10, 50, 50));
}

// The first undo only throws away the open draft, and the line survives. Leaving text mode
// afterwards must not bring the draft back. Only the second undo removes the line.
void TestGraphicsScene::undoClosesAnOpenEditorFirst()
{
    GraphicsScene scene;
    scene.setPage(whitePage());
    scene.setMode(GraphicsScene::ModeLine);
    SceneDriver::drag(scene, {{10, 10}, {50, 50}});
    scene.setMode(GraphicsScene::ModeText);
    typeText(scene, {100, 100}, QStringLiteral("draft"));
    scene.undo();
    QVERIFY(!scene.textEditor());
    QCOMPARE(scene.annotationCount(), 1);
    scene.setMode(GraphicsScene::ModeNone);
    QCOMPARE(scene.annotationCount(), 1);
    scene.undo();
    QCOMPARE(scene.annotationCount(), 0);
}

void TestGraphicsScene::emptyTextLeavesNothing()
{
    GraphicsScene scene;
    scene.setPage(whitePage());
    scene.setMode(GraphicsScene::ModeText);
    // Whitespace-only text counts as empty.
    typeText(scene, {100, 100}, QStringLiteral("  "));
    // A click elsewhere on the page commits (nothing) and opens no editor.
    SceneDriver::click(scene, {10, 250});
    QVERIFY(!scene.textEditor());
    QCOMPARE(scene.annotationCount(), 0);
    // The next click opens a new editor.
    SceneDriver::click(scene, {10, 250});
    QVERIFY(scene.textEditor());
}

void TestGraphicsScene::openEditorKeepsItsFontTakesNewColour()
{
    GraphicsScene scene;
    scene.setPage(whitePage());
    scene.setMode(GraphicsScene::ModeText);
    typeText(scene, {20, 20}, QStringLiteral("Note"));
    GraphicsTextEdit* editor = scene.textEditor();
    // The new size is for later texts; the open editor keeps 36 points.
    scene.setFontPointSize(72);
    QCOMPARE(editor->font().pointSize(), 36);
    // A colour change does reach the open editor. It reaches both its default colour and the
    // cursor's character format, so text typed next is blue as well.
    scene.setColor(Qt::blue);
    QCOMPARE(editor->color(), QColor(Qt::blue));
    QCOMPARE(editor->textCursor().charFormat().foreground().color(), QColor(Qt::blue));
    // A click elsewhere in text mode commits the editor as a text item.
    SceneDriver::click(scene, {300, 250});
    const auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(scene.items().first());
    QVERIFY(text);
    QCOMPARE(text->toPlainText(), QStringLiteral("Note"));
    QCOMPARE(text->font().pointSize(), 36);
    QCOMPARE(text->defaultTextColor(), QColor(Qt::blue));
    // A text started now takes the new size.
    typeText(scene, {20, 150}, QStringLiteral("Later"));
    QCOMPARE(scene.textEditor()->font().pointSize(), 72);
}

void TestGraphicsScene::leavingTextModeCommitsTheText()
{
    GraphicsScene scene;
    const QImage page = whitePage();
    scene.setPage(page);
    scene.setMode(GraphicsScene::ModeText);
    typeText(scene, {20, 20}, QStringLiteral("Kept"));
    // The box is captured now because leaving text mode removes the editor.
    const QRectF editorArea(QPointF(20, 20), scene.textEditor()->size());
    scene.setMode(GraphicsScene::ModeNone);
    QVERIFY(!scene.textEditor());
    QCOMPARE(scene.annotationCount(), 1);
    // QTRY_COMPARE keeps processing events while it waits, so the editor's proxy may disappear
    // later than setMode returns. The two items left are the page and the committed text.
    QTRY_COMPARE(scene.items().size(), 2); // the editor's proxy is gone
    const QRect area = changedArea(render(scene, page), page);
    QVERIFY(!area.isEmpty());
    // The text stands where it was typed, inside the editor's box.
    QVERIFY(editorArea.contains(area));
}

void TestGraphicsScene::chineseTextRendersGlyphs()
{
    // The QFontDatabase check fails with the family name, so a missing Chinese font shows which
    // family was picked. The QRawFont check then proves that each character used has a glyph in
    // that font.
    const QFont font = AnnotationFont::font(QStringLiteral("SongTi"), 48);
    const QFontDatabase fonts;
    QVERIFY2(fonts.writingSystems(font.family()).contains(QFontDatabase::SimplifiedChinese),
             qPrintable(font.family()));
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
    for (QChar c : QStringLiteral("中文已付款"))
        QVERIFY(raw.supportsCharacter(c));
    // Real glyphs: each character leaves ink, and two characters differ (a
    // missing glyph draws the same empty box for both).
    const QImage zhong = glyphImage(font, QStringLiteral("中"));
    const QImage wen = glyphImage(font, QStringLiteral("文"));
    QVERIFY(inkPixels(zhong) > 100);
    QVERIFY(inkPixels(wen) > 100);
    // Two images that differ prove that real shapes were drawn and not one fallback box used for
    // both characters.
    QVERIFY(zhong != wen);
}

TALOMA_TEST_MAIN(TestGraphicsScene)
#include "tst_graphicsscene.moc"

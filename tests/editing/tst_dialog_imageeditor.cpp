// The annotation editor as the operator uses it: real mouse and key events
// on the view draw each kind of item, the tool buttons exclude one another,
// the colour dialog, the size boxes, the zoom buttons and fit, undo, and OK
// keeping a text still being typed.
// Mouse events through the window system layer, so moves carry the held
// button as a real drag does.
#define QTEST_QPA_MOUSE_HANDLING
#include "Dialog_ImageEditor.h"
#include "GraphicsScene.h"
#include "GraphicsTextEdit.h"
#include "ImageFixtures.h"
#include "ModalDialogAnswerer.h"
#include "TestMain.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QtTest>

namespace {

// Each test builds its own Editor, so no zoom, tool or annotation carries over between tests.
// Members are built in declaration order, so page exists before the dialog and outlives it. The
// view and scene are found by object name after show(); the static_cast relies on the dialog's
// view holding a GraphicsScene.
struct Editor
{
    // The default 400 by 300 page is small enough that the 900 by 600 window fits it at a scale
    // above 1, which mouseDrawsEachKind checks; the zoom tests pass 2000 by 3000 to get a fitted
    // scale below 0.3.
    explicit Editor(const QSize& pageSize = QSize(400, 300))
    {
        page = Fixtures::makePageQImage(pageSize.width(), pageSize.height());
        dialog.setImage(page);
        dialog.resize(900, 600);
        dialog.show();
        view = dialog.findChild<QGraphicsView*>(QStringLiteral("graphicsView"));
        scene = static_cast<GraphicsScene*>(view->scene());
    }

    // Looks the button up by object name on every call, so a name that matches nothing gives a
    // null pointer rather than a stale one.
    QPushButton* button(const QString& name) const { return dialog.findChild<QPushButton*>(name); }
    void click(const QString& name) { QTest::mouseClick(button(name), Qt::LeftButton); }

    // Maps through the view's current transform into viewport coordinates, so the same scene point
    // lands on a different widget pixel after each zoom step.
    QPoint at(const QPointF& scenePos) const { return view->mapFromScene(scenePos); }

    // A drag with the left button through scene points, as real events on
    // the view's viewport.
    void drag(const QVector<QPointF>& points)
    {
        // QGraphicsView takes its mouse events on the viewport widget, so events sent to the view
        // itself would not reach the scene.
        QWidget* viewport = view->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, at(points.first()));
        // Every point after the first becomes one move. For example, {from, middle, to} gives a
        // press at from, moves to middle and to, then a release at to; a two-point drag has a
        // single move.
        for (int i = 1; i < points.size(); ++i)
            QTest::mouseMove(viewport, at(points[i]));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(points.last()));
    }
    void clickAt(const QPointF& scenePos)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(scenePos));
    }

    // Text as an input method commits it (how Chinese is typed).
    void commitText(const QString& text)
    {
        // An event with a commit string and no preedit delivers the whole text in one step. Sent
        // to the view, it goes on to the scene's focused item, which is the open text editor.
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(view, &event);
    }

    // m11 is the horizontal scale of the view transform. The tests read it as the zoom level, for
    // example 1.0 after btn_zoom.
    double scale() const { return view->transform().m11(); }

    QImage page;
    Dialog_ImageEditor dialog;
    QGraphicsView* view = nullptr;
    GraphicsScene* scene = nullptr;
};

// Compares each axis on its own, within a square box rather than a circle. For example, (50.4,
// 61.2) is near (50, 60) with tolerance 1.4, because both differences are at most 1.4.
bool near(const QPointF& a, const QPointF& b, double tolerance)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

} // namespace

class TestDialogImageEditor : public QObject
{
    Q_OBJECT

private slots:
    void mouseDrawsEachKind_data();
    void mouseDrawsEachKind();
    void typedTextIsCommittedByAClickOutside();
    void okKeepsTheTextBeingTyped();
    void toolButtonsExcludeOneAnother();
    void chosenColourReachesButtonAndItems();
    void cancelledColourChangesNothing();
    void sizeBoxes();
    void undoButtonAndShortcut();
    void zoomButtonsAndFit();
    void resizeRefitsOnlyAFittedView();
    void oneBitPageComesBackAsColour();
};

// Arrow and pen both produce a QGraphicsPathItem, so the type column alone cannot tell them apart;
// the mode column chooses which geometry check runs.
void TestDialogImageEditor::mouseDrawsEachKind_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("itemType");
    QTest::addColumn<int>("mode");
    QTest::newRow("rectangle") << "btn_rect" << int(QGraphicsRectItem::Type)
                               << int(GraphicsScene::ModeRect);
    QTest::newRow("ellipse") << "btn_ellipse" << int(QGraphicsEllipseItem::Type)
                             << int(GraphicsScene::ModeEllipse);
    QTest::newRow("line") << "btn_line" << int(QGraphicsLineItem::Type)
                          << int(GraphicsScene::ModeLine);
    QTest::newRow("arrow") << "btn_arrow" << int(QGraphicsPathItem::Type)
                           << int(GraphicsScene::ModeArrow);
    QTest::newRow("pen") << "btn_pen" << int(QGraphicsPathItem::Type)
                         << int(GraphicsScene::ModePen);
}

void TestDialogImageEditor::mouseDrawsEachKind()
{
    QFETCH(QString, tool);
    QFETCH(int, itemType);
    QFETCH(int, mode);
    Editor editor;
    // Mapping scene points needs the view's final size and fitted transform, which are only
    // settled once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&editor.dialog));
    editor.click(tool);
    QCOMPARE(editor.scene->mode(), mode);
    const QPointF from(50, 60);
    const QPointF middle(120, 140);
    const QPointF to(200, 100);
    // middle lies off the straight line from start to end. The pen path must pass through it,
    // while the other shapes depend only on the two end points.
    editor.drag({from, middle, to});
    QCOMPARE(editor.scene->annotationCount(), 1);
    // items() lists in descending stacking order, so this takes the topmost item and expects it to
    // be the new annotation.
    QGraphicsItem* item = editor.scene->items().first();
    QCOMPARE(item->type(), itemType);
    // One view pixel is under one scene pixel at this zoom.
    const double tolerance = 1.0 / editor.scale() + 0.5;
    QVERIFY(editor.scale() > 1.0);
    switch (mode) {
    case GraphicsScene::ModeRect:
    case GraphicsScene::ModeEllipse: {
        // from (50, 60) is above and left of to (200, 100), so the drawn rect is expected to start
        // at from and end at to without swapping corners.
        const QRectF rect = mode == GraphicsScene::ModeRect
                                ? static_cast<QGraphicsRectItem*>(item)->rect()
                                : static_cast<QGraphicsEllipseItem*>(item)->rect();
        QVERIFY(near(rect.topLeft(), from, tolerance));
        QVERIFY(near(rect.bottomRight(), to, tolerance));
        break;
    }
    case GraphicsScene::ModeLine: {
        const QLineF line = static_cast<QGraphicsLineItem*>(item)->line();
        QVERIFY(near(line.p1(), from, tolerance));
        QVERIFY(near(line.p2(), to, tolerance));
        break;
    }
    case GraphicsScene::ModeArrow: {
        const QPainterPath path = static_cast<QGraphicsPathItem*>(item)->path();
        // The arrow path is checked with its first element at the drag's end and its fourth
        // element at the drag's start.
        QVERIFY(near(path.elementAt(0), to, tolerance));
        QVERIFY(near(path.elementAt(3), from, tolerance));
        break;
    }
    case GraphicsScene::ModePen: {
        // The stroke passes through every pointer position.
        const QPainterPath path = static_cast<QGraphicsPathItem*>(item)->path();
        // Exactly four elements are expected. Element 1 is not checked; elements 2 and 3 must lie
        // on the second and third pointer positions.
        QCOMPARE(path.elementCount(), 4);
        QVERIFY(near(path.elementAt(0), from, tolerance));
        QVERIFY(near(path.elementAt(2), middle, tolerance));
        QVERIFY(near(path.elementAt(3), to, tolerance));
        break;
    }
    }
    // getImage renders the annotations onto the page, so any drawn item makes it differ from the
    // untouched page.
    QVERIFY(editor.dialog.getImage() != editor.page);
}

void TestDialogImageEditor::typedTextIsCommittedByAClickOutside()
{
    Editor editor;
    // Key clicks go to the focused widget, so this waits for activation; exposure alone would not
    // give keyboard focus.
    QVERIFY(QTest::qWaitForWindowActive(&editor.dialog));
    editor.click(QStringLiteral("btn_text"));
    editor.clickAt({60, 60});
    GraphicsTextEdit* typing = editor.scene->textEditor();
    QVERIFY(typing);
    // Latin letters arrive as key events and the Chinese text by input method, and both must land
    // in the same editor, one after the other.
    QTest::keyClicks(editor.view->viewport(), QStringLiteral("Paid "));
    editor.commitText(QStringLiteral("已付"));
    QCOMPARE(typing->toPlainText(), QStringLiteral("Paid 已付"));
    // A click inside the editor stays with it.
    editor.clickAt(editor.scene->textEditor()->geometry().center());
    QCOMPARE(editor.scene->textEditor(), typing);
    // (350, 250) lies inside the 400 by 300 page but far from the text. This click closes the
    // editor and leaves exactly one committed annotation.
    editor.clickAt({350, 250});
    QVERIFY(!editor.scene->textEditor());
    QCOMPARE(editor.scene->annotationCount(), 1);
    const auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(editor.scene->items().first());
    QVERIFY(text);
    QCOMPARE(text->toPlainText(), QStringLiteral("Paid 已付"));
    // The text item is expected about 3 scene units below and right of the click at (60, 60),
    // within 1.5 on each axis.
    QVERIFY(near(text->pos(), QPointF(63, 63), 1.5));
}

void TestDialogImageEditor::okKeepsTheTextBeingTyped()
{
    Editor editor;
    QVERIFY(QTest::qWaitForWindowActive(&editor.dialog));
    editor.click(QStringLiteral("btn_text"));
    editor.clickAt({40, 40});
    QTest::keyClicks(editor.view->viewport(), QStringLiteral("OK"));
    // The text is never closed by an outside click; pressing OK alone must still turn it into an
    // annotation.
    editor.click(QStringLiteral("btn_ok"));
    QCOMPARE(editor.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(editor.scene->annotationCount(), 1);
    QVERIFY(editor.dialog.getImage() != editor.page);
}

void TestDialogImageEditor::toolButtonsExcludeOneAnother()
{
    Editor editor;
    const QStringList tools{"btn_rect", "btn_ellipse", "btn_line",
                            "btn_pen",  "btn_arrow",   "btn_text"};
    const QVector<int> modes{1, 2, 3, 6, 5, 4};
    for (int i = 0; i < tools.size(); ++i) {
        editor.click(tools[i]);
        QCOMPARE(editor.scene->mode(), modes[i]);
        // After each click, exactly the clicked button may be checked.
        for (const QString& other : tools)
            QCOMPARE(editor.button(other)->isChecked(), other == tools[i]);
    }
    // btn_text was the last button checked in the loop, so clicking it again unchecks it and
    // leaves no tool selected.
    editor.click(QStringLiteral("btn_text"));
    QCOMPARE(editor.scene->mode(), int(GraphicsScene::ModeNone));
    for (const QString& tool : tools)
        QVERIFY(!editor.button(tool)->isChecked());
    // With no tool, a drag draws nothing.
    editor.drag({{10, 10}, {100, 100}});
    QCOMPARE(editor.scene->annotationCount(), 0);
}

void TestDialogImageEditor::chosenColourReachesButtonAndItems()
{
    Editor editor;
    QVERIFY(QTest::qWaitForWindowExposed(&editor.dialog));
    // The colour dialog blocks while it is open, so the answerer must be armed before the click.
    // Its callback sets the colour while the dialog is shown, then it is accepted.
    ModalDialogAnswerer answer(QMessageBox::AcceptRole);
    answer.onShown([](QWidget* dialog) {
        auto* colours = qobject_cast<QColorDialog*>(dialog);
        QVERIFY(colours);
        colours->setCurrentColor(QColor(0x12, 0x34, 0xab));
    });
    editor.click(QStringLiteral("btn_color"));
    QVERIFY(answer.answered());
    // The expected string for a chosen colour has no semicolon before the closing brace, unlike
    // the default red string checked in cancelledColourChangesNothing.
    QCOMPARE(editor.button(QStringLiteral("btn_color"))->styleSheet(),
             QStringLiteral("QPushButton{background-color:#1234ab;border:1px solid #1234ab}"));
    editor.click(QStringLiteral("btn_rect"));
    editor.drag({{100, 100}, {150, 150}});
    const QImage rendered = editor.dialog.getImage();
    // (125, 125) is the centre of the 100 to 150 square, so the rectangle is expected to be filled
    // with the chosen colour, not only outlined.
    QCOMPARE(QColor(rendered.pixel(125, 125)), QColor(0x12, 0x34, 0xab));
}

void TestDialogImageEditor::cancelledColourChangesNothing()
{
    Editor editor;
    QVERIFY(QTest::qWaitForWindowExposed(&editor.dialog));
    const QString before = editor.button(QStringLiteral("btn_color"))->styleSheet();
    QCOMPARE(before, QStringLiteral("QPushButton{background-color:red;border:1px solid red;}"));
    ModalDialogAnswerer answer(QMessageBox::RejectRole);
    answer.onShown(
        [](QWidget* dialog) { qobject_cast<QColorDialog*>(dialog)->setCurrentColor(Qt::green); });
    editor.click(QStringLiteral("btn_color"));
    QVERIFY(answer.answered());
    QCOMPARE(editor.button(QStringLiteral("btn_color"))->styleSheet(), before);
    QCOMPARE(editor.scene->style().pen.color(), QColor(Qt::red));
}

void TestDialogImageEditor::sizeBoxes()
{
    Editor editor;
    auto* widths = editor.dialog.findChild<QComboBox*>(QStringLiteral("comboBox_lineWidth"));
    auto* sizes = editor.dialog.findChild<QComboBox*>(QStringLiteral("comboBox_textSize"));
    QCOMPARE(widths->count(), 4);
    QCOMPARE(widths->currentText(), QStringLiteral("1 pix"));
    QCOMPARE(sizes->currentText(), QStringLiteral("36"));
    QCOMPARE(sizes->count(), 9);
    QCOMPARE(sizes->itemData(8).toInt(), 200);
    // The combo boxes change the scene style through their own signals, so no window or click is
    // needed. Index 3 of the widths gives a pen of 8, and index 4 of the sizes gives 72 points.
    widths->setCurrentIndex(3);
    QCOMPARE(editor.scene->style().pen.width(), 8);
    sizes->setCurrentIndex(4);
    QCOMPARE(editor.scene->style().font.pointSize(), 72);
}

void TestDialogImageEditor::undoButtonAndShortcut()
{
    Editor editor;
    QVERIFY(QTest::qWaitForWindowActive(&editor.dialog));
    editor.click(QStringLiteral("btn_line"));
    editor.drag({{10, 10}, {100, 100}});
    editor.drag({{10, 100}, {100, 10}});
    QCOMPARE(editor.scene->annotationCount(), 2);
    editor.click(QStringLiteral("btn_undo"));
    QCOMPARE(editor.scene->annotationCount(), 1);
    // A shortcut clicks its button with a short animation.
    QTest::keyClick(&editor.dialog, Qt::Key_Z, Qt::ControlModifier);
    // The shortcut's delayed click means the count only drops after the event loop runs, hence the
    // retrying compare.
    QTRY_COMPARE(editor.scene->annotationCount(), 0);
    // With every annotation undone, the output equals the page converted to RGB888, the format
    // getImage returns.
    QCOMPARE(editor.dialog.getImage(), editor.page.convertToFormat(QImage::Format_RGB888));
}

void TestDialogImageEditor::zoomButtonsAndFit()
{
    Editor editor(QSize(2000, 3000));
    QVERIFY(QTest::qWaitForWindowExposed(&editor.dialog));
    QPushButton* in = editor.button(QStringLiteral("btn_zoomIn"));
    QPushButton* out = editor.button(QStringLiteral("btn_zoomOut"));
    const QSize view = editor.view->size();
    // The fit leaves a 5-pixel margin on each axis and takes the smaller ratio. For example, a
    // view of 880 by 560 would give min(0.4375, 0.185) = 0.185.
    const double fitted = std::min((view.width() - 5) / 2000.0, (view.height() - 5) / 3000.0);
    QCOMPARE(editor.scale(), fitted);
    QVERIFY(fitted > 0.1 && fitted < 0.3);
    QVERIFY(in->isEnabled() && out->isEnabled());
    editor.click(QStringLiteral("btn_zoomIn"));
    QVERIFY(editor.scale() > fitted);
    QVERIFY(editor.scale() == 0.2 || editor.scale() == 0.3);
    editor.click(QStringLiteral("btn_zoom"));
    QCOMPARE(editor.scale(), 1.0);
    // Ten clicks from 1.0 are more than enough to reach the 6.0 limit. Clicks past the limit leave
    // the scale unchanged, and the zoom-in button ends up disabled.
    for (int i = 0; i < 10; ++i)
        editor.click(QStringLiteral("btn_zoomIn"));
    QCOMPARE(editor.scale(), 6.0);
    QVERIFY(!in->isEnabled());
    // Twenty clicks bring the scale down to its 0.1 floor. At the floor the zoom-out button is
    // disabled and zoom-in is enabled again.
    for (int i = 0; i < 20; ++i)
        editor.click(QStringLiteral("btn_zoomOut"));
    QCOMPARE(editor.scale(), 0.1);
    QVERIFY(!out->isEnabled());
    QVERIFY(in->isEnabled());
    editor.click(QStringLiteral("btn_fit"));
    QCOMPARE(editor.scale(), fitted);
}

void TestDialogImageEditor::resizeRefitsOnlyAFittedView()
{
    Editor editor(QSize(2000, 3000));
    QVERIFY(QTest::qWaitForWindowExposed(&editor.dialog));
    const double before = editor.scale();
    editor.dialog.resize(900, 1000);
    // Making the window taller raises the fitted scale; the refit may come after the resize event,
    // so the check retries.
    QTRY_VERIFY(editor.scale() > before);
    editor.click(QStringLiteral("btn_zoomOut"));
    const double zoomed = editor.scale();
    editor.dialog.resize(900, 500);
    // Gives a deferred refit time to run, so an unchanged scale shows that a manually zoomed view
    // is not refitted.
    QTest::qWait(50);
    QCOMPARE(editor.scale(), zoomed);
}

void TestDialogImageEditor::oneBitPageComesBackAsColour()
{
    QImage mono = Fixtures::makePageQImage(200, 100, QImage::Format_Mono);
    // Different densities on the two axes show that each axis's resolution is carried through on
    // its own.
    mono.setDotsPerMeterX(11811);
    mono.setDotsPerMeterY(7874);
    Dialog_ImageEditor dialog;
    dialog.setImage(mono);
    const QImage rendered = dialog.getImage();
    QCOMPARE(rendered.format(), QImage::Format_RGB888);
    QCOMPARE(rendered.size(), mono.size());
    QCOMPARE(rendered.dotsPerMeterX(), 11811);
    QCOMPARE(rendered.dotsPerMeterY(), 7874);
    QCOMPARE(rendered, mono.convertToFormat(QImage::Format_RGB888));
}

TALOMA_TEST_MAIN(TestDialogImageEditor)
#include "tst_dialog_imageeditor.moc"

/*
 * The editor scene holds the page pixmap, the current AnnotationStyle, a ShapeTool chosen by the
 * mode and a TextTool for typed text. In drawing modes, a press inside the page makes the tool's
 * item and adds it to the scene and to m_history at once. Moves with a button held reshape the
 * item, and the release lets it go. In text mode, TextToolRule decides whether each press and
 * release goes to the open editor, opens a new one or commits it. undo discards an open editor
 * first, and otherwise deletes the newest item in m_history.
 */
#include "GraphicsScene.h"

#include "AnnotationFont.h"
#include "GraphicsTextEdit.h"
#include "ShapeTools.h"
#include "TextTool.h"
#include "TextToolRule.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>

namespace {

// Matches the dialog's starting text-size entry, 36.
constexpr int startFontSize = 36;

QPen startPen()
{
    // Round ends and corners: free-hand strokes of a wide pen stay smooth.
    return QPen(QBrush(QColor(255, 0, 0, 255)), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

GraphicsScene::GraphicsScene(QObject* parent)
    : QGraphicsScene(parent), m_text(std::make_unique<TextTool>(this))
{
    m_style.pen = startPen();
    m_style.brush = QBrush(QColor(255, 255, 255, 255), Qt::SolidPattern);
    // The family name is translatable; AnnotationFont swaps it for an installed Chinese-capable
    // family when that name is not installed.
    m_style.font = AnnotationFont::font(tr("SongTi"), startFontSize);
}

GraphicsScene::~GraphicsScene() = default;

void GraphicsScene::setPage(const QImage& page)
{
    // The open text and the pointers into the scene are dropped before clear() deletes every item,
    // so none of them is left pointing at a deleted item.
    m_text->discard();
    m_current = nullptr;
    m_history.clear();
    clear();
    m_page = addPixmap(QPixmap::fromImage(page));
    // Hit tests use the pixmap's rectangle, not a mask built from its pixels.
    m_page->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
    // The scene rectangle is pinned to the page size; pageRect() and the renderer's source both
    // rely on it.
    setSceneRect(QRectF(QPointF(0, 0), QSizeF(page.size())));
}

void GraphicsScene::setMode(int mode)
{
    // Commits before the mode changes, since commitText adds the text as an annotation.
    if (m_mode == ModeText && m_text->isOpen())
        commitText();
    m_mode = mode;
    // Text and none give a null tool, and mousePressEvent then draws nothing.
    m_tool = ShapeTool::forMode(mode);
    // Without this, a move after a mode change mid-drag would call extend on a new tool that has
    // no item.
    m_current = nullptr;
}

void GraphicsScene::setColor(const QColor& color)
{
    m_style.pen.setColor(color);
    m_style.brush.setColor(color);
    // Pen and brush changes affect only items begun later. The open text editor, however, is
    // recoloured at once.
    if (GraphicsTextEdit* editor = textEditor())
        editor->setColor(color);
}

void GraphicsScene::setPenWidth(int width)
{
    m_style.pen.setWidth(width);
}

void GraphicsScene::setFontPointSize(int pointSize)
{
    m_style.font.setPointSize(pointSize);
}

void GraphicsScene::undo()
{
    m_current = nullptr;
    // An open editor is undone first, and nothing in m_history is touched.
    if (m_text->isOpen()) {
        m_text->discard();
        return;
    }
    if (m_history.isEmpty())
        return;
    // removeItem hands the item back from the scene, so it is deleted here.
    QGraphicsItem* last = m_history.takeLast();
    removeItem(last);
    delete last;
}

GraphicsTextEdit* GraphicsScene::textEditor() const
{
    return m_text->editor();
}

void GraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The base class is left out on purpose: annotations are not selected
    // or dragged, a press always draws.
    m_button = int(event->button());
    const QPointF pos = event->scenePos();
    if (m_mode == ModeText) {
        // Saved so the following moves and the release go to the same place as this press.
        m_pressWentToEditor =
            TextToolRule::pressGoesToEditor(m_text->isOpen(), m_text->editorRect(), pos);
        if (m_pressWentToEditor)
            QGraphicsScene::mousePressEvent(event);
        return;
    }
    // Drawing starts on the page only: the page keeps its own scale.
    if (!m_tool || !pageRect().contains(pos))
        return;
    // The item enters the scene and m_history at the press, so annotationCount rises before the
    // release.
    m_current = m_tool->begin(pos, m_style);
    addAnnotation(m_current);
}

void GraphicsScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_mode == ModeText) {
        if (m_pressWentToEditor)
            QGraphicsScene::mouseMoveEvent(event);
        return;
    }
    // Positions outside the page are skipped, so the item keeps its last shape inside the page.
    if (!m_current || m_button == 0 || !pageRect().contains(event->scenePos()))
        return;
    m_tool->extend(event->scenePos());
}

void GraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    m_button = 0;
    // The item is finished whichever button drew it, so it no longer
    // follows the pointer.
    m_current = nullptr;
    // A right-button release goes to the base class and never opens or commits text.
    if (event->button() == Qt::RightButton) {
        m_pressWentToEditor = false;
        QGraphicsScene::mouseReleaseEvent(event);
        return;
    }
    if (m_mode == ModeText)
        textRelease(event);
}

void GraphicsScene::textRelease(QGraphicsSceneMouseEvent* event)
{
    // Cleared before the switch, so the next press starts fresh whichever branch runs.
    const bool pressWentToEditor = m_pressWentToEditor;
    m_pressWentToEditor = false;
    switch (TextToolRule::onRelease(m_text->isOpen(), pressWentToEditor, m_text->editorRect(),
                                    event->scenePos(), pageRect())) {
    case TextToolRule::Release::Nothing:
        break;
    case TextToolRule::Release::OpenEditor:
        // The new editor takes the font and pen colour current at the release.
        m_text->open(event->scenePos(), m_style.font, m_style.pen.color());
        break;
    case TextToolRule::Release::ToEditor:
        QGraphicsScene::mouseReleaseEvent(event);
        break;
    case TextToolRule::Release::Commit:
        commitText();
        break;
    }
}

void GraphicsScene::commitText()
{
    // Nothing is added when commit returns null.
    if (QGraphicsTextItem* item = m_text->commit(m_style.pen.color()))
        addAnnotation(item);
}

void GraphicsScene::addAnnotation(QGraphicsItem* item)
{
    // addItem gives the scene ownership; m_history only keeps the order for undo.
    addItem(item);
    m_history.append(item);
}

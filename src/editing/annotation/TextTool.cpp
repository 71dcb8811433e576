/*
 * Keeps one text editor open at a time. open() discards any editor already shown, then embeds a
 * new GraphicsTextEdit in the scene through a proxy. commit() turns the plain text into a separate
 * text item and then discards. discard() detaches the proxy and schedules its deletion.
 */
#include "TextTool.h"

#include "GraphicsTextEdit.h"
#include "TextToolRule.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsTextItem>

void TextTool::open(const QPointF& pos, const QFont& font, const QColor& color)
{
    discard();
    auto* editor = new GraphicsTextEdit(font, color);
    m_proxy = m_scene->addWidget(editor, Qt::FramelessWindowHint);
    m_proxy->setPos(pos);
    // The proxy takes scene focus and the editor inside it takes widget focus, and keystrokes
    // reach the text only with both.
    m_proxy->setFocus();
    editor->setFocus();
}

QRectF TextTool::editorRect() const
{
    if (!m_proxy)
        return QRectF();
    return m_proxy->sceneBoundingRect();
}

GraphicsTextEdit* TextTool::editor() const
{
    // The cast holds because open() is the only place m_proxy is set, and it always wraps a
    // GraphicsTextEdit.
    return m_proxy ? static_cast<GraphicsTextEdit*>(m_proxy->widget()) : nullptr;
}

QGraphicsTextItem* TextTool::commit(const QColor& color)
{
    GraphicsTextEdit* edit = editor();
    if (!edit)
        return nullptr;
    QGraphicsTextItem* item = nullptr;
    const QString text = edit->toPlainText();
    if (TextToolRule::leavesItem(text)) {
        item = new QGraphicsTextItem(text);
        item->setFont(edit->font());
        item->setDefaultTextColor(color);
        // Where the typed text stood: inside the editor's border.
        item->setPos(m_proxy->mapToScene(edit->viewport()->geometry().topLeft()));
    }
    // Discarding comes only after the text, font and position have been read, since it detaches
    // the proxy and schedules the editor's deletion.
    discard();
    return item;
}

void TextTool::discard()
{
    if (!m_proxy)
        return;
    QGraphicsProxyWidget* proxy = m_proxy;
    m_proxy.clear();
    m_scene->removeItem(proxy);
    // Later: the proxy may be in the middle of handling an event of its own.
    proxy->deleteLater();
}

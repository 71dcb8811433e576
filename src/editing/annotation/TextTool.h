// The text tool's editor on the page: opened by a click, shown in the scene
// through a frameless proxy, closed either into a text item (commit) or
// without one (discard). The scene owns the proxy and the editor in it.
#ifndef TALOMA_TEXTTOOL_H
#define TALOMA_TEXTTOOL_H

#include <QColor>
#include <QFont>
#include <QGraphicsProxyWidget>
#include <QPointF>
#include <QPointer>
#include <QRectF>

class GraphicsTextEdit;

class QGraphicsScene;
class QGraphicsTextItem;

class TextTool
{
public:
    explicit TextTool(QGraphicsScene* scene) : m_scene(scene) {}

    bool isOpen() const { return !m_proxy.isNull(); }
    // Opens an editor at pos (scene coordinates) and gives it the keyboard.
    void open(const QPointF& pos, const QFont& font, const QColor& color);
    // The editor's area in scene coordinates (empty when closed).
    QRectF editorRect() const;
    GraphicsTextEdit* editor() const;
    QGraphicsProxyWidget* proxy() const { return m_proxy; }

    // Closes the editor. The text item for what was typed, in the given
    // colour and the editor's font, placed where the text stood (not yet
    // in the scene; the caller adds it), or null when nothing was typed.
    QGraphicsTextItem* commit(const QColor& color);
    // Closes the editor and drops what was typed.
    void discard();

private:
    QGraphicsScene* m_scene;
    QPointer<QGraphicsProxyWidget> m_proxy;
};

#endif

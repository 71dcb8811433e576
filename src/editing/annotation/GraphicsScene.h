// The annotation editor's scene: the page as a picture at the bottom, each
// annotation an item above it. The mode picks the drawing tool; a press
// starts an item, moves reshape it, the release finishes it. Every finished
// item goes on the undo stack; undo removes the most recent one. The page
// picture is never removed and never moves, and the scene's rectangle stays
// the page's, so the rendered page keeps its scale.
//
// User-interface thread only. Items added to the scene belong to it.
#ifndef TALOMA_GRAPHICSSCENE_H
#define TALOMA_GRAPHICSSCENE_H

#include "AnnotationStyle.h"

#include <QGraphicsScene>
#include <QVector>

#include <memory>

class GraphicsTextEdit;
class QGraphicsPixmapItem;
class ShapeTool;
class TextTool;

class GraphicsScene : public QGraphicsScene
{
    Q_OBJECT

public:
    enum Mode
    {
        ModeNone = 0,
        ModeRect = 1,
        ModeEllipse = 2,
        ModeLine = 3,
        ModeText = 4,
        ModeArrow = 5,
        ModePen = 6
    };

    explicit GraphicsScene(QObject* parent = nullptr);
    ~GraphicsScene() override;

    // Replaces the page picture and drops every annotation.
    void setPage(const QImage& page);
    QRectF pageRect() const { return sceneRect(); }

    // Leaving text mode commits the open text.
    void setMode(int mode);
    int mode() const { return m_mode; }
    // Outline and fill colour of new items and the colour of the open text.
    void setColor(const QColor& color);
    void setPenWidth(int width);
    // For texts started later; an open editor keeps its font.
    void setFontPointSize(int pointSize);
    // Removes the most recent annotation; an open text editor counts as
    // the most recent one and closes without leaving its text.
    void undo();

    const AnnotationStyle& style() const { return m_style; }
    int annotationCount() const { return m_history.size(); }
    // The open text editor, or null.
    GraphicsTextEdit* textEditor() const;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void textRelease(QGraphicsSceneMouseEvent* event);
    void commitText();
    void addAnnotation(QGraphicsItem* item);

    int m_mode = ModeNone;
    AnnotationStyle m_style;
    QGraphicsPixmapItem* m_page = nullptr;
    std::unique_ptr<ShapeTool> m_tool;
    std::unique_ptr<TextTool> m_text;
    // The item being drawn, until the button is let go.
    QGraphicsItem* m_current = nullptr;
    // The button of the last press (Qt::MouseButton), 0 after a release.
    int m_button = 0;
    bool m_pressWentToEditor = false;
    // Finished annotations, oldest first.
    QVector<QGraphicsItem*> m_history;
};

#endif

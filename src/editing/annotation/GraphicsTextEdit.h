// The text editor of the text tool, shown in the scene through a proxy
// while a text is typed. It keeps its text colour (a text edit forgets the
// colour once all its text is deleted) and grows with its text.
#ifndef TALOMA_GRAPHICSTEXTEDIT_H
#define TALOMA_GRAPHICSTEXTEDIT_H

#include <QColor>
#include <QTextEdit>

class GraphicsTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    GraphicsTextEdit(const QFont& font, const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    // Recolours the typed text too: it becomes one item of one colour.
    void setColor(const QColor& color);

public slots:
    void on_textChanged();

private:
    QColor m_color;
};

#endif

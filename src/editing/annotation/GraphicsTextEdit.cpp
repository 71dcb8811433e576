/*
 * A text edit used as the scene's text editor. It is plain text only, with no scroll bars, frame
 * or context menu, a transparent background and a red border. Its first size is three 'M' advances
 * wide and one line high. On every text change it measures the widest line and the document's line
 * count and asks TextToolRule::grownSize for the new size. It remembers its colour and puts it
 * back on the cursor when the text becomes empty.
 */
#include "GraphicsTextEdit.h"

#include "TextToolRule.h"

#include <QFontMetrics>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

GraphicsTextEdit::GraphicsTextEdit(const QFont& font, const QColor& color, QWidget* parent)
    : QTextEdit(parent), m_color(color)
{
    // With no scroll bars, more text makes the widget resize instead of scroll.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFrameShape(QFrame::NoFrame);
    // Pasted rich text would bring its own fonts and colours.
    setAcceptRichText(false);
    setStyleSheet(
        QStringLiteral("QTextEdit{background-color: transparent; border: 3px solid red;}"));
    setFont(font);
    setTextColor(m_color);
    // Room for a few characters of the chosen size; the text makes it grow.
    const QFontMetrics metrics(font);
    // Example: an 'M' advance of 24 pixels asks for 72 pixels by one line spacing; an empty QSize
    // stands for no current size.
    resize(TextToolRule::grownSize(QSize(), metrics.horizontalAdvance(QLatin1Char('M')) * 3, 1,
                                   metrics.lineSpacing()));
    connect(this, &QTextEdit::textChanged, this, &GraphicsTextEdit::on_textChanged);
}

void GraphicsTextEdit::setColor(const QColor& color)
{
    m_color = color;
    QTextCharFormat format;
    format.setForeground(color);
    // Merging over the whole document recolours the text already typed; setTextColor then covers
    // what is typed next.
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(format);
    setTextColor(color);
}

void GraphicsTextEdit::on_textChanged()
{
    const QString text = toPlainText();
    const QFontMetrics metrics(font());
    int widest = 0;
    // Empty lines add nothing to the width but still count in the document's line count.
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The current size is passed in so grownSize can judge the new size against it.
    resize(TextToolRule::grownSize(size(), widest, document()->lineCount(), metrics.lineSpacing()));
    // Once all text is deleted the edit loses its colour, so the stored one is set again.
    if (text.isEmpty())
        setTextColor(m_color);
}

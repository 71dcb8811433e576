// The rules of the text tool, apart from the widgets: what a click does
// with or without an open text editor, when a typed text leaves an item on
// the page, and how the editor grows with its text.
#ifndef TALOMA_TEXTTOOLRULE_H
#define TALOMA_TEXTTOOLRULE_H

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

namespace TextToolRule {

enum class Release
{
    Nothing,    // no editor opened (the click missed the page)
    OpenEditor, // a new editor at the release point
    ToEditor,   // the editor handles the click (moves its cursor, selects)
    Commit      // the typed text becomes an item and the editor closes
};

// Whether a press goes to the open editor rather than to the drawing.
bool pressGoesToEditor(bool editorOpen, const QRectF& editorRect, const QPointF& pos);

// What a left-button release in text mode does. A click that started in the
// editor stays with it, wherever the button is let go (a selection dragged
// past its border).
Release onRelease(bool editorOpen, bool pressWentToEditor, const QRectF& editorRect,
                  const QPointF& pos, const QRectF& page);

// Whether a committed text leaves an item: nothing is added for a text with
// nothing visible, so Undo never has to remove an invisible item.
bool leavesItem(const QString& text);

// The editor's size for its text: wide enough for the widest line plus 20,
// tall enough for every line plus 40; it never shrinks.
QSize grownSize(const QSize& current, int widestLine, int lineCount, int lineSpacing);

} // namespace TextToolRule

#endif

/*
 * Decision functions for the text tool. They take the editor's state and rectangles as plain
 * values and hold no widget state.
 */
#include "TextToolRule.h"

#include <algorithm>

bool TextToolRule::pressGoesToEditor(bool editorOpen, const QRectF& editorRect, const QPointF& pos)
{
    return editorOpen && editorRect.contains(pos);
}

TextToolRule::Release TextToolRule::onRelease(bool editorOpen, bool pressWentToEditor,
                                              const QRectF& editorRect, const QPointF& pos,
                                              const QRectF& page)
{
    if (!editorOpen)
        return page.contains(pos) ? Release::OpenEditor : Release::Nothing;
    if (pressWentToEditor || editorRect.contains(pos))
        return Release::ToEditor;
    return Release::Commit;
}

bool TextToolRule::leavesItem(const QString& text)
{
    // trimmed() drops whitespace, so text of only spaces or newlines counts as empty.
    return !text.trimmed().isEmpty();
}

QSize TextToolRule::grownSize(const QSize& current, int widestLine, int lineCount, int lineSpacing)
{
    // For example, a current size of 100x50 with a widest line of 150, 3 lines and spacing 20
    // gives max(100, 170) x max(50, 100) = 170x100.
    return {std::max(current.width(), widestLine + 20),
            std::max(current.height(), lineCount * lineSpacing + 40)};
}

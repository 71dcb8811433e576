#include "XMLineEdit.h"

#include <QFocusEvent>
#include <QMouseEvent>

void XMLineEdit::focusInEvent(QFocusEvent* event)
{
    setText(text().split(QLatin1Char('/'), Qt::KeepEmptyParts).first());
    selectAll();
    // A click that gives the focus goes on to place the cursor, which would
    // drop the selection; it is made again when that click ends.
    m_selectAfterClick = event->reason() == Qt::MouseFocusReason;
    QLineEdit::focusInEvent(event);
}

void XMLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A drag that chose part of the page number keeps its choice.
    if (m_selectAfterClick && !hasSelectedText())
        selectAll();
    m_selectAfterClick = false;
}

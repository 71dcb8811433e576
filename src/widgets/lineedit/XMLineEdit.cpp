#include "XMLineEdit.h"

void XMLineEdit::focusInEvent(QFocusEvent* event)
{
    setText(text().split(QLatin1Char('/'), Qt::KeepEmptyParts).first());
    selectAll();
    QLineEdit::focusInEvent(event);
}

// What a new annotation is drawn with: the outline pen, the fill brush and
// the text font, as chosen in the editor's controls.
#ifndef TALOMA_ANNOTATIONSTYLE_H
#define TALOMA_ANNOTATIONSTYLE_H

#include <QBrush>
#include <QFont>
#include <QPen>

struct AnnotationStyle
{
    QPen pen;
    QBrush brush;
    QFont font;
};

#endif

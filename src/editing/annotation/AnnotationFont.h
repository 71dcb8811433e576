// The font of the text tool. The chosen family may be missing (it is a
// translated name); then an installed font that has Chinese characters
// takes its place, so Chinese text never shows as empty boxes.
#ifndef TALOMA_ANNOTATIONFONT_H
#define TALOMA_ANNOTATIONFONT_H

#include <QFont>
#include <QString>

namespace AnnotationFont {

// requested when it is installed and has Chinese characters; otherwise the
// first installed of a list of common CJK families, then any installed
// family with Chinese characters, then requested itself.
QString family(const QString& requested);

QFont font(const QString& requestedFamily, int pointSize);

} // namespace AnnotationFont

#endif

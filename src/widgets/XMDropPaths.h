// What a drop onto one of the widgets carries that they can open.
#ifndef TALOMA_XMDROPPATHS_H
#define TALOMA_XMDROPPATHS_H

#include <QStringList>

class QMimeData;

// The local file paths among the dropped URLs, in their order. A web
// address has no path and is left out; null data gives an empty list.
QStringList droppedLocalPaths(const QMimeData* data);

#endif

// A Windows icon file (.ico) holding several sizes of one picture: 32-bit
// device-independent bitmaps with their transparency mask below 256 pixels and
// a PNG for 256, the layout every icon reader (Qt's included) understands.
// Qt's own "ico" writer stores only one size, which is why this exists.
#ifndef TALOMA_SVGRENDER_ICOWRITER_H
#define TALOMA_SVGRENDER_ICOWRITER_H

#include <QByteArray>
#include <QImage>
#include <QVector>

// Each image 1..256 pixels per side; an empty array for anything else.
QByteArray encodeIco(const QVector<QImage>& images);

#endif

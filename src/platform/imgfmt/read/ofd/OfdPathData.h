// The small grammars inside OFD attributes: AbbreviatedData path commands,
// the "g N v" repeat shorthand of DeltaX/DeltaY, colour values and number
// lists. Pure functions; false means the text is damaged.
#ifndef TALOMA_OFDPATHDATA_H
#define TALOMA_OFDPATHDATA_H

#include <QColor>
#include <QPainterPath>
#include <QString>

#include <vector>

namespace imgfmt {

// M/S x y (start), L x y, Q x1 y1 x y, B x1 y1 x2 y2 x y, A rx ry angle
// large sweep x y, C (close). Numbers after a command's arguments repeat it.
bool parseAbbreviatedData(const QString& data, QPainterPath& path);

// "1 2 g 3 0.5 4" -> 1 2 0.5 0.5 0.5 4.
bool parseDeltas(const QString& text, std::vector<double>& deltas);

// A Value of 1 (grey), 3 (RGB) or 4 (CMYK) components, decimal or "#hex",
// in 0..2^bits-1; alpha 0..255.
bool parseOfdColor(const QString& value, int bitsPerComponent, int alpha, QColor& color);

// Whitespace- or comma-separated numbers, any count.
bool parseNumberList(const QString& text, std::vector<double>& numbers);

} // namespace imgfmt

#endif

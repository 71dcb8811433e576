// How the viewer sees the pixels of an XMImage: a QImage over the image's own
// buffer (no copy), and the colour of one pixel read from that buffer for
// the colour tooltip. Any thread; the QImage is valid only while the XMImage
// lives and keeps its buffer.
#ifndef TALOMA_VIEWPICTURE_H
#define TALOMA_VIEWPICTURE_H

#include "XMBase.h"

#include <QImage>
#include <QString>

namespace ViewPicture {

// A QImage sharing the image's pixels: type 1 as Format_Mono with the colour
// table {white, black} (bit 1 = black), 2 Grayscale8, 3 BGR888, 4 RGB888,
// 5 ARGB32 (B, G, R, A in memory on little-endian machines), 6 RGBA8888.
// A null QImage for a null handle or an unknown type.
QImage wrap(XMImage image);

struct Rgb
{
    int r = 0;
    int g = 0;
    int b = 0;
};

// The colour of pixel (x, y) decoded from the image's own buffer; false
// when the handle is null, the type unknown or the pixel outside.
bool pixelColour(XMImage image, int x, int y, Rgb* colour);

// The tooltip text: "X: .., Y: ..", "RGB(r, g, b)", "HTML(#RRGGBB)" on
// three lines, from the translated format.
QString colourText(int x, int y, const Rgb& colour);

} // namespace ViewPicture

#endif

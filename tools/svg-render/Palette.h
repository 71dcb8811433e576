// The colours shared by the pictures drawn in code; they match the palette
// the SVG sources use (see resources/icons/README.md).
#ifndef TALOMA_SVGRENDER_PALETTE_H
#define TALOMA_SVGRENDER_PALETTE_H

#include <QColor>

namespace palette {
inline QColor ink()
{
    return QColor(0x2E, 0x3A, 0x46);
}
inline QColor accent()
{
    return QColor(0x2B, 0x7D, 0xE9);
}
inline QColor accentLight()
{
    return QColor(0xCF, 0xE0, 0xF8);
}
inline QColor mist()
{
    return QColor(0xDC, 0xE4, 0xEC);
}
inline QColor paper()
{
    return QColor(0xFF, 0xFF, 0xFF);
}
inline QColor scannerBlack()
{
    return QColor(0x16, 0x17, 0x19);
}
inline QColor creamPaper()
{
    return QColor(0xEE, 0xE2, 0xBE);
}
} // namespace palette

#endif

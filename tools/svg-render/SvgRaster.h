// Rasterising the hand-written SVG sources with QtSvg.
#ifndef TALOMA_SVGRENDER_SVGRASTER_H
#define TALOMA_SVGRENDER_SVGRASTER_H

#include <QImage>
#include <QSize>
#include <QString>

// The SVG's view box scaled to exactly `size` (straight ARGB32, transparent
// background). A null image and a message when the file is missing or is not
// an SVG that QtSvg can draw.
QImage renderSvg(const QString& svgPath, const QSize& size, QString* error);

#endif

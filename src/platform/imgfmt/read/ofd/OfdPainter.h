// Draws OFD path and text objects with QPainter. pageToDevice maps page
// millimetres (the page box's top-left at 0, 0) to device pixels.
#ifndef TALOMA_OFDPAINTER_H
#define TALOMA_OFDPAINTER_H

#include "OfdGraphics.h"

#include <QFont>
#include <QPainter>
#include <QTransform>

#include <functional>
#include <string>

namespace imgfmt {

class OfdPackage;

// The family that draws a Font resource ID (for text clip areas).
using OfdFontLookup = std::function<QString(const std::string& fontId)>;

void drawOfdPath(QPainter& painter, const QTransform& pageToDevice, const OfdPathObject& path,
                 const OfdFontLookup& fonts);

// False when text cannot be drawn in this process (no GUI application, so
// no font database).
bool ofdTextAvailable();

// The family that draws a font resource: its embedded file when the
// package holds a usable one, else an installed font of that name, else a
// CJK serif or sans font chosen by the name. font may be null.
QString ofdFontFamily(const OfdFont* font, const OfdPackage& package);

void drawOfdText(QPainter& painter, const QTransform& pageToDevice, const OfdTextObject& text,
                 const QString& family, const OfdFontLookup& fonts);

// The glyph outlines of a text object in its own space.
QPainterPath ofdTextOutline(const OfdTextObject& text, const QString& family);

} // namespace imgfmt

#endif

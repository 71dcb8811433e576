// Draws OFD path and text objects with QPainter. pageToDevice maps page
// millimetres (the page box's top-left at 0, 0) to device pixels.
#ifndef TALOMA_OFDPAINTER_H
#define TALOMA_OFDPAINTER_H

#include "OfdGraphics.h"

#include <QFont>
#include <QPainter>
#include <QRawFont>
#include <QTransform>

#include <functional>
#include <string>

namespace imgfmt {

class OfdPackage;

// What draws a Font resource: the family, and the embedded font file
// itself when the text names glyph indices (CGTransform) of it.
struct OfdTextFont
{
    QString family;
    QRawFont raw; // invalid without a usable embedded file
};

// The font of a Font resource ID; glyphs asks for the raw font too.
using OfdFontLookup = std::function<const OfdTextFont&(const std::string& fontId, bool glyphs)>;

void drawOfdPath(QPainter& painter, const QTransform& pageToDevice, const OfdPathObject& path,
                 const OfdFontLookup& fonts);

// False when text cannot be drawn in this process (no GUI application, so
// no font database).
bool ofdTextAvailable();

// The family that draws a font resource: its embedded file when the
// package holds a usable one, else an installed font of that name, else a
// CJK serif or sans font chosen by the name. font may be null.
QString ofdFontFamily(const OfdFont* font, const OfdPackage& package);
// The embedded font file as a raw font (invalid when there is none usable).
QRawFont ofdEmbeddedRawFont(const OfdFont* font, const OfdPackage& package);

void drawOfdText(QPainter& painter, const QTransform& pageToDevice, const OfdTextObject& text,
                 const OfdFontLookup& fonts);

// The glyph outlines of a text object in its own space: each glyph turned
// by CharDirection, the next one placed by the deltas or else along
// ReadDirection; CGTransform glyph indices when face.raw is valid, the
// characters otherwise.
QPainterPath ofdTextOutline(const OfdTextObject& text, const OfdTextFont& face);

} // namespace imgfmt

#endif

// The vector and text objects of an OFD page as the page renderer draws
// them. Coordinates are millimetres in the object's own space: Boundary's
// top-left is the origin, CTM maps object space into it.
#ifndef TALOMA_OFDGRAPHICS_H
#define TALOMA_OFDGRAPHICS_H

#include <QColor>
#include <QString>
#include <QTransform>
#include <QVector>

#include <memory>
#include <string>
#include <vector>

namespace imgfmt {

struct OfdBox
{
    double x = 0, y = 0, w = 0, h = 0;
};

struct OfdTextObject;

// A clip region: the areas of one Clip element, each its path (or text
// outlines) and CTM. Areas are taken in the clipped object's own space
// (after its CTM); the area's CTM and then the Path's or Text's own CTM map
// the path data or glyphs into it.
struct OfdClipArea
{
    double ctm[6] = {1, 0, 0, 1, 0, 0};
    double pathCtm[6] = {1, 0, 0, 1, 0, 0};
    QString data;                        // AbbreviatedData
    std::shared_ptr<OfdTextObject> text; // a Text area instead of a Path
};

// Where a colour's components come from, resolved once the document's
// colour spaces are known: a ColorSpace resource (or the document's
// default one) and either Value or an Index into the space's Palette.
struct OfdColorSource
{
    bool given = false;
    std::string space; // ColorSpace resource ID, empty for the default
    int index = -1;    // Palette entry, -1 for Value
    QString value;
    int alpha = 255;
};

// A ColorSpace resource: its components (1 Gray, 3 RGB, 4 CMYK), bits per
// component and palette entries (CV values).
struct OfdColorSpace
{
    int components = 3;
    int bits = 8;
    std::vector<QString> palette;
};

struct OfdClip
{
    std::vector<OfdClipArea> areas; // united
};

// Which style values an object or DrawParam gives itself; the rest come
// from its DrawParam chain or the defaults.
enum OfdStyleBit : unsigned
{
    kOfdLineWidth = 1,
    kOfdJoin = 2,
    kOfdCap = 4,
    kOfdMiterLimit = 8,
    kOfdDashOffset = 16,
    kOfdDashPattern = 32,
    kOfdFillColor = 64,
    kOfdStrokeColor = 128,
};

// What PathObject, TextObject and DrawParam share.
struct OfdGraphicState
{
    OfdBox boundary;
    double ctm[6] = {1, 0, 0, 1, 0, 0};
    std::string drawParam; // DrawParam resource ID
    unsigned given = 0;    // OfdStyleBit set
    double alpha = 1;      // the object's Alpha, over its colours
    bool fill = false, stroke = true;
    QColor fillColor = Qt::black, strokeColor = Qt::black;
    double lineWidth = 0.353;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    Qt::PenCapStyle cap = Qt::FlatCap;
    double miterLimit = 3.528;
    double dashOffset = 0;
    QVector<double> dashPattern; // millimetres, empty for solid
    std::vector<OfdClip> clips;  // intersected
    OfdColorSource fillSource, strokeSource;
    // Maps the object's boundary space into page space: identity, or the
    // placement of the composite graphic unit the object belongs to.
    QTransform outer;
};

struct OfdPathObject : OfdGraphicState
{
    QString data;         // AbbreviatedData
    bool evenOdd = false; // Rule="Even-Odd"
};

// One run of text: X/Y is the first glyph's baseline origin, each delta the
// advance to the next glyph.
struct OfdTextCode
{
    bool hasX = false, hasY = false;
    double x = 0, y = 0;
    std::vector<double> deltaX, deltaY;
    QString text;
};

// A CGTransform: characters position .. position + count - 1 of one
// TextCode drawn as the given glyph indices of the embedded font.
struct OfdGlyphMap
{
    size_t code = 0; // the TextCode it applies to
    int position = 0, count = 1;
    std::vector<unsigned> glyphs;
};

struct OfdTextObject : OfdGraphicState
{
    OfdTextObject()
    {
        fill = true;
        stroke = false;
    }
    std::string fontId;
    double size = 0; // glyph height in millimetres
    double hScale = 1;
    int weight = 400;
    bool italic = false;
    int readDirection = 0; // 0, 90, 180, 270: where the next glyph goes
    int charDirection = 0; // 0, 90, 180, 270: clockwise turn of each glyph
    std::vector<OfdTextCode> codes;
    std::vector<OfdGlyphMap> glyphMaps;
};

// A DrawParam resource: style values and the DrawParam it refines.
struct OfdDrawParam
{
    OfdGraphicState style;
    std::string relative;
};

// A Font resource: the embedded file (normalised package path) if any.
struct OfdFont
{
    QString fontName, familyName;
    bool bold = false, italic = false, serif = false;
    std::string file;
};

} // namespace imgfmt

#endif

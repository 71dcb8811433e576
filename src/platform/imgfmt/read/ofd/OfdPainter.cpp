// QPainter drawing of OFD vector and text objects (see OfdPainter.h).
#include "OfdPainter.h"

#include "OfdPackage.h"
#include "OfdPathData.h"
#include "XMBase.h"

#include <QCryptographicHash>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainterPath>

#include <cmath>
#include <map>
#include <mutex>

namespace imgfmt {

namespace {

// Upper bound in bytes (64 MiB) handed to package.read whenever an embedded font file is loaded,
// here and in ofdEmbeddedRawFont.
constexpr uint64_t kMaxFontBytes = 64ull << 20;
// Glyph outlines are made at this pixel size and scaled to the text's size,
// so small sizes in millimetres keep their exact proportions.
constexpr double kOutlineSize = 200;

// Reads six doubles in QTransform's own order (m11, m12, m21, m22, dx, dy), so an OFD CTM {1 0 0 1
// 5 3} becomes a pure shift by 5, 3.
QTransform toTransform(const double* m)
{
    return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

// Qt composes row-vector transforms left to right, so a point is first moved by the Boundary
// origin, then by outer, then into device pixels; with identity outer, object point 0, 0 of a
// Boundary at 10, 20 lands on page point 10, 20.
QTransform boundarySpace(const QTransform& pageToDevice, const OfdGraphicState& state)
{
    return QTransform::fromTranslate(state.boundary.x, state.boundary.y) * state.outer *
           pageToDevice;
}

// Clip areas are given in the object's own space (its CTM applies), each
// through the area's CTM and its path's.
void applyClips(QPainter& painter, const QTransform& pageToDevice, const OfdGraphicState& state,
                const OfdFontLookup& fonts)
{
    if (state.clips.empty())
        return;
    // Set once for every clip, so clip paths are read in the object's CTM space; the caller sets
    // the object's own transform only after this returns.
    painter.setTransform(toTransform(state.ctm) * boundarySpace(pageToDevice, state));
    for (const OfdClip& clip : state.clips) {
        if (clip.areas.empty())
            continue;
        QPainterPath region;
        for (const OfdClipArea& area : clip.areas) {
            QPainterPath path;
            if (area.text && !ofdTextAvailable())
                continue; // glyphs need a font database; the area is left out
            if (area.text)
                path = ofdTextOutline(*area.text, fonts(area.text->fontId, false));
            else
                parseAbbreviatedData(area.data, path);
            // Each area's path goes through its pathCtm first and then the area's CTM, before
            // joining the region.
            region.addPath((toTransform(area.pathCtm) * toTransform(area.ctm)).map(path));
        }
        // Areas of one clip are united into a single region, while successive clips intersect, so
        // each further clip can only shrink the drawable area.
        painter.setClipPath(region, Qt::IntersectClip);
    }
}

QPen makePen(const OfdGraphicState& state)
{
    QPen pen(state.strokeColor, state.lineWidth, Qt::SolidLine, state.cap, state.join);
    // Qt's miter limit counts pen widths, so the length is divided by the width; for example,
    // 3.528 over a 0.353 width gives about 10, and a zero width falls back to 2.
    pen.setMiterLimit(state.lineWidth > 0 ? state.miterLimit / state.lineWidth : 2);
    if (!state.dashPattern.isEmpty() && state.lineWidth > 0) {
        // Qt measures dashes in line widths; an odd list repeats as in PostScript.
        QVector<double> pattern;
        // An odd-length list is appended twice so dashes and gaps keep alternating: {2 1 3}
        // becomes {2 1 3 2 1 3}. Each entry is kept at 1e-3 or more, so a zero entry still stays
        // positive.
        const int repeat = state.dashPattern.size() % 2 ? 2 : 1;
        for (int r = 0; r < repeat; ++r)
            for (double d : state.dashPattern)
                pattern.append(std::max(d, 1e-3) / state.lineWidth);
        pen.setDashPattern(pattern);
        // The offset is converted into line widths as well, to match the pattern's units.
        pen.setDashOffset(state.dashOffset / state.lineWidth);
    }
    return pen;
}

void paint(QPainter& painter, const QPainterPath& path, const OfdGraphicState& state)
{
    // Alpha goes through the painter's opacity, not the colours; the fill is drawn before the
    // stroke, so the stroke lies on top.
    painter.setOpacity(state.alpha);
    if (state.fill && state.fillColor.alpha() > 0)
        painter.fillPath(path, state.fillColor);
    if (state.stroke && state.strokeColor.alpha() > 0)
        painter.strokePath(path, makePen(state));
}

// Case-insensitive substring test: "sans" or the listed CJK character rules serif out before any
// serif fragment is checked, so "Times New Roman" gives true but "Noto Sans Serif" gives false.
bool nameLooksSerif(const QString& name)
{
    static const char* const serifNames[] = {"宋",  "明",   "仿",    "楷",    "song",  "ming",
                                             "kai", "fang", "serif", "times", "roman", "georgia"};
    const QString lower = name.toLower();
    if (lower.contains(QLatin1String("sans")) || lower.contains(QStringLiteral("黑")))
        return false;
    for (const char* s : serifNames)
        if (lower.contains(QString::fromUtf8(s)))
            return true;
    return false;
}

// Fonts are registered once per distinct file content, keyed by SHA-1, so one file used on many
// pages or documents is added to the font database a single time. The file is read and hashed
// outside the lock, and only the map and registration are serialised.
QString embeddedFamily(const OfdFont& font, const OfdPackage& package)
{
    static std::mutex mutex;
    static std::map<QByteArray, QString> registered; // file digest -> family
    std::string bytes;
    if (package.read(font.file, kMaxFontBytes, bytes) != XM_OK)
        return QString();
    const QByteArray data(bytes.data(), int(bytes.size()));
    const QByteArray digest = QCryptographicHash::hash(data, QCryptographicHash::Sha1);
    std::lock_guard<std::mutex> lock(mutex);
    const auto it = registered.find(digest);
    if (it != registered.end())
        return it->second;
    // A negative id means Qt rejected the data; that case caches an empty family, so ofdFontFamily
    // falls back without reading the file again.
    const int id = QFontDatabase::addApplicationFontFromData(data);
    const QStringList families =
        id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    const QString family = families.isEmpty() ? QString() : families.first();
    registered[digest] = family; // also remembers a file that failed
    return family;
}

} // namespace

void drawOfdPath(QPainter& painter, const QTransform& pageToDevice, const OfdPathObject& object,
                 const OfdFontLookup& fonts)
{
    QPainterPath path;
    // Path data that fails to parse draws nothing at all, rather than a partial shape.
    if (!parseAbbreviatedData(object.data, path))
        return;
    path.setFillRule(object.evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    painter.save();
    // Clips go first because applyClips sets its own transform; save/restore keeps both the clip
    // and the transform local to this object.
    applyClips(painter, pageToDevice, object, fonts);
    painter.setTransform(toTransform(object.ctm) * boundarySpace(pageToDevice, object));
    paint(painter, path, object);
    painter.restore();
}

bool ofdTextAvailable()
{
    // Only a QGuiApplication makes this true; a plain QCoreApplication or no application at all
    // gives false.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QString ofdFontFamily(const OfdFont* font, const OfdPackage& package)
{
    // Fallback order: embedded family, then an installed font whose name matches fontName or else
    // familyName (case-insensitive), then a Noto CJK serif or sans family.
    if (font && !font->file.empty()) {
        const QString family = embeddedFamily(*font, package);
        if (!family.isEmpty())
            return family;
        XMBase_WriteInfo(2, "OFD: embedded font %s unusable, an installed font stands in",
                         font->file.c_str());
    }
    const QString name = font ? font->fontName : QString();
    const QString familyName = font ? font->familyName : QString();
    const QStringList installed = QFontDatabase().families();
    for (const QString& candidate : {name, familyName})
        if (!candidate.isEmpty() && installed.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    // A null font always gets the sans family; otherwise the Serif flag or either name heuristic
    // picks serif.
    const bool serif = font && (font->serif || nameLooksSerif(name) || nameLooksSerif(familyName));
    return serif ? QStringLiteral("Noto Serif CJK SC") : QStringLiteral("Noto Sans CJK SC");
}

QRawFont ofdEmbeddedRawFont(const OfdFont* font, const OfdPackage& package)
{
    std::string bytes;
    // Unlike embeddedFamily, this reads the file each time it is called. It builds the raw font at
    // kOutlineSize without hinting, so glyph outlines scale without distortion.
    if (!font || font->file.empty() || package.read(font->file, kMaxFontBytes, bytes) != XM_OK)
        return QRawFont();
    return QRawFont(QByteArray(bytes.data(), int(bytes.size())), kOutlineSize,
                    QFont::PreferNoHinting);
}

namespace {

// Characters of one TextCode drawn as glyph indices: character -> glyphs
// (empty for the later characters of a span many characters make).
std::map<int, std::vector<unsigned>> mappedGlyphs(const OfdTextObject& object, size_t code)
{
    // Only maps whose code equals this TextCode's index take part. When count equals the number of
    // glyphs, each character gets one glyph. Otherwise the first character takes all the glyphs
    // and the rest get empty lists, which draw nothing and advance zero: position 2, count 3,
    // glyphs {7 8} gives 2→{7 8}, 3→{}, 4→{}. A later map overwrites any overlapping earlier one.
    std::map<int, std::vector<unsigned>> mapped;
    for (const OfdGlyphMap& map : object.glyphMaps) {
        if (map.code != code)
            continue;
        if (size_t(map.count) == map.glyphs.size()) {
            for (int j = 0; j < map.count; ++j)
                mapped[map.position + j] = {map.glyphs[size_t(j)]};
            continue;
        }
        mapped[map.position] = map.glyphs;
        for (int j = 1; j < map.count; ++j)
            mapped[map.position + j] = {};
    }
    return mapped;
}

// The outline of glyph indices set side by side; advance gets their width.
QPainterPath rawGlyphs(const QRawFont& raw, const std::vector<unsigned>& indices, double& advance)
{
    QPainterPath path;
    // The advance is in the raw font's pixel units, kOutlineSize per em, which is the unit
    // layOutGlyphs expects.
    advance = 0;
    for (unsigned index : indices) {
        const QVector<quint32> one{quint32(index)};
        path.addPath(raw.pathForGlyph(index).translated(advance, 0));
        const QVector<QPointF> advances = raw.advancesForGlyphIndexes(one);
        advance += advances.isEmpty() ? 0 : advances.first().x();
    }
    return path;
}

} // namespace

namespace {

QFont outlineFont(const OfdTextObject& object, const QString& family)
{
    QFont font(family);
    font.setPixelSize(int(kOutlineSize));
    font.setItalic(object.italic);
    // Weights of 600 and above give bold; any lighter weight keeps the family's default.
    if (object.weight >= 600)
        font.setWeight(QFont::Bold);
    return font;
}

// Walks the glyphs of a text object: place(x, y, character, mapped glyphs
// or null) handles the glyph whose origin is x, y in object space and
// returns its advance in outline units (kOutlineSize pixels per em).
template <typename Place>
void layOutGlyphs(const OfdTextObject& object, const OfdTextFont& face, Place place)
{
    // k turns outline units into object units; for example, size 3.5 gives k = 0.0175, so a
    // 200-unit advance moves the pen 3.5.
    const double k = object.size / kOutlineSize;
    const int direction = object.readDirection;
    double x = 0, y = 0;
    for (size_t c = 0; c < object.codes.size(); ++c) {
        const OfdTextCode& code = object.codes[c];
        // An explicit X or Y resets the pen position; without one, a TextCode continues from where
        // the previous one ended.
        if (code.hasX)
            x = code.x;
        if (code.hasY)
            y = code.y;
        const auto mapped =
            face.raw.isValid() ? mappedGlyphs(object, c) : std::map<int, std::vector<unsigned>>();
        const QVector<uint> chars = code.text.toUcs4();
        for (int i = 0; i < chars.size(); ++i) {
            const auto found = mapped.find(i);
            const double advance =
                place(x, y, chars[i], found == mapped.end() ? nullptr : &found->second) * k *
                object.hScale;
            // A delta, when given, replaces the glyph's advance for that gap; past the end of
            // deltaX, directions 0 and 180 step by the scaled advance. With direction 0, DeltaX
            // {4} and text "ABC": after A x grows by 4, after B by B's advance.
            if (size_t(i) < code.deltaX.size())
                x += code.deltaX[size_t(i)];
            else if (direction == 0 || direction == 180)
                x += direction == 0 ? advance : -advance;
            if (size_t(i) < code.deltaY.size())
                y += code.deltaY[size_t(i)];
            else if (direction == 90 || direction == 270)
                y += direction == 90 ? object.size : -object.size; // one em per glyph
        }
    }
}

// Plain filled text drawn upright at a small size goes through the
// painter's glyph cache, each glyph rasterised once per size instead of
// filled as an outline every time. False (nothing drawn) for anything
// else: stroked, turned, stretched, synthetic styles, mapped glyphs,
// characters the font lacks.
bool drawCachedGlyphs(QPainter& painter, const QTransform& toDevice, const OfdTextObject& object,
                      const OfdTextFont& face)
{
    constexpr double kMaxCachedPixels = 48;
    // The device transform must be at most translate-plus-scale, with a positive scale that is
    // equal on both axes within a relative 1e-9.
    if (object.stroke || !object.fill || object.italic || object.weight >= 600 ||
        object.charDirection != 0 || object.hScale != 1 || !object.glyphMaps.empty() ||
        toDevice.type() > QTransform::TxScale || toDevice.m11() <= 0 ||
        std::fabs(toDevice.m11() - toDevice.m22()) > 1e-9 * toDevice.m11())
        return false;
    // For example, size 3.5 at 4 px per unit gives 14 px and is cached; at 23.6 px per unit it
    // gives about 82.6 px, which exceeds the cap, so the outline path is used.
    const double pixelSize = object.size * toDevice.m11();
    if (pixelSize < 1 || pixelSize > kMaxCachedPixels)
        return false;
    const QFont font = outlineFont(object, face.family);
    QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return false;
    // Metrics stay at the outline size, so each advance returned is in outline units, even though
    // the raw font is resized.
    const QFontMetricsF metrics(font);
    raw.setPixelSize(pixelSize);
    QVector<quint32> indexes;
    QVector<QPointF> positions;
    bool usable = true;
    layOutGlyphs(object, face, [&](double x, double y, uint ch, const std::vector<unsigned>*) {
        const QString text = QString::fromUcs4(&ch, 1);
        const QVector<quint32> index = raw.glyphIndexesForString(text);
        // A character that yields more or fewer than one glyph, or glyph 0 for a non-blank
        // character, rejects the whole run, so nothing is drawn half-way. Blank characters still
        // advance but add no glyph.
        if (index.size() != 1 || (index.first() == 0 && !text.trimmed().isEmpty()))
            usable = false;
        else if (!text.trimmed().isEmpty()) {
            indexes.append(index.first());
            positions.append(toDevice.map(QPointF(x, y)));
        }
        return metrics.horizontalAdvance(text);
    });
    if (!usable)
        return false;
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    // Positions are already in device pixels, so the transform is reset to avoid scaling them
    // twice; drawGlyphRun colours glyphs with the pen.
    painter.setTransform(QTransform());
    painter.setOpacity(object.alpha);
    painter.setPen(object.fillColor);
    painter.drawGlyphRun(QPointF(0, 0), run);
    return true;
}

} // namespace

QPainterPath ofdTextOutline(const OfdTextObject& object, const OfdTextFont& face)
{
    const QFont font = outlineFont(object, face.family);
    const QFontMetricsF metrics(font);
    const double k = object.size / kOutlineSize;
    // Each glyph is built at the origin at 200 px, scaled by k (with hScale across), turned by
    // CharDirection, and only then moved to its pen position.
    const QTransform glyphShape =
        QTransform::fromScale(k * object.hScale, k) * QTransform().rotate(object.charDirection);
    QPainterPath glyphs;
    layOutGlyphs(object, face,
                 [&](double x, double y, uint ch, const std::vector<unsigned>* mapped) {
                     QPainterPath glyph;
                     double advance = 0;
                     if (mapped) {
                         glyph = rawGlyphs(face.raw, *mapped, advance);
                     } else {
                         const QString text = QString::fromUcs4(&ch, 1);
                         glyph.addText(0, 0, font, text);
                         advance = metrics.horizontalAdvance(text);
                     }
                     glyphs.addPath((glyphShape * QTransform::fromTranslate(x, y)).map(glyph));
                     return advance;
                 });
    // Winding fill keeps the overlapping contours of neighbouring glyphs filled.
    glyphs.setFillRule(Qt::WindingFill);
    return glyphs;
}

void drawOfdText(QPainter& painter, const QTransform& pageToDevice, const OfdTextObject& object,
                 const OfdFontLookup& fonts)
{
    // The raw font is requested only when the text has glyph maps.
    const OfdTextFont& face = fonts(object.fontId, !object.glyphMaps.empty());
    const QTransform toDevice = toTransform(object.ctm) * boundarySpace(pageToDevice, object);
    painter.save();
    applyClips(painter, pageToDevice, object, fonts);
    if (!drawCachedGlyphs(painter, toDevice, object, face)) {
        painter.setTransform(toDevice);
        paint(painter, ofdTextOutline(object, face), object);
    }
    painter.restore();
}

} // namespace imgfmt

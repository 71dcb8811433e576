// QPainter drawing of OFD vector and text objects (see OfdPainter.h).
#include "OfdPainter.h"

#include "OfdPackage.h"
#include "OfdPathData.h"
#include "XMBase.h"

#include <QCryptographicHash>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>

#include <cmath>
#include <map>
#include <mutex>

namespace imgfmt {

namespace {

constexpr uint64_t kMaxFontBytes = 64ull << 20;
// Glyph outlines are made at this pixel size and scaled to the text's size,
// so small sizes in millimetres keep their exact proportions.
constexpr double kOutlineSize = 200;

QTransform toTransform(const double* m)
{
    return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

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
            region.addPath((toTransform(area.pathCtm) * toTransform(area.ctm)).map(path));
        }
        painter.setClipPath(region, Qt::IntersectClip);
    }
}

QPen makePen(const OfdGraphicState& state)
{
    QPen pen(state.strokeColor, state.lineWidth, Qt::SolidLine, state.cap, state.join);
    pen.setMiterLimit(state.lineWidth > 0 ? state.miterLimit / state.lineWidth : 2);
    if (!state.dashPattern.isEmpty() && state.lineWidth > 0) {
        // Qt measures dashes in line widths; an odd list repeats as in PostScript.
        QVector<double> pattern;
        const int repeat = state.dashPattern.size() % 2 ? 2 : 1;
        for (int r = 0; r < repeat; ++r)
            for (double d : state.dashPattern)
                pattern.append(std::max(d, 1e-3) / state.lineWidth);
        pen.setDashPattern(pattern);
        pen.setDashOffset(state.dashOffset / state.lineWidth);
    }
    return pen;
}

void paint(QPainter& painter, const QPainterPath& path, const OfdGraphicState& state)
{
    painter.setOpacity(state.alpha);
    if (state.fill && state.fillColor.alpha() > 0)
        painter.fillPath(path, state.fillColor);
    if (state.stroke && state.strokeColor.alpha() > 0)
        painter.strokePath(path, makePen(state));
}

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
    if (!parseAbbreviatedData(object.data, path))
        return;
    path.setFillRule(object.evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    painter.save();
    applyClips(painter, pageToDevice, object, fonts);
    painter.setTransform(toTransform(object.ctm) * boundarySpace(pageToDevice, object));
    paint(painter, path, object);
    painter.restore();
}

bool ofdTextAvailable()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QString ofdFontFamily(const OfdFont* font, const OfdPackage& package)
{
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
    const bool serif = font && (font->serif || nameLooksSerif(name) || nameLooksSerif(familyName));
    return serif ? QStringLiteral("Noto Serif CJK SC") : QStringLiteral("Noto Sans CJK SC");
}

QRawFont ofdEmbeddedRawFont(const OfdFont* font, const OfdPackage& package)
{
    std::string bytes;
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

QPainterPath ofdTextOutline(const OfdTextObject& object, const OfdTextFont& face)
{
    QFont font(face.family);
    font.setPixelSize(int(kOutlineSize));
    font.setItalic(object.italic);
    if (object.weight >= 600)
        font.setWeight(QFont::Bold);
    const QFontMetricsF metrics(font);
    const double k = object.size / kOutlineSize;
    const QTransform glyphShape =
        QTransform::fromScale(k * object.hScale, k) * QTransform().rotate(object.charDirection);
    const int direction = object.readDirection;
    QPainterPath glyphs;
    double x = 0, y = 0;
    for (size_t c = 0; c < object.codes.size(); ++c) {
        const OfdTextCode& code = object.codes[c];
        if (code.hasX)
            x = code.x;
        if (code.hasY)
            y = code.y;
        const auto mapped =
            face.raw.isValid() ? mappedGlyphs(object, c) : std::map<int, std::vector<unsigned>>();
        const QVector<uint> chars = code.text.toUcs4();
        for (int i = 0; i < chars.size(); ++i) {
            QPainterPath glyph;
            double advance = 0;
            const auto found = mapped.find(i);
            if (found != mapped.end()) {
                glyph = rawGlyphs(face.raw, found->second, advance);
            } else {
                const QString ch = QString::fromUcs4(&chars[i], 1);
                glyph.addText(0, 0, font, ch);
                advance = metrics.horizontalAdvance(ch);
            }
            glyphs.addPath((glyphShape * QTransform::fromTranslate(x, y)).map(glyph));
            advance *= k * object.hScale;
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
    glyphs.setFillRule(Qt::WindingFill);
    return glyphs;
}

void drawOfdText(QPainter& painter, const QTransform& pageToDevice, const OfdTextObject& object,
                 const OfdFontLookup& fonts)
{
    const QPainterPath glyphs =
        ofdTextOutline(object, fonts(object.fontId, !object.glyphMaps.empty()));
    painter.save();
    applyClips(painter, pageToDevice, object, fonts);
    painter.setTransform(toTransform(object.ctm) * boundarySpace(pageToDevice, object));
    paint(painter, glyphs, object);
    painter.restore();
}

} // namespace imgfmt

// PathObject and TextObject attributes and children (see OfdObjectParser.h).
#include "OfdObjectParser.h"

#include "OfdDocument.h"
#include "OfdPathData.h"
#include "XMBase.h"

#include <QPainterPath>

#include <cmath>

namespace imgfmt {

namespace {

// The search is linear and matches the exact name. The value is trimmed, and an absent attribute
// gives an empty string.
QString attribute(const QXmlStreamAttributes& attributes, const char* name)
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == QLatin1String(name))
            return a.value().toString().trimmed();
    return QString();
}

// This succeeds only when the text holds exactly count numbers. out is written only then, so a
// failure leaves it unchanged.
bool readNumbers(const QString& text, double* out, size_t count)
{
    std::vector<double> v;
    if (!parseNumberList(text, v) || v.size() != count)
        return false;
    std::copy(v.begin(), v.end(), out);
    return true;
}

// An optional number: absent leaves the default, damaged fails.
bool readNumber(const QXmlStreamAttributes& attributes, const char* name, double& value)
{
    const QString text = attribute(attributes, name);
    // Empty text, whether absent or only spaces, keeps value; any other text must be exactly one
    // number.
    return text.isEmpty() || readNumbers(text, &value, 1);
}

bool readFlag(const QXmlStreamAttributes& attributes, const char* name, bool& value)
{
    // Only true, false, 1 or 0 (in any case) change value; anything else keeps it, and the result
    // is always true.
    const QString text = attribute(attributes, name).toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        value = true;
    else if (text == QLatin1String("false") || text == QLatin1String("0"))
        value = false;
    return true;
}

} // namespace

bool readOfdColor(const QXmlStreamAttributes& attributes, QColor& color, OfdColorSource* source)
{
    const QString value = attribute(attributes, "Value");
    double alpha = 255;
    // A damaged Alpha fails before anything is recorded in source.
    if (!readNumber(attributes, "Alpha", alpha))
        return false;
    const QString space = attribute(attributes, "ColorSpace");
    const QString index = attribute(attributes, "Index");
    if (source) {
        *source = OfdColorSource();
        source->given = true;
        source->space = space.toStdString();
        source->value = value;
        // The clamped Alpha, 0 to 255, is kept for the later resolve.
        source->alpha = int(std::clamp(alpha, 0.0, 255.0));
        if (!index.isEmpty()) {
            bool ok = false;
            source->index = index.toInt(&ok);
            // A non-numeric or negative Index fails, and color is left untouched.
            if (!ok || source->index < 0)
                return false;
        }
    }
    // Components of a named space or a palette entry are read once the
    // document's colour spaces are known.
    if (!space.isEmpty() || !index.isEmpty())
        return true;
    if (value.isEmpty()) { // Alpha alone changes only the opacity
        // Only the alpha channel changes: Alpha 255 makes the colour opaque and 0 makes it fully
        // transparent.
        color.setAlphaF(std::clamp(alpha, 0.0, 255.0) / 255.0);
        return true;
    }
    // A Value with neither ColorSpace nor Index is read at once as 8-bit components.
    return parseOfdColor(value, 8, int(alpha), color);
}

bool readOfdStyle(const QXmlStreamAttributes& attributes, OfdGraphicState& state)
{
    // A given bit is set by the attribute's presence alone, even when its value later fails to
    // read.
    auto mark = [&](const char* name, unsigned bit) {
        if (!attribute(attributes, name).isEmpty())
            state.given |= bit;
    };
    mark("LineWidth", kOfdLineWidth);
    mark("Join", kOfdJoin);
    mark("Cap", kOfdCap);
    mark("MiterLimit", kOfdMiterLimit);
    mark("DashOffset", kOfdDashOffset);
    mark("DashPattern", kOfdDashPattern);
    const QString join = attribute(attributes, "Join");
    // An unrecognised Join or Cap value keeps the current style.
    if (join == QLatin1String("Round"))
        state.join = Qt::RoundJoin;
    else if (join == QLatin1String("Bevel"))
        state.join = Qt::BevelJoin;
    const QString cap = attribute(attributes, "Cap");
    if (cap == QLatin1String("Round"))
        state.cap = Qt::RoundCap;
    else if (cap == QLatin1String("Square"))
        state.cap = Qt::SquareCap;
    std::vector<double> dashes;
    if (!parseNumberList(attribute(attributes, "DashPattern"), dashes))
        return false;
    // Any negative dash length damages the style.
    for (double d : dashes)
        if (d < 0)
            return false;
    // dashPattern is replaced on every call, so an element without DashPattern ends up with an
    // empty, solid pattern.
    state.dashPattern = QVector<double>(dashes.begin(), dashes.end());
    // LineWidth must read and be non-negative. The && chain stops at the first failure, leaving
    // the later fields unread.
    return readNumber(attributes, "LineWidth", state.lineWidth) && state.lineWidth >= 0 &&
           readNumber(attributes, "MiterLimit", state.miterLimit) &&
           readNumber(attributes, "DashOffset", state.dashOffset);
}

namespace {

bool readState(const QXmlStreamAttributes& attributes, OfdGraphicState& state)
{
    double box[4];
    // Boundary is required: exactly 4 numbers, with non-negative width and height.
    if (!readNumbers(attribute(attributes, "Boundary"), box, 4) || box[2] < 0 || box[3] < 0)
        return false;
    state.boundary = {box[0], box[1], box[2], box[3]};
    const QString ctm = attribute(attributes, "CTM");
    // CTM is optional, but if present it must be exactly 6 numbers.
    if (!ctm.isEmpty() && !readNumbers(ctm, state.ctm, 6))
        return false;
    // An empty DrawParam here is replaced by the layer's in beginObject.
    state.drawParam = attribute(attributes, "DrawParam").toStdString();
    // When absent, Fill and Stroke keep their type defaults: path objects stroke and text objects
    // fill.
    return readOfdStyle(attributes, state) && readFlag(attributes, "Fill", state.fill) &&
           readFlag(attributes, "Stroke", state.stroke);
}

// 0, 90, 180 or 270 degrees; absent leaves 0.
bool readDirection(const QXmlStreamAttributes& attributes, const char* name, int& value)
{
    double angle = 0;
    if (!readNumber(attributes, name, angle))
        return false;
    const int whole = int(angle);
    // For example, 90 passes. 90.5 fails because int gives 90. 45 fails the multiple-of-90 test,
    // and 360 and -90 fall outside 0..270.
    if (whole != angle || whole % 90 != 0 || whole < 0 || whole > 270)
        return false;
    value = whole;
    return true;
}

bool readGlyphMap(const QXmlStreamAttributes& attributes, OfdGlyphMap& map)
{
    double position = 0, count = 1;
    if (!readNumber(attributes, "CodePosition", position) ||
        !readNumber(attributes, "CodeCount", count))
        return false;
    map.position = int(position);
    map.count = int(count);
    // Both values must be whole numbers: CodePosition 2.5 becomes 2, which differs, so it fails.
    // CodeCount 0 fails the minimum of 1.
    return map.position >= 0 && map.count >= 1 && map.position == position && map.count == count;
}

bool readTextCode(const QXmlStreamAttributes& attributes, OfdTextCode& code)
{
    const QString x = attribute(attributes, "X"), y = attribute(attributes, "Y");
    code.hasX = !x.isEmpty();
    code.hasY = !y.isEmpty();
    // X and Y are optional, but any present one must be a single number, and both delta lists must
    // parse.
    return (!code.hasX || readNumbers(x, &code.x, 1)) &&
           (!code.hasY || readNumbers(y, &code.y, 1)) &&
           parseDeltas(attribute(attributes, "DeltaX"), code.deltaX) &&
           parseDeltas(attribute(attributes, "DeltaY"), code.deltaY);
}

// Colours may still come from a DrawParam, so only what is surely unseen
// counts: fill and stroke off, or the object fully transparent.
bool visible(const OfdGraphicState& state)
{
    // A fill colour not given here may still come from a DrawParam, so it counts as seen. A given
    // one counts only when its alpha is above 0.
    const bool fillSeen =
        state.fill && (!(state.given & kOfdFillColor) || state.fillColor.alpha() > 0);
    const bool strokeSeen =
        state.stroke && (!(state.given & kOfdStrokeColor) || state.strokeColor.alpha() > 0);
    // For example, Fill on with a given colour of alpha 0 and Stroke off is invisible. An object
    // Alpha of 0 hides it whatever its colours.
    return state.alpha > 0 && (fillSeen || strokeSeen);
}

} // namespace

void OfdObjectParser::start(const QStringList& stack, const QXmlStreamAttributes& attributes)
{
    const QString& name = stack.last();
    // Outside an object, only a PathObject or TextObject inside m_container, and not inside a
    // CompositeObject, starts one; every other element is ignored.
    if (!m_state) {
        const bool path = name == QLatin1String("PathObject");
        if ((path || name == QLatin1String("TextObject")) && stack.contains(m_container) &&
            !stack.contains("CompositeObject"))
            beginObject(!path, attributes);
        return;
    }
    // Inside an object, each element is handled together with its parent's name.
    if (stack.size() >= 2)
        startChild(name, stack[stack.size() - 2], attributes);
}

void OfdObjectParser::beginObject(bool text, const QXmlStreamAttributes& attributes)
{
    if (text) {
        m_text = std::make_unique<OfdTextObject>();
        m_state = m_text.get();
    } else {
        m_path = std::make_unique<OfdPathObject>();
        m_state = m_path.get();
    }
    // m_damaged is reset from the base attributes, and the later reads can only add to it.
    m_damaged = !readState(attributes, *m_state);
    if (m_state->drawParam.empty())
        m_state->drawParam = m_layerDrawParam; // the layer's parameters are the default
    if (m_path) {
        // Only the exact value Even-Odd sets evenOdd; anything else leaves it false.
        m_path->evenOdd = attribute(attributes, "Rule") == QLatin1String("Even-Odd");
    } else {
        m_text->fontId = attribute(attributes, "Font").toStdString();
        bool italic = false;
        // An absent or unrecognised Italic stays false.
        readFlag(attributes, "Italic", italic);
        m_text->italic = italic;
        // Weight defaults to 400. A missing Size leaves size at 0, which fails the check that it
        // is above 0 and marks the object damaged.
        double weight = 400;
        m_damaged = m_damaged || !readNumber(attributes, "Size", m_text->size) ||
                    !(m_text->size > 0) || !readNumber(attributes, "HScale", m_text->hScale) ||
                    !readNumber(attributes, "Weight", weight);
        m_text->weight = int(weight);
        m_damaged = m_damaged ||
                    !readDirection(attributes, "ReadDirection", m_text->readDirection) ||
                    !readDirection(attributes, "CharDirection", m_text->charDirection);
    }
    double alpha = 255;
    m_damaged = m_damaged || !readNumber(attributes, "Alpha", alpha);
    // Alpha is clamped and mapped from 0..255 to 0..1: 128 gives about 0.502 and 300 gives 1.
    m_state->alpha = std::clamp(alpha, 0.0, 255.0) / 255.0;
}

void OfdObjectParser::startChild(const QString& name, const QString& parent,
                                 const QXmlStreamAttributes& attributes)
{
    // FillColor and StrokeColor count only as direct children of the object, not of nested
    // elements.
    const bool own = parent == QLatin1String("PathObject") || parent == QLatin1String("TextObject");
    if (own && name == QLatin1String("FillColor")) {
        // The given bit is set before the colour is read, so even a damaged colour marks it; the
        // object is then left out anyway.
        m_state->given |= kOfdFillColor;
        m_damaged =
            m_damaged || !readOfdColor(attributes, m_state->fillColor, &m_state->fillSource);
    } else if (own && name == QLatin1String("StrokeColor")) {
        m_state->given |= kOfdStrokeColor;
        m_damaged =
            m_damaged || !readOfdColor(attributes, m_state->strokeColor, &m_state->strokeSource);
    } else if (name == QLatin1String("Clip") && parent == QLatin1String("Clips")) {
        // Each Clip opens a new entry, and later Area elements go into the last one.
        m_state->clips.emplace_back();
    } else if (name == QLatin1String("Area") && parent == QLatin1String("Clip")) {
        m_state->clips.back().areas.emplace_back();
        const QString ctm = attribute(attributes, "CTM");
        if (!ctm.isEmpty() && !readNumbers(ctm, m_state->clips.back().areas.back().ctm, 6))
            m_damaged = true;
    } else if (name == QLatin1String("Path") && parent == QLatin1String("Area") &&
               !m_state->clips.empty() && !m_state->clips.back().areas.empty()) {
        // A Path area's CTM goes to pathCtm, applied after the Area's own CTM.
        const QString ctm = attribute(attributes, "CTM");
        if (!ctm.isEmpty() && !readNumbers(ctm, m_state->clips.back().areas.back().pathCtm, 6))
            m_damaged = true;
    } else if (name == QLatin1String("Text") && parent == QLatin1String("Area") &&
               !m_state->clips.empty() && !m_state->clips.back().areas.empty()) {
        OfdClipArea& area = m_state->clips.back().areas.back();
        // A Text area gets its own text object, and its TextCode children are reached through
        // clipText.
        area.text = std::make_shared<OfdTextObject>();
        area.text->fontId = attribute(attributes, "Font").toStdString();
        const QString ctm = attribute(attributes, "CTM");
        // Like a TextObject, a clip Text needs a Size above 0; its CTM goes to the area's pathCtm.
        m_damaged = m_damaged || (!ctm.isEmpty() && !readNumbers(ctm, area.pathCtm, 6)) ||
                    !readNumber(attributes, "Size", area.text->size) || !(area.text->size > 0) ||
                    !readNumber(attributes, "HScale", area.text->hScale);
    } else if (name == QLatin1String("TextCode") && parent == QLatin1String("Text") && clipText()) {
        clipText()->codes.emplace_back();
        m_damaged = m_damaged || !readTextCode(attributes, clipText()->codes.back());
    } else if (m_text && name == QLatin1String("CGTransform") &&
               parent == QLatin1String("TextObject")) {
        // It maps characters of the TextCode that follows it.
        m_text->glyphMaps.emplace_back();
        // code is the index the next TextCode will take, so the map applies to the TextCode that
        // follows this CGTransform.
        m_text->glyphMaps.back().code = m_text->codes.size();
        m_damaged = m_damaged || !readGlyphMap(attributes, m_text->glyphMaps.back());
    } else if (m_text && name == QLatin1String("TextCode") && own) {
        m_text->codes.emplace_back();
        m_damaged = m_damaged || !readTextCode(attributes, m_text->codes.back());
    }
}

void OfdObjectParser::end(const QStringList& stack, const QString& text)
{
    if (!m_state)
        return;
    const QString& name = stack.last();
    // The parent name is empty for a top-level element.
    const QString parent = stack.size() >= 2 ? stack[stack.size() - 2] : QString();
    if (name == QLatin1String("PathObject") || name == QLatin1String("TextObject")) {
        // The object ends only when no enclosing element has the same name, so a nested element of
        // that name does not close it.
        if (!stack.mid(0, stack.size() - 1).contains(name)) // the object's own end
            finishObject();
    } else if (name == QLatin1String("AbbreviatedData")) {
        // AbbreviatedData directly under the PathObject is the object's own path; under a Clip it
        // becomes the last area's clip path.
        if (m_path && parent == QLatin1String("PathObject"))
            m_path->data = text.trimmed();
        else if (stack.contains("Clip") && !m_state->clips.empty() &&
                 !m_state->clips.back().areas.empty())
            m_state->clips.back().areas.back().data = text.trimmed();
    } else if (m_text && name == QLatin1String("TextCode") && !m_text->codes.empty() &&
               parent == QLatin1String("TextObject")) {
        // The TextCode's text is stored at its end element, once its content is complete.
        m_text->codes.back().text = text;
    } else if (m_text && name == QLatin1String("Glyphs") &&
               parent == QLatin1String("CGTransform") && !m_text->glyphMaps.empty()) {
        std::vector<double> glyphs;
        // A glyph list that does not parse damages the object.
        if (!parseNumberList(text, glyphs))
            m_damaged = true;
        for (double g : glyphs) {
            // Glyph IDs must be whole numbers in 0..65535. A value such as 3.5 or 70000 damages
            // the object, while valid IDs are still kept.
            if (g < 0 || g > 65535 || g != std::floor(g))
                m_damaged = true;
            else
                m_text->glyphMaps.back().glyphs.push_back(unsigned(g));
        }
    } else if (name == QLatin1String("TextCode") && parent == QLatin1String("Text") && clipText() &&
               !clipText()->codes.empty()) {
        clipText()->codes.back().text = text;
    }
}

OfdTextObject* OfdObjectParser::clipText() const
{
    // This returns the text of the last area of the last clip, or null when there is none or that
    // area is a Path.
    if (!m_state || m_state->clips.empty() || m_state->clips.back().areas.empty())
        return nullptr;
    return m_state->clips.back().areas.back().text.get();
}

void OfdObjectParser::finishObject()
{
    QPainterPath probe;
    // Path data is checked by parsing it into a throwaway path, and a failure marks the object
    // damaged.
    if (m_path && !parseAbbreviatedData(m_path->data, probe))
        m_damaged = true;
    // The data of every non-text clip area must parse as well.
    for (const OfdClip& clip : m_state->clips)
        for (const OfdClipArea& area : clip.areas)
            if (!area.text && !parseAbbreviatedData(area.data, probe))
                m_damaged = true;
    if (m_damaged) {
        // A damaged object is counted in m_skipped and logged, and parsing of the page continues.
        ++m_skipped;
        XMBase_WriteInfo(2, "OFD: a damaged %s is left out of the page",
                         m_path ? "PathObject" : "TextObject");
    } else if (visible(*m_state)) {
        if (m_path) {
            // order records the kind and the index into paths or texts, taken before the push, so
            // drawing follows document order.
            m_page.order.push_back({OfdDrawKind::Path, m_page.paths.size()});
            m_page.paths.push_back(std::move(*m_path));
        } else {
            m_page.order.push_back({OfdDrawKind::Text, m_page.texts.size()});
            m_page.texts.push_back(std::move(*m_text));
        }
    }
    // Resetting lets the next object start clean, and a null m_state puts start back into its
    // outside-object mode.
    m_path.reset();
    m_text.reset();
    m_state = nullptr;
    m_damaged = false;
}

} // namespace imgfmt

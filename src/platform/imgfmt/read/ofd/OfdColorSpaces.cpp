// Colour spaces and palettes (see OfdColorSpaces.h).
#include "OfdColorSpaces.h"

#include "OfdPathData.h"
#include "XMBase.h"

#include <QRegularExpression>

namespace imgfmt {

bool resolveOfdColor(const OfdColorSource& source, const OfdColorSpaces& spaces,
                     const std::string& defaultSpace, QColor& color)
{
    // A colour with no element keeps its default and counts as resolved.
    if (!source.given)
        return true;
    const std::string& id = source.space.empty() ? defaultSpace : source.space;
    // With no space ID and an Index, the lookup below finds nothing and the call fails.
    if (id.empty() && source.index < 0)
        return true; // plain components, read with the colour
    const auto found = spaces.find(id);
    if (found == spaces.end()) {
        // Without the named space, plain components still read by their count.
        return source.index < 0 && !id.empty() && source.space.empty();
    }
    const OfdColorSpace& space = found->second;
    QString value = source.value;
    if (source.index >= 0) {
        // An Index past the palette end fails: with a 2-entry palette, Index 2 is refused.
        if (size_t(source.index) >= space.palette.size())
            return false;
        value = space.palette[size_t(source.index)];
    }
    if (value.isEmpty())
        return true; // Alpha alone
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    // The number of components must match the space: "0 128 255" splits into 3 and fits only a
    // 3-component space.
    if (value.split(separators, Qt::SkipEmptyParts).size() != space.components)
        return false;
    return parseOfdColor(value, space.bits, source.alpha, color);
}

bool resolveOfdColors(OfdGraphicState& state, const OfdColorSpaces& spaces,
                      const std::string& defaultSpace)
{
    // The stroke colour is resolved even when the fill fails, so it is still set.
    const bool fill = resolveOfdColor(state.fillSource, spaces, defaultSpace, state.fillColor);
    const bool stroke =
        resolveOfdColor(state.strokeSource, spaces, defaultSpace, state.strokeColor);
    if (!fill || !stroke)
        XMBase_WriteInfo(2, "OFD: a colour names a missing colour space or palette entry");
    return fill && stroke;
}

} // namespace imgfmt

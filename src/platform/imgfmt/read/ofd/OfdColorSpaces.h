// Colours that name a ColorSpace resource, or the document's default one,
// or an Index into a space's Palette, turned into QColor once the
// document's resources are read.
#ifndef TALOMA_OFDCOLORSPACES_H
#define TALOMA_OFDCOLORSPACES_H

#include "OfdGraphics.h"

#include <map>
#include <string>

namespace imgfmt {

using OfdColorSpaces = std::map<std::string, OfdColorSpace>;

// The colour of source in its space: false (colour untouched) when the
// space is unknown, the palette has no such entry or the components do
// not fit the space. A source that names nothing leaves the colour as read.
bool resolveOfdColor(const OfdColorSource& source, const OfdColorSpaces& spaces,
                     const std::string& defaultSpace, QColor& color);

// Both colours of a state; false when one could not be resolved (logged).
bool resolveOfdColors(OfdGraphicState& state, const OfdColorSpaces& spaces,
                      const std::string& defaultSpace);

} // namespace imgfmt

#endif

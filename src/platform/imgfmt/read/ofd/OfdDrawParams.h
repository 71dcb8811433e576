// DrawParam inheritance: an object's own style values win, then those of
// its DrawParam, then of the DrawParam that one names as Relative, and so
// on; what nobody gives keeps the default.
#ifndef TALOMA_OFDDRAWPARAMS_H
#define TALOMA_OFDDRAWPARAMS_H

#include "OfdGraphics.h"

#include <map>
#include <string>

namespace imgfmt {

using OfdDrawParams = std::map<std::string, OfdDrawParam>;

// False when the chain names a missing DrawParam or loops (what was found
// up to there still applies).
bool applyOfdDrawParams(OfdGraphicState& state, const OfdDrawParams& params);

} // namespace imgfmt

#endif

// DrawParam chains (see OfdDrawParams.h).
#include "OfdDrawParams.h"

#include <set>

namespace imgfmt {

namespace {

void inherit(OfdGraphicState& state, const OfdGraphicState& from)
{
    // Only the bits that from gives and state lacks are taken. With state.given 1 (LineWidth) and
    // from.given 65, take is 64, so only the fill colour is copied.
    const unsigned take = from.given & ~state.given;
    if (take & kOfdLineWidth)
        state.lineWidth = from.lineWidth;
    if (take & kOfdJoin)
        state.join = from.join;
    if (take & kOfdCap)
        state.cap = from.cap;
    if (take & kOfdMiterLimit)
        state.miterLimit = from.miterLimit;
    if (take & kOfdDashOffset)
        state.dashOffset = from.dashOffset;
    if (take & kOfdDashPattern)
        state.dashPattern = from.dashPattern;
    if (take & kOfdFillColor)
        state.fillColor = from.fillColor;
    if (take & kOfdStrokeColor)
        state.strokeColor = from.strokeColor;
    // Marking the taken bits as given makes nearer DrawParams in the chain win over farther ones.
    state.given |= take;
}

} // namespace

bool applyOfdDrawParams(OfdGraphicState& state, const OfdDrawParams& params)
{
    std::set<std::string> seen;
    std::string id = state.drawParam;
    while (!id.empty()) {
        // An ID seen before means the chain loops, so the walk stops and reports failure.
        if (!seen.insert(id).second)
            return false;
        const auto it = params.find(id);
        if (it == params.end())
            return false;
        inherit(state, it->second.style);
        // An empty Relative ends the chain.
        id = it->second.relative;
    }
    return true;
}

} // namespace imgfmt

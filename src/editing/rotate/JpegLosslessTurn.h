// Turning a JPEG file without decoding it: the compressed blocks are
// rearranged (TurboJPEG's transform), so the page keeps its exact quality
// and every marker (EXIF, ICC profile, comments, JFIF resolution).
//
// Only whole blocks can be moved. A page whose edges would leave a partial
// block on the wrong side is refused (TJXOPT_PERFECT) rather than trimmed:
// trimming cuts up to 15 pixel rows or columns off a scanned page, and the
// caller turns such files by decoding instead, which keeps every pixel.
// Files with an EXIF orientation other than upright are refused too (see
// JpegExif.h). Any thread.
#ifndef TALOMA_JPEGLOSSLESSTURN_H
#define TALOMA_JPEGLOSSLESSTURN_H

#include "PageTurn.h"

#include <cstdint>
#include <vector>

namespace jpeglossless {

// The turned file's bytes in out. false when the file cannot be turned
// losslessly (damaged, partial blocks, not upright); out is then empty.
bool turn(const std::vector<uint8_t>& jpeg, PageTurn turn, std::vector<uint8_t>* out);

} // namespace jpeglossless

#endif

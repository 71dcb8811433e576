// Turning a decoded page upright by an EXIF / TIFF orientation value (1..8,
// the stored picture's row 0 and column 0 as the standard numbers them).
#ifndef TALOMA_ORIENTATION_H
#define TALOMA_ORIENTATION_H

#include "XMHandles.h"

#include <cstdint>

namespace imgfmt {

// True for 5..8: the upright page has width and height exchanged.
inline bool orientationSwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// Replaces image by its upright form (keeps type; exchanges the resolution
// for 5..8). Values outside 2..8 leave it as it is. 0 or 2 (memory).
int applyOrientation(xm::ImagePtr& image, int orientation);

} // namespace imgfmt

#endif

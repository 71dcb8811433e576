// The two facts of a JPEG file's EXIF block a lossless turn must respect:
// its orientation tag, and the small preview picture it may carry.
//
// A turn of the compressed data copies the EXIF block as it stands. A file
// whose orientation is not "upright" would then be shown turned twice, so
// such files are turned by decoding instead. The preview would still show
// the page unturned (thumbnail views use it), so it is unlinked: IFD0's
// "next IFD" offset is set to 0 and no reader finds IFD1 any more; its bytes
// stay, unused. Pure functions over the file's bytes.
#ifndef TALOMA_JPEGEXIF_H
#define TALOMA_JPEGEXIF_H

#include <cstddef>
#include <cstdint>

namespace jpegexif {

// The orientation tag (1..8) of the EXIF block, 0 when there is none (or
// the block is damaged).
int orientation(const uint8_t* jpeg, size_t size);

// Unlinks the EXIF preview picture. True when one was linked.
bool unlinkThumbnail(uint8_t* jpeg, size_t size);

} // namespace jpegexif

#endif

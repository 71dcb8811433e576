// The few EXIF facts the readers use, parsed from an APP1 payload with every
// offset checked against its length (no allocation, no recursion).
#ifndef TALOMA_EXIFPARSER_H
#define TALOMA_EXIFPARSER_H

#include <cstddef>
#include <cstdint>

namespace imgfmt {

struct ExifFacts
{
    int orientation = 1;    // 1..8; 1 when absent or out of range
    double xResolution = 0; // in resolutionUnit; 0 when absent
    double yResolution = 0;
    int resolutionUnit = 2;     // 2 inch, 3 centimetre
    size_t thumbnailOffset = 0; // into the payload; 0 when there is none
    size_t thumbnailLength = 0;

    // Dots per inch, rounded; 0 when unknown.
    uint32_t xDpi() const;
    uint32_t yDpi() const;
};

// payload: the APP1 data starting with "Exif\0\0". False when it is none.
bool parseExif(const unsigned char* payload, size_t size, ExifFacts& facts);

} // namespace imgfmt

#endif

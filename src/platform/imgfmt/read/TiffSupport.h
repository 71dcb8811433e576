// Internals of the TIFF reader: a libtiff handle over memory whose errors
// become a flag (never stderr), and the decoding of one directory.
#ifndef TALOMA_TIFFSUPPORT_H
#define TALOMA_TIFFSUPPORT_H

#include "ImageDecoder.h"
#include "RowSink.h"

#include <cstdint>

typedef struct tiff TIFF;

namespace imgfmt {

class TiffHandle
{
public:
    TiffHandle() = default;
    ~TiffHandle();
    TiffHandle(const TiffHandle&) = delete;
    TiffHandle& operator=(const TiffHandle&) = delete;

    // 0 or 11.
    int open(const unsigned char* data, size_t size);
    TIFF* tif() const { return m_tif; }
    // Set by libtiff's error handler; cleared by the caller before a step.
    bool failed() const { return m_failed; }
    void clearFailure() { m_failed = false; }

    // Stream state, public for libtiff's C callbacks.
    const unsigned char* data = nullptr;
    uint64_t size = 0;
    uint64_t pos = 0;
    bool m_failed = false;

private:
    TIFF* m_tif = nullptr;
};

// How a directory's pixels are turned into one of our types.
enum class TiffPath
{
    Bilevel,
    Grey,
    GreyAlpha,
    Palette,
    Rgb,
    Cmyk,
    Generic
};

struct TiffLayout
{
    uint32_t width = 0, height = 0;
    uint16_t bitsPerSample = 1, samplesPerPixel = 1, photometric = 0, planar = 1;
    uint16_t compression = 1, orientation = 1, sampleFormat = 1;
    bool tiled = false;
    bool alpha = false;         // an extra sample is alpha
    bool premultiplied = false; // ...and it is associated alpha
    uint32_t xDpi = 0, yDpi = 0;
    TiffPath path = TiffPath::Generic;
    uint32_t type = XM_IMAGE_RGB; // the type the page loads as
    unsigned char palette[256][3] = {};
};

// Reads the current directory's tags; 0, 11, or 2 for a size over the caps.
int readLayout(TiffHandle& handle, TiffLayout& layout);
// Decodes the current directory into sink: begin(stored size, layout type),
// then every row in order. 0, 11 or 2.
int decodeDirectory(TiffHandle& handle, const TiffLayout& layout, RowSink& sink);

} // namespace imgfmt

#endif

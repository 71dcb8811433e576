// OFD pages: image, path and text objects of the page and its templates
// drawn in order at their Boundary and CTM on a white page (see ofd/). Text
// needs the font database of a GUI application. The page's resolution follows its
// sharpest image: pixels per millimetre of the image as drawn, between
// kOfdMinDpi and kOfdMaxDpi; a page without images uses kOfdBlankDpi. A page
// that is one upright image filling it exactly (what this layer writes) is
// that image itself, type and pixels untouched.
#ifndef TALOMA_OFDDECODER_H
#define TALOMA_OFDDECODER_H

#include "ImageDecoder.h"

namespace imgfmt {

constexpr double kOfdMinDpi = 72;
constexpr double kOfdMaxDpi = 1200;
constexpr double kOfdBlankDpi = 200;

// An OFD package drawn as an image inside another, `nesting` levels deep
// (0 for a file of its own); see OfdMediaStore.h for the limit.
int makeNestedOfdDecoder(Input input, int nesting, std::unique_ptr<ImageDecoder>& decoder);

// Pixels of the pages composed so far in this process, for tests that
// check how much work a thumbnail or page information costs.
uint64_t ofdComposedPixels();

// True when the file is a zip package with an OFD.xml entry.
bool isOfdPackageFile(const char* path);

} // namespace imgfmt

#endif

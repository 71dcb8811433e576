// JBIG2 images embedded in OFD packages, decoded with jbig2dec into 1-bit
// images (1 = black). Both the standalone file form (with its ID string)
// and the bare embedded stream are read; only the first page is used.
// Decoder memory is capped.
#ifndef TALOMA_JBIG2IMAGE_H
#define TALOMA_JBIG2IMAGE_H

#include "XMHandles.h"

#include <cstddef>

namespace imgfmt {

// True for the ID string of the standalone file form.
bool hasJbig2FileHeader(const unsigned char* data, size_t size);

// 0, 11 (damaged or not JBIG2) or 2.
int decodeJbig2(const unsigned char* data, size_t size, xm::ImagePtr& image);

} // namespace imgfmt

#endif

// PNG through libpng: 1-bit as 1-bit grey, grey as 8-bit grey, colour as RGB,
// types 5 and 6 as RGBA (alpha kept). The resolution goes into pHYs.
#ifndef TALOMA_IMGFMT_PNGENCODER_H
#define TALOMA_IMGFMT_PNGENCODER_H

#include "OutputFile.h"
#include "PixelRows.h"

namespace imgfmt::writer {

int encodePng(const ImageView& view, ByteSink& sink);

} // namespace imgfmt::writer

#endif

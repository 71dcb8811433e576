// Windows bitmap, bottom-up, uncompressed: 1-bit as 1 bpp with the palette
// {white, black} (so the stored bits are ours, 1 = black), grey as 8 bpp with
// a grey palette, colour as 24-bit (alpha laid over white). The resolution
// goes into the pels-per-metre fields.
#ifndef TALOMA_IMGFMT_BMPENCODER_H
#define TALOMA_IMGFMT_BMPENCODER_H

#include "OutputFile.h"
#include "PixelRows.h"

namespace imgfmt::writer {

int encodeBmp(const ImageView& view, ByteSink& sink);

} // namespace imgfmt::writer

#endif

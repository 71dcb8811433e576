// Binary Netpbm files. The suffix decides the kind and the page is converted
// to fit it: PPM (P6) takes every type as RGB, PGM (P5) takes colour as luma,
// PBM (P4) thresholds grey and colour at half brightness. PBM's 1 = black is
// our convention, so 1-bit pages are stored as they are.
#ifndef TALOMA_IMGFMT_PNMENCODER_H
#define TALOMA_IMGFMT_PNMENCODER_H

#include "OutputFile.h"
#include "PixelRows.h"

namespace imgfmt::writer {

enum class PnmKind
{
    Ppm,
    Pgm,
    Pbm
};

int encodePnm(const ImageView& view, PnmKind kind, ByteSink& sink);

} // namespace imgfmt::writer

#endif

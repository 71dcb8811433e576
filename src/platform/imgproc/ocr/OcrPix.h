// Page images in the engine's picture form (private to the engine).
#ifndef TALOMA_IMGPROC_OCRPIX_H
#define TALOMA_IMGPROC_OCRPIX_H

#include "XMBase.h"

#include <leptonica/allheaders.h>

#include <memory>

namespace imgproc::ocr {

struct PixDeleter
{
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

// 1-bit pages stay 1-bit and grey stays grey; colour becomes 32-bit RGB with
// any alpha laid over white paper. The resolution is carried over. Null on
// a bad image or when memory runs out.
PixPtr pixFromImage(XMImage image);

} // namespace imgproc::ocr

#endif

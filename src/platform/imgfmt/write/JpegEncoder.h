// Baseline JPEG of an image through libjpeg-turbo. Grey and 1-bit pages are
// written as one-component grey (1-bit as 0/255), colour as YCbCr 4:2:0 with
// alpha laid over white. The resolution goes into the JFIF density.
//
// Speed: no smoothing, standard Huffman tables (optimize_coding off) and the
// accurate integer DCT from quality 90 up (where the fast one visibly loses
// precision), the fast one below.
#ifndef TALOMA_IMGFMT_JPEGENCODER_H
#define TALOMA_IMGFMT_JPEGENCODER_H

#include "OutputFile.h"
#include "PixelRows.h"

#include <vector>

namespace imgfmt::writer {

struct JpegOptions
{
    int quality = 80;
    // Extra APP1 segment (for an EXIF thumbnail), written after the JFIF one.
    const std::vector<unsigned char>* app1 = nullptr;
    // Resolution written to JFIF; the view's when 0.
    bool writeDensity = true;
};

int encodeJpeg(const ImageView& view, const JpegOptions& options, ByteSink& sink);

} // namespace imgfmt::writer

#endif

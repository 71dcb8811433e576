// PDF pages rendered with Poppler's Splash backend (antialiased). Besides
// the generic page reader (pages at kPdfDefaultDpi) it renders at any zoom
// for XMPdfReader. Page counts and sizes come without rendering.
#ifndef TALOMA_PDFDECODER_H
#define TALOMA_PDFDECODER_H

#include "ImageDecoder.h"

namespace imgfmt {

// The resolution of PDF pages read through the generic reader.
constexpr uint32_t kPdfDefaultDpi = 200;

class PdfDecoder : public ImageDecoder
{
public:
    // Zoom 1.0 is 72 dpi. The image is RGB (type 4) with its resolution set.
    virtual int render(uint32_t page, float xZoom, float yZoom, xm::ImagePtr& image) = 0;
};

int makePdfFileDecoder(Input input, std::unique_ptr<PdfDecoder>& decoder);
// A PDF reader for a file that is PDF by content; 11 for anything else, 4
// for a document that needs a password.
int openPdfDecoder(const char* path, std::unique_ptr<PdfDecoder>& decoder);

} // namespace imgfmt

#endif

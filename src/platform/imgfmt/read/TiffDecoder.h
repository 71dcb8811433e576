// TIFF reading (libtiff over the file's bytes): the generic page reader plus
// what XMTiffReader adds, the stored facts of each page.
//
// Pages are the main image directories; reduced-resolution subfiles
// (SubfileType bit 0, in the main chain after their page or as SubIFDs) and
// transparency masks are not pages: the thumbnail path uses the former.
#ifndef TALOMA_TIFFDECODER_H
#define TALOMA_TIFFDECODER_H

#include "ImageDecoder.h"

namespace imgfmt {

class TiffDecoder : public ImageDecoder
{
public:
    // The stored facts of a page: size, bits per pixel, compression and
    // photometric tags, resolution in dots per inch (0 when not stored).
    virtual int tiffPageInfo(uint32_t page, XMTiffPageInfo& info) = 0;
};

int makeTiffFileDecoder(Input input, std::unique_ptr<TiffDecoder>& decoder);
// A TIFF reader for a file that is TIFF by content; 11 for anything else.
int openTiffDecoder(const char* path, std::unique_ptr<TiffDecoder>& decoder);

} // namespace imgfmt

#endif

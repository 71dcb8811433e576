// Small previews embedded in the JPEG and TIFF files we write, so that the
// thumbnail bar can show our own files without decoding whole pages: an EXIF
// thumbnail (APP1, IFD1, JPEG) in JPEG files and a reduced-resolution SubIFD
// (NewSubfileType 1) under the first page of a TIFF. Both are standard places
// other programs also read or ignore.
//
// Pages no larger than kThumbnailMinPage on their long side get none: they
// decode fast enough.
#ifndef TALOMA_IMGFMT_THUMBNAILDATA_H
#define TALOMA_IMGFMT_THUMBNAILDATA_H

#include "PixelRows.h"

#include <vector>

namespace imgfmt::writer {

constexpr uint32_t kThumbnailLongSide = 256;
constexpr uint32_t kThumbnailMinPage = 768;

struct Thumbnail
{
    ImageView view; // grey (types 1, 2) or RGB, pointing into pixels
    std::vector<unsigned char> pixels;
};

// A shrunken copy at least kThumbnailLongSide pixels on its long side, made
// from a few samples per block (enough for a preview, and cheap beside the
// encoding of the page). False when the page is too small to need one.
bool makeThumbnail(const ImageView& page, Thumbnail* thumbnail);

// The APP1 payload ("Exif\0\0" + little-endian TIFF structure) holding a
// JPEG thumbnail of the page; XM_FAILED when the page needs none.
int makeExifThumbnail(const ImageView& page, std::vector<unsigned char>* app1);

} // namespace imgfmt::writer

#endif

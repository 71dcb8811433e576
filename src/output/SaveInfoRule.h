// The one rule that turns the write settings into the image-format layer's
// ImageSaveInfo for a page, used by every writer of pages (save, save-as,
// export, batch scan). Pure functions, callable from any thread.
//
// A black-and-white page (image type 1) takes its TIFF compression from
// tiffCompBW, every other page from tiffCompClr, so a black-and-white page
// never gets JPEG compression and a colour page never gets CCITT G4.
#ifndef TALOMA_SAVEINFORULE_H
#define TALOMA_SAVEINFORULE_H

#include "WriteSettings.h"
#include "XMBase.h"
#include "XMImgFmt.h"

#include <cstdint>

// TIFF compression tag values as the image-format layer takes them.
enum TiffCompressionTag : uint32_t
{
    TiffTagNone = 1,
    TiffTagCcittG4 = 4,
    TiffTagLzw = 5,
    TiffTagJpeg = 7
};

// imageType: the XMImage type of the page (1 one-bit, 2 grey, 3..6 colour).
// Qualities outside 0..100 are clamped, so a hand-edited settings file can
// never hand the writers a wrapped-around unsigned quality.
ImageSaveInfo saveInfoForImageType(uint32_t imageType, const WriteSettings& settings);

// The same for a page in memory; an image whose information cannot be read
// is treated as a colour page.
ImageSaveInfo saveInfoForImage(XMImage image, const WriteSettings& settings);

// The fixed record for pages the scanner delivers into the image list (the
// cache files): quality 100, LZW, no TIFF JPEG quality.
ImageSaveInfo scannedPageSaveInfo();

#endif

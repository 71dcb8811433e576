/*
 * Fills in save settings when the caller passes none, choosing the TIFF compression by image type,
 * and builds the multi-page writer for a document format; any other format yields null.
 */
#include "PageDocument.h"

#include "OfdDocumentWriter.h"
#include "PdfDocumentWriter.h"
#include "TiffDocumentWriter.h"

namespace imgfmt::writer {

ImageSaveInfo saveInfoOrDefaults(const ImageSaveInfo* info, uint32_t imageType)
{
    if (info)
        return *info;
    ImageSaveInfo defaults;
    defaults.jpegQuality = 80;
    // Values 4 and 5 are TIFF's CCITT G4 and LZW compression codes, so 1-bit pages get G4 and all
    // other types get LZW.
    defaults.tiffCompression = imageType == XM_IMAGE_BW ? 4 : 5;
    defaults.tiffJpegQuality = 80;
    return defaults;
}

std::unique_ptr<PageDocument> makePageDocument(uint32_t format)
{
    switch (format) {
    case XM_FMT_TIFF:
        return std::make_unique<TiffDocumentWriter>();
    case XM_FMT_PDF:
        return std::make_unique<PdfDocumentWriter>();
    case XM_FMT_OFD:
        return std::make_unique<OfdDocumentWriter>();
    default:
        return nullptr;
    }
}

} // namespace imgfmt::writer

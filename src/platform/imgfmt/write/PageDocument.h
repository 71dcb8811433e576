// The multi-page documents behind XMImgFmt_OpenImageWriter and
// xm::DocumentWriter: TIFF, PDF and OFD share this shape.
//
// open() prepares the file beside the target; addPage() streams one page
// (a failed page is not in the document, the ones before it stay); close()
// completes the file and moves it over the target. Without a page close()
// writes nothing and returns XM_FAILED. Destroying an open document discards
// it. One thread at a time.
#ifndef TALOMA_IMGFMT_PAGEDOCUMENT_H
#define TALOMA_IMGFMT_PAGEDOCUMENT_H

#include "PixelRows.h"
#include "XMImgFmt.h"
#include "XMImgFmtDocument.h"

#include <memory>

namespace imgfmt::writer {

// Defaults for a missing ImageSaveInfo: JPEG quality 80, TIFF LZW for grey
// and colour and CCITT G4 for 1-bit pages, JPEG quality 80 inside TIFF.
ImageSaveInfo saveInfoOrDefaults(const ImageSaveInfo* info, uint32_t imageType);

class PageDocument
{
public:
    virtual ~PageDocument() = default;
    virtual int open(const char* target) = 0;
    virtual int addPage(const ImageView& view, const ImageSaveInfo& info,
                        const xm::DocumentPageText* text) = 0;
    virtual uint32_t pageCount() const = 0;
    virtual int close() = 0;
};

// A document for XM_FMT_TIFF, XM_FMT_PDF or XM_FMT_OFD; null for others.
std::unique_ptr<PageDocument> makePageDocument(uint32_t format);

} // namespace imgfmt::writer

#endif

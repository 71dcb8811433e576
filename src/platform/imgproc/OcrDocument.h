// A searchable document being written: the page images with their
// recognised text (PDF, OFD) or the text alone (RTF), chosen by the file's
// suffix. The target appears only at close(), complete, replacing any file
// of that name in one step; destroying an unclosed document leaves the
// target as it was. One thread at a time.
#ifndef TALOMA_IMGPROC_OCRDOCUMENT_H
#define TALOMA_IMGPROC_OCRDOCUMENT_H

#include "OcrPage.h"
#include "XMBase.h"

#include <memory>

namespace imgproc::ocr {

enum class OcrOutputKind
{
    Pdf,
    Ofd,
    Rtf
};

// ".pdf", ".ofd", ".rtf" in any case; false for anything else.
bool outputKindFromFileName(const char* file, OcrOutputKind* kind);

class OcrDocument
{
public:
    // file: UTF-8 path. XM_INVALID_ARG for a suffix that names no searchable
    // document; the writers' codes for a folder that is missing (9) or
    // closed to us (4).
    static int open(const char* file, std::unique_ptr<OcrDocument>* document);
    virtual ~OcrDocument() = default;

    // page holds the words found on image (same pixel coordinates). image
    // may be 0 for a document that needs no images.
    virtual int addPage(XMImage image, const OcrPage& page) = 0;
    // False for text-only documents (RTF).
    virtual bool needsImages() const { return true; }
    virtual uint32_t pageCount() const = 0;
    // With no page added nothing is written and XM_FAILED returns.
    virtual int close() = 0;
};

} // namespace imgproc::ocr

#endif

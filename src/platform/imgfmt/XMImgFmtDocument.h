// Page documents (PDF, OFD) for the layers above the image-format library,
// with an optional invisible text layer per page, which makes a scanned
// document searchable and its text selectable.
//
//   std::unique_ptr<xm::DocumentWriter> writer;
//   int rc = xm::DocumentWriter::open("out.pdf", xm::DocumentKind::Pdf, &writer);
//   xm::DocumentPageText text;
//   text.runs.push_back({"Invoice 2024", 120, 300, 640, 48, 338});
//   rc = writer->addPage(image, &info, &text);   // info 0: JPEG quality 80
//   rc = writer->close();                        // the file appears only now
//
// Pages: grey and colour as JPEG at info->jpegQuality (alpha over white),
// 1-bit as CCITT G4 (PDF) or 1-bit PNG (OFD). The page size is the image at
// its resolution (200 dpi when the image has none). Page data is streamed to a
// hidden scratch file beside the target, so memory does not grow with the page
// count; the target is replaced atomically by close().
//
// Text runs are words or lines in the page image's pixel coordinates (y
// down). Each run is stretched over its box, at the box's height, in the
// reading order given; it is not drawn (PDF text render mode 3; OFD
// Fill="false" with Alpha="0") but found by text search and extraction.
//
// A writer belongs to one thread at a time. Destroying it without close()
// discards the document and leaves the target as it was. A page that failed
// is not in the document; the pages before it are kept.
#ifndef TALOMA_XMIMGFMTDOCUMENT_H
#define TALOMA_XMIMGFMTDOCUMENT_H

#include "XMImgFmt.h"

#include <memory>
#include <string>
#include <vector>

namespace xm {

enum class DocumentKind
{
    Pdf,
    Ofd
};

struct DocumentTextRun
{
    std::string text; // UTF-8
    double left = 0;  // box in page pixels
    double top = 0;
    double width = 0;
    double height = 0;
    double baseline = -1; // y of the baseline in pixels; below 0: 80 % down the box
};

struct DocumentPageText
{
    std::vector<DocumentTextRun> runs;
};

class DocumentWriter
{
public:
    // file: UTF-8 path. XM_OK and a writer, or a result code and none.
    static int open(const char* file, DocumentKind kind, std::unique_ptr<DocumentWriter>* writer);
    // The kind a file name's suffix names (".pdf", ".ofd", any case); false for others.
    static bool kindFromFileName(const char* file, DocumentKind* kind);

    virtual ~DocumentWriter() = default;
    // info 0 means JPEG quality 80; text 0 or empty means no text layer.
    virtual int addPage(XMImage image, const ImageSaveInfo* info,
                        const DocumentPageText* text = nullptr) = 0;
    virtual uint32_t pageCount() const = 0;
    // Completes the file and moves it into place. With no page written there
    // is nothing to write: the target stays as it was and XM_FAILED returns.
    virtual int close() = 0;
};

} // namespace xm

#endif

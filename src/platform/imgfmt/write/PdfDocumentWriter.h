// Image PDF, one page per image, written with libqpdf.
//
// Each page's image data is encoded straight into a hidden scratch file
// beside the target (JPEG for grey and colour, CCITT G4 for 1-bit); the QPDF
// object graph holds only small dictionaries plus a provider that reads the
// data back while QPDFWriter writes the file in close(). So memory is one
// page's worth whatever the page count, and the target is replaced only when
// the whole file is on disk.
//
// After the image, a page may carry invisible text (render mode 3) in a
// Type0 font with Identity-H codes (the Unicode code point; characters
// beyond U+FFFF as U+FFFD) and a ToUnicode map, which text extraction and
// search read. The font is not embedded: invisible text draws no glyph.
#ifndef TALOMA_IMGFMT_PDFDOCUMENTWRITER_H
#define TALOMA_IMGFMT_PDFDOCUMENTWRITER_H

#include "PageDocument.h"

#include <memory>

namespace imgfmt::writer {

class PdfDocumentWriter : public PageDocument
{
public:
    PdfDocumentWriter();
    ~PdfDocumentWriter() override;

    int open(const char* target) override;
    int addPage(const ImageView& view, const ImageSaveInfo& info,
                const xm::DocumentPageText* text) override;
    uint32_t pageCount() const override;
    int close() override;

    struct State;

private:
    std::unique_ptr<State> m_state;
};

// The content stream operators of a text layer: for each run, BT, render
// mode 3, font size = box height, horizontal scaling to fit the box width,
// the run's code units as a hex string, ET. Page units are points, y up,
// pageHeight the page's height in points. Exposed for tests.
std::string pdfInvisibleTextOperators(const xm::DocumentPageText& text, double pointsPerPixelX,
                                      double pointsPerPixelY, double pageHeight,
                                      const char* fontResource);

} // namespace imgfmt::writer

#endif

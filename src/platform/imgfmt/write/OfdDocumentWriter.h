// OFD package (GB/T 33190-2016) with one image per page: JPEG for grey and
// colour pages, 1-bit PNG for black-and-white ones, each page in millimetres
// from its resolution (200 dpi when unknown) and carrying its own Area.
//
// Page images go to a hidden scratch file beside the target as they come;
// the page XML is kept (a few hundred bytes a page, more with text). close()
// writes the zip with libzip, reading the images back one at a time, and
// moves it over the target. IDs come from one counter: per page the page,
// its layer, the image object and the image resource, then one per text
// run; the font takes an ID when the first text layer arrives.
#ifndef TALOMA_IMGFMT_OFDDOCUMENTWRITER_H
#define TALOMA_IMGFMT_OFDDOCUMENTWRITER_H

#include "PageDocument.h"

#include <memory>

namespace imgfmt::writer {

class OfdDocumentWriter : public PageDocument
{
public:
    OfdDocumentWriter();
    ~OfdDocumentWriter() override;

    int open(const char* target) override;
    int addPage(const ImageView& view, const ImageSaveInfo& info,
                const xm::DocumentPageText* text) override;
    uint32_t pageCount() const override;
    int close() override;

    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace imgfmt::writer

#endif

// Multi-page TIFF: pages appended as they come, each with the compression its
// ImageSaveInfo asks for (see TiffEncoder.h) and its own resolution. Text
// layers are ignored: TIFF has none.
#ifndef TALOMA_IMGFMT_TIFFDOCUMENTWRITER_H
#define TALOMA_IMGFMT_TIFFDOCUMENTWRITER_H

#include "OutputFile.h"
#include "PageDocument.h"
#include "TiffEncoder.h"

namespace imgfmt::writer {

class TiffDocumentWriter : public PageDocument
{
public:
    int open(const char* target) override;
    int addPage(const ImageView& view, const ImageSaveInfo& info,
                const xm::DocumentPageText* text) override;
    uint32_t pageCount() const override { return m_encoder.pageCount(); }
    int close() override;

private:
    AtomicFile m_file;
    TiffEncoder m_encoder;
    bool m_open = false;
};

} // namespace imgfmt::writer

#endif

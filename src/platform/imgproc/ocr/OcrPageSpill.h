// Page images queued for a multi-page searchable document, kept on disk.
//
// The caller frees each page right after queueing it, and the output file
// (and so whether the images are needed at all) is known only at the end; a
// long export must not hold every page in memory. Each page is kept as a
// lossless TIFF (LZW, or CCITT G4 for 1-bit pages) in a private folder under
// the temporary folder, read back once when the document is written, so the
// document holds exactly the pages a direct write would. The folder goes
// with the object.
#ifndef TALOMA_IMGPROC_OCRPAGESPILL_H
#define TALOMA_IMGPROC_OCRPAGESPILL_H

#include "XMHandles.h"

#include <string>

namespace imgproc::ocr {

class OcrPageSpill
{
public:
    OcrPageSpill() = default;
    ~OcrPageSpill();
    OcrPageSpill(const OcrPageSpill&) = delete;
    OcrPageSpill& operator=(const OcrPageSpill&) = delete;

    int add(XMImage image);
    uint32_t count() const { return m_count; }
    // A new image of page index (0-based), with its resolution.
    int load(uint32_t index, xm::ImagePtr* image) const;
    // Forgets every page and removes the folder.
    void clear();

private:
    int ensureFolder();
    std::string pagePath(uint32_t index) const;

    std::string m_folder; // ends with "/"; empty until the first page
    uint32_t m_count = 0;
};

} // namespace imgproc::ocr

#endif

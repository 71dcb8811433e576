// Sizes of the images a PDF page draws, looked at before the page is
// rendered. Poppler decodes an image in one piece and asks no abort
// callback inside it, so one image whose /Width or /Height is absurd (a few
// bytes of file claiming billions of pixels) would hold a render, and the
// thumbnail loader with it, for many minutes. Such pages are refused as
// damaged.
//
// The bound: an image of up to kPdfImagePixelsAlways pixels is always drawn;
// more than XM_IMAGE_MAX_PIXELS never; in between only when it holds at most
// kPdfImageAreaFactor times the pixels of its page at 600 dpi (a large-format
// scan at full resolution passes, a 1-inch page claiming a 20000 x 20000
// picture does not). Image XObjects (also in nested forms), their soft masks
// and inline images are checked.
#ifndef TALOMA_PDFIMAGEBOUNDS_H
#define TALOMA_PDFIMAGEBOUNDS_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace imgfmt {

constexpr uint64_t kPdfImagePixelsAlways = uint64_t(1) << 28;
constexpr uint64_t kPdfImageAreaFactor = 16;

// The rule alone: an image of width x height pixels on a page of the given
// size in points.
bool pdfImagePlausible(uint64_t width, uint64_t height, double pageWidthPt, double pageHeightPt);

class PdfImageBounds
{
public:
    // Over bytes that stay valid while this object lives.
    PdfImageBounds(const unsigned char* data, size_t size);
    ~PdfImageBounds();
    PdfImageBounds(const PdfImageBounds&) = delete;
    PdfImageBounds& operator=(const PdfImageBounds&) = delete;

    // XM_OK, or XM_FILE_DATA_ERROR when an image of the page breaks the
    // bound. Pages whose structure cannot be read here pass: the renderer
    // judges those, under its deadline. Results are kept per page.
    int checkPage(uint32_t page, double pageWidthPt, double pageHeightPt);

private:
    struct Document;
    std::unique_ptr<Document> m_doc;
    std::vector<int> m_results; // per page: -1 not yet checked, else the result
};

} // namespace imgfmt

#endif

// qpdf 11: its shared pointers are std::shared_ptr.
#define POINTERHOLDER_TRANSITION 4
#include "PdfImageCheck.h"

#include "XMBase.h"

#include <qpdf/Pl_Discard.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cstdio>
#include <cstring>
#include <exception>
#include <set>
#include <vector>

// The open qpdf document, its pages in document order, and the image objects already decoded; open
// fills a fresh State and assigns m_state only on success, so a failed open leaves the previous
// one in place.
struct PdfImageCheck::State
{
    QPDF pdf;
    std::vector<QPDFPageObjectHelper> pages;
    // Keyed by object and generation number, across all checkPage calls, so an image shown on
    // several pages or twice on one page is decoded only the first time.
    std::set<QPDFObjGen> decoded;
};

bool PdfImageCheck::isPdf(const std::string& file)
{
    // Readers accept the signature anywhere in the first kilobyte.
    char head[1024];
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return false;
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    static const char signature[] = "%PDF-";
    // Slides a five-byte window over the bytes actually read; for 1024 bytes, i runs from 0 to
    // 1019, and a file shorter than five bytes is never PDF.
    for (size_t i = 0; i + sizeof signature - 1 <= got; ++i)
        if (std::memcmp(head + i, signature, sizeof signature - 1) == 0)
            return true;
    return false;
}

PdfImageCheck::PdfImageCheck() = default;
PdfImageCheck::~PdfImageCheck() = default;

int PdfImageCheck::open(const std::string& file, std::string* why)
{
    try {
        auto state = std::make_unique<State>();
        state->pdf.setSuppressWarnings(true);
        state->pdf.processFile(file.c_str());
        // Fetched once; checkPage indexes this vector by the zero-based page number.
        state->pages = QPDFPageDocumentHelper(state->pdf).getAllPages();
        m_state = std::move(state);
        return XM_OK;
    } catch (const std::exception& e) {
        *why = std::string("the PDF structure is damaged: ") + e.what();
        return XM_FILE_DATA_ERROR;
    }
}

int PdfImageCheck::checkPage(uint32_t page, std::string* why)
{
    // Also rejects checkPage before a successful open.
    if (!m_state || page >= m_state->pages.size()) {
        *why = "the page is missing from the PDF structure";
        return XM_FILE_DATA_ERROR;
    }
    std::string fault;
    try {
        // true makes forEachImage descend into form XObjects, so images drawn inside forms are
        // checked too.
        m_state->pages[page].forEachImage(
            true,
            [this, &fault](QPDFObjectHandle& image, QPDFObjectHandle&, const std::string& key) {
                // Once one image has failed, the rest of the page is skipped.
                if (!fault.empty() || !m_state->decoded.insert(image.getObjGen()).second)
                    return;
                Pl_Discard sink;
                bool attempted = false;
                // Decodes every filter, lossy image filters included, into a sink that drops the
                // bytes: only whether decoding succeeds matters.
                const bool ok = image.pipeStreamData(&sink, &attempted, 0, qpdf_dl_all, true, true);
                if (!ok)
                    fault = "image " + key + " (object " + image.getObjGen().unparse(' ') +
                            ") does not decode";
            });
    } catch (const std::exception& e) {
        // A resource structure that cannot be walked is reported like an image that does not
        // decode.
        fault = std::string("its images cannot be read: ") + e.what();
    }
    if (fault.empty())
        return XM_OK;
    *why = fault;
    return XM_FILE_DATA_ERROR;
}

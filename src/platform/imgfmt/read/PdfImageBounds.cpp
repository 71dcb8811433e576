// Use std::shared_ptr in qpdf's interfaces (no PointerHolder).
#define POINTERHOLDER_TRANSITION 4

#include "PdfImageBounds.h"

#include "XMBase.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <exception>

namespace imgfmt {

namespace {

// An image dictionary's side; absent or nonsense reads as 0 (nothing drawn).
uint64_t sideOf(QPDFObjectHandle dict, const char* key, const char* shortKey)
{
    QPDFObjectHandle value = dict.getKey(key);
    if (!value.isInteger() && shortKey)
        value = dict.getKey(shortKey);
    if (!value.isInteger())
        return 0;
    const long long v = value.getIntValue();
    return v > 0 ? uint64_t(v) : 0;
}

bool imageDictPlausible(QPDFObjectHandle dict, double pageW, double pageH)
{
    if (!dict.isDictionary())
        return true;
    if (!pdfImagePlausible(sideOf(dict, "/Width", "/W"), sideOf(dict, "/Height", "/H"), pageW,
                           pageH))
        return false;
    for (const char* mask : {"/SMask", "/Mask"}) {
        QPDFObjectHandle m = dict.getKey(mask);
        if (m.isStream() &&
            !pdfImagePlausible(sideOf(m.getDict(), "/Width", nullptr),
                               sideOf(m.getDict(), "/Height", nullptr), pageW, pageH))
            return false;
    }
    return true;
}

} // namespace

bool pdfImagePlausible(uint64_t width, uint64_t height, double pageWidthPt, double pageHeightPt)
{
    // Sides of more than 2^32 overflow the product below; no sane image has them.
    if (width > 0xFFFFFFFFull || height > 0xFFFFFFFFull)
        return false;
    const uint64_t pixels = width * height;
    if (pixels <= kPdfImagePixelsAlways)
        return true;
    if (pixels > XM_IMAGE_MAX_PIXELS)
        return false;
    const double inches = std::max(0.0, pageWidthPt) / 72.0 * std::max(0.0, pageHeightPt) / 72.0;
    return double(pixels) <= double(kPdfImageAreaFactor) * inches * 600.0 * 600.0;
}

struct PdfImageBounds::Document
{
    QPDF qpdf;
    std::vector<QPDFPageObjectHelper> pages;
};

PdfImageBounds::PdfImageBounds(const unsigned char* data, size_t size)
{
    try {
        auto doc = std::make_unique<Document>();
        doc->qpdf.setSuppressWarnings(true);
        doc->qpdf.processMemoryFile("page.pdf", reinterpret_cast<const char*>(data), size);
        doc->pages = QPDFPageDocumentHelper(doc->qpdf).getAllPages();
        m_results.assign(doc->pages.size(), -1);
        m_doc = std::move(doc);
    } catch (const std::exception&) {
        m_doc.reset();
    }
}

PdfImageBounds::~PdfImageBounds() = default;

int PdfImageBounds::checkPage(uint32_t page, double pageWidthPt, double pageHeightPt)
{
    if (!m_doc || page >= m_results.size())
        return XM_OK;
    if (m_results[page] >= 0)
        return m_results[page];
    int rc = XM_OK;
    try {
        QPDFPageObjectHelper& helper = m_doc->pages[page];
        // Inline images become XObjects of our in-memory copy only, so that
        // one walk sees both kinds (qpdf needs a resource dictionary to put
        // them in).
        QPDFObjectHandle pageObject = helper.getObjectHandle();
        if (!pageObject.getKey("/Resources").isDictionary())
            pageObject.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
        helper.externalizeInlineImages(0);
        helper.forEachImage(
            true, [&](QPDFObjectHandle& image, QPDFObjectHandle&, const std::string&) {
                if (rc == XM_OK && !imageDictPlausible(image.getDict(), pageWidthPt, pageHeightPt))
                    rc = XM_FILE_DATA_ERROR;
            });
    } catch (const std::exception&) {
        // Left to the renderer (see the header), unless an image was already refused.
    }
    m_results[page] = rc;
    return rc;
}

} // namespace imgfmt

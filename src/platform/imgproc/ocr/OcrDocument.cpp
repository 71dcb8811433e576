/*
 * Writes recognised pages to an output file whose format is chosen by its suffix. PDF and OFD go
 * through a document writer that stores each page's image together with its text runs. RTF keeps
 * only the text: it gathers it in memory and writes it through an atomic file at close. Callers
 * get a document from OcrDocument::open, then call addPage for each page, then close.
 */
#include "OcrDocument.h"

#include "OcrRtf.h"
#include "OcrText.h"
#include "OutputFile.h"
#include "XMImgFmtDocument.h"

#include <cctype>
#include <string>

namespace imgproc::ocr {

namespace {

// Each page's image and text runs go to the writer together; the page count and close come from
// the writer itself.
class ImageTextDocument : public OcrDocument
{
public:
    explicit ImageTextDocument(std::unique_ptr<xm::DocumentWriter> writer)
        : m_writer(std::move(writer))
    {}
    int addPage(XMImage image, const OcrPage& page) override
    {
        const xm::DocumentPageText text = pageTextRuns(page);
        return m_writer->addPage(image, nullptr, &text);
    }
    uint32_t pageCount() const override { return m_writer->pageCount(); }
    int close() override { return m_writer->close(); }

private:
    std::unique_ptr<xm::DocumentWriter> m_writer;
};

// The text is small beside the pages it came from, so it is gathered in
// memory and written in one go at close().
class RtfDocument : public OcrDocument
{
public:
    // Must succeed before pages are added, because close writes to this file's descriptor.
    int open(const char* file) { return m_file.open(file); }
    int addPage(XMImage, const OcrPage& page) override
    {
        // m_pages == 0 marks the first page to rtfPage.
        m_text += rtfPage(page, m_pages == 0);
        ++m_pages;
        return XM_OK;
    }
    uint32_t pageCount() const override { return m_pages; }
    // The image argument of addPage is ignored on this path.
    bool needsImages() const override { return false; }
    int close() override
    {
        // With no pages nothing is written: the file is abandoned and XM_FAILED is returned.
        if (m_pages == 0) {
            m_file.abandon();
            return XM_FAILED;
        }
        const std::string all = rtfHeader() + m_text + rtfFooter();
        imgfmt::writer::FdSink sink(m_file.fd());
        // The file is committed only after the whole text is written and flushed; a failure
        // abandons it and returns the sink's error.
        if (!sink.write(all.data(), all.size()) || !sink.flush()) {
            m_file.abandon();
            return sink.error();
        }
        return m_file.commit();
    }

private:
    imgfmt::writer::AtomicFile m_file;
    std::string m_text;
    uint32_t m_pages = 0;
};

} // namespace

// Uses the suffix after the last dot, but only when that dot comes after the last slash, compared
// case-insensitively. "Scan.PDF" gives Pdf; "out.d/scan" and "scan." give false. On false, *kind
// is left unchanged.
bool outputKindFromFileName(const char* file, OcrOutputKind* kind)
{
    if (!file)
        return false;
    std::string name(file);
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    std::string suffix = name.substr(dot + 1);
    for (char& c : suffix)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (suffix == "pdf")
        *kind = OcrOutputKind::Pdf;
    else if (suffix == "ofd")
        *kind = OcrOutputKind::Ofd;
    else if (suffix == "rtf")
        *kind = OcrOutputKind::Rtf;
    else
        return false;
    return true;
}

int OcrDocument::open(const char* file, std::unique_ptr<OcrDocument>* document)
{
    if (!document)
        return XM_INVALID_ARG;
    // Cleared first, so every failure leaves *document null.
    document->reset();
    OcrOutputKind kind;
    if (!outputKindFromFileName(file, &kind))
        return XM_INVALID_ARG;
    if (kind == OcrOutputKind::Rtf) {
        // RTF needs no document writer; the file is opened here and the page text is built in
        // memory.
        auto rtf = std::make_unique<RtfDocument>();
        if (const int rc = rtf->open(file); rc != XM_OK)
            return rc;
        *document = std::move(rtf);
        return XM_OK;
    }
    std::unique_ptr<xm::DocumentWriter> writer;
    const auto docKind = kind == OcrOutputKind::Pdf ? xm::DocumentKind::Pdf : xm::DocumentKind::Ofd;
    if (const int rc = xm::DocumentWriter::open(file, docKind, &writer); rc != XM_OK)
        return rc;
    *document = std::make_unique<ImageTextDocument>(std::move(writer));
    return XM_OK;
}

} // namespace imgproc::ocr

// XMImgFmt_OpenImageWriter and friends: multi-page TIFF, PDF and OFD, and the
// C++ xm::DocumentWriter over the same documents.
#include "ImgFmtCommon.h"
#include "PageDocument.h"
#include "XMImgFmt.h"
#include "XMImgFmtDocument.h"

#include <new>

struct XMImgWriterStruct
{
    std::unique_ptr<imgfmt::writer::PageDocument> document;
    int failure = XM_OK; // of the first page that did not go in
};

namespace {

using imgfmt::writer::PageDocument;

uint32_t documentFormat(const char* file, uint32_t type)
{
    const uint32_t format = type == XM_FMT_UNKNOWN ? imgfmt::formatFromFileName(file) : type;
    if (format == XM_FMT_TIFF || format == XM_FMT_PDF || format == XM_FMT_OFD)
        return format;
    return XM_FMT_UNKNOWN;
}

// A document missing a page that failed is never moved into place: closing
// it discards the file and gives that page's result, so the old target stays.
// An image that is not one is refused before anything is written.
int addPageOnce(PageDocument& document, int* failure, XMImage image, const ImageSaveInfo* info,
                const xm::DocumentPageText* text)
{
    if (*failure != XM_OK)
        return *failure;
    imgfmt::writer::ImageView view;
    if (imgfmt::writer::viewImage(image, &view) != XM_OK)
        return XM_INVALID_ARG;
    const int result =
        document.addPage(view, imgfmt::writer::saveInfoOrDefaults(info, view.type), text);
    if (result != XM_OK)
        *failure = result;
    return result;
}

int closeOrDiscard(std::unique_ptr<PageDocument>& document, int failure)
{
    if (failure == XM_OK)
        return document->close();
    document.reset(); // an unclosed document leaves nothing behind
    return failure;
}

class DocumentWriterImpl : public xm::DocumentWriter
{
public:
    explicit DocumentWriterImpl(std::unique_ptr<PageDocument> document)
        : m_document(std::move(document))
    {}
    int addPage(XMImage image, const ImageSaveInfo* info, const xm::DocumentPageText* text) override
    {
        try {
            return addPageOnce(*m_document, &m_failure, image, info, text);
        } catch (const std::bad_alloc&) {
            return XM_OUT_OF_MEMORY;
        } catch (...) {
            return XM_FAILED;
        }
    }
    uint32_t pageCount() const override { return m_document ? m_document->pageCount() : 0; }
    int close() override
    {
        if (!m_document)
            return XM_INVALID_ARG;
        try {
            return closeOrDiscard(m_document, m_failure);
        } catch (const std::bad_alloc&) {
            return XM_OUT_OF_MEMORY;
        } catch (...) {
            return XM_FAILED;
        }
    }

private:
    std::unique_ptr<PageDocument> m_document;
    int m_failure = XM_OK;
};

} // namespace

namespace xm {

bool DocumentWriter::kindFromFileName(const char* file, DocumentKind* kind)
{
    const uint32_t format = file ? imgfmt::formatFromFileName(file) : uint32_t(XM_FMT_UNKNOWN);
    if (format != XM_FMT_PDF && format != XM_FMT_OFD)
        return false;
    *kind = format == XM_FMT_PDF ? DocumentKind::Pdf : DocumentKind::Ofd;
    return true;
}

int DocumentWriter::open(const char* file, DocumentKind kind,
                         std::unique_ptr<DocumentWriter>* writer)
{
    if (!file || !writer)
        return XM_INVALID_ARG;
    writer->reset();
    try {
        auto document =
            imgfmt::writer::makePageDocument(kind == DocumentKind::Pdf ? XM_FMT_PDF : XM_FMT_OFD);
        const int result = document->open(file);
        if (result != XM_OK)
            return result;
        *writer = std::make_unique<DocumentWriterImpl>(std::move(document));
        return XM_OK;
    } catch (const std::bad_alloc&) {
        return XM_OUT_OF_MEMORY;
    } catch (...) { // no library exception crosses into callers
        return XM_FAILED;
    }
}

} // namespace xm

extern "C" {

int XMImgFmt_OpenImageWriter(const char* file, uint32_t type, XMImgWriter* writer)
{
    if (!file || !writer)
        return XM_INVALID_ARG;
    *writer = nullptr;
    const uint32_t format = documentFormat(file, type);
    if (format == XM_FMT_UNKNOWN)
        return XM_IMGFMT_ERROR;
    try {
        auto handle = std::make_unique<XMImgWriterStruct>();
        handle->document = imgfmt::writer::makePageDocument(format);
        const int result = handle->document->open(file);
        if (result != XM_OK)
            return result;
        *writer = handle.release();
        return XM_OK;
    } catch (const std::bad_alloc&) {
        return XM_OUT_OF_MEMORY;
    } catch (...) { // no library exception crosses into callers
        return XM_FAILED;
    }
}

int XMImgFmt_SaveImageToWriter(XMImgWriter writer, XMImage image, const ImageSaveInfo* info)
{
    if (!writer)
        return XM_INVALID_ARG;
    try {
        return addPageOnce(*writer->document, &writer->failure, image, info, nullptr);
    } catch (const std::bad_alloc&) {
        return XM_OUT_OF_MEMORY;
    } catch (...) { // no library exception crosses into callers
        return XM_FAILED;
    }
}

int XMImgFmt_CloseImageWriter(XMImgWriter writer)
{
    if (!writer)
        return XM_INVALID_ARG;
    std::unique_ptr<XMImgWriterStruct> owned(writer);
    try {
        return closeOrDiscard(owned->document, owned->failure);
    } catch (const std::bad_alloc&) {
        return XM_OUT_OF_MEMORY;
    } catch (...) { // no library exception crosses into callers
        return XM_FAILED;
    }
}

void XMImgFmt_AbortImageWriter(XMImgWriter writer)
{
    delete writer; // the unclosed document removes its file
}

} // extern "C"

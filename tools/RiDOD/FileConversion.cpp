/*
 * Turns a scanned file into a searchable document with recognised text. The scan is opened through
 * an image reader and its pages are counted. A recognition engine is started for the given
 * languages, and an OcrDocument is opened for the same file. Each page is then checked (PDF input
 * only), loaded, recognised and added in order. The reader is released before the document is
 * closed. Every failure is logged with its step and returned as a code, and exceptions are mapped
 * to codes at the public entry point.
 */
#include "FileConversion.h"

#include "OcrDocument.h"
#include "OcrEngine.h"
#include "PdfImageCheck.h"
#include "XMHandles.h"
#include "XMImgFmt.h"

#include <memory>
#include <new>

using namespace imgproc::ocr;

namespace {

struct ReaderDeleter
{
    // Lets ReaderPtr close the reader on every early return in convert.
    void operator()(XMImgReaderStruct* reader) const { XMImgFmt_CloseImageReader(reader); }
};
using ReaderPtr = std::unique_ptr<XMImgReaderStruct, ReaderDeleter>;

int fail(const std::string& file, const char* what, int rc)
{
    XMBase_WriteInfo(2, "RiDOD: %s: %s failed (%d), file left as it was", file.c_str(), what, rc);
    return rc;
}

int damagedPage(const std::string& file, uint32_t page, const std::string& why)
{
    // page is zero-based and logged one-based: page 0 is logged as "page 1", so a PDF that fails
    // to open is reported against page 1.
    XMBase_WriteInfo(2, "RiDOD: %s: page %u: %s, file left as it was", file.c_str(), page + 1,
                     why.c_str());
    return XM_FILE_DATA_ERROR;
}

int convertPages(const std::string& file, XMImgReader reader, uint32_t pages, OcrEngine& engine,
                 OcrDocument& document)
{
    // A PDF page whose picture does not decode renders without an error.
    std::unique_ptr<PdfImageCheck> pdfCheck;
    if (PdfImageCheck::isPdf(file)) {
        pdfCheck = std::make_unique<PdfImageCheck>();
        if (std::string why; pdfCheck->open(file, &why) != XM_OK)
            return damagedPage(file, 0, why);
    }
    for (uint32_t i = 0; i < pages; ++i) {
        // Runs before the page is loaded, because the reader would render an undecodable PDF
        // picture without any error.
        if (std::string why; pdfCheck && pdfCheck->checkPage(i, &why) != XM_OK)
            return damagedPage(file, i, why);
        XMImage raw = nullptr;
        int rc = XMImgFmt_LoadImageFromReader(reader, i, nullptr, 0, 1, &raw);
        // The image is owned before rc is checked, so it is freed on every path.
        xm::ImagePtr image(raw);
        if (rc != XM_OK)
            return fail(file, ("reading page " + std::to_string(i + 1)).c_str(), rc);
        OcrPage page;
        if ((rc = engine.recognise(image.get(), &page)) != XM_OK)
            return fail(file, ("recognising page " + std::to_string(i + 1)).c_str(), rc);
        if ((rc = document.addPage(image.get(), page)) != XM_OK)
            return fail(file, ("writing page " + std::to_string(i + 1)).c_str(), rc);
    }
    return XM_OK;
}

int convert(const std::string& file, const std::string& languages)
{
    XMImgReader rawReader = nullptr;
    int rc = XMImgFmt_OpenImageReader(file.c_str(), 0, &rawReader);
    ReaderPtr reader(rawReader);
    if (rc != XM_OK)
        return fail(file, "opening", rc);
    uint32_t pages = 0;
    if ((rc = XMImgFmt_GetImagePageCount(reader.get(), &pages)) != XM_OK || pages == 0)
        return fail(file, "counting pages", rc != XM_OK ? rc : XM_FILE_DATA_ERROR);

    std::unique_ptr<OcrEngine> engine;
    if ((rc = OcrEngine::create(languages, &engine)) != XM_OK)
        return fail(file, ("starting recognition for " + languages).c_str(), rc);
    std::unique_ptr<OcrDocument> document;
    if ((rc = OcrDocument::open(file.c_str(), &document)) != XM_OK)
        return fail(file, "preparing the document", rc);
    if ((rc = convertPages(file, reader.get(), pages, *engine, *document)) != XM_OK)
        return rc;
    // The input reader is released before the document is completed.
    reader.reset();
    if ((rc = document->close()) != XM_OK)
        return fail(file, "completing the document", rc);
    XMBase_WriteInfo(2, "RiDOD: %s: %u pages recognised (%s)", file.c_str(), pages,
                     languages.c_str());
    return XM_OK;
}

} // namespace

bool isSearchableTarget(const std::string& file)
{
    OcrOutputKind kind;
    // Only whether the name maps to an output kind matters; the kind itself is discarded.
    return outputKindFromFileName(file.c_str(), &kind);
}

int convertToSearchable(const std::string& file, const std::string& languages)
{
    // No exception leaves this function. bad_alloc becomes XM_OUT_OF_MEMORY, and any other
    // exception becomes XM_OCR_FAILED.
    try {
        return convert(file, languages);
    } catch (const std::bad_alloc&) {
        return fail(file, "recognition (out of memory)", XM_OUT_OF_MEMORY);
    } catch (...) {
        return fail(file, "recognition", XM_OCR_FAILED);
    }
}

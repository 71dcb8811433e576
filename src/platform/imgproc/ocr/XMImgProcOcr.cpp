// The recognition manager of the image-processing layer.
//
// A manager owns one engine, loaded with the languages the settings name
// (OcrLanguages.h) when it is created. Single pages are recognised and
// written in one call. Queued pages are recognised as they are queued, so the
// work is spread over the caller's page loop and only the words are kept in
// memory; the images wait on disk (OcrPageSpill.h) until the list is written.
// The list stays until the manager is destroyed, so the same pages can be
// written in several formats, or again after a failed write, without being
// recognised again. One thread at a time per manager.
#include "OcrDocument.h"
#include "OcrEngine.h"
#include "OcrLanguages.h"
#include "OcrPageSpill.h"
#include "XMImgProc.h"

#include <vector>

using namespace imgproc::ocr;

struct XMOCRMgrStruct
{
    std::unique_ptr<OcrEngine> engine;
    OcrPageSpill spill;
    std::vector<OcrPage> pages; // the words of each spilled page
};

int XMImgProc_CreateOCRMgr(uint32_t /*flags*/, XMOCRMgr* mgr)
{
    if (!mgr)
        return XM_INVALID_ARG;
    *mgr = nullptr;
    auto manager = std::make_unique<XMOCRMgrStruct>();
    const std::string languages = languagesFromSettings();
    if (const int rc = OcrEngine::create(languages, &manager->engine); rc != XM_OK)
        return rc;
    *mgr = manager.release();
    return XM_OK;
}

int XMImgProc_ImageOCRToFile(XMOCRMgr mgr, XMImage image, uint32_t /*flags*/, const char* file)
{
    if (!mgr || !image || !file)
        return XM_INVALID_ARG;
    // The file is opened first: a bad name or folder fails before the
    // seconds a recognition takes.
    std::unique_ptr<OcrDocument> document;
    int rc = OcrDocument::open(file, &document);
    if (rc != XM_OK) {
        XMBase_WriteInfo(2, "ocr: cannot write %s (%d)", file, rc);
        return rc;
    }
    OcrPage page;
    if ((rc = mgr->engine->recognise(image, &page)) != XM_OK) {
        XMBase_WriteInfo(2, "ocr: recognition failed for %s (%d)", file, rc);
        return rc;
    }
    if ((rc = document->addPage(image, page)) == XM_OK)
        rc = document->close();
    if (rc != XM_OK)
        XMBase_WriteInfo(2, "ocr: writing %s failed (%d)", file, rc);
    return rc;
}

int XMImgProc_AddToImageOCRList(XMOCRMgr mgr, XMImage image)
{
    if (!mgr || !image)
        return XM_INVALID_ARG;
    OcrPage page;
    int rc = mgr->engine->recognise(image, &page);
    if (rc == XM_OK)
        rc = mgr->spill.add(image);
    if (rc != XM_OK) {
        XMBase_WriteInfo(2, "ocr: queueing page %zu failed (%d)", mgr->pages.size() + 1, rc);
        return rc;
    }
    mgr->pages.push_back(std::move(page));
    return XM_OK;
}

int XMImgProc_ImageListOCRToFile(XMOCRMgr mgr, uint32_t /*flags*/, const char* file,
                                 void* /*reserved1*/, void* /*reserved2*/)
{
    if (!mgr || !file)
        return XM_INVALID_ARG;
    if (mgr->pages.empty())
        return XM_FAILED;
    std::unique_ptr<OcrDocument> document;
    int rc = OcrDocument::open(file, &document);
    for (uint32_t i = 0; rc == XM_OK && i < mgr->pages.size(); ++i) {
        xm::ImagePtr image;
        if (document->needsImages())
            rc = mgr->spill.load(i, &image);
        if (rc == XM_OK)
            rc = document->addPage(image.get(), mgr->pages[i]);
    }
    if (rc == XM_OK)
        rc = document->close();
    if (rc != XM_OK) {
        XMBase_WriteInfo(2, "ocr: writing %zu pages to %s failed (%d)", mgr->pages.size(), file,
                         rc);
        return rc;
    }
    return XM_OK;
}

int XMImgProc_DestroyOCRMgr(XMOCRMgr mgr)
{
    if (!mgr)
        return XM_INVALID_ARG;
    delete mgr;
    return XM_OK;
}

// One text-recognition engine with its languages loaded.
//
// Create once, recognise many pages: loading the trained data costs far
// more than a small page. An engine belongs to one thread at a time; it runs
// its recognition on the calling thread only, with no helper threads, so
// several engines in several processes or threads share the cores without
// fighting over them.
#ifndef TALOMA_IMGPROC_OCRENGINE_H
#define TALOMA_IMGPROC_OCRENGINE_H

#include "OcrPage.h"
#include "XMBase.h"

#include <memory>
#include <string>

namespace imgproc::ocr {

class OcrEngine
{
public:
    // languages: names joined by "+" ("chi_sim+eng"). XM_OK and an engine, or
    // XM_OCR_INIT_FAILED (bad name, trained data missing, engine refused).
    static int create(const std::string& languages, std::unique_ptr<OcrEngine>* engine);
    ~OcrEngine();
    OcrEngine(const OcrEngine&) = delete;
    OcrEngine& operator=(const OcrEngine&) = delete;

    // Any image type. The image's resolution guides the engine; a page
    // without a believable one (under 70 or over 2400 dpi) is read as 300 dpi,
    // the most common scanning resolution. XM_OK (a page without text has no
    // paragraphs), XM_INVALID_ARG, XM_OUT_OF_MEMORY or XM_OCR_FAILED.
    int recognise(XMImage image, OcrPage* page);

    const std::string& languages() const;

private:
    struct Impl;
    explicit OcrEngine(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// The resolution the engine is told for an image of that resolution.
uint32_t engineResolution(uint32_t imageDpi);

} // namespace imgproc::ocr

#endif

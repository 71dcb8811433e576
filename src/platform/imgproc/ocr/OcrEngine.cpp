#include "OcrEngine.h"

#include "OcrLanguages.h"
#include "OcrPix.h"
#include "OcrText.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <dlfcn.h>

namespace imgproc::ocr {

namespace {

// The engine's network layers ask the OpenMP runtime for four threads each.
// On a machine shared by several recognitions those threads only fight for
// the cores (a page took six times longer on two cores), so each recognising
// thread is held to itself. OMP_THREAD_LIMIT cannot do that from here: the
// runtime reads its environment once, when it is loaded, before main runs.
// Forbidding active parallel regions on this thread has the same effect and
// touches no other thread. Looked up by name, so an engine built without
// OpenMP needs nothing.
void keepEngineOnThisThread()
{
    using SetMaxActiveLevels = void (*)(int);
    static const auto setLevels =
        reinterpret_cast<SetMaxActiveLevels>(::dlsym(RTLD_DEFAULT, "omp_set_max_active_levels"));
    if (setLevels)
        setLevels(0);
}

struct TextDeleter
{
    void operator()(char* text) const { delete[] text; }
};

OcrBox boxAt(const tesseract::ResultIterator& it, tesseract::PageIteratorLevel level)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!it.BoundingBox(level, &left, &top, &right, &bottom))
        return {};
    return {left, top, right - left, bottom - top};
}

OcrLine lineAt(const tesseract::ResultIterator& it)
{
    OcrLine line;
    line.box = boxAt(it, tesseract::RIL_TEXTLINE);
    if (!it.Baseline(tesseract::RIL_TEXTLINE, &line.baselineX1, &line.baselineY1, &line.baselineX2,
                     &line.baselineY2)) {
        const int bottom = line.box.top + line.box.height;
        line.baselineX1 = line.box.left;
        line.baselineX2 = line.box.left + line.box.width;
        line.baselineY1 = line.baselineY2 = bottom - line.box.height / 5;
    }
    return line;
}

// Walks the results word by word in reading order. Paragraph and line starts
// are remembered across empty elements (pictures, separators), so the next
// real word opens them.
void collectWords(tesseract::ResultIterator& it, OcrPage* page)
{
    bool paragraphPending = true;
    bool linePending = true;
    it.Begin();
    do {
        if (it.IsAtBeginningOf(tesseract::RIL_PARA))
            paragraphPending = true;
        if (it.IsAtBeginningOf(tesseract::RIL_TEXTLINE))
            linePending = true;
        if (it.Empty(tesseract::RIL_WORD))
            continue;
        std::unique_ptr<char, TextDeleter> text(it.GetUTF8Text(tesseract::RIL_WORD));
        if (!text || !*text.get())
            continue;
        if (paragraphPending || page->paragraphs.empty()) {
            page->paragraphs.emplace_back();
            paragraphPending = false;
            linePending = true;
        }
        auto& lines = page->paragraphs.back().lines;
        if (linePending || lines.empty()) {
            lines.push_back(lineAt(it));
            linePending = false;
        }
        lines.back().words.push_back(
            {text.get(), boxAt(it, tesseract::RIL_WORD), it.Confidence(tesseract::RIL_WORD)});
    } while (it.Next(tesseract::RIL_WORD));
}

} // namespace

uint32_t engineResolution(uint32_t imageDpi)
{
    return imageDpi < 70 || imageDpi > 2400 ? 300 : imageDpi;
}

struct OcrEngine::Impl
{
    tesseract::TessBaseAPI api;
    std::string languages;
};

OcrEngine::OcrEngine(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

OcrEngine::~OcrEngine()
{
    d->api.End();
}

const std::string& OcrEngine::languages() const
{
    return d->languages;
}

int OcrEngine::create(const std::string& languages, std::unique_ptr<OcrEngine>* engine)
{
    if (!engine)
        return XM_INVALID_ARG;
    engine->reset();
    std::vector<std::string> names;
    if (!splitLanguages(languages, &names)) {
        XMBase_WriteInfo(2, "ocr: bad language list \"%s\"", languages.c_str());
        return XM_OCR_INIT_FAILED;
    }
    const std::string folder = trainedDataFolder();
    for (const std::string& name : missingLanguages(names, folder)) {
        XMBase_WriteInfo(2, "ocr: no trained data for \"%s\" in %s", name.c_str(), folder.c_str());
        return XM_OCR_INIT_FAILED;
    }
    auto impl = std::make_unique<Impl>();
    impl->languages = languages;
    // The engine's progress chatter would land on the caller's terminal.
    impl->api.SetVariable("debug_file", "/dev/null");
    if (impl->api.Init(folder.c_str(), languages.c_str(), tesseract::OEM_LSTM_ONLY) != 0) {
        XMBase_WriteInfo(2, "ocr: engine refused languages \"%s\" from %s", languages.c_str(),
                         folder.c_str());
        return XM_OCR_INIT_FAILED;
    }
    impl->api.SetPageSegMode(tesseract::PSM_AUTO);
    engine->reset(new OcrEngine(std::move(impl)));
    return XM_OK;
}

int OcrEngine::recognise(XMImage image, OcrPage* page)
{
    if (!image || !page)
        return XM_INVALID_ARG;
    XMImageInfo info{};
    if (XMBase_GetImageInfo(image, &info) != XM_OK || info.width == 0 || info.height == 0)
        return XM_INVALID_ARG;
    PixPtr pix = pixFromImage(image);
    if (!pix)
        return XM_OUT_OF_MEMORY;
    *page = OcrPage{};
    page->width = info.width;
    page->height = info.height;
    keepEngineOnThisThread();
    d->api.SetImage(pix.get());
    d->api.SetSourceResolution(int(engineResolution(uint32_t(pixGetYRes(pix.get())))));
    int rc = XM_OK;
    if (d->api.Recognize(nullptr) != 0) {
        rc = XM_OCR_FAILED;
    } else if (std::unique_ptr<tesseract::ResultIterator> it(d->api.GetIterator()); it) {
        collectWords(*it, page);
        joinBrokenParagraphs(page);
    }
    d->api.Clear(); // the page's results and picture; the languages stay loaded
    return rc;
}

} // namespace imgproc::ocr

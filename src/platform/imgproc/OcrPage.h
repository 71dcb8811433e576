// What recognition found on one page, in reading order, in the page image's
// pixel coordinates (y down). Plain data: the document writers, the text
// layout and the tests work on it without the engine.
#ifndef TALOMA_IMGPROC_OCRPAGE_H
#define TALOMA_IMGPROC_OCRPAGE_H

#include <cstdint>
#include <string>
#include <vector>

namespace imgproc::ocr {

struct OcrBox
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct OcrWord
{
    std::string text; // UTF-8, never empty
    OcrBox box;
    float confidence = 0; // 0..100
};

struct OcrLine
{
    OcrBox box;
    // The baseline as a straight line through two points; y at any x follows
    // from them, so a slightly skewed line still gets its words placed well.
    int baselineX1 = 0;
    int baselineY1 = 0;
    int baselineX2 = 0;
    int baselineY2 = 0;
    std::vector<OcrWord> words;

    double baselineAt(double x) const;
};

struct OcrParagraph
{
    std::vector<OcrLine> lines;
};

struct OcrPage
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<OcrParagraph> paragraphs;
};

} // namespace imgproc::ocr

#endif

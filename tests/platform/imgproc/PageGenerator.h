// Scanned-page pictures made by code with a fixed seed, for the tests and
// benchmarks of the image-processing layer. Every picture is BGR 8-bit; the
// size is a parameter so tests can work at 150 dpi and benchmarks at 300 dpi.
// Deterministic: the same arguments give the same pixels on every machine.
#ifndef TALOMA_TEST_PAGEGENERATOR_H
#define TALOMA_TEST_PAGEGENERATOR_H

#include <opencv2/core.hpp>

#include <string>

namespace pagegen {

// A4 portrait at `dpi`.
cv::Size a4(double dpi);

struct TextPage
{
    cv::Mat pixels; // BGR
    cv::Mat ink;    // 255 where text was drawn (the truth for binarisation)
};

enum class Paper
{
    White,       // plain white, even light
    UnevenLight, // light falling off to 55 % across the page
    Shadow,      // a hard-edged shadow over a third of the page
    Grey,        // recycled grey paper
    Coloured,    // yellow, pink or blue paper
    FaintPencil  // thin light-grey strokes on white
};

// A page of text lines on the given paper, with sensor noise.
TextPage makeTextPage(cv::Size size, double dpi, Paper paper, unsigned seed);

// The nth blank page: any mix of sensor noise, paper texture and tint, uneven
// light, dust, punched holes, show-through and a dark scanner strip.
cv::Mat makeBlankPage(cv::Size size, double dpi, int index, std::string* what = nullptr);

// The nth page with little content on the same kinds of paper: a single
// short line of text, a small signature, or a line and a signature.
cv::Mat makeSparsePage(cv::Size size, double dpi, int index, std::string* what = nullptr);

// A page turned counter-clockwise by `degrees` on a dark scanner lid of
// `canvas` size, its centre shifted by `offset`. `corners` receives the
// page's corners (top-left, top-right, bottom-right, bottom-left) on the lid.
cv::Mat placeOnLid(const cv::Mat& page, double degrees, cv::Size canvas, cv::Point2f offset,
                   unsigned seed, cv::Point2f corners[4] = nullptr);

} // namespace pagegen

#endif

// Text binarisation of a grey page into an ink mask. Pure functions; the
// methods and the meaning of their parameters are documented with
// XMImgProc_ImageBinarization in XMImgProc.h.
#ifndef TALOMA_IMGPROC_BINARIZER_H
#define TALOMA_IMGPROC_BINARIZER_H

#include <opencv2/core.hpp>

#include <cstdint>

namespace imgproc {

enum BinarizeMethod
{
    BinarizeFixed = 1,
    BinarizeOtsu = 2,
    BinarizeSauvola = 3,
    BinarizeEnhanceText = 4
};

struct BinarizeParams
{
    int32_t method = BinarizeEnhanceText;
    int32_t threshold = 120;
    int32_t windowSize = 51;
    int32_t contrast = 41;
};

bool binarizeParamsValid(const BinarizeParams& params);

// Ink mask (255 = black) of an 8-bit grey page.
cv::Mat binarize(const cv::Mat& grey, const BinarizeParams& params);

// The page with its paper brought to 255 everywhere: grey * 255 / background,
// where the background follows shadows, uneven light and tinted paper.
// `window` is the largest stroke width (pixels) that still counts as ink.
cv::Mat normalizeBackground(const cv::Mat& grey, int window);

} // namespace imgproc

#endif

// Decides whether a scanned page carries anything a reader would keep.
// Pure: works on a grey picture of the page already reduced to about
// kBlankWorkDpi (see reduceForBlankCheck), so tests can feed it directly.
//
// What does not count as content: marks touching the picture's edge (dark
// scanner strips, edge shadows), marks inside the outer margin band, round
// marks of punched-hole size near an edge, dust smaller than a millimetre,
// and anything fainter than a fifth of the paper's brightness (show-through,
// paper texture, sensor noise).
#ifndef TALOMA_IMGPROC_BLANKPAGEDETECTOR_H
#define TALOMA_IMGPROC_BLANKPAGEDETECTOR_H

#include "XMBase.h"

#include <opencv2/core.hpp>

#include <vector>

namespace imgproc {

constexpr double kBlankWorkDpi = 75.0;

struct BlankAnalysis
{
    bool blank = true;
    int marks = 0;                   // marks of at least kMinMarkMm that count
    double largestMarkMm = 0;        // longest side of the largest counted mark
    double inkAreaMm2 = 0;           // ink area of the counted marks
    std::vector<cv::Rect> markBoxes; // where the counted marks are, in `grey`'s pixels
};

// `dpi` is the resolution of `grey` (not of the scanned page).
BlankAnalysis analyseBlankPage(const cv::Mat& grey, double dpi);

// The page as grey at about kBlankWorkDpi; `dpi` receives its resolution.
cv::Mat reduceForBlankCheck(XMImage image, double& dpi);

} // namespace imgproc

#endif

// What XMImgProc_ImageAutoCrop will do to a page: the skew it corrects, the
// output size and the map from source to output pixels, and the page outline
// for the frame fill. Computed on a reduced copy plus sub-pixel edge fits on
// the full-size image; the pixels are then moved once (AutoCrop.cpp).
#ifndef TALOMA_IMGPROC_AUTOCROPPLAN_H
#define TALOMA_IMGPROC_AUTOCROPPLAN_H

#include "PageFinder.h"
#include "XMImgProc.h"

#include <opencv2/core.hpp>

#include <vector>

namespace imgproc {

enum class SkewSource
{
    None,
    PageEdges,
    TextLines
};

struct AutoCropPlan
{
    bool pageFound = false;
    SkewSource skewSource = SkewSource::None;
    double angle = 0;                 // the page's measured turn (degrees, counter-clockwise)
    bool rotate = false;              // the output is turned back by `angle`
    cv::Size outSize;                 // output pixels
    cv::Matx23d toOutput;             // source pixel -> output pixel
    std::vector<cv::Point2f> outline; // page outline in output pixels (fill polygon)
    cv::Scalar paperColour;           // median of the paper along its edge, image channels
    cv::Scalar backgroundColour;      // median of the scanner background, image channels
};

struct AutoCropRequest
{
    bool crop = false;
    bool deskew = false;
    bool fill = false;
    ImageAutoCropParam param{1, 0, 40.0, 8, 5, 0, 1};
};

bool autoCropParamValid(const ImageAutoCropParam& param);

AutoCropPlan planAutoCrop(XMImage image, const AutoCropRequest& request);

} // namespace imgproc

#endif

// XMImgProc_ImageAutoCrop: moves the pixels as AutoCropPlan decided, once,
// with cubic interpolation when the page is turned, then fills the frame.
#include "AutoCropPlan.h"
#include "ImageMat.h"
#include "XMImgProc.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

using namespace imgproc;

namespace {

bool isIdentity(const cv::Matx23d& m)
{
    return m(0, 0) == 1 && m(0, 1) == 0 && m(1, 0) == 0 && m(1, 1) == 1 &&
           m(0, 2) == std::round(m(0, 2)) && m(1, 2) == std::round(m(1, 2));
}

// Output pixels into `out` (of the plan's size and the source's type): a
// plain copy of a window when the map is a whole-pixel shift, otherwise one
// cubic resampling.
void movePixels(const cv::Mat& source, const AutoCropPlan& plan, const cv::Scalar& outside,
                cv::Mat& out)
{
    if (isIdentity(plan.toOutput)) {
        const int dx = int(-plan.toOutput(0, 2)), dy = int(-plan.toOutput(1, 2));
        const cv::Rect from =
            cv::Rect(dx, dy, out.cols, out.rows) & cv::Rect(0, 0, source.cols, source.rows);
        if (from.area() < out.cols * out.rows)
            out.setTo(outside);
        if (!from.empty())
            source(from).copyTo(out(from - cv::Point(dx, dy)));
        return;
    }
    cv::warpAffine(source, out, cv::Mat(plan.toOutput), plan.outSize, cv::INTER_CUBIC,
                   cv::BORDER_CONSTANT, outside);
}

void fillFrame(cv::Mat& pixels, const AutoCropPlan& plan, int indent, const cv::Scalar& colour)
{
    // The outline may run past the output (a crop cuts inside the page), so
    // the mask gets a margin of `indent` where the erosion sees the page
    // going on rather than the output's edge.
    const int margin = indent;
    cv::Mat page(pixels.rows + 2 * margin, pixels.cols + 2 * margin, CV_8UC1, cv::Scalar(0));
    std::vector<cv::Point> polygon;
    // fillPoly takes fixed-point vertices; 4 fraction bits keep the sub-pixel outline.
    for (const cv::Point2f& p : plan.outline)
        polygon.emplace_back(int(std::lround((p.x + margin) * 16)),
                             int(std::lround((p.y + margin) * 16)));
    cv::fillPoly(page, std::vector<std::vector<cv::Point>>{polygon}, cv::Scalar(255), cv::LINE_8,
                 4);
    if (indent > 0)
        cv::erode(
            page, page,
            cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * indent + 1, 2 * indent + 1)),
            cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::Scalar(0));
    const cv::Mat inside = page(cv::Rect(margin, margin, pixels.cols, pixels.rows));
    pixels.setTo(colour, ~inside);
}

int autoCrop(XMImage image, int crop, int deskew, int fillBlank, const ImageAutoCropParam* param,
             uint32_t width, uint32_t height, uint32_t type, uint32_t flags, XMImage* out)
{
    if (!out)
        return XM_INVALID_ARG;
    *out = nullptr;
    XMImageInfo info;
    unsigned char* data = nullptr;
    if (!readImage(image, info, data) || !param || !autoCropParamValid(*param) || flags != 1 ||
        info.width != width || info.height != height || info.type != type)
        return XM_INVALID_ARG;
    AutoCropRequest request;
    request.crop = crop != 0;
    request.deskew = deskew != 0;
    request.fill = fillBlank != 0;
    request.param = *param;
    const AutoCropPlan plan = planAutoCrop(image, request);
    if (plan.outSize.empty())
        return XM_IMGPROC_FAILED;
    cv::Scalar fillColour = param->autoColor ? plan.paperColour : cv::Scalar::all(255);
    cv::Scalar outside = request.fill && plan.pageFound ? fillColour : plan.backgroundColour;
    const bool bits = info.type == XM_IMAGE_BW;
    if (bits) {
        // One-bit pages have only black and white to fill with.
        fillColour = cv::Scalar::all(fillColour[0] >= 128 ? 255 : 0);
        outside = cv::Scalar::all(outside[0] >= 128 ? 255 : 0);
    } else if (channelsOf(info.type) == 4) {
        fillColour[3] = 255;
        outside[3] = 255;
    }
    xm::ImagePtr result =
        newImageLike(image, uint32_t(plan.outSize.width), uint32_t(plan.outSize.height), info.type);
    if (!result)
        return XM_OUT_OF_MEMORY;
    // Colour pages are written straight into the result; 1-bit pages are
    // resampled as grey and packed at the end.
    const cv::Mat source = bits ? greyOf(image) : matView(image);
    cv::Mat pixels = bits ? cv::Mat(plan.outSize, CV_8UC1) : matView(result.get());
    const uchar* const target = pixels.data;
    movePixels(source, plan, outside, pixels);
    if (pixels.data != target)
        return XM_IMGPROC_FAILED; // a changed buffer would leave the result unwritten
    if (!plan.outline.empty())
        fillFrame(pixels, plan, param->indent, fillColour);
    if (bits) {
        XMImageInfo outInfo;
        unsigned char* outData = nullptr;
        readImage(result.get(), outInfo, outData);
        cv::Mat black;
        cv::compare(pixels, 128, black, cv::CMP_LT);
        packBits(black, outData, outInfo.widthStep);
    }
    *out = result.release();
    return XM_OK;
}

} // namespace

extern "C" int XMImgProc_ImageAutoCrop(XMImage image, int crop, int deskew, int fillBlank,
                                       const ImageAutoCropParam* param, uint32_t width,
                                       uint32_t height, uint32_t type, uint32_t flags, XMImage* out)
{
    return guarded([&] {
        return autoCrop(image, crop, deskew, fillBlank, param, width, height, type, flags, out);
    });
}

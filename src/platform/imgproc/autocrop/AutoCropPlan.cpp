/*
 * Decides how the auto crop moves the pixels, without changing the image. planAutoCrop reduces the
 * image to a working page, searches it for the page region, and takes the paper and background
 * colours from it. When cropping or deskewing, it measures the page edges on the full image's luma
 * and takes the skew from those edges or, failing that, from text lines. It then sets the output
 * size and a source-to-output affine map, and carries the fill outline into output coordinates. An
 * empty outSize marks a page that could not be reduced.
 */
#include "AutoCropPlan.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace imgproc {

namespace {

// Turns within this are below what a reader or a printer would notice, and
// not worth a resampling of the page.
constexpr double kMinTurn = 0.02;
// Text is searched within this turn when the page shows no edges.
constexpr double kMaxTextSkew = 20.0;

// Per channel, the median is the first level whose running count reaches half the masked pixels.
// Example: five pixels at 200 and five at 240 give half = 5, reached at 200. A mask with no set
// pixel returns fallback; a channel that is not computed keeps the fallback value.
cv::Scalar medianColour(const cv::Mat& colour, const cv::Mat& mask, const cv::Scalar& fallback)
{
    if (cv::countNonZero(mask) == 0)
        return fallback;
    cv::Scalar result = fallback;
    std::vector<cv::Mat> planes;
    cv::split(colour, planes);
    for (size_t c = 0; c < planes.size() && c < 4; ++c) {
        int histSize = 256;
        float range[] = {0, 256};
        const float* ranges[] = {range};
        cv::Mat hist;
        cv::calcHist(&planes[c], 1, nullptr, mask, hist, 1, &histSize, ranges);
        const double half = cv::sum(hist)[0] / 2;
        double sum = 0;
        for (int i = 0; i < 256; ++i) {
            sum += hist.at<float>(i);
            if (sum >= half) {
                result[int(c)] = i;
                break;
            }
        }
    }
    return result;
}

cv::Mat erodeBy(const cv::Mat& mask, int radius)
{
    // For a radius of 0 or less a copy is returned, so callers can change the result without
    // touching the region's mask.
    if (radius <= 0)
        return mask.clone();
    cv::Mat out;
    // A (2r+1) square with a zero constant border: radius 2 strips two pixels from every boundary,
    // the image's own edge included.
    cv::erode(mask, out,
              cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * radius + 1, 2 * radius + 1)),
              cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::Scalar(0));
    return out;
}

cv::Scalar paperColourOf(const WorkingPage& page, const PageRegion& region, int indent)
{
    const cv::Scalar white = cv::Scalar::all(255);
    if (!region.found)
        return medianColour(page.colour, cv::Mat(), white);
    // A band of about 3 mm just inside the page's edge, past the indent:
    // margins are plain paper on nearly every document.
    const double scale = std::max(page.scaleX, page.scaleY);
    // Full-image lengths are divided by the larger scale. Example: indent 10 and scale 4 give
    // ceil(2.5) + 2 = 5; a width of 2480 gives band lround(8.86) = 9.
    const int inner = int(std::ceil(indent / scale)) + 2;
    const int band = std::max(2, int(std::lround(page.fullSize.width / 70.0 / scale)));
    const cv::Mat outer = erodeBy(region.mask, inner);
    // The ring is what lies inside `outer` but not inside `outer` shrunk by `band`, a strip `band`
    // pixels wide along the page's margin.
    cv::Mat ring = outer & ~erodeBy(outer, band);
    return medianColour(page.colour, ring, white);
}

cv::Scalar backgroundColourOf(const WorkingPage& page, const PageRegion& region)
{
    cv::Mat ring(page.colour.size(), CV_8UC1, cv::Scalar(0));
    // A rectangle of thickness 2 drawn on the image's border marks its outermost pixels. Removing
    // the page mask keeps a page that touches the edge from lending its colour; if the page covers
    // the whole border, the result is white.
    cv::rectangle(ring, cv::Rect(0, 0, ring.cols, ring.rows), cv::Scalar(255), 2);
    if (region.found)
        ring &= ~region.mask;
    return medianColour(page.colour, ring, cv::Scalar::all(255));
}

// Source -> output map that turns the page back by `angle` about `centre`
// and puts `centre` in the middle of an output of `size`.
cv::Matx23d turnAbout(const cv::Point2d& centre, double angle, const cv::Size& size)
{
    // The rotation's own translation is replaced so that `centre` lands on the output's middle.
    // Example: size 100x50 gives target (49.5, 24.5).
    const cv::Mat r = cv::getRotationMatrix2D(cv::Point2f(centre), -angle, 1.0);
    cv::Matx23d m = r;
    const cv::Point2d target((size.width - 1) / 2.0, (size.height - 1) / 2.0);
    m(0, 2) = target.x - (m(0, 0) * centre.x + m(0, 1) * centre.y);
    m(1, 2) = target.y - (m(1, 0) * centre.x + m(1, 1) * centre.y);
    return m;
}

cv::Point2f apply(const cv::Matx23d& m, const cv::Point2f& p)
{
    return {float(m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2)),
            float(m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2))};
}

// The page's extent in a frame turned back by `angle`: the outline's
// bounding box there, with the fitted sides where they were measured.
void pageRect(const std::vector<cv::Point2f>& full, const PageEdges* edges, double angle,
              double pad, cv::Point2d& centre, cv::Size2d& size)
{
    // With fitted edges, their centre and size are used directly, and angle and pad play no part.
    if (edges) {
        centre = edges->centre;
        size = edges->size;
        return;
    }
    // Degrees to radians. u and v are the axes of the turned frame, so projecting every point onto
    // them gives the outline's extent in that frame, widened by pad on each side.
    const double rad = angle * 0.017453292519943295;
    const cv::Point2d u(std::cos(rad), -std::sin(rad)), v(std::sin(rad), std::cos(rad));
    double minU = 1e300, maxU = -1e300, minV = 1e300, maxV = -1e300;
    for (const cv::Point2f& p : full) {
        const double a = cv::Point2d(p).dot(u), b = cv::Point2d(p).dot(v);
        minU = std::min(minU, a);
        maxU = std::max(maxU, a);
        minV = std::min(minV, b);
        maxV = std::max(maxV, b);
    }
    minU -= pad;
    minV -= pad;
    maxU += pad;
    maxV += pad;
    // u and v are orthonormal, so this maps the frame's middle back to image coordinates.
    centre = u * ((minU + maxU) / 2) + v * ((minV + maxV) / 2);
    size = cv::Size2d(maxU - minU, maxV - minV);
}

std::vector<cv::Point2f> outlineOf(const WorkingPage& page, const PageRegion& region, bool convex)
{
    std::vector<cv::Point> shape;
    // A convex hull, or the exact contour simplified within 0.7 working pixels; the vertices are
    // mapped to full-image coordinates.
    if (convex)
        cv::convexHull(region.contour, shape);
    else
        cv::approxPolyDP(region.contour, shape, 0.7, true);
    std::vector<cv::Point2f> full;
    full.reserve(shape.size());
    for (const cv::Point& p : shape)
        full.push_back(page.toFull(cv::Point2f(p)));
    return full;
}

} // namespace

bool autoCropParamValid(const ImageAutoCropParam& p)
{
    // Only the 32-byte struct's ranges are checked; reserved0 and reserved1 are not read.
    return p.convex <= 1 && p.autoColor <= 1 && p.threshold >= 0 && p.threshold <= 255 &&
           p.noise >= 2 && p.noise <= 80 && p.indent >= 0 && p.indent <= 20;
}

AutoCropPlan planAutoCrop(XMImage image, const AutoCropRequest& request)
{
    AutoCropPlan plan;
    const WorkingPage page = reducePage(image);
    // A failed reduction returns an empty outSize, which the caller reports as a failure.
    if (page.grey.empty())
        return plan;
    // The default plan keeps the full size and the identity map: no crop and no turn.
    plan.outSize = page.fullSize;
    plan.toOutput = cv::Matx23d(1, 0, 0, 0, 1, 0);
    const PageRegion region =
        findPageRegion(page, PageSearchParams{request.param.threshold, request.param.noise});
    plan.pageFound = region.found;
    plan.paperColour = paperColourOf(page, region, request.param.indent);
    plan.backgroundColour = backgroundColourOf(page, region);
    PageEdges edges;
    if (region.found && (request.crop || request.deskew)) {
        const LumaSampler luma(image);
        edges = measurePageEdges(page, region, luma);
    }
    if (request.deskew) {
        double textAngle = 0;
        // Edge angles come first. The text search runs within ±20 degrees, inside the page mask
        // when a page was found, otherwise over the whole image.
        if (edges.sides > 0) {
            plan.angle = edges.angle;
            plan.skewSource = SkewSource::PageEdges;
        } else if (textSkew(page.grey, region.found ? region.mask : cv::Mat(), kMaxTextSkew,
                            textAngle)) {
            plan.angle = textAngle;
            plan.skewSource = SkewSource::TextLines;
        }
        // Example: an angle of 0.015 degrees is measured but leaves the pixels unturned, because
        // it is under kMinTurn.
        plan.rotate = std::abs(plan.angle) >= kMinTurn;
    }
    const double turn = plan.rotate ? plan.angle : 0.0;
    const double indent = request.param.indent;
    std::vector<cv::Point2f> full;
    if (region.found)
        for (const cv::Point& p : region.contour)
            full.push_back(page.toFull(cv::Point2f(p)));
    if (request.crop && region.found) {
        cv::Point2d centre;
        cv::Size2d size;
        // The fitted rectangle is used only when all four sides were measured (no NaN offset) and
        // the turn agrees with edges.angle. Example: edges.angle 0.01 and turn 0 differ by under
        // 0.02, so the fit still holds.
        bool allSides = edges.sides == 4;
        for (double offset : edges.offset)
            allSides = allSides && !std::isnan(offset);
        // The fitted sides hold in the frame of the measured angle; a page left
        // turned is cut to its outline's bounding box instead.
        const bool fitted = allSides && std::abs(turn - edges.angle) < kMinTurn;
        // The pad is half a working pixel, in full-image units, on each side of the outline.
        pageRect(full, fitted ? &edges : nullptr, turn, 0.5 * std::max(page.scaleX, page.scaleY),
                 centre, size);
        // The indent is cut from both sides, with at least 1 pixel left. Example: size 2000.4 x
        // 3000 with indent 10 gives 1980 x 2980.
        plan.outSize = cv::Size(std::max(1, int(std::lround(size.width - 2 * indent))),
                                std::max(1, int(std::lround(size.height - 2 * indent))));
        plan.toOutput = turnAbout(centre, turn, plan.outSize);
    } else if (plan.rotate) {
        // Without a crop, the page turns about the image's middle and the output keeps the full
        // size.
        const cv::Point2d centre((page.fullSize.width - 1) / 2.0, (page.fullSize.height - 1) / 2.0);
        plan.toOutput = turnAbout(centre, turn, plan.outSize);
    }
    // The outline comes from the page's contour, not from the fitted rectangle, and is mapped by
    // the same toOutput, so it lines up with the moved pixels.
    if (request.fill && region.found)
        for (const cv::Point2f& p : outlineOf(page, region, request.param.convex != 0))
            plan.outline.push_back(apply(plan.toOutput, p));
    return plan;
}

} // namespace imgproc

/*
 * Finds a page on a dark scanner background and measures its skew and rectangle. reducePage makes
 * a reduced colour and grey copy with the scale back to full size; findPageRegion thresholds that
 * grey between the border and paper levels, cleans the mask and keeps the largest filled region.
 * measurePageEdges takes that region's outline back to full size, walks in across each side of its
 * rough minimum-area rectangle with a LumaSampler to find sub-pixel crossings of the region's cut,
 * fits lines, and merges them into one skew angle and per-side offsets. The calls run in that
 * order, with the sampler built on the same image as the reduced page.
 */
#include "PageFinder.h"

#include "ImageMat.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace imgproc {

namespace {

// Degrees per radian, 180 divided by pi.
constexpr double kDegPerRad = 57.29577951308232;

// Returns the first level at which the cumulative histogram of the masked pixels reaches
// `fraction` of their count; an empty mask counts every pixel, and a mask selecting nothing
// returns 255.
int percentileOf(const cv::Mat& grey, const cv::Mat& mask, double fraction)
{
    int histSize = 256;
    float range[] = {0, 256};
    const float* ranges[] = {range};
    cv::Mat hist;
    cv::calcHist(&grey, 1, nullptr, mask, hist, 1, &histSize, ranges);
    const double total = cv::sum(hist)[0];
    double sum = 0;
    for (int i = 0; i < 256; ++i) {
        sum += hist.at<float>(i);
        // Without the total check an empty histogram would return level 0, since 0 >= 0 holds at
        // once.
        if (sum >= fraction * total && total > 0)
            return i;
    }
    return 255;
}

// The band `width` pixels wide along the border is 255; an image no more than twice `width` on a
// side stays 255 throughout.
cv::Mat edgeRing(const cv::Size& size, int width)
{
    cv::Mat ring(size, CV_8UC1, cv::Scalar(255));
    const cv::Rect inner(width, width, size.width - 2 * width, size.height - 2 * width);
    if (inner.width > 0 && inner.height > 0)
        ring(inner).setTo(0);
    return ring;
}

// The largest connected part of a mask, with its holes filled.
bool largestFilledRegion(const cv::Mat& mask, std::vector<cv::Point>& contour, cv::Mat& filled)
{
    std::vector<std::vector<cv::Point>> contours;
    // Only outer contours are kept, so drawing the chosen one filled also fills holes such as dark
    // print inside the page.
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    double best = 0;
    int bestIndex = -1;
    for (size_t i = 0; i < contours.size(); ++i) {
        const double area = cv::contourArea(contours[i]);
        // Strict comparison keeps the first of equal areas, and zero-area contours such as
        // single-pixel lines never win, so such a mask returns false.
        if (area > best) {
            best = area;
            bestIndex = int(i);
        }
    }
    if (bestIndex < 0)
        return false;
    contour = contours[size_t(bestIndex)];
    filled = cv::Mat::zeros(mask.size(), CV_8UC1);
    cv::drawContours(filled, contours, bestIndex, cv::Scalar(255), cv::FILLED);
    return true;
}

} // namespace

WorkingPage reducePage(XMImage image, int maxSide)
{
    WorkingPage page;
    XMImageInfo info;
    unsigned char* data = nullptr;
    // On a failed read the page keeps empty mats and a zero full size, which findPageRegion
    // rejects by its size check.
    if (!readImage(image, info, data))
        return page;
    page.fullSize = cv::Size(int(info.width), int(info.height));
    const int longer = int(std::max(info.width, info.height));
    // Rounds the ratio up: a 5000x3500 image with maxSide 1200 gives (5000+1199)/1200 = 5, a
    // reduced copy of about 1000x700.
    const int factor = std::max(1, (longer + maxSide - 1) / maxSide);
    const cv::Mat source = info.type == XM_IMAGE_BW ? greyOf(image) : matView(image);
    page.colour = factor > 1 ? reduceBy(source, factor) : source.clone();
    // When a side is shorter than one block the factor no longer matches the reduced size, so the
    // scale is taken from the actual size ratio.
    const bool wholeBlocks = int(info.width) >= factor && int(info.height) >= factor;
    page.scaleX = wholeBlocks ? factor : double(info.width) / page.colour.cols;
    page.scaleY = wholeBlocks ? factor : double(info.height) / page.colour.rows;
    static const int codes[] = {
        0, 0, 0, cv::COLOR_BGR2GRAY, cv::COLOR_RGB2GRAY, cv::COLOR_BGRA2GRAY, cv::COLOR_RGBA2GRAY};
    // The table is indexed by image type and only reached for images with more than one channel.
    if (page.colour.channels() == 1)
        page.grey = page.colour;
    else
        cv::cvtColor(page.colour, page.grey, codes[info.type]);
    return page;
}

PageRegion findPageRegion(const WorkingPage& page, const PageSearchParams& params)
{
    PageRegion region;
    const cv::Mat& grey = page.grey;
    // Below 8 pixels on a side no search is made and `found` stays false.
    if (grey.rows < 8 || grey.cols < 8)
        return region;
    region.backgroundLevel = percentileOf(grey, edgeRing(grey.size(), 2), 0.5);
    region.paperLevel = percentileOf(grey, cv::Mat(), 0.9);
    // The threshold names the darkest level that is surely background. A lid
    // that scans brighter than that (grey foam, worn black) still separates
    // from the paper half-way between the two, where a blurred edge is at half
    // height, so the fitted sides do not shift with the edge's sharpness.
    region.cut = params.threshold;
    // Example: background 30, paper 220, threshold 40 gives a gap of 190, so the cut is max(40,
    // 125) = 125; with a gap under 60 the threshold stands alone.
    if (region.paperLevel - region.backgroundLevel >= 60)
        region.cut = std::max(params.threshold, (region.backgroundLevel + region.paperLevel) / 2);
    cv::Mat mask;
    cv::compare(grey, region.cut, mask, cv::CMP_GT);
    // Noise is given in full-size pixels: 8 at scale 5 gives lround(1.6) = 2, a 2x2 kernel; from
    // scale 8 up k is 1 and no morphology runs.
    const int k = std::max(1, int(std::lround(params.noise / std::max(page.scaleX, 1.0))));
    if (k > 1) {
        const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(k, k));
        // Opening first removes bright specks on the background; closing then fills dark specks on
        // the page.
        cv::morphologyEx(mask, mask, cv::MORPH_OPEN, kernel);
        cv::morphologyEx(mask, mask, cv::MORPH_CLOSE, kernel);
    }
    if (!largestFilledRegion(mask, region.contour, region.mask))
        return region;
    // Contour and mask are filled even when the region is then judged not found.
    const double area = cv::countNonZero(region.mask);
    const double total = double(grey.total());
    // A page that leaves no background visible gives nothing to crop to.
    region.found = area >= 0.05 * total && area <= 0.995 * total &&
                   region.paperLevel - region.backgroundLevel >= 60;
    return region;
}

LumaSampler::LumaSampler(XMImage image)
{
    XMImageInfo info;
    unsigned char* data = nullptr;
    // On a failed read the size stays zero, so inside() rejects every point and at() is never
    // reached from edgePoints.
    if (!readImage(image, info, data))
        return;
    m_data = data;
    m_step = info.widthStep;
    m_type = info.type;
    m_width = float(info.width);
    m_height = float(info.height);
}

float LumaSampler::pixel(int x, int y) const
{
    // widthStep is bytes per row, so padded rows are addressed correctly.
    const unsigned char* row = m_data + size_t(y) * m_step;
    switch (m_type) {
    case XM_IMAGE_BW:
        // Bilevel rows pack eight pixels per byte, highest bit first; a set bit reads as black.
        return (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0.0f : 255.0f;
    case XM_IMAGE_GRAY:
        return row[x];
    case XM_IMAGE_BGR:
    case XM_IMAGE_BGRA: {
        const unsigned char* p = row + x * (m_type == XM_IMAGE_BGR ? 3 : 4);
        // BT.601 luma weights, taken in BGR order here and RGB order below; any other type is read
        // as four bytes per pixel in RGB order.
        return 0.114f * p[0] + 0.587f * p[1] + 0.299f * p[2];
    }
    default: {
        const unsigned char* p = row + x * (m_type == XM_IMAGE_RGB ? 3 : 4);
        return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
    }
    }
}

float LumaSampler::at(float x, float y) const
{
    // Truncation acts as floor because inside() keeps coordinates non-negative, and its 1.001
    // margin keeps x0+1 and y0+1 inside the image.
    const int x0 = int(x), y0 = int(y);
    const float fx = x - x0, fy = y - y0;
    const float top = pixel(x0, y0) * (1 - fx) + pixel(x0 + 1, y0) * fx;
    const float bottom = pixel(x0, y0 + 1) * (1 - fx) + pixel(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

namespace {

struct Side
{
    cv::Point2d start; // first corner, full size
    cv::Point2d along; // unit vector along the side
    cv::Point2d out;   // unit outward normal
    double length;
};

// Sub-pixel positions where the page edge crosses `cut`, walking in from
// outside along the normal at regular steps of the side. Corners are left
// out: they are often dog-eared or torn.
std::vector<cv::Point2f> edgePoints(const Side& side, const LumaSampler& luma, double cut,
                                    double reach)
{
    std::vector<cv::Point2f> points;
    // A 3000-pixel side gives a step of 6 and samples from t = 240 to 2760; sides under 1500
    // pixels step by 3.
    const double step = std::max(3.0, side.length / 500.0);
    const int r = int(std::ceil(reach));
    for (double t = 0.08 * side.length; t <= 0.92 * side.length; t += step) {
        const cv::Point2d base = side.start + side.along * t;
        // Averages three samples one pixel apart along the side to damp noise, returning -1 if any
        // falls outside the image.
        auto level = [&](double s) {
            const cv::Point2d q = base + side.out * s;
            float sum = 0;
            for (int j = -1; j <= 1; ++j) {
                const cv::Point2d p = q + side.along * double(j);
                if (!luma.inside(float(p.x), float(p.y)))
                    return -1.0f;
                sum += luma.at(float(p.x), float(p.y));
            }
            return sum / 3.0f;
        };
        float previous = level(r);
        // An outermost sample already brighter than the cut means the page reaches past the search
        // band here.
        if (previous < 0 || previous > cut)
            continue; // no background outside this part of the side
        for (int s = r - 1; s >= -r; --s) {
            const float current = level(s);
            if (current < 0)
                break;
            if (current > cut) {
                // Interpolates between the two samples: previous 100 at s+1, current 160 at s, cut
                // 125 gives frac 35/60 = 0.583, the crossing at s+0.583.
                const double frac = (current - cut) / std::max(1e-3f, current - previous);
                const cv::Point2d p = base + side.out * (s + frac);
                points.emplace_back(float(p.x), float(p.y));
                break;
            }
            previous = current;
        }
    }
    return points;
}

// Angle of a fitted side, as the page's counter-clockwise turn.
double sideAngle(const cv::Vec4f& line, bool horizontal)
{
    // Horizontal sides are turned to point right and vertical ones down, so a counter-clockwise
    // page gives a positive angle from both: a top side rising to the right and a left side
    // leaning right as it descends.
    double vx = line[0], vy = line[1];
    if (horizontal) {
        if (vx < 0) {
            vx = -vx;
            vy = -vy;
        }
        return std::atan2(-vy, vx) * kDegPerRad;
    }
    if (vy < 0) {
        vx = -vx;
        vy = -vy;
    }
    return std::atan2(vx, vy) * kDegPerRad;
}

// Fits a line, drops points more than 2 pixels off it (bumps, tears), refits.
bool fitSide(std::vector<cv::Point2f>& points, cv::Vec4f& line)
{
    if (points.size() < 12)
        return false;
    cv::fitLine(points, line, cv::DIST_HUBER, 0, 0.01, 0.01);
    std::vector<cv::Point2f> kept;
    for (const cv::Point2f& p : points) {
        // fitLine returns a unit direction (vx, vy) and a point on the line, so this cross product
        // is the perpendicular distance.
        const double d = std::abs((p.x - line[2]) * line[1] - (p.y - line[3]) * line[0]);
        if (d <= 2.0)
            kept.push_back(p);
    }
    // The fit also fails when more than half the points lie off the first line.
    if (kept.size() < 12 || kept.size() < points.size() / 2)
        return false;
    points.swap(kept);
    cv::fitLine(points, line, cv::DIST_L2, 0, 0.01, 0.01);
    return true;
}

// Takes a copy since nth_element reorders it; for an even count it gives the upper middle value,
// and both callers pass non-empty vectors.
double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return values[values.size() / 2];
}

} // namespace

PageEdges measurePageEdges(const WorkingPage& page, const PageRegion& region,
                           const LumaSampler& luma)
{
    PageEdges edges;
    for (double& o : edges.offset)
        o = std::nan("");
    if (!region.found)
        return edges;
    std::vector<cv::Point2f> full;
    full.reserve(region.contour.size());
    for (const cv::Point& p : region.contour)
        full.push_back(page.toFull(cv::Point2f(p)));
    const cv::RotatedRect rough = cv::minAreaRect(full);
    cv::Point2f corners[4];
    rough.points(corners);
    // Order the corners as top-left, top-right, bottom-right, bottom-left of
    // the page whatever minAreaRect's own convention.
    const cv::Point2f c = rough.center;
    // Sorting by angle about the centre in screen coordinates (y down) puts the corners in
    // clockwise order; the next loop rotates it to start at the corner with the least x+y.
    std::sort(corners, corners + 4, [&](const cv::Point2f& a, const cv::Point2f& b) {
        return std::atan2(a.y - c.y, a.x - c.x) < std::atan2(b.y - c.y, b.x - c.x);
    });
    // After sorting by angle from -pi: the first is top-left-ish (upper left).
    int topLeft = 0;
    for (int i = 1; i < 4; ++i)
        if (corners[i].x + corners[i].y < corners[topLeft].x + corners[topLeft].y)
            topLeft = i;
    cv::Point2d quad[4];
    for (int i = 0; i < 4; ++i)
        quad[i] = corners[(topLeft + i) % 4];
    // Example: scale 5 and a rough long side of 3000 give 12.5 + 10 + 30 = 52.5, so edgePoints
    // searches 53 pixels either side.
    const double reach = 2.5 * std::max(page.scaleX, page.scaleY) + 10 +
                         0.01 * std::max(rough.size.width, rough.size.height);
    std::vector<double> angles, weights;
    std::vector<cv::Point2f> sidePoints[4];
    for (int i = 0; i < 4; ++i) {
        Side side;
        side.start = quad[i];
        const cv::Point2d d = quad[(i + 1) % 4] - quad[i];
        side.length = std::hypot(d.x, d.y);
        if (side.length < 20)
            continue;
        side.along = d / side.length;
        side.out = cv::Point2d(side.along.y, -side.along.x); // corners run clockwise on screen
        std::vector<cv::Point2f> points = edgePoints(side, luma, region.cut, reach);
        cv::Vec4f line;
        if (!fitSide(points, line))
            continue;
        // Even indices are the top and bottom sides.
        angles.push_back(sideAngle(line, i % 2 == 0));
        weights.push_back(double(points.size()));
        sidePoints[i] = std::move(points);
    }
    if (angles.empty())
        return edges;
    // Sides that disagree with the others by more than half a degree are bent
    // or torn; the rest are averaged by their measured length.
    const double mid = median(angles);
    double sum = 0, weight = 0;
    for (size_t i = 0; i < angles.size(); ++i) {
        if (std::abs(angles[i] - mid) <= 0.5) {
            sum += angles[i] * weights[i];
            weight += weights[i];
        }
    }
    edges.angle = sum / weight;
    // Counts every fitted side, including those left out of the average.
    edges.sides = int(angles.size());
    const double rad = edges.angle / kDegPerRad;
    // u and v are the page's own right and down axes, (1,0) and (0,1) at angle 0; the normals
    // point up, right, down and left.
    const cv::Point2d u(std::cos(rad), -std::sin(rad)), v(std::sin(rad), std::cos(rad));
    const cv::Point2d normals[4] = {-v, u, v, -u};
    const cv::Point2d centre = rough.center;
    double extent[4];
    for (int i = 0; i < 4; ++i) {
        // Sides not measured keep the rough rectangle's extent.
        double far = 0;
        for (const cv::Point2f& p : full)
            far = std::max(far, (cv::Point2d(p) - centre).dot(normals[i]));
        extent[i] = far + 0.5 * std::max(page.scaleX, page.scaleY);
        if (sidePoints[i].empty())
            continue;
        std::vector<double> offsets;
        for (const cv::Point2f& p : sidePoints[i])
            offsets.push_back((cv::Point2d(p) - centre).dot(normals[i]));
        extent[i] = median(offsets);
        edges.offset[i] = extent[i];
    }
    // Re-centre the rectangle between opposite sides.
    const double shiftU = (extent[1] - extent[3]) / 2, shiftV = (extent[2] - extent[0]) / 2;
    edges.centre = centre + u * shiftU + v * shiftV;
    edges.size = cv::Size2d(extent[1] + extent[3], extent[0] + extent[2]);
    return edges;
}

} // namespace imgproc

// Finds a document on a dark scanner background and measures its skew.
// Pure functions over OpenCV matrices; the C entry (AutoCrop.cpp) turns the
// result into pixels. Angles are in degrees, positive when the page is turned
// counter-clockwise as seen on screen; undoing the skew turns it back by that.
#ifndef TALOMA_IMGPROC_PAGEFINDER_H
#define TALOMA_IMGPROC_PAGEFINDER_H

#include "XMBase.h"

#include <opencv2/core.hpp>

#include <vector>

namespace imgproc {

// The page reduced for the search, and how to get back to full size.
struct WorkingPage
{
    cv::Mat colour;                // reduced pixels in the image's own channels (type 1: grey)
    cv::Mat grey;                  // reduced luma
    double scaleX = 1, scaleY = 1; // full-size pixels per reduced pixel
    cv::Size fullSize;

    cv::Point2f toFull(const cv::Point2f& p) const
    {
        return {float((p.x + 0.5) * scaleX - 0.5), float((p.y + 0.5) * scaleY - 0.5)};
    }
};

// Reduces the image so that its longer side is at most about `maxSide`.
WorkingPage reducePage(XMImage image, int maxSide = 1200);

struct PageSearchParams
{
    double threshold = 40; // background at or below this level
    int noise = 8;         // background specks up to this size (full-size pixels) are ignored
};

struct PageRegion
{
    bool found = false;             // a page brighter than its background was found
    std::vector<cv::Point> contour; // outline, reduced coordinates
    cv::Mat mask;                   // filled page, reduced size (255 = page)
    double cut = 0;                 // level separating background and page
    double backgroundLevel = 0;     // the scanner background along the image edge
    double paperLevel = 255;
};

PageRegion findPageRegion(const WorkingPage& page, const PageSearchParams& params);

// Reads luma at sub-pixel positions of the full-size image (bilinear).
class LumaSampler
{
public:
    explicit LumaSampler(XMImage image);
    bool inside(float x, float y) const
    {
        return x >= 0 && y >= 0 && x <= m_width - 1.001f && y <= m_height - 1.001f;
    }
    float at(float x, float y) const;

private:
    float pixel(int x, int y) const;
    const unsigned char* m_data = nullptr;
    size_t m_step = 0;
    uint32_t m_type = 0;
    float m_width = 0, m_height = 0;
};

// The page's sides fitted on the full-size image.
struct PageEdges
{
    int sides = 0;      // sides measured (0..4)
    double angle = 0;   // skew from the measured sides
    cv::Point2d centre; // centre of the page rectangle, full size
    cv::Size2d size;    // page rectangle, full size, in the page's own axes
    // Each side's offset from the centre along its outward normal when known
    // (top, right, bottom, left); NaN for a side that could not be measured.
    double offset[4];
};

// Measures the sides of `region` to sub-pixel precision on the full-size image.
PageEdges measurePageEdges(const WorkingPage& page, const PageRegion& region,
                           const LumaSampler& luma);

// Skew of text lines by projection profiles, searched within +-maxAngle.
// `mask` (reduced size, may be empty) limits the search to the page.
// Returns false when the page holds too little text to tell.
bool textSkew(const cv::Mat& grey, const cv::Mat& mask, double maxAngle, double& angle);

} // namespace imgproc

#endif

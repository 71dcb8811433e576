#include "BlankPageDetector.h"

#include "ImageMat.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace imgproc {

namespace {

// Marks shorter than this are dust; a letter of 8-point text is about 2 mm.
constexpr double kMinMarkMm = 1.0;
// One mark this long is content on its own (a signature stroke, a word).
constexpr double kLongMarkMm = 3.0;
// Marks at least this long that lie this close together make a word; dust
// specks are smaller and scattered.
constexpr double kLetterMm = 1.5, kWordGapMm = 5.0;
// Ink must be this much darker than the paper around it (share of paper level).
constexpr double kInkDepth = 0.2;
// Outer band of the page where scanner edges and shadows live.
constexpr double kMarginMm = 4.0;
// Punched holes: 5-8 mm wide, centred within about 20 mm of an edge.
constexpr double kHoleMinMm = 3.5, kHoleMaxMm = 12.0, kHoleReachMm = 25.0;

struct Mark
{
    cv::Rect box;
    int area;
};

bool touchesEdge(const cv::Rect& box, const cv::Size& size)
{
    return box.x <= 0 || box.y <= 0 || box.x + box.width >= size.width ||
           box.y + box.height >= size.height;
}

bool insideMargin(const cv::Rect& box, const cv::Size& size, double margin)
{
    return box.x + box.width <= margin || box.y + box.height <= margin ||
           box.x >= size.width - margin || box.y >= size.height - margin;
}

bool holeLike(const cv::Rect& box, const cv::Size& size, double pxPerMm)
{
    const double w = box.width / pxPerMm, h = box.height / pxPerMm;
    if (std::max(w, h) < kHoleMinMm || std::max(w, h) > kHoleMaxMm)
        return false;
    // Round holes, or the crescent of a hole's rim shadow.
    if (std::max(w, h) > 2.5 * std::min(w, h))
        return false;
    const double cx = (box.x + box.width / 2.0) / pxPerMm;
    const double cy = (box.y + box.height / 2.0) / pxPerMm;
    const double pw = size.width / pxPerMm, ph = size.height / pxPerMm;
    return std::min({cx, cy, pw - cx, ph - cy}) <= kHoleReachMm;
}

cv::Mat inkMask(const cv::Mat& grey, double pxPerMm)
{
    // Paper level around each point: the brightest level within a few
    // millimetres, smoothed. Unlike a closing it does not follow wide dark
    // areas, so a scanner strip stays dark together with its ragged edge and
    // is dropped as one mark touching the picture's edge.
    // Bright specks (lint on a dark lid, glare) are eroded first so that they
    // do not lift the paper level around them.
    const int k = std::max(3, int(std::lround(8.0 * pxPerMm)) | 1);
    const int speck = std::max(3, int(std::lround(1.0 * pxPerMm)) | 1);
    cv::Mat paper;
    cv::erode(grey, paper, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(speck, speck)),
              cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
    cv::dilate(paper, paper, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(k, k)),
               cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
    cv::blur(paper, paper, cv::Size(k, k), cv::Point(-1, -1), cv::BORDER_REPLICATE);
    cv::Mat paperF, greyF, ink;
    paper.convertTo(paperF, CV_32F, 1.0 - kInkDepth);
    grey.convertTo(greyF, CV_32F);
    cv::compare(greyF, paperF, ink, cv::CMP_LT);
    return ink;
}

// Letter-sized marks side by side, as in a word or a line of text.
bool formsWord(const std::vector<cv::Rect>& letters, double pxPerMm)
{
    const double gap = kWordGapMm * pxPerMm;
    for (size_t i = 0; i < letters.size(); ++i)
        for (size_t j = i + 1; j < letters.size(); ++j) {
            const cv::Rect& a = letters[i];
            const cv::Rect& b = letters[j];
            const double dx = std::max({0, a.x - (b.x + b.width), b.x - (a.x + a.width)});
            const double dy = std::max({0, a.y - (b.y + b.height), b.y - (a.y + a.height)});
            if (dx <= gap && dy <= gap)
                return true;
        }
    return false;
}

} // namespace

BlankAnalysis analyseBlankPage(const cv::Mat& grey, double dpi)
{
    BlankAnalysis result;
    if (grey.empty())
        return result;
    const double pxPerMm = dpi / 25.4;
    const cv::Mat ink = inkMask(grey, pxPerMm);
    cv::Mat labels, stats, centroids;
    const int n = cv::connectedComponentsWithStats(ink, labels, stats, centroids, 8, CV_32S);
    const double margin = kMarginMm * pxPerMm;
    int longMarks = 0;
    std::vector<cv::Rect> letters;
    for (int i = 1; i < n; ++i) {
        const cv::Rect box(stats.at<int>(i, cv::CC_STAT_LEFT), stats.at<int>(i, cv::CC_STAT_TOP),
                           stats.at<int>(i, cv::CC_STAT_WIDTH),
                           stats.at<int>(i, cv::CC_STAT_HEIGHT));
        const double lengthMm = std::max(box.width, box.height) / pxPerMm;
        if (lengthMm < kMinMarkMm || touchesEdge(box, grey.size()) ||
            insideMargin(box, grey.size(), margin) || holeLike(box, grey.size(), pxPerMm))
            continue;
        ++result.marks;
        result.markBoxes.push_back(box);
        result.largestMarkMm = std::max(result.largestMarkMm, lengthMm);
        result.inkAreaMm2 += stats.at<int>(i, cv::CC_STAT_AREA) / (pxPerMm * pxPerMm);
        if (lengthMm >= kLongMarkMm)
            ++longMarks;
        if (lengthMm >= kLetterMm)
            letters.push_back(box);
    }
    result.blank = longMarks == 0 && !formsWord(letters, pxPerMm);
    return result;
}

cv::Mat reduceForBlankCheck(XMImage image, double& dpi)
{
    const double pageDpiValue = pageDpi(image);
    const int factor = std::max(1, int(std::lround(pageDpiValue / kBlankWorkDpi)));
    dpi = pageDpiValue / factor;
    XMImageInfo info;
    unsigned char* data = nullptr;
    if (!readImage(image, info, data))
        return cv::Mat();
    // Reduce before converting colour: a sixteenth of the conversion work.
    const cv::Mat source = info.type == XM_IMAGE_BW ? greyOf(image) : matView(image);
    const cv::Mat small = reduceBy(source, factor);
    if (small.channels() == 1)
        return small;
    static const int codes[] = {
        0, 0, 0, cv::COLOR_BGR2GRAY, cv::COLOR_RGB2GRAY, cv::COLOR_BGRA2GRAY, cv::COLOR_RGBA2GRAY};
    cv::Mat grey;
    cv::cvtColor(small, grey, codes[info.type]);
    return grey;
}

} // namespace imgproc

#include "Binarizer.h"

#include "ImageMat.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace imgproc {

bool binarizeParamsValid(const BinarizeParams& p)
{
    return p.method >= BinarizeFixed && p.method <= BinarizeEnhanceText && p.threshold >= 0 &&
           p.threshold <= 255 && p.windowSize >= 3 && p.windowSize <= 1001 && p.contrast >= 0 &&
           p.contrast <= 255;
}

namespace {

int oddAtLeast3(int v)
{
    return std::max(3, v | 1);
}

// The brightest level at or below which `fraction` of the pixels lie.
int percentile(const cv::Mat& grey, double fraction)
{
    int histSize = 256;
    float range[] = {0, 256};
    const float* ranges[] = {range};
    cv::Mat hist;
    cv::calcHist(&grey, 1, nullptr, cv::Mat(), hist, 1, &histSize, ranges);
    const double target = fraction * double(grey.total());
    double sum = 0;
    for (int i = 0; i < 256; ++i) {
        sum += hist.at<float>(i);
        if (sum >= target)
            return i;
    }
    return 255;
}

cv::Mat sauvola(const cv::Mat& grey, const BinarizeParams& p)
{
    const int w = oddAtLeast3(p.windowSize);
    cv::Mat g, mean, sq, meanSq;
    grey.convertTo(g, CV_32F);
    // Box filters run on running sums, so the cost does not grow with the window.
    cv::boxFilter(g, mean, CV_32F, cv::Size(w, w), cv::Point(-1, -1), true, cv::BORDER_REFLECT);
    cv::multiply(g, g, sq);
    cv::boxFilter(sq, meanSq, CV_32F, cv::Size(w, w), cv::Point(-1, -1), true, cv::BORDER_REFLECT);
    const float k = float(p.contrast) / 100.0f;
    const float range = float(std::max(1, p.threshold));
    cv::Mat ink(grey.size(), CV_8UC1);
    for (int y = 0; y < grey.rows; ++y) {
        const float* gv = g.ptr<float>(y);
        const float* m = mean.ptr<float>(y);
        const float* m2 = meanSq.ptr<float>(y);
        unsigned char* out = ink.ptr<unsigned char>(y);
        for (int x = 0; x < grey.cols; ++x) {
            const float s = std::sqrt(std::max(0.0f, m2[x] - m[x] * m[x]));
            const float t = m[x] * (1.0f + k * (s / range - 1.0f));
            out[x] = gv[x] <= t ? 255 : 0;
        }
    }
    return ink;
}

// Ink is where the page is darker than `threshold`/255 of the local ink depth
// (the darkest stroke nearby), and at least that share of `contrast` levels
// below the paper. Cutting each stroke at a share of its own depth keeps faint
// pencil and heavy print alike, with edges where a reader sees them.
cv::Mat enhanceText(const cv::Mat& grey, const BinarizeParams& p)
{
    cv::Mat depth = normalizeBackground(grey, p.windowSize);
    cv::bitwise_not(depth, depth); // 0 on paper, 255 for black ink
    const int reach = oddAtLeast3(p.windowSize / 6);
    cv::Mat peak;
    cv::dilate(depth, peak, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(reach, reach)));
    cv::max(peak, cv::Scalar(p.contrast), peak);
    peak.convertTo(peak, CV_8U, double(p.threshold) / 255.0);
    cv::Mat ink;
    cv::compare(depth, peak, ink, cv::CMP_GT);
    return ink;
}

} // namespace

cv::Mat normalizeBackground(const cv::Mat& grey, int window)
{
    // The background is estimated on a reduced copy: it changes slowly, and a
    // grey closing there costs a sixteenth of the full-size one.
    const int factor = std::clamp(window / 12, 1, 8);
    const cv::Mat small = reduceBy(grey, factor);
    const int k = oddAtLeast3(window / factor);
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(k, k));
    cv::Mat background;
    // Closing (max then min filter) removes dark strokes narrower than the
    // window but keeps the steps of shadows and folds.
    cv::morphologyEx(small, background, cv::MORPH_CLOSE, kernel, cv::Point(-1, -1), 1,
                     cv::BORDER_REPLICATE);
    cv::blur(background, background, cv::Size(3, 3));
    // Large dark areas (logos, bars, photos) would otherwise be taken for
    // background and come out hollow; real shadows rarely halve the paper's
    // brightness.
    const int paper = percentile(background, 0.9);
    cv::max(background, cv::Scalar(std::max(1, int(paper * 0.45))), background);
    cv::Mat full;
    const cv::Size blocks(background.cols * factor, background.rows * factor);
    if (blocks.width <= grey.cols && blocks.height <= grey.rows) {
        cv::resize(background, full, blocks, 0, 0, cv::INTER_LINEAR);
        cv::copyMakeBorder(full, full, 0, grey.rows - blocks.height, 0, grey.cols - blocks.width,
                           cv::BORDER_REPLICATE);
    } else {
        cv::resize(background, full, grey.size(), 0, 0, cv::INTER_LINEAR);
    }
    cv::Mat normalized;
    cv::divide(grey, full, normalized, 255.0, CV_8U);
    return normalized;
}

cv::Mat binarize(const cv::Mat& grey, const BinarizeParams& p)
{
    cv::Mat ink;
    switch (p.method) {
    case BinarizeFixed:
        cv::compare(grey, p.threshold, ink, cv::CMP_LT);
        return ink;
    case BinarizeOtsu:
        cv::threshold(grey, ink, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
        return ink;
    case BinarizeSauvola:
        return sauvola(grey, p);
    default:
        return enhanceText(grey, p);
    }
}

} // namespace imgproc

// Skew of text lines by projection profiles: when the page is turned back by
// the right angle, the ink of each text line falls into few rows, so the sum
// of squared row counts peaks.
#include "Binarizer.h"
#include "PageFinder.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace imgproc {

namespace {

constexpr double kRadPerDeg = 0.017453292519943295;

struct ProfileScorer
{
    std::vector<cv::Point2f> points;
    int rows = 0;
    mutable std::vector<int> bins;

    double score(double degrees, size_t stride) const
    {
        const double rad = degrees * kRadPerDeg;
        const float s = float(std::sin(rad)), c = float(std::cos(rad));
        const float offset = float(rows);
        bins.assign(size_t(rows) * 3, 0);
        for (size_t i = 0; i < points.size(); i += stride) {
            const int row = int(points[i].x * s + points[i].y * c + offset);
            if (row >= 0 && row < int(bins.size()))
                ++bins[size_t(row)];
        }
        double sum = 0;
        for (int b : bins)
            sum += double(b) * b;
        return sum;
    }

    // Best angle on a grid around `centre`, refined by a parabola through the
    // best score and its neighbours.
    double search(double centre, double halfRange, double step, size_t stride) const
    {
        const int n = int(std::lround(halfRange / step));
        std::vector<double> scores;
        for (int i = -n; i <= n; ++i)
            scores.push_back(score(centre + i * step, stride));
        const int best = int(std::max_element(scores.begin(), scores.end()) - scores.begin());
        double shift = 0;
        if (best > 0 && best < int(scores.size()) - 1) {
            const double a = scores[size_t(best - 1)], b = scores[size_t(best)],
                         c = scores[size_t(best + 1)];
            const double denom = a - 2 * b + c;
            if (denom < 0)
                shift = 0.5 * (a - c) / denom;
        }
        return centre + (best - n + shift) * step;
    }
};

} // namespace

bool textSkew(const cv::Mat& grey, const cv::Mat& mask, double maxAngle, double& angle)
{
    angle = 0;
    if (grey.empty())
        return false;
    const cv::Mat normalized = normalizeBackground(grey, std::max(15, grey.cols / 40));
    cv::Mat ink;
    cv::compare(normalized, 150, ink, cv::CMP_LT);
    if (!mask.empty()) {
        // Keep away from the page's own edge and its shadow.
        cv::Mat inner;
        cv::erode(mask, inner, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(9, 9)));
        ink &= inner;
    }
    ProfileScorer scorer;
    scorer.rows = grey.rows + grey.cols;
    cv::findNonZero(ink, scorer.points);
    if (scorer.points.size() < 200)
        return false;
    // Centre the points so that turning them keeps the rows in range.
    const cv::Point2f centre(grey.cols / 2.0f, grey.rows / 2.0f);
    for (cv::Point2f& p : scorer.points)
        p -= centre;
    const size_t coarseStride = std::max<size_t>(1, scorer.points.size() / 60000);
    const size_t fineStride = std::max<size_t>(1, scorer.points.size() / 400000);
    double best = scorer.search(0, maxAngle, 0.5, coarseStride);
    best = scorer.search(best, 0.6, 0.1, fineStride);
    best = scorer.search(best, 0.12, 0.02, fineStride);
    angle = best;
    // A flat profile (no lines) would give a meaningless peak.
    const double straight = scorer.score(best, fineStride);
    const double across = scorer.score(best + 45, fineStride);
    return straight > 1.3 * across;
}

} // namespace imgproc

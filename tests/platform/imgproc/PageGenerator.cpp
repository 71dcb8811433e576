/*
 * Generates synthetic scanned pages for the image-processing tests: text pages, blank pages with
 * scanning nuisances, sparse pages carrying a short line or a signature, and a page rotated onto a
 * dark scanner lid. Each public maker seeds its own cv::RNG from its seed or index, so equal
 * arguments give an identical picture, but only while the random draws keep their order; moving or
 * adding any draw changes every later value. Pages are built as floating-point BGR: a light map is
 * shaded with a paper colour, ink masks are blended in with addInk, and finish adds tiled Gaussian
 * noise and converts to 8 bits. Physical sizes are given in millimetres and converted by mm at the
 * given dpi.
 */
#include "PageGenerator.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pagegen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// 25.4 mm make an inch. For example, 22 mm at 300 dpi is 259.8 px, which callers truncate to 259
// with int().
double mm(double dpi, double millimetres)
{
    return millimetres * dpi / 25.4;
}

// Common letters appear several times in the list, so they are picked more often. The integer
// uniform bound is exclusive, which keeps the length within minLen..maxLen. One word in four gets
// its first letter shifted to upper case.
std::string randomWord(cv::RNG& rng, int minLen, int maxLen)
{
    static const char* letters = "abcdefghijklmnopqrstuvwxyzeeeaaoiinnrrsstt";
    const int n = rng.uniform(minLen, maxLen + 1);
    std::string word;
    for (int i = 0; i < n; ++i)
        word += letters[rng.uniform(0, int(std::strlen(letters)))];
    if (rng.uniform(0, 4) == 0)
        word[0] = char(word[0] - 'a' + 'A');
    return word;
}

// Draws one line of words at (x, baseline) into `mask`; returns its width.
int drawWords(cv::Mat& mask, cv::RNG& rng, cv::Point at, double capPx, int words, int font,
              double strokeShare, int maxWidth)
{
    // The stroke thickness is a share of the cap height, at least 1 px; for example, 30 px × 0.1 =
    // 3 px.
    const double scale = capPx / 22.0;
    const int thickness = std::max(1, int(std::lround(capPx * strokeShare)));
    std::string text;
    // Words are appended one at a time. The loop stops at the first word that would make the line
    // wider than maxWidth, so lines end raggedly and stay empty if even the first word is too
    // wide.
    for (int i = 0; i < words; ++i) {
        std::string next = (text.empty() ? "" : text + " ") + randomWord(rng, 2, 9);
        int base = 0;
        if (cv::getTextSize(next, font, scale, thickness, &base).width > maxWidth)
            break;
        text = next;
    }
    // `at` is putText's origin, the left end of the baseline. The width is measured again for the
    // text actually drawn.
    cv::putText(mask, text, at, font, scale, cv::Scalar(255), thickness, cv::LINE_8);
    int base = 0;
    return cv::getTextSize(text, font, scale, thickness, &base).width;
}

// The mask is 255 where there is ink and 0 elsewhere. It has a 22 mm margin, a larger and bolder
// title 8 mm below the top margin, and then paragraphs of 3 to 8 lines separated by one empty
// line. Each paragraph's last line is limited to half the width. At 300 dpi with a 2.3 mm cap, the
// cap is 27.2 px and the line step is 57 px.
cv::Mat textMask(cv::Size size, double dpi, cv::RNG& rng, double strokeShare)
{
    cv::Mat mask(size, CV_8UC1, cv::Scalar(0));
    const int margin = int(mm(dpi, 22));
    const double cap = mm(dpi, rng.uniform(2.3, 3.2)); // 10 to 13 point
    const int lineStep = int(cap * 2.1);
    const int fonts[] = {cv::FONT_HERSHEY_SIMPLEX, cv::FONT_HERSHEY_DUPLEX,
                         cv::FONT_HERSHEY_COMPLEX, cv::FONT_HERSHEY_TRIPLEX};
    const int font = fonts[rng.uniform(0, 4)];
    const int width = size.width - 2 * margin;
    int y = margin + int(mm(dpi, 8));
    // A title line, then paragraphs of ragged lines.
    drawWords(mask, rng, cv::Point(margin, y), cap * 1.6, 5, font, strokeShare * 1.3, width);
    y += int(cap * 3.5);
    while (y < size.height - margin) {
        const int lines = rng.uniform(3, 9);
        // The bottom margin is checked inside the paragraph too, so a paragraph is cut off at the
        // margin rather than finished.
        for (int i = 0; i < lines && y < size.height - margin; ++i, y += lineStep)
            drawWords(mask, rng, cv::Point(margin, y), cap, 30, font, strokeShare,
                      i == lines - 1 ? width / 2 : width);
        y += lineStep;
    }
    return mask;
}

// Paper at 8 bits per channel from a light map (1 = full light) and a colour.
cv::Mat shade(const cv::Mat& light, const cv::Scalar& paper)
{
    // Each channel is the light value times the paper value. Where texture noise pushes the light
    // above 1 the result can exceed 255; it is only clipped by the saturating convertTo in finish.
    std::vector<cv::Mat> planes;
    for (int c = 0; c < 3; ++c)
        planes.push_back(light * paper[c]);
    cv::Mat out;
    cv::merge(planes, out);
    return out; // CV_32FC3
}

// Blends the ink colour into a CV_32FC3 page with weight mask / 255 × strength, optionally
// blurred. Work is limited to the mask's bounding box, padded by four blur sigmas plus one and
// clipped to the page. An all-zero mask has an empty box and returns immediately.
void addInk(cv::Mat& page, const cv::Mat& mask, const cv::Scalar& ink, double blurPx,
            double strength = 1.0)
{
    // Only the part of the page the mask touches, widened by the blur.
    const int pad = int(std::ceil(blurPx * 4)) + 1;
    cv::Rect box = cv::boundingRect(mask);
    if (box.empty())
        return;
    box = cv::Rect(box.x - pad, box.y - pad, box.width + 2 * pad, box.height + 2 * pad) &
          cv::Rect(0, 0, page.cols, page.rows);
    cv::Mat a;
    // For example, show-through at strength 0.1 with ink 120 turns paper at 245 into 245 × 0.9 +
    // 120 × 0.1 = 232.5.
    mask(box).convertTo(a, CV_32F, strength / 255.0);
    if (blurPx > 0)
        cv::GaussianBlur(a, a, cv::Size(), blurPx);
    cv::Mat region = page(box);
    for (int y = 0; y < region.rows; ++y) {
        cv::Vec3f* p = region.ptr<cv::Vec3f>(y);
        const float* w = a.ptr<float>(y);
        for (int x = 0; x < region.cols; ++x)
            if (w[x] > 0)
                for (int c = 0; c < 3; ++c)
                    p[x][c] = p[x][c] * (1 - w[x]) + float(ink[c]) * w[x];
    }
}

cv::Mat finish(const cv::Mat& page, cv::RNG& rng, double sigma)
{
    // Sensor noise from a tile of odd size repeated over the page: drawing
    // millions of normal samples per page would dominate the tests' time.
    cv::Mat tile(263, 257, CV_32FC3);
    rng.fill(tile, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar::all(sigma));
    cv::Mat noise;
    // Each repeat count is rounded up by one so the tiled noise always covers the page before it
    // is cropped. At 2481 columns, 2481 / 257 = 9 becomes 10 tiles, which is 2570 columns.
    cv::repeat(tile, page.rows / tile.rows + 1, page.cols / tile.cols + 1, noise);
    cv::Mat out;
    // convertTo rounds and saturates to 0..255, so noise near black or white clips instead of
    // wrapping.
    cv::Mat(page + noise(cv::Rect(0, 0, page.cols, page.rows))).convertTo(out, CV_8UC3);
    return out;
}

// Draws normal samples on a grid about 1/cell of the page size, at least 2 × 2, and upscales it
// with bicubic interpolation into smooth blotches roughly cell pixels across. cell must be
// positive.
cv::Mat lowFrequencyNoise(cv::Size size, cv::RNG& rng, double amplitude, int cell)
{
    cv::Mat small(std::max(2, size.height / cell), std::max(2, size.width / cell), CV_32F);
    rng.fill(small, cv::RNG::NORMAL, 0, amplitude);
    cv::Mat out;
    cv::resize(small, out, size, 0, 0, cv::INTER_CUBIC);
    return out;
}

// The light is 1 everywhere except in two cases. UnevenLight falls from 1 towards 0.55 across x or
// y; at t = 0.5 it is 1 − 0.45 × 0.5^1.3 ≈ 0.817. Shadow darkens a left strip of 25–40 % of the
// width to 0.5, with its edge softened by a 2 px blur. Every other kind stays flat.
cv::Mat lightMap(cv::Size size, cv::RNG& rng, Paper kind)
{
    cv::Mat light(size, CV_32F, cv::Scalar(1.0));
    if (kind == Paper::UnevenLight) {
        const bool horizontal = rng.uniform(0, 2) == 0;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const double t = horizontal ? double(x) / size.width : double(y) / size.height;
                light.at<float>(y, x) = float(1.0 - 0.45 * std::pow(t, 1.3));
            }
    } else if (kind == Paper::Shadow) {
        const int edge = int(size.width * rng.uniform(0.25, 0.4));
        light.colRange(0, edge).setTo(0.5);
        cv::GaussianBlur(light, light, cv::Size(), 2.0);
    }
    return light;
}

struct Nuisances
{
    bool holes, showThrough, strip, texture, dust, tint, uneven;
};

// Holes, show-through, strip, tint and uneven light each occur one time in three, texture one in
// two, and dust three in four. The elements of a braced list are evaluated left to right, so the
// draws always happen in field order.
Nuisances pickNuisances(cv::RNG& rng)
{
    return {rng.uniform(0, 3) == 0, rng.uniform(0, 3) == 0, rng.uniform(0, 3) == 0,
            rng.uniform(0, 2) == 0, rng.uniform(0, 4) != 0, rng.uniform(0, 3) == 0,
            rng.uniform(0, 3) == 0};
}

// Places 2 or 3 punch holes 9–14 mm in from the left edge, or one time in four from the top edge,
// centred along that edge over an 80 mm span (two holes) or a 108 mm span (three). At 300 dpi,
// three holes are 637.8 px apart. Style 0 gives a dark hole, style 1 a light grey one, and style 2
// a light hole whose rim shadow is the crescent left after the shifted disk is cut away.
void drawHoles(cv::Mat& page, double dpi, cv::RNG& rng)
{
    const int count = rng.uniform(2, 4);
    const double radius = mm(dpi, rng.uniform(2.6, 3.2));
    const double inset = mm(dpi, rng.uniform(9, 14));
    const int style = rng.uniform(0, 3);
    const bool alongTop = rng.uniform(0, 4) == 0;
    const double length = alongTop ? page.cols : page.rows;
    const double spacing = mm(dpi, count == 2 ? 80 : 108) / (count - 1);
    for (int i = 0; i < count; ++i) {
        const double along = length / 2 + (i - (count - 1) / 2.0) * spacing;
        const cv::Point2d c = alongTop ? cv::Point2d(along, inset) : cv::Point2d(inset, along);
        // Each hole gets its own page-sized mask so that addInk's bounding box covers only that
        // hole.
        cv::Mat disk(page.size(), CV_8UC1, cv::Scalar(0));
        cv::circle(disk, c, int(radius), cv::Scalar(255), cv::FILLED, cv::LINE_AA);
        const double level = style == 0 ? rng.uniform(25, 90) : rng.uniform(110, 190);
        if (style == 2) {
            // A white hole with the shadow of its rim on one side.
            cv::Mat lit(page.size(), CV_8UC1, cv::Scalar(0));
            cv::circle(lit, c + cv::Point2d(radius * 0.35, radius * 0.2), int(radius),
                       cv::Scalar(255), cv::FILLED, cv::LINE_AA);
            disk &= ~lit;
        }
        addInk(page, disk, cv::Scalar::all(level), mm(dpi, 0.2));
    }
}

// Side 0 is left, 1 top, 2 right and 3 bottom. The band's width of 1–7 mm is drawn again for each
// row or column with a 0.3 mm sigma, at least 1 px and clipped to the page, which gives a ragged
// inner edge.
void drawStrip(cv::Mat& page, double dpi, cv::RNG& rng)
{
    cv::Mat mask(page.size(), CV_8UC1, cv::Scalar(0));
    const int side = rng.uniform(0, 4);
    const double width = mm(dpi, rng.uniform(1.0, 7.0));
    const int length = side % 2 == 0 ? page.rows : page.cols;
    for (int i = 0; i < length; ++i) {
        const int w = std::max(1, int(width + rng.gaussian(mm(dpi, 0.3))));
        if (side == 0)
            mask.row(i).colRange(0, std::min(w, page.cols)).setTo(255);
        else if (side == 2)
            mask.row(i).colRange(std::max(0, page.cols - w), page.cols).setTo(255);
        else if (side == 1)
            mask.col(i).rowRange(0, std::min(w, page.rows)).setTo(255);
        else
            mask.col(i).rowRange(std::max(0, page.rows - w), page.rows).setTo(255);
    }
    addInk(page, mask, cv::Scalar::all(rng.uniform(12, 70)), mm(dpi, 0.3));
}

// Places 3 to 39 specks. The mask is cleared before each one so that addInk's box holds only the
// current speck. One speck in five is a 1 px fibre line; the rest are dots of 0.05–0.3 mm radius,
// at least 1 px. Neither kind is blurred.
void drawDust(cv::Mat& page, double dpi, cv::RNG& rng)
{
    const int count = rng.uniform(3, 40);
    cv::Mat mask(page.size(), CV_8UC1, cv::Scalar(0));
    for (int i = 0; i < count; ++i) {
        const cv::Point c(rng.uniform(0, page.cols), rng.uniform(0, page.rows));
        if (i > 0)
            mask.setTo(0);
        if (rng.uniform(0, 5) == 0) {
            // A thin fibre of one to two millimetres.
            const double a = rng.uniform(0.0, kPi), len = mm(dpi, rng.uniform(1.0, 2.0));
            cv::line(mask, c, c + cv::Point(int(len * std::cos(a)), int(len * std::sin(a))),
                     cv::Scalar(255), 1, cv::LINE_AA);
            addInk(page, mask, cv::Scalar::all(rng.uniform(150, 210)), 0);
            continue;
        }
        const double r = mm(dpi, rng.uniform(0.05, 0.3));
        cv::circle(mask, c, std::max(1, int(r)), cv::Scalar(255), cv::FILLED, cv::LINE_AA);
        addInk(page, mask, cv::Scalar::all(rng.uniform(60, 200)), 0);
    }
}

// Untinted paper is near white with a small random offset per channel. Tinted paper uses one of
// five fixed colours in the page's BGR channel order.
cv::Scalar paperTint(cv::RNG& rng, bool tinted)
{
    if (!tinted)
        return cv::Scalar(rng.uniform(238, 252), rng.uniform(240, 252), rng.uniform(240, 253));
    const cv::Scalar tints[] = {cv::Scalar(200, 232, 240), cv::Scalar(215, 215, 215),
                                cv::Scalar(235, 225, 205), cv::Scalar(215, 235, 225),
                                cv::Scalar(225, 215, 245)};
    return tints[rng.uniform(0, 5)];
}

// Everything of a blank scan, as floating-point BGR.
cv::Mat blankBackground(cv::Size size, double dpi, cv::RNG& rng, std::string* what)
{
    const Nuisances n = pickNuisances(rng);
    cv::Mat light =
        n.uneven ? lightMap(size, rng, Paper::UnevenLight) : lightMap(size, rng, Paper::White);
    if (n.texture)
        light += lowFrequencyNoise(size, rng, 0.012, int(mm(dpi, 1.0))) +
                 lowFrequencyNoise(size, rng, 0.01, int(mm(dpi, 8)));
    cv::Mat page = shade(light, paperTint(rng, n.tint));
    std::string d;
    if (n.showThrough) {
        cv::Mat back = textMask(size, dpi, rng, 0.1);
        // The back-side text is mirrored horizontally, then blended at only 5–12 % strength with a
        // slight blur.
        cv::flip(back, back, 1);
        addInk(page, back, cv::Scalar::all(120), mm(dpi, 0.25), rng.uniform(0.05, 0.12));
        d += " show-through";
    }
    if (n.holes) {
        drawHoles(page, dpi, rng);
        d += " holes";
    }
    if (n.strip) {
        drawStrip(page, dpi, rng);
        d += " strip";
    }
    if (n.dust) {
        drawDust(page, dpi, rng);
        d += " dust";
    }
    if (n.texture)
        d += " texture";
    if (n.tint)
        d += " tinted";
    if (n.uneven)
        d += " uneven";
    if (what)
        *what = d;
    return page;
}

// Traces 401 points along a looping curve. x advances across a width of 22–45 mm while circles of
// radius 0.07h to 0.35h wind around it, and a tilt of −0.15 to 0.1 of the width slopes the whole
// stroke. The points are drawn as one open polyline with a pen of 0.3–0.55 mm, at least 1 px.
cv::Mat signatureMask(cv::Size size, double dpi, cv::RNG& rng, cv::Point at)
{
    cv::Mat mask(size, CV_8UC1, cv::Scalar(0));
    const double w = mm(dpi, rng.uniform(22, 45)), h = mm(dpi, rng.uniform(6, 12));
    const int loops = rng.uniform(4, 9);
    const double phase = rng.uniform(0.0, 2 * kPi), tilt = rng.uniform(-0.15, 0.1);
    std::vector<cv::Point> points;
    for (int i = 0; i <= 400; ++i) {
        const double t = i / 400.0;
        const double r = h * 0.35 * (0.6 + 0.4 * std::sin(3 * kPi * t + phase));
        const double x = w * t + r * 0.6 * std::cos(2 * kPi * loops * t);
        const double y = r * std::sin(2 * kPi * loops * t) + tilt * w * t;
        points.emplace_back(at.x + int(x), at.y + int(y));
    }
    const int pen = std::max(1, int(std::lround(mm(dpi, rng.uniform(0.3, 0.55)))));
    cv::polylines(mask, points, false, cv::Scalar(255), pen, cv::LINE_AA);
    // The flourish under the name.
    cv::line(mask, points.front() + cv::Point(0, int(h * 0.6)),
             points.back() + cv::Point(int(mm(dpi, 3)), int(h * 0.4)), cv::Scalar(255), pen,
             cv::LINE_AA);
    return mask;
}

cv::Scalar penColour(cv::RNG& rng)
{
    const cv::Scalar pens[] = {cv::Scalar(30, 30, 30), cv::Scalar(130, 50, 25),
                               cv::Scalar(90, 40, 35), cv::Scalar(70, 70, 70)};
    return pens[rng.uniform(0, 4)];
}

} // namespace

// For example, 8.27 × 11.69 inches at 300 dpi gives 2481 × 3507 pixels.
cv::Size a4(double dpi)
{
    return {int(std::lround(8.27 * dpi)), int(std::lround(11.69 * dpi))};
}

// out.ink keeps the white-on-black text mask so tests can compare their results against the true
// ink. Pencil pages use thinner strokes and grey ink. Coloured paper is chosen by seed % 3 rather
// than by the RNG. Only the UnevenLight and Shadow kinds change the light map.
TextPage makeTextPage(cv::Size size, double dpi, Paper paper, unsigned seed)
{
    cv::RNG rng(seed * 7919u + 17u);
    TextPage out;
    const bool pencil = paper == Paper::FaintPencil;
    out.ink = textMask(size, dpi, rng, pencil ? 0.06 : 0.1);
    cv::Scalar paperColour(246, 247, 248);
    if (paper == Paper::Grey)
        paperColour = cv::Scalar(182, 186, 188);
    else if (paper == Paper::Coloured) {
        const cv::Scalar colours[] = {cv::Scalar(150, 232, 245), cv::Scalar(205, 190, 248),
                                      cv::Scalar(245, 215, 175)};
        paperColour = colours[seed % 3];
    }
    cv::Mat page = shade(lightMap(size, rng, paper), paperColour);
    addInk(page, out.ink, pencil ? cv::Scalar::all(165) : cv::Scalar(35, 30, 30), 0.6);
    out.pixels = finish(page, rng, 2.0);
    return out;
}

cv::Mat makeBlankPage(cv::Size size, double dpi, int index, std::string* what)
{
    // Multiplying by index + 1 gives each index its own seed. `what` is filled with the
    // background's nuisance list when it is not null.
    cv::RNG rng(uint64_t(100003) * unsigned(index + 1));
    cv::Mat page = blankBackground(size, dpi, rng, what);
    return finish(page, rng, rng.uniform(0.8, 3.0));
}

// index % 3 selects a short line of 1–3 words (0), a signature (1), or both (2), with the
// signature 15 mm below the line. The position is 28–110 mm from the left and 35–250 mm from the
// top. The description reads, for example, "line on holes dust", or just "line on" over plain
// paper.
cv::Mat makeSparsePage(cv::Size size, double dpi, int index, std::string* what)
{
    cv::RNG rng(uint64_t(200003) * unsigned(index + 1));
    std::string background;
    cv::Mat page = blankBackground(size, dpi, rng, &background);
    const int kind = index % 3;
    const cv::Point at(int(mm(dpi, rng.uniform(28, 110))), int(mm(dpi, rng.uniform(35, 250))));
    if (kind == 0 || kind == 2) {
        cv::Mat mask(size, CV_8UC1, cv::Scalar(0));
        const int fonts[] = {cv::FONT_HERSHEY_SIMPLEX, cv::FONT_HERSHEY_DUPLEX,
                             cv::FONT_HERSHEY_COMPLEX};
        drawWords(mask, rng, at, mm(dpi, rng.uniform(2.1, 3.0)), rng.uniform(1, 4),
                  fonts[rng.uniform(0, 3)], 0.1, int(mm(dpi, 80)));
        addInk(page, mask, cv::Scalar::all(rng.uniform(15, 70)), 0.6);
    }
    if (kind == 1 || kind == 2) {
        const cv::Point where = kind == 1 ? at : at + cv::Point(0, int(mm(dpi, 15)));
        addInk(page, signatureMask(size, dpi, rng, where), penColour(rng), 0.5);
    }
    if (what)
        *what = std::string(kind == 0   ? "line"
                            : kind == 1 ? "signature"
                                        : "line+signature") +
                " on" + background;
    return finish(page, rng, rng.uniform(0.8, 3.0));
}

// The lid is a dark vertical ramp from 26 at the top to just under 40 at the bottom. The page is
// rotated about its own centre and translated so that centre lands at the canvas centre plus
// offset. If corners is not null, it receives the page's outer corners on the canvas in the order
// top-left, top-right, bottom-right, bottom-left of the unrotated page.
cv::Mat placeOnLid(const cv::Mat& page, double degrees, cv::Size canvas, cv::Point2f offset,
                   unsigned seed, cv::Point2f corners[4])
{
    cv::RNG rng(seed * 104729u + 5u);
    cv::Mat lid(canvas, CV_32FC3);
    for (int y = 0; y < canvas.height; ++y)
        lid.row(y).setTo(cv::Scalar::all(26 + 14.0 * y / canvas.height));
    const cv::Point2f pageCentre((page.cols - 1) / 2.0f, (page.rows - 1) / 2.0f);
    const cv::Point2f target =
        cv::Point2f((canvas.width - 1) / 2.0f, (canvas.height - 1) / 2.0f) + offset;
    cv::Mat m = cv::getRotationMatrix2D(pageCentre, degrees, 1.0);
    // The rotation matrix keeps pageCentre fixed, so adding the difference to the translation
    // column moves that centre onto target.
    m.at<double>(0, 2) += target.x - pageCentre.x;
    m.at<double>(1, 2) += target.y - pageCentre.y;
    cv::Mat turned, cover;
    cv::warpAffine(page, turned, m, canvas, cv::INTER_CUBIC, cv::BORDER_CONSTANT);
    cv::Mat white(page.size(), CV_32F, cv::Scalar(1.0));
    // Warping an all-ones image gives each canvas pixel's coverage, fractional along the
    // anti-aliased edge. The constant zero border also weights the warped page by that coverage,
    // so a half-covered pixel ends up half lid and half page.
    cv::warpAffine(white, cover, m, canvas, cv::INTER_LINEAR, cv::BORDER_CONSTANT);
    turned.convertTo(turned, CV_32FC3);
    for (int y = 0; y < canvas.height; ++y) {
        cv::Vec3f* l = lid.ptr<cv::Vec3f>(y);
        const cv::Vec3f* t = turned.ptr<cv::Vec3f>(y);
        const float* a = cover.ptr<float>(y);
        for (int x = 0; x < canvas.width; ++x)
            if (a[x] > 0)
                l[x] = l[x] * (1 - a[x]) + t[x]; // the turned page is already weighted by its cover
    }
    if (corners) {
        // Pixel centres lie at integer coordinates, so −0.5 and cols − 0.5 mark the outer edges of
        // the border pixels.
        const cv::Point2f pc[4] = {{-0.5f, -0.5f},
                                   {page.cols - 0.5f, -0.5f},
                                   {page.cols - 0.5f, page.rows - 0.5f},
                                   {-0.5f, page.rows - 0.5f}};
        for (int i = 0; i < 4; ++i)
            corners[i] = cv::Point2f(float(m.at<double>(0, 0) * pc[i].x +
                                           m.at<double>(0, 1) * pc[i].y + m.at<double>(0, 2)),
                                     float(m.at<double>(1, 0) * pc[i].x +
                                           m.at<double>(1, 1) * pc[i].y + m.at<double>(1, 2)));
    }
    return finish(lid, rng, 2.5);
}

} // namespace pagegen

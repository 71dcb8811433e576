/*
 * Paints the virtual scanner's generated pages with QPainter onto an RGB32 image, without fonts.
 * render builds a Page holding the image, the pixels per millimetre and a Random seeded from the
 * page number and kind, then hands it to one drawing routine per kind. Every routine takes its
 * random values from that one generator in a fixed order, which is what makes a page come out the
 * same each time. Sizes are given in millimetres and turned into pixels through Page::px, so the
 * layout scales with the resolution. Grain is added last by writing pixels directly, after the
 * painter has finished.
 */
#include "VirtualPageRenderer.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cstdint>
#include <string>

namespace xmscan {

namespace {

// Small, fast and the same everywhere (std::uniform_*_distribution is not).
class Random
{
public:
    // The seed is mixed by a multiply and add before use; next() then applies a 32-bit xorshift
    // step, so the sequence depends only on the seed.
    explicit Random(uint32_t seed) : m_state(seed * 2654435761u + 0x9e3779b9u) {}
    uint32_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // unit keeps the low 24 bits and divides by 2^24: 0 gives 0.0 and 0xffffff gives
    // 16777215/16777216, just under 1, so between(lo, hi) never reaches hi.
    double unit() { return (next() & 0xffffff) / double(0x1000000); } // [0, 1)
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    uint32_t m_state;
};

struct Page
{
    QImage image;
    // pxPerMm is dpi / 25.4; at 200 dpi it is about 7.87, so px(20) puts a 20 mm margin at about
    // 157 pixels.
    double pxPerMm;
    Random random;

    double px(double mm) const { return mm * pxPerMm; }
    int width() const { return image.width(); }
    int height() const { return image.height(); }
};

const QColor kPaper(252, 252, 249);
const QColor kInk(28, 28, 34);

// 5 x 7 digit patterns, one row per byte, bit 4 the leftmost pixel.
const uint8_t kDigits[10][7] = {{14, 17, 19, 21, 25, 17, 14}, {4, 12, 4, 4, 4, 4, 14},
                                {14, 17, 1, 2, 4, 8, 31},     {31, 2, 4, 2, 1, 17, 14},
                                {2, 6, 10, 18, 31, 2, 2},     {31, 16, 30, 1, 1, 17, 14},
                                {6, 8, 16, 30, 17, 17, 14},   {31, 1, 2, 4, 8, 8, 8},
                                {14, 17, 17, 14, 17, 17, 14}, {14, 17, 17, 15, 1, 2, 12}};

// The page number centred at the foot of the page.
void drawPageNumber(QPainter& p, const Page& page, int number, const QColor& color)
{
    const std::string digits = std::to_string(number);
    // Each dot is 0.45 mm but at least one pixel, and a digit cell is six dots wide: five for the
    // pattern and one for the gap. At 200 dpi a dot is about 3.5 px, so page 12 spans about 42.5
    // px, centred, with its top 14 mm above the foot.
    const double dot = std::max(1.0, page.px(0.45));
    const double glyphWidth = 6 * dot;
    double x = (page.width() - glyphWidth * digits.size()) / 2.0;
    const double y = page.height() - page.px(14);
    for (char c : digits) {
        const uint8_t* rows = kDigits[c - '0'];
        // 16 >> b tests column b counted from the left, so column 0 reads bit 4 of each row.
        for (int r = 0; r < 7; ++r)
            for (int b = 0; b < 5; ++b)
                if (rows[r] & (16 >> b))
                    p.fillRect(QRectF(x + b * dot, y + r * dot, dot, dot), color);
        x += glyphWidth;
    }
}

// One line of word-shaped strokes from x to at most right; letters of
// x-height with some ascenders, words apart, like print seen from afar.
void drawTextLine(QPainter& p, Page& page, double x, double right, double baseline, double xHeight,
                  const QColor& ink)
{
    while (x < right) {
        // A word has 2 to 10 letters, since unit()*9 truncates to 0..8. A quarter of the letters
        // rise to 1.45 times the x-height as ascenders, and letters are spaced 0.16 x-height
        // apart.
        const int letters = 2 + static_cast<int>(page.random.unit() * 9);
        double wordWidth = 0;
        std::vector<std::pair<double, double>> shapes; // width, height per letter
        for (int i = 0; i < letters; ++i) {
            const double w = xHeight * page.random.between(0.45, 0.75);
            const double h = page.random.unit() < 0.25 ? xHeight * 1.45 : xHeight;
            shapes.push_back({w, h});
            wordWidth += w + xHeight * 0.16;
        }
        // A word that would cross right ends the line, so lines stop short rather than overflow;
        // the random values drawn for that word are still used up.
        if (x + wordWidth > right)
            break;
        for (const auto& [w, h] : shapes) {
            p.fillRect(QRectF(x, baseline - h, w, h), ink);
            // The counter of a letter, so that strokes are strokes, not blocks.
            const double inner = std::max(0.0, w - 2 * std::max(1.0, xHeight * 0.16));
            if (inner > 0.5)
                p.fillRect(
                    QRectF(x + (w - inner) / 2, baseline - xHeight * 0.7, inner, xHeight * 0.45),
                    QColor(kPaper));
            x += w + xHeight * 0.16;
        }
        // Words are 0.7 to 1.1 x-height apart.
        x += xHeight * page.random.between(0.7, 1.1);
    }
}

void drawParagraphs(QPainter& p, Page& page, double top, double bottom, const QColor& ink)
{
    // Margins are 20 mm on both sides, the x-height is 1.9 mm but at least 2 px, and the line
    // pitch is 5.2 mm, about 41 px at 200 dpi.
    const double left = page.px(20), right = page.width() - page.px(20);
    const double xHeight = std::max(2.0, page.px(1.9));
    const double pitch = page.px(5.2);
    double y = top;
    while (y + pitch < bottom) {
        // A paragraph has 3 to 8 lines: the first is indented 7 mm, the last ends at 30 to 80
        // percent of the width, and 0.8 of a pitch separates paragraphs. A paragraph is cut off
        // when its next line would pass bottom.
        const int lines = 3 + static_cast<int>(page.random.unit() * 6);
        for (int i = 0; i < lines && y + pitch < bottom; ++i) {
            const double start = i == 0 ? left + page.px(7) : left;
            const double end =
                i == lines - 1 ? left + (right - left) * page.random.between(0.3, 0.8) : right;
            drawTextLine(p, page, start, end, y + pitch, xHeight, ink);
            y += pitch;
        }
        y += pitch * 0.8;
    }
}

void drawTextPage(QPainter& p, Page& page, int number)
{
    // Letterhead: a blue mark, a bold header and a rule.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(QColor(30, 80, 170));
    p.setPen(Qt::NoPen);
    // Antialiasing is on only for the round shape and is turned off again, so the rectangles of
    // the text strokes keep hard edges.
    p.drawEllipse(QPointF(page.px(26), page.px(22)), page.px(6), page.px(6));
    p.setRenderHint(QPainter::Antialiasing, false);
    // The header text is blue and reaches at most 65 percent of the width; below it runs a 0.4 mm
    // grey rule at 32 mm, between the margins.
    drawTextLine(p, page, page.px(36), page.width() * 0.65, page.px(25), page.px(3.2),
                 QColor(20, 45, 110));
    p.fillRect(QRectF(page.px(20), page.px(32), page.width() - page.px(40), page.px(0.4)),
               QColor(110, 110, 120));
    // Title, then the body.
    drawTextLine(p, page, page.px(20), page.width() * 0.55, page.px(46), page.px(3.6), kInk);
    drawParagraphs(p, page, page.px(52), page.height() - page.px(24), kInk);
    // Every third page bears a red stamp, as signed letters do.
    if (number % 3 == 0) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(200, 30, 40), std::max(1.0, page.px(1.2))));
        p.drawEllipse(QPointF(page.width() - page.px(45), page.height() - page.px(50)), page.px(18),
                      page.px(18));
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    drawPageNumber(p, page, number, kInk);
}

void drawPhoto(QPainter& p, Page& page, bool colour)
{
    // The picture fills the page less 15 mm all round; a page too small to leave 4 px each way
    // stays plain paper.
    const QRectF frame(page.px(15), page.px(15), page.width() - page.px(30),
                       page.height() - page.px(30));
    if (frame.width() < 4 || frame.height() < 4)
        return;
    auto tone = [colour](int r, int g, int b) {
        if (colour)
            return QColor(r, g, b);
        // Grey uses the weights 0.299, 0.587 and 0.114, so the sky's top colour (40, 90, 180)
        // becomes grey 85.
        const int grey = (r * 299 + g * 587 + b * 114) / 1000;
        return QColor(grey, grey, grey);
    };
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient sky(frame.topLeft(), frame.bottomLeft());
    sky.setColorAt(0, tone(40, 90, 180));
    // Stops only 0.01 apart make a sharp horizon between the sky above and the ground below.
    sky.setColorAt(0.55, tone(170, 200, 235));
    sky.setColorAt(0.56, tone(70, 120, 50));
    sky.setColorAt(1, tone(30, 60, 25));
    p.fillRect(frame, sky);
    // The sun sits at 22 percent of the height and at a random 20 to 80 percent across; its glow
    // fades to fully transparent at a radius of a fifth of the frame width.
    const QPointF sun(frame.left() + frame.width() * page.random.between(0.2, 0.8),
                      frame.top() + frame.height() * 0.22);
    QRadialGradient glow(sun, frame.width() * 0.2);
    glow.setColorAt(0, tone(255, 240, 170));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sun, frame.width() * 0.2, frame.width() * 0.2);
    // Five hills lie in the lower part of the frame, each with a radius of 6 to 16 percent of the
    // width, flattened to 0.7 of their height; each later hill's centre is 15 units redder.
    for (int i = 0; i < 5; ++i) {
        const QPointF c(frame.left() + frame.width() * page.random.unit(),
                        frame.top() + frame.height() * page.random.between(0.6, 0.95));
        const double r = frame.width() * page.random.between(0.06, 0.16);
        QRadialGradient hill(c, r);
        hill.setColorAt(0, tone(150 + i * 15, 110, 60));
        hill.setColorAt(1, tone(60, 40, 20));
        p.setBrush(hill);
        p.drawEllipse(c, r, r * 0.7);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

void drawLineart(QPainter& p, Page& page, int number)
{
    const QColor black(0, 0, 0);
    drawTextLine(p, page, page.px(20), page.width() * 0.6, page.px(26), page.px(3.4), black);
    // A form: a ruled table with a filled header row.
    const double left = page.px(20), right = page.width() - page.px(20);
    const double top = page.px(38), row = page.px(9);
    const double line = std::max(1.0, page.px(0.35));
    const int rows = 8;
    p.fillRect(QRectF(left, top, right - left, row), black);
    for (int r = 0; r <= rows; ++r)
        p.fillRect(QRectF(left, top + r * row, right - left, line), black);
    for (int c = 0; c <= 4; ++c)
        p.fillRect(QRectF(left + (right - left) * c / 4, top, line, rows * row), black);
    // Row 0 is the filled header, so text goes only into rows 1 to 7 of the first column, 2 mm in
    // from its rules.
    for (int r = 1; r < rows; ++r)
        drawTextLine(p, page, left + page.px(2), left + (right - left) / 4 - page.px(2),
                     top + r * row + row * 0.7, page.px(1.9), black);
    drawParagraphs(p, page, top + rows * row + page.px(8), page.height() - page.px(24), black);
    drawPageNumber(p, page, number, black);
}

// Paper is never perfectly even: a little grain on every page but line art.
void addGrain(Page& page, int amplitude)
{
    // This generator is separate and seeded from the width only, so page.random is left untouched
    // and all pages of one width share the same grain pattern.
    Random grain(static_cast<uint32_t>(page.width()) * 31u + 7u);
    for (int y = 0; y < page.height(); ++y) {
        // The scan line is read as QRgb values, which matches the Format_RGB32 image created in
        // render.
        auto* row = reinterpret_cast<QRgb*>(page.image.scanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            // d lies in [-amplitude, amplitude]: with 3, next() % 7 - 3 gives -3..3. The same d
            // goes to all three channels, so greys stay grey, and clamping keeps 254 + 3 at 255.
            const int d = static_cast<int>(grain.next() % (2 * amplitude + 1)) - amplitude;
            const QRgb c = row[x];
            row[x] = qRgb(std::clamp(qRed(c) + d, 0, 255), std::clamp(qGreen(c) + d, 0, 255),
                          std::clamp(qBlue(c) + d, 0, 255));
        }
    }
}

void drawSpecks(QPainter& p, Page& page)
{
    // There are 4 to 11 light grey specks, each 0.1 to 0.3 mm but at least one pixel, placed
    // anywhere on the page.
    const int specks = 4 + static_cast<int>(page.random.unit() * 8);
    for (int i = 0; i < specks; ++i) {
        const double size = std::max(1.0, page.px(page.random.between(0.1, 0.3)));
        p.fillRect(QRectF(page.width() * page.random.unit(), page.height() * page.random.unit(),
                          size, size),
                   QColor(200, 200, 200));
    }
}

} // namespace

QImage VirtualPageRenderer::render(PageKind kind, int width, int height, int dpi, int pageNumber)
{
    // The seed combines page number and kind, so the same page number gives different content for
    // each kind, while the same number and kind give the same page again.
    Page page{QImage(width, height, QImage::Format_RGB32), dpi / 25.4,
              Random(static_cast<uint32_t>(pageNumber) * 7919u + static_cast<uint32_t>(kind))};
    // QImage is null when it cannot be allocated or the size is not valid; an empty image is
    // returned then.
    if (page.image.isNull())
        return QImage();
    // Line art starts on pure white; the other kinds start on the slightly warm paper colour.
    page.image.fill(kind == PageKind::Lineart ? QColor(Qt::white) : kPaper);
    {
        // The painter lives only in this block, so it has finished before addGrain writes the
        // pixels directly.
        QPainter p(&page.image);
        switch (kind) {
        case PageKind::Content:
            drawTextPage(p, page, pageNumber);
            break;
        case PageKind::Gray:
        case PageKind::Color:
            drawPhoto(p, page, kind == PageKind::Color);
            break;
        case PageKind::Lineart:
            drawLineart(p, page, pageNumber);
            break;
        case PageKind::Blank:
            drawSpecks(p, page);
            break;
        case PageKind::Back:
            drawSpecks(p, page);
            // A back page has specks and the page number in a grey close to the paper colour.
            drawPageNumber(p, page, pageNumber, QColor(222, 222, 220));
            break;
        }
    }
    // Line art gets no grain, so it keeps only black and white.
    if (kind != PageKind::Lineart)
        addGrain(page, 3);
    return page.image;
}

} // namespace xmscan

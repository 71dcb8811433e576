/*
 * Turns recognised words into text. A small UTF-8 decoder (nextCodePoint, with firstCodePoint and
 * lastCodePoint built on it) feeds isCjk. isCjk then decides both where lineText and paragraphText
 * put spaces and which neighbouring words addLineRuns merges into one run for pageTextRuns.
 * joinBrokenParagraphs changes a page in place, merging paragraphs by layout and punctuation, so
 * its joins show only in text taken after it has run.
 */
#include "OcrText.h"

#include <algorithm>

namespace imgproc::ocr {

double OcrLine::baselineAt(double x) const
{
    // A vertical or single-point baseline would divide by zero, so its first y is used for every
    // x.
    if (baselineX2 == baselineX1)
        return baselineY1;
    const double slope = double(baselineY2 - baselineY1) / double(baselineX2 - baselineX1);
    // The baseline is interpolated linearly: from (0,100) to (200,110) it gives 105 at x = 100.
    return baselineY1 + slope * (x - baselineX1);
}

bool isCjk(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3134F);
}

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

char32_t decodeAt(const std::string& text, size_t i)
{
    return nextCodePoint(text, &i);
}

OcrBox unite(const OcrBox& a, const OcrBox& b)
{
    const int left = std::min(a.left, b.left);
    const int top = std::min(a.top, b.top);
    const int right = std::max(a.left + a.width, b.left + b.width);
    const int bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

void addLineRuns(const OcrLine& line, xm::DocumentPageText* text)
{
    std::string runText;
    OcrBox runBox;
    auto flush = [&] {
        if (runText.empty())
            return;
        // The baseline is sampled at the run's horizontal centre, so on a sloped line each run
        // gets the y it has where the run sits.
        const double centre = runBox.left + runBox.width / 2.0;
        text->runs.push_back({runText, double(runBox.left), double(line.box.top),
                              double(runBox.width), double(line.box.height),
                              line.baselineAt(centre)});
        runText.clear();
    };
    for (const OcrWord& word : line.words) {
        // A run grows, without a space, only while the text so far ends in CJK and the next word
        // starts with CJK. Any other pair flushes the run and starts a new one.
        if (!runText.empty() && isCjk(lastCodePoint(runText)) && isCjk(firstCodePoint(word.text))) {
            runText += word.text;
            runBox = unite(runBox, word.box);
            continue;
        }
        flush();
        runText = word.text;
        runBox = word.box;
    }
    flush();
}

} // namespace

char32_t nextCodePoint(const std::string& text, size_t* i)
{
    const size_t start = *i;
    // The caller must pass *i < text.size(), since the lead byte is read unchecked.
    const auto b0 = static_cast<unsigned char>(text[start]);
    // The number of extra bytes comes from the lead byte: 0xxxxxxx takes 0, 110xxxxx 1, 1110xxxx 2
    // and 11110xxx 3. A stray continuation byte, or a byte from 0xF8 up, is malformed.
    int extra = b0 < 0x80             ? 0
                : (b0 & 0xE0) == 0xC0 ? 1
                : (b0 & 0xF0) == 0xE0 ? 2
                : (b0 & 0xF8) == 0xF0 ? 3
                                      : -1;
    *i = start + 1;
    // *i has already moved one byte, so every malformed case from here on advances by exactly one.
    if (extra < 0)
        return 0xFFFD;
    // Keeps the payload bits of the lead byte. With 2 extra bytes the mask is 0x3F >> 2 = 0x0F.
    char32_t c = extra == 0 ? b0 : b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if (start + size_t(k) >= text.size())
            return 0xFFFD;
        const auto b = static_cast<unsigned char>(text[start + size_t(k)]);
        if ((b & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (b & 0x3F);
    }
    *i = start + 1 + size_t(extra);
    // Values past U+10FFFF and UTF-16 surrogate values are replaced, though *i has already moved
    // past the whole sequence.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0xFFFD;
    return c;
}

char32_t firstCodePoint(const std::string& text)
{
    return text.empty() ? 0 : decodeAt(text, 0);
}

char32_t lastCodePoint(const std::string& text)
{
    if (text.empty())
        return 0;
    size_t i = text.size() - 1;
    // Steps back over at most three continuation bytes to the last character's lead byte. A
    // malformed tail stops there and decodes to U+FFFD.
    while (i > 0 && isContinuation(static_cast<unsigned char>(text[i])) && text.size() - i < 4)
        --i;
    return decodeAt(text, i);
}

bool needsSpaceBetween(const std::string& before, const std::string& after)
{
    if (before.empty() || after.empty())
        return false;
    // A space goes between the pieces unless both sides of the seam are CJK, as between two Han
    // characters.
    return !(isCjk(lastCodePoint(before)) && isCjk(firstCodePoint(after)));
}

std::string lineText(const OcrLine& line)
{
    std::string text;
    for (const OcrWord& word : line.words) {
        if (needsSpaceBetween(text, word.text))
            text += ' ';
        text += word.text;
    }
    return text;
}

namespace {

bool endsSentence(const std::string& text)
{
    // The ASCII marks plus the ideographic full stop and the full-width ! ? ; and :.
    static const std::u32string marks = U".:!?;\u3002\uFF01\uFF1F\uFF1B\uFF1A";
    const char32_t last = lastCodePoint(text);
    return marks.find(last) != std::u32string::npos;
}

int right(const OcrBox& box)
{
    return box.left + box.width;
}

bool continues(const OcrParagraph& before, const OcrParagraph& after)
{
    // The caller has checked that both paragraphs have lines, so back() and front() are valid.
    const OcrLine& last = before.lines.back();
    const OcrLine& next = after.lines.front();
    if (last.words.empty() || next.words.empty() || endsSentence(last.words.back().text))
        return false;
    // The block's left and right edges are taken from every line of the earlier paragraph together
    // with the next line.
    int left = next.box.left, rightEdge = right(next.box);
    for (const OcrLine& line : before.lines) {
        left = std::min(left, line.box.left);
        rightEdge = std::max(rightEdge, right(line.box));
    }
    const int lineHeight = std::max(1, std::max(last.box.height, next.box.height));
    // Take line height 20 and right edge 1000. The last line counts as full if it reaches 960, the
    // next line may start up to 10 past the left edge, and the gap must lie between -10 and 9.
    const bool lastIsFull = right(last.box) >= rightEdge - 2 * lineHeight;
    const bool notIndented = next.box.left <= left + lineHeight / 2;
    const int gap = next.box.top - (last.box.top + last.box.height);
    const bool usualDistance = gap >= -lineHeight / 2 && gap < lineHeight / 2;
    return lastIsFull && notIndented && usualDistance;
}

} // namespace

void joinBrokenParagraphs(OcrPage* page)
{
    auto& paragraphs = page->paragraphs;
    // i does not advance after a merge, so a chain of broken paragraphs all folds into the first
    // one.
    for (size_t i = 1; i < paragraphs.size();) {
        if (!paragraphs[i - 1].lines.empty() && !paragraphs[i].lines.empty() &&
            continues(paragraphs[i - 1], paragraphs[i])) {
            auto& lines = paragraphs[i - 1].lines;
            lines.insert(lines.end(), std::make_move_iterator(paragraphs[i].lines.begin()),
                         std::make_move_iterator(paragraphs[i].lines.end()));
            // The lines have already been moved out, so erasing removes only the emptied
            // paragraph.
            paragraphs.erase(paragraphs.begin() + long(i));
        } else {
            ++i;
        }
    }
}

std::string paragraphText(const OcrParagraph& paragraph)
{
    std::string text;
    for (const OcrLine& line : paragraph.lines) {
        const std::string next = lineText(line);
        if (needsSpaceBetween(text, next))
            text += ' ';
        text += next;
    }
    return text;
}

xm::DocumentPageText pageTextRuns(const OcrPage& page)
{
    xm::DocumentPageText text;
    for (const OcrParagraph& paragraph : page.paragraphs)
        for (const OcrLine& line : paragraph.lines)
            addLineRuns(line, &text);
    return text;
}

} // namespace imgproc::ocr

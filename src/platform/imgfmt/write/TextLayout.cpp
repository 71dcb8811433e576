/*
 * Turns the text runs of a page into page-unit boxes for an invisible text layer. decodeUtf8 makes
 * the code points. placeRuns scales each run's pixel box and baseline. advanceUnits and
 * advanceTotal give the natural width that a writer stretches over each box.
 */
#include "TextLayout.h"

namespace imgfmt::writer {

std::u32string decodeUtf8(const std::string& text)
{
    static const unsigned char leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    static const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    std::u32string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        // The lead byte gives the sequence length. A stray continuation byte or a byte of 0xF8 or
        // above gives 0, and that byte is then replaced.
        const size_t len = c < 0x80           ? 1
                           : (c >> 5) == 0x6  ? 2
                           : (c >> 4) == 0xE  ? 3
                           : (c >> 3) == 0x1E ? 4
                                              : 0;
        bool ok = len > 0 && i + len <= n;
        char32_t cp = ok ? char32_t(c & leadMask[len]) : 0;
        for (size_t k = 1; ok && k < len; ++k) {
            ok = (s[i + k] & 0xC0) == 0x80;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, values past U+10FFFF and surrogates are replaced as well. Only one byte
        // is consumed, so C0 80 gives two U+FFFD, since the 80 then fails on its own. C3 A9 gives
        // 0x03 << 6 | 0x29 = 0xE9.
        if (!ok || cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        i += len;
        // Only C0 controls and DEL are dropped, and they leave no replacement.
        if (cp >= 0x20 && cp != 0x7F)
            out.push_back(cp);
    }
    return out;
}

int advanceUnits(char32_t c)
{
    if (c == U' ')
        return 250;
    const bool wide = (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
                      (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFF60);
    return wide ? 1000 : 500;
}

double advanceTotal(const std::u32string& text)
{
    double total = 0;
    for (char32_t c : text)
        total += advanceUnits(c);
    return total;
}

std::vector<PlacedRun> placeRuns(const xm::DocumentPageText& text, double unitsPerPixelX,
                                 double unitsPerPixelY)
{
    std::vector<PlacedRun> runs;
    for (const xm::DocumentTextRun& run : text.runs) {
        std::u32string codes = decodeUtf8(run.text);
        if (codes.empty() || !(run.width > 0) || !(run.height > 0))
            continue;
        PlacedRun placed;
        placed.text = std::move(codes);
        placed.left = run.left * unitsPerPixelX;
        placed.top = run.top * unitsPerPixelY;
        placed.width = run.width * unitsPerPixelX;
        placed.height = run.height * unitsPerPixelY;
        // A negative baseline falls back to 80% down the box. For example, top 100 and height 50
        // pixels give 140, which is then scaled like top.
        const double baseline = run.baseline >= 0 ? run.baseline : run.top + 0.8 * run.height;
        placed.baseline = baseline * unitsPerPixelY;
        runs.push_back(std::move(placed));
    }
    return runs;
}

} // namespace imgfmt::writer

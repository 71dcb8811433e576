#include "OcrRtf.h"

#include "OcrText.h"

namespace imgproc::ocr {

namespace {

// RTF's \u takes a signed 16-bit number: units above 32767 are written
// negative. Characters beyond the basic plane go as their surrogate pair.
void appendUnicode(char32_t c, std::string* out)
{
    auto unit = [out](unsigned value) {
        // U+4E2D (20013) is written as it is, while U+FFFD (65533) becomes -3.
        const int signedValue = value > 32767 ? int(value) - 65536 : int(value);
        *out += "\\u" + std::to_string(signedValue) + "?";
    };
    if (c >= 0x10000) {
        const char32_t v = c - 0x10000;
        // For U+1F600, v is 0xF600, which gives the high unit 0xD800 + 0x3D = 0xD83D and the low
        // unit 0xDC00 + 0x200 = 0xDE00.
        unit(0xD800 + unsigned(v >> 10));
        unit(0xDC00 + unsigned(v & 0x3FF));
    } else {
        unit(unsigned(c));
    }
}

} // namespace

std::string rtfEscape(const std::string& text)
{
    std::string out;
    bool inCjk = false;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, &i);
        const bool cjk = isCjk(c);
        // A group opens or closes only when the text moves into or out of CJK, so each CJK run
        // sits in one {\f1 ...} group, and closing the group returns to font 0.
        if (cjk != inCjk) {
            out += cjk ? "{\\f1" : "}";
            inCjk = cjk;
        }
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c == '\n') {
            out += "\\line ";
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else if (c >= 0xA0) {
            appendUnicode(c, &out);
        }
        // Other control characters have no place in running text.
    }
    // Closes a group that is still open because the text ends in CJK.
    if (inCjk)
        out += "}";
    return out;
}

std::string rtfHeader()
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
           "{\\fonttbl{\\f0\\froman\\fcharset0 DejaVu Serif;}"
           "{\\f1\\fnil\\fcharset134 Noto Sans CJK SC;}}\n"
           "{\\*\\generator TalomaScan;}\n"
           "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\n"
           "\\pard\\plain\\sa120\\f0\\fs22\n";
}

std::string rtfPage(const OcrPage& page, bool firstPage)
{
    std::string out = firstPage ? "" : "\\page\n";
    for (const OcrParagraph& paragraph : page.paragraphs)
        out += rtfEscape(paragraphText(paragraph)) + "\\par\n";
    return out;
}

std::string rtfFooter()
{
    return "}\n";
}

} // namespace imgproc::ocr

// Placing invisible text runs over a page image, for both PDF and OFD: the
// page-independent geometry and the UTF-8 decoding they share.
#ifndef TALOMA_IMGFMT_TEXTLAYOUT_H
#define TALOMA_IMGFMT_TEXTLAYOUT_H

#include "XMImgFmtDocument.h"

#include <string>
#include <vector>

namespace imgfmt::writer {

// Code points of UTF-8 text; malformed bytes become U+FFFD. Control
// characters are dropped, since they have no glyph to find.
std::u32string decodeUtf8(const std::string& text);

// Advance of a character in thousandths of the font size, as the invisible
// text font declares it: 250 for a space, 1000 for CJK and full-width forms,
// 500 for the rest. A run is stretched to its box, so only the proportions
// matter: they keep word gaps narrow enough that text extraction sees one
// line, and put CJK characters where the scan shows them.
int advanceUnits(char32_t c);
// The sum of advanceUnits over a text.
double advanceTotal(const std::u32string& text);

// One run in page units (points or millimetres), y down from the page top.
struct PlacedRun
{
    std::u32string text;
    double left, top, width, height;
    double baseline; // from the page top
};

// Scales runs from pixels to page units (unitsPerPixelX/Y); drops runs with
// no text or an empty box.
std::vector<PlacedRun> placeRuns(const xm::DocumentPageText& text, double unitsPerPixelX,
                                 double unitsPerPixelY);

} // namespace imgfmt::writer

#endif

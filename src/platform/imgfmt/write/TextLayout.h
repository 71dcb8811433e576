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

// Draws the virtual scanner's generated pages.
//
// Every page is drawn at the size and resolution asked for and depends only on
// its kind, size, resolution and page number, so two scans of the same
// settings give the same pixels. Drawing uses no fonts (the layer also runs
// without a GUI application): text is word-shaped strokes, numbers are drawn
// from a small built-in digit pattern.
#ifndef TALOMA_SCANNER_VIRTUALPAGERENDERER_H
#define TALOMA_SCANNER_VIRTUALPAGERENDERER_H

#include "VirtualScript.h"

#include <QImage>

namespace xmscan {

class VirtualPageRenderer
{
public:
    // An RGB32 page. Back: the back of a printed sheet, near-white with a
    // faint page number.
    static QImage render(PageKind kind, int width, int height, int dpi, int pageNumber);
};

} // namespace xmscan

#endif

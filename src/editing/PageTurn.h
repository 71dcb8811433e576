// Turning a page image by a quarter or a half turn: the one rule the quick
// rotation commands and the multiple rotation of files share.
//
// Pure: the source is read, never changed; any thread (one handle from one
// thread at a time, as for every image).
#ifndef TALOMA_PAGETURN_H
#define TALOMA_PAGETURN_H

#include "XMHandles.h"

// The rotation choices of the multiple-rotation dialog, as its radio buttons
// number them.
enum class PageTurn
{
    Clockwise = 0,    // 90 degrees clockwise ("90°")
    Half = 1,         // 180 degrees
    Anticlockwise = 2 // 90 degrees anticlockwise ("-90°")
};

// The rotation choice for a stored integer; false for anything else.
bool pageTurnFromInt(int value, PageTurn* turn);

// A new image: src turned. Keeps the pixel type and the resolution; a
// quarter turn exchanges width and height, and with them the horizontal and
// vertical resolution, so a page of unequal resolution keeps its printed
// size. Returns XM_OK or the base layer's code (out is then left empty).
int turnedImage(XMImage src, PageTurn turn, xm::ImagePtr* out);

#endif

// The bridge between a page of the base layer and the annotation editor:
// the page's pixels seen as a QImage without copying, and the editor's
// rendered result turned back into a page.
#ifndef TALOMA_EDITABLEPAGE_H
#define TALOMA_EDITABLEPAGE_H

#include "XMHandles.h"

#include <QImage>

namespace EditablePage {

// The pixels of image (types 1 one-bit, 2 grey, 4 RGB, 6 RGBA) as a QImage
// that shares them (valid while image lives and is unchanged), carrying the
// image's resolution. Null for other types and unusable images. One-bit
// pages show 1 as black.
QImage wrap(XMImage image);

// A new page holding a copy of rendered's pixels (Format_Mono, Grayscale8,
// RGB888 or RGBA8888) with the given resolution; null for other formats or
// when the base layer refuses it.
xm::ImagePtr toPage(const QImage& rendered, uint32_t xDpi, uint32_t yDpi);

} // namespace EditablePage

#endif

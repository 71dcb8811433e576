// A scanned-size page for the viewer's benchmark and demo: read from a file
// through the image-format layer, or drawn (A4 at 300 dpi, colour).
#ifndef TALOMA_BENCH_VIEWERPAGE_H
#define TALOMA_BENCH_VIEWERPAGE_H

#include "XMHandles.h"

#include <QString>

namespace ViewerPage {

// An empty path draws the page; otherwise the first page of the file.
// Null when the file cannot be read.
xm::ImagePtr load(const QString& path);

// 2480 x 3508 RGB: text lines, a ruled table and a photo-like gradient.
xm::ImagePtr drawA4();

} // namespace ViewerPage

#endif

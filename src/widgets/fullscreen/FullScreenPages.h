// Reading the pages the full-screen view shows, straight from the files.
// Thread-safe (no shared state); the view calls them on the GUI thread.
#ifndef TALOMA_FULLSCREENPAGES_H
#define TALOMA_FULLSCREENPAGES_H

#include "XMHandles.h"

#include <QString>

namespace FullScreenPages {

// The resolution PDF pages are rendered at.
constexpr int kPdfDpi = 200;

// Pages of the file, 0 when it cannot be opened.
int pageCount(const QString& path);

// The page, or null when the file or the page cannot be read. PDF pages are
// rendered at kPdfDpi and carry that resolution; other files load through
// the generic reader as stored.
xm::ImagePtr loadPage(const QString& path, int page);

} // namespace FullScreenPages

#endif

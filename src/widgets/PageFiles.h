// Reading one page of an image-list file straight from disk, as the viewer
// and the full-screen view show it. Thread-safe (no shared state).
#ifndef TALOMA_PAGEFILES_H
#define TALOMA_PAGEFILES_H

#include "XMHandles.h"

#include <QString>

namespace PageFiles {

// The resolution PDF pages are rendered at.
constexpr int kPdfDpi = 200;

// Pages of the file, 0 when it cannot be opened.
int pageCount(const QString& path);

// The page, or null when the file or the page cannot be read. PDF pages are
// rendered at kPdfDpi and carry that resolution; other files load through
// the generic reader as stored.
xm::ImagePtr loadPage(const QString& path, int page);

} // namespace PageFiles

#endif

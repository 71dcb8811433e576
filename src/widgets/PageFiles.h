// Reading one page of an image-list file straight from disk, as the viewer
// and the full-screen view show it. Thread-safe (no shared state).
#ifndef TALOMA_PAGEFILES_H
#define TALOMA_PAGEFILES_H

#include "XMHandles.h"

#include <QString>

namespace PageFiles {

// The resolution PDF pages are rendered at.
constexpr int kPdfDpi = 200;

// Pages of the file, 0 when it cannot be opened. Of a damaged multi-page
// file, the pages before the damage.
int pageCount(const QString& path);

// The page, or null when the file or the page cannot be read. PDF pages are
// rendered at kPdfDpi and carry that resolution; other files load through
// the generic reader as stored. A damaged page gives what could be decoded
// and sets *damaged (the operator must be told; with damaged null such a
// page counts as unreadable).
xm::ImagePtr loadPage(const QString& path, int page, bool* damaged = nullptr);

} // namespace PageFiles

#endif

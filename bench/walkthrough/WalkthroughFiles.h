// The mixed image list of the walkthrough: single-page JPEG and PNG files,
// multi-page TIFF, PDF and OFD documents and animated GIFs, written by the
// program's own image-format layer. Every page carries its file number,
// page number and format in large print, so a screenshot shows at once
// which page of which file is on screen and whether it is turned.
#ifndef TALOMA_BENCH_WALKTHROUGHFILES_H
#define TALOMA_BENCH_WALKTHROUGHFILES_H

#include <QString>
#include <QStringList>

namespace WalkthroughFiles {

struct Made
{
    QStringList files; // in list order
    QString error;     // empty when every file was written
};

// Writes `count` files into `folder` (which must exist), cycling through
// the formats: JPEG, PNG, TIFF (2-4 pages, colour, grey or 1-bit), PDF
// (2-3 pages), GIF (2 frames), OFD (2 pages).
Made make(const QString& folder, int count);

// Pages of a file as the program's reader counts them; 0 when unreadable.
int pageCount(const QString& path);

} // namespace WalkthroughFiles

#endif

// Writing the shown page to disk: into its own file, keeping what the file
// already is, or into a new target chosen by the operator. Every write goes
// through the image-format layer, which replaces the target atomically, so
// a failed write leaves the previous file whole.
//
// Plain functions returning the platform's result codes (0 success).
// Callable from any thread; the main window calls them on its own.
#ifndef TALOMA_PAGESAVE_H
#define TALOMA_PAGESAVE_H

#include "XMBase.h"
#include "XMImgFmt.h"

#include <QString>

namespace PageSave {

// The compression tag of a TIFF file's first page; LZW (5) when the file
// cannot be read.
uint32_t tiffCompressionOf(const QString& file);

// The compression a rewrite uses for a file stored with `stored`: the same
// where the writers produce it, otherwise LZW, so that an edit of a file
// another program compressed differently (ZSTD, LZMA, ...) can still be
// saved, and without loss.
uint32_t tiffRewriteCompression(uint32_t stored);

// The TIFF record that rewrites a page as its file was: the file's own
// compression, JPEG quality 80, resolution in inch from the image.
TiffSaveInfo tiffRewriteInfo(XMImage image, uint32_t compression);

// Rewrites the page into its own file: a TIFF keeps its compression (as far
// as tiffRewriteCompression allows) and takes the image's resolution, every
// other format takes the library's defaults.
int rewriteOwnFile(XMImage image, const QString& file);

// Writes the page into target with the given parameters, or, with ocr, as
// a searchable document recognised from the page.
int writeToTarget(XMImage image, const ImageSaveInfo& info, bool ocr, const QString& target);

} // namespace PageSave

#endif

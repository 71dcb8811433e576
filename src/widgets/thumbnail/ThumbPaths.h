// Path helpers of the thumbnail bar, over the base layer. Any thread.
#ifndef TALOMA_THUMBPATHS_H
#define TALOMA_THUMBPATHS_H

#include <QString>

// The base layer's textual clean-up of a path (UTF-8, 512-byte buffer);
// relative paths are made absolute first, since items are full paths.
// Empty when the path does not fit.
QString thumbStandardiseFileName(const QString& fileName);
// The file's name without its folder.
QString thumbFileName(const QString& fileName);
// True when the image-format layer knows the file as an image.
bool thumbIsImageFile(const QString& fileName);
// The cache folder for scanned pages (the setting save/cachePath or its
// default), read afresh on each call.
QString thumbCacheFolder();

#endif

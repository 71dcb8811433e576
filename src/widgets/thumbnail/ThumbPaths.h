// Path helpers of the thumbnail bar, over the base layer. Any thread.
#ifndef TALOMA_THUMBPATHS_H
#define TALOMA_THUMBPATHS_H

#include <QString>

// The base layer's textual clean-up of a path; relative paths are made
// absolute first, since items are full paths.
QString thumbStandardiseFileName(const QString& fileName);
// The file's name without its folder.
QString thumbFileName(const QString& fileName);
// True when the image-format layer knows the file as an image.
bool thumbIsImageFile(const QString& fileName);

#endif

// Area-average reduction of a picture to thumbnail size, computed entirely on
// the calling thread. The loader uses it instead of QImage::scaled() and
// convertToFormat(), which in this Qt hand any picture above about 130,000
// pixels to the shared thread pool: those helper threads then compete for the
// processor with the user-interface thread while thumbnails load.
// Any thread; pure function.
#ifndef TALOMA_THUMBSHRINK_H
#define TALOMA_THUMBSHRINK_H

#include <QImage>

// Each target pixel is the mean of the source area it covers, partial source
// pixels counted by their covered fraction (a target as large as the source
// gives a copy). Grey and 1-bit pictures give Format_Grayscale8 (1-bit through
// its colour table), RGB888 and RGB32 keep their format, pictures with alpha
// give premultiplied alpha (channels averaged by coverage), and any other
// format is converted to RGB888 or ARGB32_Premultiplied first. Null for a
// null picture or a side below 1.
QImage thumbShrink(const QImage& image, int width, int height);

#endif

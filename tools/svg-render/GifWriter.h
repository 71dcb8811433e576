// An endlessly looping animated GIF written with giflib (Qt reads GIF but
// cannot write it).
#ifndef TALOMA_SVGRENDER_GIFWRITER_H
#define TALOMA_SVGRENDER_GIFWRITER_H

#include <QByteArray>
#include <QImage>
#include <QVector>

// `frames` are Format_Indexed8 images of one size sharing the colour table of
// the first one (at most 256 colours); `transparentIndex` is see-through in
// every frame, -1 for none. Each frame shows for `delayCs` hundredths of a
// second and is cleared before the next. An empty array on any failure.
QByteArray encodeAnimatedGif(const QVector<QImage>& frames, int transparentIndex, int delayCs);

#endif

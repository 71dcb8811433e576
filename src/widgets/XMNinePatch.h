// Nine-patch drawing: an image is cut by the lines of its stretch rectangle
// into 3 x 3 pieces; the corners keep their pixel size, the edges stretch
// along one axis and the centre both ways. Thread: any (pure painting).
#ifndef TALOMA_XMNINEPATCH_H
#define TALOMA_XMNINEPATCH_H

#include <QImage>
#include <QRect>
#include <QVector>

class QPainter;

// A stretch rectangle given as left, top, right, bottom (right and bottom
// exclusive). The default value means "none given".
struct XMStretch
{
    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;
};

// The stretch rectangle actually used for an image: the given one when it lies
// inside the image and is not empty, otherwise the whole image.
QRect xmStretchRect(const QSize& imageSize, const XMStretch& stretch);

struct XMNinePiece
{
    QRect source; // in the image
    QRect target; // in the paint device
};

// The pieces to draw for an image of imageSize with stretch rectangle
// stretch into target. Empty pieces are left out. An empty result means the
// target is too small for the margins: draw the whole image scaled instead.
QVector<XMNinePiece> xmNinePatchPieces(const QSize& imageSize, const QRect& stretch,
                                       const QRect& target);

void xmDrawNinePatch(QPainter& painter, const QRect& target, const QImage& image,
                     const QRect& stretch);

#endif

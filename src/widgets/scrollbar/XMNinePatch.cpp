/*
 * Draws an image stretched into a target rectangle as a nine-patch: the margins outside the
 * stretch rectangle keep their size and only the middle row and column stretch. xmStretchRect
 * turns an XMStretch into a rectangle, falling back to the whole image. xmNinePatchPieces splits
 * image and target into up to nine matching source and target pairs, and xmDrawNinePatch paints
 * them or scales the whole image when no pieces come back.
 */
#include "XMNinePatch.h"

#include <QPainter>

QRect xmStretchRect(const QSize& imageSize, const XMStretch& s)
{
    // The stretch is valid only with non-negative left and top, right and bottom inside the image,
    // and a non-empty span on both axes; any other stretch makes the whole image stretch.
    if (s.left >= 0 && s.top >= 0 && s.right <= imageSize.width() &&
        s.bottom <= imageSize.height() && s.left < s.right && s.top < s.bottom)
        return QRect(s.left, s.top, s.right - s.left, s.bottom - s.top);
    return QRect(QPoint(0, 0), imageSize);
}

namespace {

// Three spans along one axis: the fixed margin before, the stretched middle
// and the fixed margin after, in image and in target coordinates.
struct Spans
{
    int src[4];
    int dst[4];
};

// Values are edges, not lengths: e.g. image width 20, stretch 4..16 and target at 100 with width
// 50 give src 0, 4, 16, 20 and dst 100, 104, 146, 150.
Spans spans(int imageLength, int stretchStart, int stretchEnd, int targetStart, int targetLength)
{
    const int before = stretchStart;
    const int after = imageLength - stretchEnd;
    return Spans{{0, stretchStart, stretchEnd, imageLength},
                 {targetStart, targetStart + before, targetStart + targetLength - after,
                  targetStart + targetLength}};
}

} // namespace

QVector<XMNinePiece> xmNinePatchPieces(const QSize& imageSize, const QRect& stretch,
                                       const QRect& target)
{
    QVector<XMNinePiece> pieces;
    // A target smaller than the two fixed margins together cannot hold them, so no pieces are
    // returned and the caller scales the whole image.
    if (target.width() < imageSize.width() - stretch.width() ||
        target.height() < imageSize.height() - stretch.height())
        return pieces;
    const Spans h = spans(imageSize.width(), stretch.left(), stretch.left() + stretch.width(),
                          target.left(), target.width());
    const Spans v = spans(imageSize.height(), stretch.top(), stretch.top() + stretch.height(),
                          target.top(), target.height());
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Edges become inclusive corners, hence the -1; a zero-width margin gives an empty
            // rectangle, which is skipped below.
            const QRect src(QPoint(h.src[col], v.src[row]),
                            QPoint(h.src[col + 1] - 1, v.src[row + 1] - 1));
            const QRect dst(QPoint(h.dst[col], v.dst[row]),
                            QPoint(h.dst[col + 1] - 1, v.dst[row + 1] - 1));
            if (src.isEmpty() || dst.isEmpty())
                continue;
            pieces.append(XMNinePiece{src, dst});
        }
    }
    return pieces;
}

void xmDrawNinePatch(QPainter& painter, const QRect& target, const QImage& image,
                     const QRect& stretch)
{
    if (image.isNull() || target.isEmpty())
        return;
    const QVector<XMNinePiece> pieces = xmNinePatchPieces(image.size(), stretch, target);
    if (pieces.isEmpty()) {
        painter.drawImage(target, image);
        return;
    }
    for (const XMNinePiece& piece : pieces)
        painter.drawImage(piece.target, image, piece.source);
}

// Draws a picture scaled into the viewer's content rectangle fast enough to
// repaint on every mouse move. A page of 2480 x 3508 is far too large to
// smooth-scale on each paint, so the scaled picture is kept in tiles of the
// current output size, made on demand for the visible part only and reused
// until the zoom changes; panning then only blits. Shrunk views are made
// from a pyramid of halved copies, so no tile ever scales by less than 1/2
// and text stays free of aliasing. GUI thread.
#ifndef TALOMA_VIEWPICTURECACHE_H
#define TALOMA_VIEWPICTURECACHE_H

#include "ViewZoomModel.h"

#include <QHash>
#include <QImage>
#include <QVector>

class QPainter;

class ViewPictureCache
{
public:
    static constexpr int kTileSize = 256;
    // About 32 MB of tiles: several screens of a large monitor.
    static constexpr int kMaxTiles = 128;

    // The picture may share its pixels with someone else's buffer; the cache
    // keeps only shallow references and must be given a new picture (or
    // cleared) before that buffer changes or goes away.
    void setPicture(const QImage& picture);
    void clear();
    bool isNull() const { return m_picture.isNull(); }

    // Draws the part of the picture that falls into exposed (widget
    // coordinates) for the content rectangle.
    void paint(QPainter& painter, const ViewRect& content, const QRect& exposed);

    // Renders missing tiles next to the view while the event loop is idle,
    // so that a pan finds them made; stops after budgetMs and returns true
    // when more are missing.
    bool prefetch(const ViewRect& content, const QRect& view, int budgetMs);

    // The pyramid level used for an output size, and the halved sizes;
    // exposed for tests.
    int levelFor(const QSize& output) const;
    static QImage halve(const QImage& source);
    // 8-bit grey copy of a one-bit picture.
    static QImage monoToGrey(const QImage& mono);
    // The picture in the 32-bit form that scales fastest.
    static QImage paintable(const QImage& picture);

    int tileCount() const { return m_tiles.size(); }

private:
    struct Tile
    {
        QImage image;
        quint64 lastUse = 0;
    };
    const QImage& level(int index);
    const QImage& nativeLevel(int index);
    QSize outputFor(const ViewRect& content) const;
    QImage renderTile(int tx, int ty);
    void evict();
    static quint64 key(int tx, int ty) { return (quint64(quint32(tx)) << 32) | quint32(ty); }

    QImage m_picture;
    // Both lazily filled: halved copies in the picture's own byte layout
    // ([0] is the picture, grey for one-bit), and their 32-bit forms.
    QVector<QImage> m_native;
    QVector<QImage> m_levels;
    QSize m_output;
    QHash<quint64, Tile> m_tiles;
    quint64 m_frame = 0;
};

#endif

/*
 * Draws one picture at any output size through a cache of fixed-size tiles. From the picture it
 * builds a pyramid of native levels, each half the size of the one before, with a mono picture
 * first turned to grey. Each level is turned into a 32-bit paintable copy only when a tile needs
 * it. renderTile scales the smallest level that is still at least the output size. paint drops all
 * tiles when the output size changes, draws the exposed tiles and trims the least recently used
 * ones. prefetch fills the ring around the view within a time limit, and setPicture and clear
 * reset all of this state.
 */
#include "ViewPictureCache.h"

#include <QElapsedTimer>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

void ViewPictureCache::setPicture(const QImage& picture)
{
    clear();
    m_picture = picture;
}

void ViewPictureCache::clear()
{
    m_picture = QImage();
    m_native.clear();
    m_levels.clear();
    m_tiles.clear();
    m_output = QSize();
}

QImage ViewPictureCache::monoToGrey(const QImage& mono)
{
    QImage grey(mono.size(), QImage::Format_Grayscale8);
    if (grey.isNull())
        return grey;
    // Mono keeps its colour table; index 1 may be white or black.
    const uchar ink0 = uchar(qGray(mono.color(0))), ink1 = uchar(qGray(mono.color(1)));
    // The table gives, for every byte value and bit position, the grey of that pixel, most
    // significant bit first as Format_Mono stores it. For byte 0x80, bit 0 gets ink1 and bits 1 to
    // 7 get ink0.
    uchar lut[256][8];
    for (int v = 0; v < 256; ++v)
        for (int bit = 0; bit < 8; ++bit)
            lut[v][bit] = ((v >> (7 - bit)) & 1) ? ink1 : ink0;
    const int w = mono.width();
    for (int y = 0; y < mono.height(); ++y) {
        const uchar* src = mono.constScanLine(y);
        uchar* dst = grey.scanLine(y);
        int x = 0;
        // Whole source bytes are copied as eight pixels at a time, and the last pixels of a row
        // whose width is not a multiple of 8 are looked up one by one.
        for (; x + 8 <= w; x += 8)
            std::memcpy(dst + x, lut[src[x >> 3]], 8);
        for (; x < w; ++x)
            dst[x] = lut[src[x >> 3]][x & 7];
    }
    return grey;
}

namespace {
// Each output pixel is the rounded mean of a 2×2 source block for each channel: 10, 11, 12 and 13
// give (46 + 2) >> 2 = 12. Row indices are clamped to the last row, so a one-row source is paired
// with itself. A one-pixel-wide source gives pairs = 0, and then only the vertical pair is
// averaged.
template <int Bpp> void halveRows(const QImage& source, QImage& out)
{
    const int w = out.width(), sw = source.width(), sh = source.height();
    for (int y = 0; y < out.height(); ++y) {
        const uchar* r0 = source.constScanLine(std::min(2 * y, sh - 1));
        const uchar* r1 = source.constScanLine(std::min(2 * y + 1, sh - 1));
        uchar* dst = out.scanLine(y);
        const int pairs = std::min(w, sw / 2);
        for (int x = 0; x < pairs; ++x) {
            const int a = 2 * x * Bpp;
            for (int c = 0; c < Bpp; ++c)
                dst[x * Bpp + c] =
                    uchar((r0[a + c] + r0[a + Bpp + c] + r1[a + c] + r1[a + Bpp + c] + 2) >> 2);
        }
        for (int x = pairs; x < w; ++x) { // a one-pixel-wide source
            const int a = 2 * x * Bpp;
            for (int c = 0; c < Bpp; ++c)
                dst[x * Bpp + c] = uchar((r0[a + c] + r1[a + c] + 1) >> 1);
        }
    }
}
} // namespace

QImage ViewPictureCache::halve(const QImage& source)
{
    // Each side is halved and rounded down, but never below 1: a 5×3 picture becomes 2×1, which
    // drops the odd last column and row.
    const int w = std::max(1, source.width() / 2), h = std::max(1, source.height() / 2);
    QImage out(w, h, source.format());
    if (out.isNull())
        return QImage();
    // Only 8, 24 and 32-bit pixels can be halved, and any other depth gives a null image.
    // nativeLevel avoids 1-bit input by turning mono pictures to grey first.
    switch (source.depth()) {
    case 8:
        halveRows<1>(source, out);
        break;
    case 24:
        halveRows<3>(source, out);
        break;
    case 32:
        halveRows<4>(source, out);
        break;
    default:
        return QImage();
    }
    return out;
}

int ViewPictureCache::levelFor(const QSize& output) const
{
    int level = 0;
    int w = m_picture.width(), h = m_picture.height();
    // Halving goes on while both halves still cover the output. For a 4000×3000 picture drawn at
    // 900×700, 2000×1500 and 1000×750 pass, but 500 is below 900, so the result is level 2. The
    // chosen level is then reduced by less than half, or enlarged from level 0.
    while (w / 2 >= output.width() && h / 2 >= output.height() && w > 1 && h > 1) {
        w /= 2;
        h /= 2;
        ++level;
    }
    return level;
}

QImage ViewPictureCache::paintable(const QImage& picture)
{
    // Qt's smooth transformed drawing has fast paths for 32-bit pixels only;
    // from 8 or 24-bit sources it converts pixel by pixel, several times
    // slower. One conversion of the level in use pays for that.
    if (picture.depth() == 1)
        return monoToGrey(picture).convertToFormat(QImage::Format_RGB32);
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
}

const QImage& ViewPictureCache::nativeLevel(int index)
{
    // Level 0 is the picture itself, or its grey copy when it is mono, because halve cannot read
    // 1-bit pixels.
    if (m_native.isEmpty())
        m_native.append(m_picture.depth() == 1 ? monoToGrey(m_picture) : m_picture);
    // Levels are built strictly in order, each from the one before, so asking for level 3 also
    // makes levels 1 and 2.
    while (m_native.size() <= index)
        m_native.append(halve(m_native.last()));
    return m_native[index];
}

const QImage& ViewPictureCache::level(int index)
{
    // m_levels grows with null entries and fills only the levels that are asked for, so the
    // paintable copy of a level is made only once it is used.
    if (m_levels.size() <= index)
        m_levels.resize(index + 1);
    if (m_levels[index].isNull())
        m_levels[index] = paintable(nativeLevel(index));
    return m_levels[index];
}

QImage ViewPictureCache::renderTile(int tx, int ty)
{
    // The tile square is clipped to the output, so tiles on the right and bottom edges may be
    // smaller than kTileSize.
    const QRect area =
        QRect(tx * kTileSize, ty * kTileSize, kTileSize, kTileSize) & QRect(QPoint(0, 0), m_output);
    const QImage::Format format =
        m_picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    QImage tile(area.size(), format);
    if (tile.isNull())
        return tile;
    tile.fill(Qt::transparent);
    const QImage& source = level(levelFor(m_output));
    QPainter p(&tile);
    p.translate(-area.x(), -area.y());
    // The source is scaled only when its size differs from the output, so a level that matches
    // exactly is copied pixel for pixel.
    if (source.size() != m_output) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(double(m_output.width()) / source.width(),
                double(m_output.height()) / source.height());
    }
    p.drawImage(QPointF(0, 0), source);
    return tile;
}

void ViewPictureCache::evict()
{
    if (m_tiles.size() <= kMaxTiles)
        return;
    QVector<quint64> uses;
    uses.reserve(m_tiles.size());
    for (const Tile& t : qAsConst(m_tiles))
        uses.append(t.lastUse);
    // nth_element places the (size − kMaxTiles)-th smallest lastUse at that index, and tiles used
    // strictly before it are erased. With 10 tiles and a limit of 8, the cut is the third-oldest
    // use and two tiles go. Tiles that tie with the cut are kept, and tiles stamped with this
    // frame are kept always.
    std::nth_element(uses.begin(), uses.begin() + (m_tiles.size() - kMaxTiles), uses.end());
    const quint64 cut = uses[m_tiles.size() - kMaxTiles];
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (it->lastUse < cut && it->lastUse != m_frame)
            it = m_tiles.erase(it);
        else
            ++it;
    }
}

QSize ViewPictureCache::outputFor(const ViewRect& content) const
{
    // The size is rounded to whole pixels, so 799.6 by 600.4 gives 800×600.
    return QSize(int(std::lround(content.width())), int(std::lround(content.height())));
}

void ViewPictureCache::paint(QPainter& painter, const ViewRect& content, const QRect& exposed)
{
    if (m_picture.isNull())
        return;
    const QSize output = outputFor(content);
    if (output.isEmpty())
        return;
    if (output != m_output) {
        // Every tile was scaled for the old size, so all of them are dropped when the output size
        // changes.
        m_tiles.clear();
        m_output = output;
    }
    // Tiles sit on whole pixels; the content rectangle may not, and the
    // half-pixel difference is not visible.
    const QPoint origin(int(std::lround(content.left)), int(std::lround(content.top)));
    // The exposed widget area is moved into output coordinates and clipped to the picture, so only
    // tiles that lie under it are touched.
    const QRect need = exposed.translated(-origin) & QRect(QPoint(0, 0), output);
    if (need.isEmpty())
        return;
    // Each paint gets a new frame number, and evict spares the tiles stamped with it.
    ++m_frame;
    // Tile indices come from integer division of the inclusive edges. With 256-pixel tiles, an
    // area from x = 300 to 700 touches tiles 1 and 2.
    for (int ty = need.top() / kTileSize; ty <= need.bottom() / kTileSize; ++ty) {
        for (int tx = need.left() / kTileSize; tx <= need.right() / kTileSize; ++tx) {
            // operator[] inserts an empty tile for a new key, which is then rendered because its
            // image is null.
            Tile& tile = m_tiles[key(tx, ty)];
            if (tile.image.isNull())
                tile.image = renderTile(tx, ty);
            tile.lastUse = m_frame;
            painter.drawImage(origin + QPoint(tx * kTileSize, ty * kTileSize), tile.image);
        }
    }
    evict();
}

bool ViewPictureCache::prefetch(const ViewRect& content, const QRect& view, int budgetMs)
{
    // Prefetching works only for the output size that was last painted, because tiles made for any
    // other size would be dropped by the next paint.
    if (m_picture.isNull() || outputFor(content) != m_output || m_output.isEmpty())
        return false;
    const QPoint origin(int(std::lround(content.left)), int(std::lround(content.top)));
    // The ring is the view grown by one tile on every side and clipped to the output, so tiles
    // just off screen are ready before a scroll reaches them.
    const QRect ring =
        view.translated(-origin).adjusted(-kTileSize, -kTileSize, kTileSize, kTileSize) &
        QRect(QPoint(0, 0), m_output);
    if (ring.isEmpty())
        return false;
    QElapsedTimer clock;
    clock.start();
    for (int ty = ring.top() / kTileSize; ty <= ring.bottom() / kTileSize; ++ty) {
        for (int tx = ring.left() / kTileSize; tx <= ring.right() / kTileSize; ++tx) {
            if (m_tiles.contains(key(tx, ty)))
                continue;
            // Never push out the tiles on screen to make room.
            if (m_tiles.size() >= kMaxTiles || clock.elapsed() >= budgetMs)
                return m_tiles.size() < kMaxTiles;
            Tile& tile = m_tiles[key(tx, ty)];
            tile.image = renderTile(tx, ty);
            // Prefetched tiles are stamped with the current frame, so they rank with the tiles on
            // screen until the next paint moves the frame on.
            tile.lastUse = m_frame;
        }
    }
    // False means every tile in the ring is already cached.
    return false;
}

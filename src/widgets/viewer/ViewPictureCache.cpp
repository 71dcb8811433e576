#include "ViewPictureCache.h"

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
    uchar lut[256][8];
    for (int v = 0; v < 256; ++v)
        for (int bit = 0; bit < 8; ++bit)
            lut[v][bit] = ((v >> (7 - bit)) & 1) ? ink1 : ink0;
    const int w = mono.width();
    for (int y = 0; y < mono.height(); ++y) {
        const uchar* src = mono.constScanLine(y);
        uchar* dst = grey.scanLine(y);
        int x = 0;
        for (; x + 8 <= w; x += 8)
            std::memcpy(dst + x, lut[src[x >> 3]], 8);
        for (; x < w; ++x)
            dst[x] = lut[src[x >> 3]][x & 7];
    }
    return grey;
}

QImage ViewPictureCache::halve(const QImage& source)
{
    const int bpp = source.depth() / 8;
    const int w = std::max(1, source.width() / 2), h = std::max(1, source.height() / 2);
    QImage out(w, h, source.format());
    if (out.isNull() || bpp < 1)
        return QImage();
    const int sw = source.width(), sh = source.height();
    for (int y = 0; y < h; ++y) {
        const uchar* r0 = source.constScanLine(std::min(2 * y, sh - 1));
        const uchar* r1 = source.constScanLine(std::min(2 * y + 1, sh - 1));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int a = 2 * x * bpp, b = std::min(2 * x + 1, sw - 1) * bpp;
            for (int c = 0; c < bpp; ++c)
                dst[x * bpp + c] = uchar((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) >> 2);
        }
    }
    return out;
}

int ViewPictureCache::levelFor(const QSize& output) const
{
    int level = 0;
    int w = m_picture.width(), h = m_picture.height();
    while (w / 2 >= output.width() && h / 2 >= output.height() && w > 1 && h > 1) {
        w /= 2;
        h /= 2;
        ++level;
    }
    return level;
}

const QImage& ViewPictureCache::level(int index)
{
    if (m_levels.isEmpty()) {
        // Painting with a transform converts a one-bit picture whole on every
        // call; one grey copy made once is far cheaper.
        m_levels.append(m_picture.depth() == 1 ? monoToGrey(m_picture) : m_picture);
    }
    while (m_levels.size() <= index)
        m_levels.append(halve(m_levels.last()));
    return m_levels[index];
}

QImage ViewPictureCache::renderTile(int tx, int ty)
{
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
    std::nth_element(uses.begin(), uses.begin() + (m_tiles.size() - kMaxTiles), uses.end());
    const quint64 cut = uses[m_tiles.size() - kMaxTiles];
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (it->lastUse < cut && it->lastUse != m_frame)
            it = m_tiles.erase(it);
        else
            ++it;
    }
}

void ViewPictureCache::paint(QPainter& painter, const ViewRect& content, const QRect& exposed)
{
    if (m_picture.isNull())
        return;
    const QSize output(int(std::lround(content.width())), int(std::lround(content.height())));
    if (output.isEmpty())
        return;
    if (output != m_output) {
        m_tiles.clear();
        m_output = output;
    }
    // Tiles sit on whole pixels; the content rectangle may not, and the
    // half-pixel difference is not visible.
    const QPoint origin(int(std::lround(content.left)), int(std::lround(content.top)));
    const QRect need = exposed.translated(-origin) & QRect(QPoint(0, 0), output);
    if (need.isEmpty())
        return;
    ++m_frame;
    for (int ty = need.top() / kTileSize; ty <= need.bottom() / kTileSize; ++ty) {
        for (int tx = need.left() / kTileSize; tx <= need.right() / kTileSize; ++tx) {
            Tile& tile = m_tiles[key(tx, ty)];
            if (tile.image.isNull())
                tile.image = renderTile(tx, ty);
            tile.lastUse = m_frame;
            painter.drawImage(origin + QPoint(tx * kTileSize, ty * kTileSize), tile.image);
        }
    }
    evict();
}

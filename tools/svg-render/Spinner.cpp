/*
 * Paints the twelve frames of the waiting spinner and reduces them to one shared indexed palette.
 * spinnerFrames builds a 13-entry colour table: a transparent entry at index 0, then each trail
 * dot's colour. Each frame is painted at four times the target side with antialiasing, scaled down
 * smoothly, then quantised. Pixels under half opacity become the transparent index and the rest
 * become the nearest dot colour. Frame f puts the head in slot f, so the twelve frames step the
 * head once round the ring.
 */
#include "Spinner.h"

#include "Palette.h"

#include <QPainter>
#include <QtMath>

namespace {

constexpr int kDots = 12;
constexpr int kSupersample = 4;

QColor blend(const QColor& a, const QColor& b, qreal t)
{
    // Linear mix per channel: t=0 gives a and t=1 gives b. Alpha is not mixed, so the result is
    // always opaque.
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Dot k of the trail (0 is the head).
QColor dotColor(int k)
{
    // k=0 is the plain accent and k=11 the light tint; k=6 lies 6/11 of the way between them.
    return blend(palette::accent(), QColor(0xB9, 0xD2, 0xF5), qreal(k) / (kDots - 1));
}

QImage paintFrame(int frame, int side)
{
    // The frame is drawn at four times the size and scaled down, so the dot edges come out smooth;
    // a side of 16 paints on 64x64.
    const int big = side * kSupersample;
    QImage image(big, big, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre(big / 2.0, big / 2.0);
    const qreal ring = 0.36 * big;
    // The tail is drawn first, so the head paints on top wherever dots overlap.
    for (int k = kDots - 1; k >= 0; --k) {
        // Adding kDots keeps the remainder non-negative: frame 0, k=1 gives slot 11, the position
        // just behind the head. Slot 0 sits at the top (-90 degrees), and slots advance 30 degrees
        // clockwise because y grows downwards.
        const int slot = (frame - k + kDots) % kDots;
        const qreal angle = qDegreesToRadians(slot * 360.0 / kDots - 90.0);
        // The radius shrinks linearly from 0.085 of the big side for the head to 0.035 for the
        // last dot.
        const qreal radius = big * (0.085 - 0.05 * k / (kDots - 1));
        painter.setBrush(dotColor(k));
        painter.drawEllipse(centre + ring * QPointF(qCos(angle), qSin(angle)), radius, radius);
    }
    painter.end();
    // Converting to straight ARGB32 lets quantise read colour and alpha directly from each pixel
    // without unpremultiplying.
    return image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

int nearestDot(QRgb pixel, const QVector<QRgb>& table)
{
    // The search starts at 1 so that an opaque pixel never maps to the transparent entry.
    int best = 1;
    int bestDistance = INT_MAX;
    for (int i = 1; i < table.size(); ++i) {
        const int dr = qRed(pixel) - qRed(table[i]);
        const int dg = qGreen(pixel) - qGreen(table[i]);
        const int db = qBlue(pixel) - qBlue(table[i]);
        // Squared RGB distance; on a tie the lower index, nearer the head, wins.
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

QImage quantise(const QImage& frame, const QVector<QRgb>& table)
{
    QImage indexed(frame.size(), QImage::Format_Indexed8);
    indexed.setColorTable(table);
    for (int y = 0; y < frame.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < frame.width(); ++x)
            out[x] = qAlpha(in[x]) < 128 ? kSpinnerTransparentIndex : nearestDot(in[x], table);
    }
    return indexed;
}

} // namespace

QVector<QImage> spinnerFrames(int side)
{
    QVector<QRgb> table;
    // Index 0 is the background, matching kSpinnerTransparentIndex.
    table.append(qRgba(255, 255, 255, 0));
    for (int k = 0; k < kDots; ++k)
        table.append(dotColor(k).rgb());
    QVector<QImage> frames;
    for (int f = 0; f < kDots; ++f)
        frames.append(quantise(paintFrame(f, side), table));
    return frames;
}

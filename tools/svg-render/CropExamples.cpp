/*
 * Paints the named example pictures in a 100 x 100 coordinate space. A table maps each name to a
 * lambda that puts a background (the dark lid gradient, plain paper or cream paper) under a Sheet
 * model drawn by drawSheet. A Sheet's outline is a rectangle or a torn polygon around the origin;
 * placement turns and moves it to its centre, and drawSheet fills it and draws its contents
 * clipped to it. paintCropExample scales the painter from the requested size to 100 x 100 before
 * running the lambda, and cropExampleNames lists the table's keys in the map's sorted order.
 */
#include "CropExamples.h"

#include "Palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// Coordinates below are for a 100 x 100 picture; the painter scales them.
struct Sheet
{
    // Width and height in the 100 x 100 space; the default page is 62 x 80, centred and unturned.
    QSizeF size{62, 80};
    QPointF centre{50, 50};
    qreal angle = 0;   // degrees, clockwise
    bool torn = false; // notches and a torn corner
    QColor paper = palette::paper();
};

// Translating before rotating means a mapped point is rotated about the origin first and then
// moved, so the sheet turns about its own centre.
QTransform placement(const Sheet& sheet)
{
    QTransform t;
    t.translate(sheet.centre.x(), sheet.centre.y());
    t.rotate(sheet.angle);
    return t;
}

// The sheet's outline in its own coordinates (centred on 0, 0). A torn sheet
// has a V-shaped tear in its right and bottom edges and a corner torn off; the
// tears lie inside the outline's convex hull, the corner does not.
QPolygonF outline(const Sheet& sheet)
{
    const qreal w = sheet.size.width() / 2;
    const qreal h = sheet.size.height() / 2;
    if (!sheet.torn)
        return QPolygonF(QRectF(-w, -h, 2 * w, 2 * h));
    // The points run around the page from the top edge. The top-left corner is cut by an 11-pixel
    // diagonal; the right edge has a notch reaching 13 pixels in between y -10 and 5; the bottom
    // edge has a 12-pixel notch between x 8 and -6. For the 66 x 82 torn sheet, w = 33 and h = 41,
    // so the right notch's tip is at (20, -3).
    QPolygonF p;
    p << QPointF(-w + 11, -h) << QPointF(w, -h) << QPointF(w, -10) << QPointF(w - 13, -3)
      << QPointF(w, 5) << QPointF(w, h) << QPointF(8, h) << QPointF(1, h - 12) << QPointF(-6, h)
      << QPointF(-w, h) << QPointF(-w, -h + 11);
    return p;
}

QPolygonF placedOutline(const Sheet& sheet)
{
    return placement(sheet).map(outline(sheet));
}

// Draws in the sheet's own centred coordinates: a heading bar, a picture block with three short
// lines beside it, then 1.8-pixel text lines every 5.5 pixels. The lines stop 10% of the height
// above the bottom edge, and their widths cycle through the seven fractions. For the default 62 x
// 80 sheet, the picture ends at y -4, the lines start at 2, and six fit below 32.
void drawText(QPainter& p, const Sheet& sheet)
{
    const qreal w = sheet.size.width();
    const qreal h = sheet.size.height();
    const qreal left = -w / 2 + w * 0.14;
    const qreal inner = w * 0.72;
    p.setPen(Qt::NoPen);
    p.setBrush(palette::ink());
    p.drawRect(QRectF(left, -h / 2 + h * 0.12, inner * 0.55, 3.2));
    p.setBrush(palette::accentLight().darker(112));
    const QRectF picture(left, -h / 2 + h * 0.25, inner * 0.38, h * 0.2);
    p.drawRect(picture);
    p.setBrush(QColor(0x6B, 0x74, 0x80));
    static const qreal widths[] = {1.0, 0.93, 0.98, 0.86, 1.0, 0.95, 0.62};
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(picture.right() + 3, picture.top() + 1 + i * 5.5,
                          inner - picture.width() - 3, 1.8));
    qreal y = picture.bottom() + 6;
    for (int i = 0; y < h / 2 - h * 0.1; ++i, y += 5.5)
        p.drawRect(QRectF(left, y, inner * widths[i % 7], 1.8));
}

// save/restore keeps the transform and clip from leaking into later drawing. Combining the
// transforms keeps the caller's scaling from paintCropExample and crop_after. The clip keeps the
// text out of the notches and the torn corner.
void drawSheet(QPainter& p, const Sheet& sheet)
{
    p.save();
    p.setTransform(placement(sheet), true);
    QPainterPath path;
    path.addPolygon(outline(sheet));
    path.closeSubpath();
    p.fillPath(path, sheet.paper);
    p.setClipPath(path);
    drawText(p, sheet);
    p.restore();
}

void drawLid(QPainter& p)
{
    // A diagonal gradient from the scanner black at the top left to a lighter shade at the bottom
    // right, covering the whole picture.
    QLinearGradient lid(0, 0, 100, 100);
    lid.setColorAt(0, palette::scannerBlack());
    lid.setColorAt(1, palette::scannerBlack().lighter(150));
    p.fillRect(QRectF(0, 0, 100, 100), lid);
}

// Andrew's monotone chain; the outline is small, so plain vectors do.
QPolygonF convexHull(QPolygonF points)
{
    // Sorted by x, then by y, as the monotone chain needs.
    std::sort(points.begin(), points.end(), [](const QPointF& a, const QPointF& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    // Positive when o, a, b turn counterclockwise.
    auto cross = [](const QPointF& o, const QPointF& a, const QPointF& b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    // Working buffer of twice the input size, enough for both passes of the chain.
    QPolygonF hull(2 * points.size());
    int k = 0;
    for (int i = 0; i < points.size(); ++i) {
        // A result of zero also pops, so collinear points are dropped from the hull.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The upper pass never pops below `lower`, which protects the finished lower hull.
    for (int i = points.size() - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The last point pushed repeats the first, so it is cut off.
    hull.resize(k - 1);
    return hull;
}

Sheet plainSheet()
{
    return Sheet{};
}

// Smaller than the default so that, turned by 9 degrees, its bounding box of about 67 x 80 stays
// inside the 100 square.
Sheet skewedSheet(qreal angle)
{
    Sheet s;
    s.size = QSizeF(56, 72);
    s.angle = angle;
    return s;
}

// Larger than the default, with the torn outline, and turned 3 degrees.
Sheet tornSheet()
{
    Sheet s;
    s.size = QSizeF(66, 82);
    s.angle = 3;
    s.torn = true;
    return s;
}

Sheet creamSheet()
{
    Sheet s;
    s.angle = -4;
    s.paper = palette::creamPaper();
    return s;
}

using Painter = std::function<void(QPainter&)>;

// Built on the first call and kept for the program's life. Keys are the example names without
// "example_".
const std::map<QString, Painter>& painters()
{
    static const std::map<QString, Painter> table = {
        {"black_before",
         [](QPainter& p) {
             drawLid(p);
             drawSheet(p, plainSheet());
         }},
        {"crop_after",
         [](QPainter& p) {
             // Cropped to the sheet: the sheet alone, enlarged to the full height.
             const Sheet s = plainSheet();
             // k = 100 / 80 = 1.25, applied about the centre (50, 50). The sheet fills the full
             // height, while its width of 77.5 leaves the sides transparent.
             const qreal k = 100.0 / s.size.height();
             p.translate(50, 50);
             p.scale(k, k);
             p.translate(-50, -50);
             drawSheet(p, s);
         }},
        {"black_after",
         [](QPainter& p) {
             p.fillRect(QRectF(0, 0, 100, 100), palette::paper());
             drawSheet(p, plainSheet());
         }},
        {"deskew_before",
         [](QPainter& p) {
             drawLid(p);
             drawSheet(p, skewedSheet(-9));
         }},
        {"deskew_after",
         [](QPainter& p) {
             drawLid(p);
             drawSheet(p, skewedSheet(0));
         }},
        {"fillblack_before",
         [](QPainter& p) {
             drawLid(p);
             drawSheet(p, tornSheet());
         }},
        {"fillblack_convex",
         [](QPainter& p) {
             p.fillRect(QRectF(0, 0, 100, 100), palette::paper());
             const Sheet s = tornSheet();
             // Only the tears inside the hull stay black; filling the whole
             // hull under the sheet would leave a dark seam along its edges.
             QPainterPath hull;
             // The hull is taken of the placed outline, so it is in picture coordinates. Because
             // no outline point sits on the cut-off corner, the hull cuts across that corner too,
             // and the corner stays paper-coloured.
             hull.addPolygon(convexHull(placedOutline(s)));
             QPainterPath sheetPath;
             sheetPath.addPolygon(placedOutline(s));
             p.fillPath(hull.subtracted(sheetPath), palette::scannerBlack());
             drawSheet(p, s);
         }},
        {"fillblack_concave",
         [](QPainter& p) {
             // Paper under everything, so the notches and the corner show paper rather than black.
             p.fillRect(QRectF(0, 0, 100, 100), palette::paper());
             drawSheet(p, tornSheet());
         }},
        {"fillcolor_before",
         [](QPainter& p) {
             drawLid(p);
             drawSheet(p, creamSheet());
         }},
        {"fillcolor_auto",
         [](QPainter& p) {
             p.fillRect(QRectF(0, 0, 100, 100), palette::creamPaper());
             drawSheet(p, creamSheet());
         }},
        {"fillcolor_default",
         [](QPainter& p) {
             p.fillRect(QRectF(0, 0, 100, 100), palette::paper());
             drawSheet(p, creamSheet());
         }},
    };
    return table;
}

} // namespace

// Returns the names in the map's order, which is sorted by name rather than the order of the
// table.
QStringList cropExampleNames()
{
    QStringList names;
    for (const auto& entry : painters())
        names.append(entry.first);
    return names;
}

QImage paintCropExample(const QString& name, const QSize& size)
{
    // An unknown name returns a null image before anything is allocated.
    const auto it = painters().find(name);
    if (it == painters().end())
        return QImage();
    // Painted in premultiplied form and converted to ARGB32 on return.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Transparent, so areas the lambda leaves unpainted, such as crop_after's sides, stay
    // see-through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The scale is per axis: 200 x 100 stretches the picture two times horizontally, while 100 x
    // 100 uses it as drawn.
    p.scale(size.width() / 100.0, size.height() / 100.0);
    it->second(p);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

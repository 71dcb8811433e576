/*
 * Paints one tall reference image from the files a build wrote, one section after another. Each
 * section helper receives the shared Sheet, which holds the painter, the build folder and the
 * running y coordinate. A helper starts with heading(), which moves y down, and ends by moving y
 * past what it drew, so the sections stack in the order contactSheet calls them. Four of the five
 * sections draw their row twice, once on the light background and once on the dark one. The canvas
 * starts 2000 pixels high and is cut to the last y plus a margin.
 */
#include "ContactSheet.h"

#include <QIcon>
#include <QImageReader>
#include <QPainter>

namespace {

// Row label colours are chosen by comparing the current background with kLight, so a row drawn on
// any other colour gets white text.
const QColor kLight(0xEF, 0xEF, 0xEF);
const QColor kDark(0x35, 0x35, 0x35);
// Every background strip spans the full sheet width, and the final crop keeps exactly this width.
constexpr int kWidth = 1700;
// Pitch of one icon column. Icons and their rotated labels both start at x = 80 + i * 62, so the
// two line up.
constexpr int kColumn = 62;

// Drawing state passed through every section helper. `y` is the top of the next free row. `p`
// points at the painter owned by contactSheet and is valid only during that call.
struct Sheet
{
    QImage image;
    QPainter* p = nullptr;
    int y = 10;
    QString dir;
};

// Resources are manifest paths such as "actions/open.png", so the built file is found under `dir`
// with the same relative path.
QString pathOf(const Sheet& s, const QString& resource)
{
    return s.dir + '/' + resource;
}

// Takes 40 pixels in total: a 14-pixel gap, a 16-pixel bold title whose baseline is at the old y +
// 30, then 26 more.
void heading(Sheet& s, const QString& text)
{
    s.y += 14;
    QFont font = s.p->font();
    font.setPixelSize(16);
    font.setBold(true);
    s.p->setFont(font);
    s.p->setPen(Qt::black);
    s.p->drawText(10, s.y + 16, text);
    // The painter keeps this 10-pixel regular font after the call, and the section's own labels
    // are drawn with it.
    font.setPixelSize(10);
    font.setBold(false);
    s.p->setFont(font);
    s.y += 26;
}

// Returns "svg" entries whose path starts with "action" (which matches both "action/" and
// "actions/") or "statusbar/", plus the example arrow. Manifest order is kept, and it fixes the
// column order of the grid.
QStringList iconResources(const QVector<ManifestEntry>& entries)
{
    QStringList icons;
    for (const ManifestEntry& e : entries) {
        const bool isIcon = e.resource.startsWith(QLatin1String("action")) ||
                            e.resource.startsWith(QLatin1String("statusbar/")) ||
                            e.resource.endsWith(QLatin1String("example_arrow.png"));
        if (e.kind == QLatin1String("svg") && isIcon)
            icons.append(e.resource);
    }
    return icons;
}

// First draws a band of slanted file-name labels, then five strips per background. The strips show
// 16, 24, 32 and 48 pixels in normal mode and 24 pixels disabled, each icon loaded from its built
// file.
void iconGrid(Sheet& s, const QStringList& icons)
{
    heading(s, QStringLiteral("Icons (QIcon::pixmap, normal and disabled)"));
    s.p->setPen(Qt::black);
    for (int i = 0; i < icons.size(); ++i) {
        s.p->save();
        // The label starts 30 pixels into its column and 96 pixels down; rotated by -60 degrees,
        // the text rises into the 104-pixel band reserved below.
        s.p->translate(80 + i * kColumn + 30, s.y + 96);
        s.p->rotate(-60);
        // Keeps only the file name and drops its four-character extension, so
        // "actions/zoom-in.png" gives "zoom-in".
        s.p->drawText(0, 0, icons[i].section('/', -1).chopped(4));
        s.p->restore();
    }
    s.y += 104;
    for (const QColor& bg : {kLight, kDark}) {
        for (const auto& [size, mode] : {std::pair<int, QIcon::Mode>{16, QIcon::Normal},
                                         {24, QIcon::Normal},
                                         {32, QIcon::Normal},
                                         {48, QIcon::Normal},
                                         {24, QIcon::Disabled}}) {
            // The strip is the icon size plus 12, so a 48-pixel icon gets a 60-pixel strip with 6
            // pixels above and below it.
            const int h = size + 12;
            s.p->fillRect(0, s.y, kWidth, h, bg);
            s.p->setPen(bg == kLight ? Qt::black : Qt::white);
            s.p->drawText(
                8, s.y + h / 2 + 4,
                QStringLiteral("%1%2").arg(size).arg(mode == QIcon::Disabled ? " dis" : ""));
            for (int i = 0; i < icons.size(); ++i) {
                const QPixmap pm = QIcon(pathOf(s, icons[i])).pixmap(size, mode);
                // Centres the icon in its 62-pixel column; a 16-pixel icon is offset by (62 - 16)
                // / 2 = 23.
                s.p->drawPixmap(80 + i * kColumn + (kColumn - size) / 2, s.y + 6, pm);
            }
            s.y += h;
        }
    }
}

// Walks the name list from left to right. "|" is a separator 8 pixels wide, "#" is a 96-pixel
// field slot taking 104, and any other name is a 24-pixel icon from "actions/<name>.png" taking
// 32.
void toolBar(Sheet& s)
{
    heading(s, QStringLiteral("Main tool bar at 24 px"));
    static const char* order[] = {"settings",
                                  "scan",
                                  "scanInto",
                                  "|",
                                  "#",
                                  "zoom-fitwidth",
                                  "zoom-fitscreen",
                                  "zoom-in",
                                  "zoom-out",
                                  "zoom-origin",
                                  "|",
                                  "rotate-anticlockwise",
                                  "rotate-clockwise",
                                  "imageEdit",
                                  "|",
                                  "previousfile",
                                  "nextfile",
                                  "previouspage",
                                  "#",
                                  "nextpage",
                                  "|",
                                  "../action/btnHelp"};
    for (const QColor& bg : {kLight, kDark}) {
        s.p->fillRect(0, s.y, kWidth, 40, bg);
        int x = 12;
        for (const char* name : order) {
            const QString n = QString::fromLatin1(name);
            if (n == "|") {
                // The separator is a one-pixel line whose shade is derived from the row's
                // background, so it differs between the light and dark rows.
                s.p->fillRect(x + 3, s.y + 8, 1, 24, bg.lighter(60).darker(120));
                x += 8;
            } else if (n == "#") {
                s.p->fillRect(x + 2, s.y + 9, 96, 22,
                              bg == kLight ? Qt::white : QColor(0x25, 0x25, 0x25));
                x += 104;
            } else {
                // "../action/btnHelp" becomes "actions/../action/btnHelp.png", which reaches the
                // "action" folder.
                const QPixmap pm = QIcon(pathOf(s, "actions/" + n + ".png")).pixmap(24);
                s.p->drawPixmap(x + 4, s.y + 8, pm);
                x += 32;
            }
        }
        s.y += 40;
    }
}

// Nine-patch as the scroll bars draw it (stretch rectangle S of image I).
void ninePatch(QPainter& p, const QImage& img, const QRect& r, const QRect& sr)
{
    // Cuts the image at the stretch rectangle's edges into three columns and three rows. xs and ys
    // are the source cuts; xd and yd are the target cuts, where the outer pieces keep their size
    // and the middle piece takes the rest. For an image 200 wide with sr from x 4 to 196 drawn
    // into r at x 220 to 309: xs = 0, 4, 196, 200 and xd = 220, 224, 306, 310, so the middle 192
    // pixels shrink to 82.
    const int xs[] = {0, sr.left(), sr.left() + sr.width(), img.width()};
    const int ys[] = {0, sr.top(), sr.top() + sr.height(), img.height()};
    const int xd[] = {r.left(), r.left() + sr.left(), r.right() + 1 - (img.width() - xs[2]),
                      r.right() + 1};
    const int yd[] = {r.top(), r.top() + sr.top(), r.bottom() + 1 - (img.height() - ys[2]),
                      r.bottom() + 1};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const QRect src(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
            const QRect dst(xd[i], yd[j], xd[i + 1] - xd[i], yd[j + 1] - yd[j]);
            // Zero-sized pieces are skipped. When sr is the whole image, only the middle piece
            // remains, and the image is simply stretched over r.
            if (!src.isEmpty() && !dst.isEmpty())
                p.drawImage(dst, img, src);
        }
    }
}

// Builds a 360 x 160 mock-up: a horizontal bar 16 pixels high along the bottom, a vertical bar 16
// pixels wide along the right, and the corner filler where they meet. Each bar is drawn as the
// track first, then its two arrows, then the slider on top.
QImage scrollDemo(const QString& dir, const QString& state)
{
    QImage demo(360, 160, QImage::Format_ARGB32);
    demo.fill(QColor(250, 250, 250));
    QPainter p(&demo);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    auto img = [&](const QString& n) { return QImage(dir + "/scroll/" + n + ".png"); };
    const QImage hg = img("hScrollImage");
    ninePatch(p, hg, QRect(0, 144, 344, 16), hg.rect());
    p.drawImage(QRect(0, 144, 16, 16), img("left_" + state));
    p.drawImage(QRect(328, 144, 16, 16), img("right_" + state));
    // The slider keeps a 4-pixel left cap and whatever lies right of x 196 unstretched; only the
    // part between them stretches to the 90-pixel slider.
    ninePatch(p, img("hScrollSlider_" + state), QRect(220, 144, 90, 16), QRect(4, 0, 192, 16));
    const QImage vg = img("vScrollImage");
    ninePatch(p, vg, QRect(344, 0, 16, 144), vg.rect());
    p.drawImage(QRect(344, 0, 16, 16), img("top_" + state));
    p.drawImage(QRect(344, 128, 16, 16), img("bottom_" + state));
    ninePatch(p, img("vScrollSlider_" + state), QRect(344, 90, 16, 24), QRect(0, 4, 16, 192));
    p.drawImage(QRect(344, 144, 16, 16), img("nullScrollImage"));
    return demo;
}

// For each state, draws the mock-up at 1x. Below it, the 160 x 60 area starting at (200, 100),
// which contains the meeting corner, is enlarged three times into 480 x 180. Panels are 560 apart,
// so the third ends at 10 + 2 * 560 + 480 = 1610.
void scrollBars(Sheet& s)
{
    heading(s, QStringLiteral("Scroll bars: normal, hot, pushed (1x, then the corner at 3x)"));
    int x = 10;
    for (const QString state : {"Normal", "Hot", "Push"}) {
        const QImage demo = scrollDemo(s.dir, state);
        s.p->drawImage(x, s.y, demo);
        s.p->drawImage(QRect(x, s.y + 170, 160 * 3, 60 * 3), demo, QRect(200, 100, 160, 60));
        x += 560;
    }
    // The zoom starts 170 below the row top and is 180 high, so it ends at 350; advancing 370
    // leaves a 20-pixel gap.
    s.y += 180 + 190;
}

// Each of the seven pairs takes a 240-pixel slot: the before picture at x, the arrow at x + 104
// and 34 pixels lower, the after picture at x + 140. The spacing matches 100-pixel pictures, and
// the last slot ends at 1690.
void examples(Sheet& s)
{
    heading(s, QStringLiteral("Auto-crop example pairs (dialog labels of 100 x 100)"));
    static const char* pairs[][2] = {{"black_before", "crop_after"},
                                     {"deskew_before", "deskew_after"},
                                     {"black_before", "black_after"},
                                     {"fillblack_before", "fillblack_convex"},
                                     {"fillblack_before", "fillblack_concave"},
                                     {"fillcolor_before", "fillcolor_auto"},
                                     {"fillcolor_before", "fillcolor_default"}};
    const QImage arrow(s.dir + "/example/example_arrow.png");
    for (const QColor& bg : {kLight, kDark}) {
        s.p->fillRect(0, s.y, kWidth, 120, bg);
        // The count 7 matches the length of `pairs`.
        for (int i = 0; i < 7; ++i) {
            const int x = 10 + i * 240;
            s.p->drawImage(x, s.y + 10, QImage(s.dir + "/example/example_" + pairs[i][0] + ".png"));
            s.p->drawImage(x + 104, s.y + 44, arrow);
            s.p->drawImage(x + 140, s.y + 10,
                           QImage(s.dir + "/example/example_" + pairs[i][1] + ".png"));
        }
        s.y += 120;
    }
}

// Reads every image stored in the .ico by jumping to each index, and every frame of the GIF until
// read() returns a null image. On each background it then draws the icon sizes side by side, up to
// six frames, the default thumbnail in a 120 x 120 box and the admin badge at 20 x 20.
void logoAndMore(Sheet& s)
{
    heading(s,
            QStringLiteral("Window icon sizes, waiting animation, default thumbnail, admin badge"));
    QImageReader ico(s.dir + "/logo/Taloma_logo1.ico");
    QVector<QImage> sizes;
    for (int i = 0; i < ico.imageCount(); ++i) {
        ico.jumpToImage(i);
        sizes.append(ico.read());
    }
    QImageReader gif(s.dir + "/logo/waiting.gif");
    QVector<QImage> frames;
    for (QImage f = gif.read(); !f.isNull(); f = gif.read())
        frames.append(f);
    const QImage def(s.dir + "/scroll/defItemImage.png");
    const QImage admin(s.dir + "/statusbar/statusBar_admin.png");
    for (const QColor& bg : {kLight, kDark}) {
        s.p->fillRect(0, s.y, kWidth, 280, bg);
        int x = 10;
        for (const QImage& im : sizes) {
            s.p->drawImage(x, s.y + 10, im);
            x += im.width() + 12;
        }
        for (int i = 0; i < frames.size() && i < 6; ++i)
            s.p->drawImage(x + i * (frames[i].width() + 6), s.y + 10, frames[i]);
        // Space for six 70-pixel frames is reserved whatever the real frame count and width, so
        // the thumbnail box sits at a fixed distance after the icon sizes.
        x += 6 * 70 + 10;
        s.p->fillRect(x, s.y + 10, 120, 120, QColor(250, 250, 250));
        // Fits the thumbnail while keeping its shape, e.g. 240 x 160 becomes 120 x 80. It is
        // centred horizontally and aligned to the box top.
        const QSize fitted = def.size().scaled(120, 120, Qt::KeepAspectRatio);
        s.p->drawImage(QRect(QPoint(x + (120 - fitted.width()) / 2, s.y + 10), fitted), def);
        s.p->drawImage(QRect(x + 140, s.y + 10, 20, 20), admin);
        s.y += 280;
    }
}

} // namespace

// Sets s.p before any section runs. The call order below is the top-to-bottom order of the
// sections.
QImage contactSheet(const QVector<ManifestEntry>& entries, const QString& builtDir)
{
    Sheet s;
    s.dir = builtDir;
    s.image = QImage(kWidth, 2000, QImage::Format_ARGB32);
    s.image.fill(Qt::white);
    QPainter painter(&s.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    s.p = &painter;
    iconGrid(s, iconResources(entries));
    toolBar(s);
    scrollBars(s);
    examples(s);
    logoAndMore(s);
    // The painter has to finish before the image is copied out of it.
    painter.end();
    // Cuts the canvas to the height actually used plus a 10-pixel margin.
    return s.image.copy(0, 0, kWidth, s.y + 10);
}

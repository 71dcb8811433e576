/*
 * Generates the walkthrough's sample files. A plan derived from each index picks the format,
 * colour mode, page count and size. Each page is painted with QPainter, converted to the plan's
 * colour mode and passed to the image-format layer. Multi-page files go through a page writer
 * opened once per file, GIFs through a GIF writer, and single pages through one save call. make()
 * writes in index order and stops at the first failure, and pageCount() reads a file back through
 * the same layer.
 */
#include "WalkthroughFiles.h"

#include "XMHandles.h"
#include "XMImgFmt.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace {

enum class Kind
{
    Jpeg,
    Png,
    Tiff,
    Pdf,
    Gif,
    Ofd
};

// Ten files per cycle: three JPEG, two PNG, two TIFF, one each of PDF, GIF
// and OFD, so 50 files hold every kind several times.
constexpr Kind kCycle[] = {Kind::Jpeg, Kind::Png, Kind::Tiff, Kind::Pdf,  Kind::Jpeg,
                           Kind::Gif,  Kind::Png, Kind::Ofd,  Kind::Jpeg, Kind::Tiff};

enum class Colour
{
    Rgb,
    Grey,
    Mono
};

// Holds everything needed to write one file; label is printed on each page and, lower-cased, forms
// part of the file name.
struct Plan
{
    Kind kind;
    Colour colour;
    int pages;
    QSize size;
    QString suffix;
    QString label;
};

// Every choice comes from the index alone, so the same count always gives the same files. For
// index 2, kCycle gives TIFF, 2 % 5 == 2 turns it to 1100x850, the pages are 2 + 2 % 3 = 4, and 2
// % 4 == 2 makes it grey.
Plan planFor(int index)
{
    const Kind kind = kCycle[index % 10];
    Plan plan{kind, Colour::Rgb, 1, QSize(850, 1100), QString(), QString()};
    // Every fifth file lies on its side, as a landscape scan would.
    if (index % 5 == 2)
        plan.size.transpose();
    switch (kind) {
    case Kind::Jpeg:
        plan.suffix = "jpg";
        plan.label = "JPEG";
        plan.colour = index % 4 == 3 ? Colour::Grey : Colour::Rgb;
        break;
    case Kind::Png:
        plan.suffix = "png";
        plan.label = "PNG";
        plan.colour = index % 3 == 0 ? Colour::Grey : Colour::Rgb;
        break;
    case Kind::Tiff:
        plan.suffix = "tif";
        plan.label = "TIFF";
        plan.pages = 2 + index % 3;
        plan.colour = index % 4 == 1 ? Colour::Mono : (index % 4 == 2 ? Colour::Grey : Colour::Rgb);
        break;
    case Kind::Pdf:
        plan.suffix = "pdf";
        plan.label = "PDF";
        plan.pages = 2 + index % 2;
        break;
    case Kind::Gif:
        plan.suffix = "gif";
        plan.label = "GIF";
        plan.pages = 2;
        // GIF frames use their own fixed size in place of the page size.
        plan.size = QSize(600, 450);
        break;
    case Kind::Ofd:
        plan.suffix = "ofd";
        plan.label = "OFD";
        plan.pages = 2;
        break;
    }
    return plan;
}

// The band's hue is (file * 37) mod 360, so neighbouring files differ in colour: file 3 gets hue
// 111. All text sizes and positions scale with the page height.
QImage drawPage(int file, int page, const Plan& plan)
{
    QImage image(plan.size, QImage::Format_RGB888);
    image.fill(QColor(250, 248, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = image.width(), h = image.height();
    // A coloured head band and an arrow pointing up make turns obvious.
    p.fillRect(0, 0, w, h / 8, QColor::fromHsv((file * 37) % 360, 160, 200));
    p.setPen(QPen(Qt::black, 6));
    // The shaft runs from h/4 + 120 up to h/4 near the right edge, and two strokes go down from
    // its top as the head.
    p.drawLine(w - 80, h / 4 + 120, w - 80, h / 4);
    p.drawLine(w - 80, h / 4, w - 110, h / 4 + 40);
    p.drawLine(w - 80, h / 4, w - 50, h / 4 + 40);
    QFont big(QStringLiteral("DejaVu Sans"));
    big.setPixelSize(h / 9);
    big.setBold(true);
    p.setFont(big);
    p.drawText(QRect(0, h / 8, w, h / 4), Qt::AlignCenter,
               QStringLiteral("#%1 %2").arg(file + 1).arg(plan.label));
    QFont mid = big;
    mid.setPixelSize(h / 14);
    p.setFont(mid);
    p.drawText(QRect(0, h * 3 / 8, w, h / 8), Qt::AlignCenter,
               QStringLiteral("page %1 / %2").arg(page + 1).arg(plan.pages));
    QFont text(QStringLiteral("DejaVu Serif"));
    text.setPixelSize(qMax(10, h / 60));
    p.setFont(text);
    p.setPen(QColor(40, 40, 50));
    for (int line = 0; line < 18; ++line)
        p.drawText(w / 10, h / 2 + line * (h / 40),
                   QStringLiteral("Line %1 of the sample text on this page.").arg(line + 1));
    p.setPen(QPen(QColor(60, 60, 60), 3));
    p.drawRect(4, 4, w - 8, h - 8);
    p.end();
    return image;
}

// Returns null if the library refuses the pixels. The row stride comes from bytesPerLine(),
// padding included, and the type code is set per colour mode beside the conversion.
xm::ImagePtr toXMImage(const QImage& rgb, Colour colour)
{
    QImage image;
    uint32_t type = 4;
    switch (colour) {
    case Colour::Rgb:
        image = rgb;
        break;
    case Colour::Grey:
        image = rgb.convertToFormat(QImage::Format_Grayscale8);
        type = 2;
        break;
    case Colour::Mono:
        // One bit per pixel, 1 for black: Qt's index 0 is black here, so
        // the bits are flipped.
        image = rgb.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
        // The palette is checked instead of assuming its order, so the pixels are inverted only
        // when entry 1 is the lighter one.
        if (qGray(image.color(1)) > qGray(image.color(0)))
            image.invertPixels();
        type = 1;
        break;
    }
    XMImageInfo info{uint32_t(image.width()), uint32_t(image.height()), type,
                     uint32_t(image.bytesPerLine()), 1};
    XMImage raw = nullptr;
    if (XMBase_CreateImageWithData(image.constBits(), &info, &raw) != XM_OK)
        return nullptr;
    XMBase_SetImageDpi(raw, 100, 100);
    return xm::ImagePtr(raw);
}

// Pages are added in order and stop at the first failure; the writer is still closed, and a page
// error is returned ahead of the close result.
int writeDocument(const QString& path, int file, const Plan& plan)
{
    XMImgWriter writer = nullptr;
    int rc = XMImgFmt_OpenImageWriter(QFile::encodeName(path).constData(), 0, &writer);
    if (rc != XM_OK)
        return rc;
    for (int page = 0; page < plan.pages && rc == XM_OK; ++page) {
        xm::ImagePtr image = toXMImage(drawPage(file, page, plan), plan.colour);
        rc = image ? XMImgFmt_SaveImageToWriter(writer, image.get(), nullptr) : XM_FAILED;
    }
    const int closed = XMImgFmt_CloseImageWriter(writer);
    return rc != XM_OK ? rc : closed;
}

int writeGif(const QString& path, int file, const Plan& plan)
{
    const XMGifCanvas canvas{uint32_t(plan.size.width()), uint32_t(plan.size.height())};
    XMGifWriter writer = nullptr;
    int rc = XMImgFmt_OpenGifWriter(QFile::encodeName(path).constData(), &canvas, &writer);
    if (rc != XM_OK)
        return rc;
    for (int page = 0; page < plan.pages && rc == XM_OK; ++page) {
        xm::ImagePtr image = toXMImage(drawPage(file, page, plan), plan.colour);
        rc = image ? XMImgFmt_SaveImageToGifWriter(writer, 200, 0xFFFFFFFFu, image.get())
                   : XM_FAILED;
    }
    const int closed = XMImgFmt_CloseGifWriter(writer);
    return rc != XM_OK ? rc : closed;
}

// A GIF takes the GIF writer even with one frame, other multi-page plans take the page writer, and
// a single page is saved straight to the path.
int writeFile(const QString& path, int file, const Plan& plan)
{
    if (plan.kind == Kind::Gif)
        return writeGif(path, file, plan);
    if (plan.pages > 1)
        return writeDocument(path, file, plan);
    xm::ImagePtr image = toXMImage(drawPage(file, 0, plan), plan.colour);
    if (!image)
        return XM_FAILED;
    return XMImgFmt_SaveImage(image.get(), 0, nullptr, QFile::encodeName(path).constData());
}

} // namespace

namespace WalkthroughFiles {

// A name is the 1-based index padded to two digits, then the lower-cased label and the suffix:
// index 0 gives 01-jpeg.jpg and index 9 gives 10-tiff.tif. On a failure, the files written so far
// stay in made.files and error names the path and code.
Made make(const QString& folder, int count)
{
    Made made;
    const QDir dir(folder);
    for (int i = 0; i < count; ++i) {
        const Plan plan = planFor(i);
        const QString path = dir.filePath(QStringLiteral("%1-%2.%3")
                                              .arg(i + 1, 2, 10, QLatin1Char('0'))
                                              .arg(plan.label.toLower(), plan.suffix));
        const int rc = writeFile(path, i, plan);
        if (rc != XM_OK) {
            made.error = QStringLiteral("%1: code %2").arg(path).arg(rc);
            return made;
        }
        made.files << path;
    }
    return made;
}

// Returns 0 when the reader cannot open, and a failed count call also leaves 0; an opened reader
// is always closed.
int pageCount(const QString& path)
{
    XMImgReader reader = nullptr;
    if (XMImgFmt_OpenImageReader(QFile::encodeName(path).constData(), 0, &reader) != XM_OK)
        return 0;
    uint32_t count = 0;
    XMImgFmt_GetImagePageCount(reader, &count);
    XMImgFmt_CloseImageReader(reader);
    return int(count);
}

} // namespace WalkthroughFiles

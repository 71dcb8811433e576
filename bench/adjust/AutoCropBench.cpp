// A white A4 page at 300 dpi in colour with text-like lines, turned by 3
// degrees and lying on a dark scanner background, cropped and deskewed by
// ImageEdits::autoCrop and by ImageMagick's "convert in.png -deskew 40% -trim
// out.png". ImageMagick can only be timed as a whole command (reading,
// decoding, the work, encoding and writing), so ours is timed both for the
// call alone and for the same round trip through PNG files.
#include "AutoCropBench.h"

#include "ImageEdits.h"
#include "XMBase.h"
#include "XMImgFmt.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 3;
constexpr double kSkewDegrees = 3.0;

// The page's paper, text lines and a heading, drawn turned on a dark
// background with a margin all round, as a flatbed scan of a page laid askew.
xm::ImagePtr skewedPage()
{
    const QSizeF page(2480, 3508);
    QImage scan(2780, 3760, QImage::Format_RGB888);
    scan.fill(QColor(28, 28, 32));
    QPainter painter(&scan);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(scan.width() / 2.0, scan.height() / 2.0);
    painter.rotate(kSkewDegrees);
    painter.translate(-page.width() / 2, -page.height() / 2);
    painter.fillRect(QRectF(QPointF(0, 0), page), QColor(250, 250, 247));
    painter.fillRect(QRectF(240, 220, 1400, 48), QColor(20, 20, 28));
    for (int y = 360; y < 3250; y += 60) {
        // Words of varying length on each line, ragged right, so the page
        // looks like print rather than a grating.
        double x = 240;
        const double end = 2240 - (y % 11) * 30;
        for (int word = 0; x < end; ++word) {
            const double length = 60 + ((y / 60 * 7 + word * 13) % 9) * 25;
            painter.fillRect(QRectF(x, y, std::min(length, end - x), 24), QColor(35, 35, 45));
            x += length + 24;
        }
    }
    painter.end();
    XMImageInfo info{uint32_t(scan.width()), uint32_t(scan.height()), XM_IMAGE_RGB,
                     uint32_t(scan.bytesPerLine()), 1};
    XMImage image = nullptr;
    XMBase_CreateImageWithData(scan.constBits(), &info, &image);
    XMBase_SetImageDpi(image, 300, 300);
    return xm::ImagePtr(image);
}

AutoCropOptions cropAndDeskew()
{
    AutoCropOptions options;
    options.autoCrop = true;
    options.deskew = true;
    return options;
}

struct Timing
{
    double wall = 0; // ms
    double cpu = 0;  // ms of processor time, ours or the child processes'
};

double cpuMs(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Medians of kRuns runs of `run`; the processor time counts this process
// (RUSAGE_SELF) or the commands it ran (RUSAGE_CHILDREN), which on a shared
// machine says more than the wall clock. A failed run fails the measure.
bool medianOf(int who, const std::function<bool()>& run, Timing* median)
{
    std::vector<double> walls, cpus;
    for (int i = 0; i < kRuns; ++i) {
        const double cpuBefore = cpuMs(who);
        QElapsedTimer t;
        t.start();
        if (!run())
            return false;
        walls.push_back(double(t.nsecsElapsed()) / 1e6);
        cpus.push_back(cpuMs(who) - cpuBefore);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    median->wall = walls[walls.size() / 2];
    median->cpu = cpus[cpus.size() / 2];
    return true;
}

void print(const char* name, const Timing& timing, const QString& result = QString())
{
    std::printf("%-50s %8.0f ms wall %8.0f ms cpu   %s\n", name, timing.wall, timing.cpu,
                qPrintable(result));
}

bool convert(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("convert"), arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

QString sizeOf(XMImage image)
{
    XMImageInfo info{};
    XMBase_GetImageInfo(image, &info);
    return QStringLiteral("%1 x %2").arg(info.width).arg(info.height);
}

QString sizeOfFile(const QString& file)
{
    xm::ImagePtr image;
    XMImage raw = nullptr;
    XMImgFmtPageInfo info{};
    if (XMImgFmt_LoadImage(file.toLocal8Bit().constData(), 0, &info, XM_LOAD_FULL, 0, &raw) !=
        XM_OK)
        return QStringLiteral("unreadable");
    image.reset(raw);
    return sizeOf(image.get());
}

bool ourRoundTrip(const QString& in, const QString& out)
{
    XMImage raw = nullptr;
    if (XMImgFmt_LoadImage(in.toLocal8Bit().constData(), 0, nullptr, XM_LOAD_FULL, 0, &raw) !=
        XM_OK)
        return false;
    const xm::ImagePtr page(raw);
    xm::ImagePtr result;
    return ImageEdits::autoCrop(page.get(), cropAndDeskew(), &result) == XM_OK &&
           XMImgFmt_SaveImage(result.get(), 0, nullptr, out.toLocal8Bit().constData()) == XM_OK;
}

} // namespace

bool benchAutoCropDeskew()
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("skewed.png"));
    const QString ours = dir.filePath(QStringLiteral("ours.png"));
    const QString theirs = dir.filePath(QStringLiteral("imagemagick.png"));
    const QString copy = dir.filePath(QStringLiteral("copy.png"));
    const xm::ImagePtr page = skewedPage();
    if (!dir.isValid() ||
        XMImgFmt_SaveImage(page.get(), 0, nullptr, in.toLocal8Bit().constData()) != XM_OK) {
        std::printf("auto crop: cannot write the test page\n");
        return false;
    }
    std::printf("\nAuto crop + deskew: A4 300 dpi colour page turned %.0f degrees on a dark "
                "background, %s (median of %d runs)\n",
                kSkewDegrees, qPrintable(sizeOf(page.get())), kRuns);

    Timing call, ourFiles, magick, magickCropping, magickCopy;
    xm::ImagePtr result;
    const bool oursOk =
        medianOf(
            RUSAGE_SELF,
            [&] {
                result.reset();
                return ImageEdits::autoCrop(page.get(), cropAndDeskew(), &result) == XM_OK;
            },
            &call) &&
        medianOf(
            RUSAGE_SELF, [&] { return ourRoundTrip(in, ours); }, &ourFiles);
    // As asked for, and with the background's colour given so that the
    // corners the turn uncovers match the scanner background and -trim
    // reaches the page (the plain command keeps the dark frame).
    const QString deskewed = dir.filePath(QStringLiteral("imagemagick-cropping.png"));
    const bool magickOk =
        medianOf(
            RUSAGE_CHILDREN,
            [&] {
                return convert({in, QStringLiteral("-deskew"), QStringLiteral("40%"),
                                QStringLiteral("-trim"), theirs});
            },
            &magick) &&
        medianOf(
            RUSAGE_CHILDREN,
            [&] {
                return convert({in, QStringLiteral("-background"), QStringLiteral("rgb(28,28,32)"),
                                QStringLiteral("-deskew"), QStringLiteral("40%"),
                                QStringLiteral("-fuzz"), QStringLiteral("25%"),
                                QStringLiteral("-trim"), QStringLiteral("+repage"), deskewed});
            },
            &magickCropping) &&
        medianOf(
            RUSAGE_CHILDREN,
            [&] {
                return convert({in, copy});
            },
            &magickCopy);
    if (!oursOk || !magickOk) {
        std::printf("auto crop: %s failed\n",
                    oursOk ? "ImageMagick convert" : "ImageEdits::autoCrop");
        return false;
    }
    print("ours: ImageEdits::autoCrop call alone", call, sizeOf(result.get()));
    print("ours: read PNG + autoCrop + write PNG", ourFiles, sizeOfFile(ours));
    print("IM: convert in -deskew 40% -trim out", magick, sizeOfFile(theirs));
    print("IM: same with -background dark, -fuzz 25% +repage", magickCropping,
          sizeOfFile(deskewed));
    print("IM: convert in.png out.png (reading + writing)", magickCopy);
    const Timing work{magick.wall - magickCopy.wall, magick.cpu - magickCopy.cpu};
    print("IM: -deskew 40% -trim alone (difference)", work);
    std::printf("%-50s %8.3f wall %8.3f cpu   (goal <= 0.1)\n", "ratio, call / IM work alone",
                call.wall / work.wall, call.cpu / work.cpu);
    std::printf("%-50s %8.3f wall %8.3f cpu\n", "ratio with files, ours / IM command",
                ourFiles.wall / magick.wall, ourFiles.cpu / magick.cpu);
    return true;
}

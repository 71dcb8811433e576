// Speed on pages of the benchmark corpus (A4, 300 dpi), and the skewed page
// on a dark lid beside unpaper and ImageMagick.
#include "AutoCropPlan.h"
#include "ImgProcBench.h"
#include "XMImgProc.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdio>

namespace bench {

namespace {

// timeAutoCrop copies this and changes only autoColor; the deskew table builds the same values
// separately.
const ImageAutoCropParam kDefaultParam{1, 0, 40.0, 8, 5, 0, 1};

// Returns "WxH" as reported by ImageMagick identify, or "?" when identify did not run or exited
// nonzero.
QString sizeOf(const QString& file)
{
    const PeerRun r = runPeer("identify", {"-format", "%wx%h", file});
    return r.ran && r.exitCode == 0 ? r.out.trimmed() : QStringLiteral("?");
}

// The target gets the source's width, height and type so it can receive the output. The in-place
// runs start from the first timing's output and then adjust their own previous result each time.
void timeAdjust(XMImage colour)
{
    XMImageInfo info;
    XMBase_GetImageInfo(colour, &info);
    XMImage raw = nullptr;
    XMBase_CreateImage(info.width, info.height, info.type, 1, &raw);
    xm::ImagePtr target(raw);
    const Timing separate =
        timeRuns(15, [&] { XMImgProc_ImageAdjustColors(colour, target.get(), 20, 15, 1.3f); });
    const Timing inPlace = timeRuns(
        15, [&] { XMImgProc_ImageAdjustColors(target.get(), target.get(), 20, 15, 1.3f); });
    std::printf("colour adjustment (20, 15, 1.3), colour page: %s into a second image, "
                "%s in place\n",
                qPrintable(describe(separate)), qPrintable(describe(inPlace)));
}

void timeEnhance(XMImage page, const char* what)
{
    // A 1x1 destination handle passed unchanged to each of the seven binarization runs.
    XMImage raw = nullptr;
    XMBase_CreateImage(1, 1, 1, 1, &raw);
    xm::ImagePtr target(raw);
    const Timing t =
        timeRuns(7, [&] { XMImgProc_ImageBinarization(page, target.get(), 4, 120, 51, 41); });
    std::printf("text enhancement (4, 120, 51, 41), %s: %s\n", what, qPrintable(describe(t)));
}

void timeBlank(XMImage page, const char* what)
{
    // Only the last of the 15 runs leaves its answer here; a value still at -1 would print as
    // "blank".
    int blank = -1;
    const Timing t = timeRuns(15, [&] { XMImgProc_ImageBlankCheck(page, 0, &blank); });
    std::printf("blank check, %s: %s, %s\n", what, blank ? "blank" : "content",
                qPrintable(describe(t)));
}

void timeAutoCrop(XMImage page, bool fill)
{
    XMImageInfo info;
    XMBase_GetImageInfo(page, &info);
    ImageAutoCropParam param = kDefaultParam;
    param.autoColor = fill;
    // Zeroed so a run that returns no image prints 0x0; otherwise it keeps the size of the last
    // run's output.
    XMImageInfo outInfo{};
    const Timing t = timeRuns(5, [&] {
        XMImage out = nullptr;
        XMImgProc_ImageAutoCrop(page, 1, 1, fill, &param, info.width, info.height, info.type, 1,
                                &out);
        // Each run's output is freed inside the lambda, so timed runs do not pile up images.
        xm::ImagePtr owner(out);
        if (out)
            XMBase_GetImageInfo(out, &outInfo);
    });
    // The plan is computed once, outside the timing, only to report the angle it chose; it does
    // not affect the timed crop.
    imgproc::AutoCropRequest request;
    request.crop = request.deskew = true;
    request.fill = fill;
    const imgproc::AutoCropPlan plan = imgproc::planAutoCrop(page, request);
    std::printf("auto crop + deskew%s, skewed-3deg.jpg: %s, angle %.3f deg, %ux%u\n",
                fill ? " + fill (convex, paper colour)" : "", qPrintable(describe(t)), plan.angle,
                outInfo.width, outInfo.height);
}

void peersOnSkewedPage(const QString& skewed, const Options& options)
{
    // Looked for in ../bin beside this executable, and run even with peers off; if it is missing,
    // ran is false and nothing is printed.
    const QString tool = QCoreApplication::applicationDirPath() + "/../bin/taloma-img";
    const QString ours = options.workDir + "/ours.jpg";
    const PeerRun command = runPeer(tool, {"autocrop", skewed, ours, "--crop", "--deskew"});
    if (command.ran && command.exitCode == 0)
        std::printf("  taloma-img autocrop --crop --deskew (JPEG in and out): %.0f ms (cpu %.0f), "
                    "%s\n",
                    command.ms, command.cpuMs, qPrintable(sizeOf(ours)));
    if (!options.peers)
        return;
    if (!QStandardPaths::findExecutable("convert").isEmpty()) {
        const QString out = options.workDir + "/im.jpg";
        // ImageMagick runs twice: this timed run writes the cropped file, and the second only
        // prints the angle it found, with its time discarded.
        const PeerRun im = runPeer("convert", {skewed, "-deskew", "40%", "+repage", "-fuzz", "15%",
                                               "-trim", "+repage", out});
        const PeerRun angle =
            runPeer("convert", {skewed, "-deskew", "40%", "-format", "%[deskew:angle]", "info:"});
        std::printf(
            "  ImageMagick -deskew 40%% -fuzz 15%% -trim: %.0f ms (cpu %.0f), angle %s, %s\n",
            im.ms, im.cpuMs, qPrintable(angle.out.trimmed()), qPrintable(sizeOf(out)));
    }
    if (!QStandardPaths::findExecutable("unpaper").isEmpty()) {
        const QString in = options.workDir + "/skewed.ppm", out = options.workDir + "/up.ppm";
        // The PPM conversion is not part of the reported unpaper time.
        runPeer("convert", {skewed, in});
        const PeerRun up = runPeer("unpaper", {"-v", "--overwrite", in, out});
        // The angle is taken from unpaper's verbose output; multiplying by 180/π gives degrees,
        // and the minus sign turns it to our sign.
        const QRegularExpressionMatch m =
            QRegularExpression("rotation average: ([-0-9.]+)").match(up.out);
        // unpaper gives radians, negative for a counter-clockwise turn.
        const QString angle =
            m.hasMatch() ? QString::number(-m.captured(1).toDouble() * 57.29577951308232, 'f', 3)
                         : QStringLiteral("?");
        std::printf("  unpaper (PPM in and out): %.0f ms (cpu %.0f), angle %s, %s%s\n", up.ms,
                    up.cpuMs, qPrintable(angle), qPrintable(sizeOf(out)),
                    up.out.contains("invalid detection") ? " (page edges not found)" : "");
    }
}

} // namespace

void corpusBench(const Options& options)
{
    const QDir dir(options.corpus);
    std::printf("== corpus pages (%s)\n", qPrintable(dir.absolutePath()));
    xm::ImagePtr colour = loadFile(dir.filePath("colour/page-001.jpg"));
    xm::ImagePtr grey = loadFile(dir.filePath("grey/page-001.jpg"));
    xm::ImagePtr bw = loadFile(dir.filePath("bw/page-001.png"));
    xm::ImagePtr skewed = loadFile(dir.filePath("skewed-3deg.jpg"));
    xm::ImagePtr blank = loadFile(dir.filePath("blank-noise.jpg"));
    // All five corpus files must load, or the whole section is skipped with a hint.
    if (!colour || !grey || !bw || !skewed || !blank) {
        std::printf("corpus incomplete: run /work/shared/bench/make-corpus.sh DIR 1\n\n");
        return;
    }
    timeAdjust(colour.get());
    timeEnhance(colour.get(), "colour page");
    timeEnhance(grey.get(), "grey page");
    timeBlank(colour.get(), "colour text page");
    timeBlank(blank.get(), "blank-noise.jpg");
    timeBlank(bw.get(), "1-bit text page");
    // The same skewed page is cropped twice, first without fill, then with fill and paper colour.
    timeAutoCrop(skewed.get(), false);
    timeAutoCrop(skewed.get(), true);
    peersOnSkewedPage(dir.filePath("skewed-3deg.jpg"), options);
    std::printf("\n");
}

} // namespace bench

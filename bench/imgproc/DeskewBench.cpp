// Deskew accuracy and speed on generated pages turned by known angles on a
// dark lid, beside unpaper and ImageMagick on the same files.
#include "AutoCropPlan.h"
#include "ImgProcBench.h"
#include "PageGenerator.h"
#include "XMImgProc.h"

#include <QRegularExpression>
#include <QStandardPaths>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>

namespace bench {

namespace {

struct PeerAngle
{
    // "-" stays when the peer was not run or its angle could not be parsed, and ms stays 0.
    QString text = QStringLiteral("-");
    double ms = 0;
};

// ImageMagick reports the skew it found with our sign (counter-clockwise
// positive).
PeerAngle magickAngle(const QString& png, const QString& work, double truth)
{
    PeerAngle result;
    const PeerRun run = runPeer("convert", {png, "-deskew", "40%", "+repage", "-fuzz", "15%",
                                            "-trim", "+repage", work + "/im-out.png"});
    const PeerRun angle =
        runPeer("convert", {png, "-deskew", "40%", "-format", "%[deskew:angle]", "info:"});
    bool ok = false;
    const double a = angle.out.trimmed().toDouble(&ok);
    // Only the crop run's processor time is reported; the angle query is not counted. The text is
    // the signed error: found minus truth.
    result.ms = run.cpuMs;
    if (ok)
        result.text = QString::asprintf("%+.3f", a - truth);
    return result;
}

// unpaper reports the skew in radians ("rotation average"), negative for a
// counter-clockwise turn; its search is limited to a few degrees by default,
// so it is widened to 15.
PeerAngle unpaperAngle(const QString& png, const QString& work, double truth)
{
    PeerAngle result;
    const QString in = work + "/up-in.ppm", out = work + "/up-out.ppm";
    runPeer("convert", {png, in});
    const PeerRun run =
        runPeer("unpaper", {"-v", "--overwrite", "--deskew-scan-range", "15", in, out});
    // Processor time of unpaper alone; the PPM conversion before it is not counted.
    result.ms = run.cpuMs;
    const QRegularExpressionMatch m =
        QRegularExpression("rotation average: ([-0-9.]+)").match(run.out);
    // Example: "rotation average: 0.0523" gives -0.0523 × 57.2958 ≈ -2.997 degrees; for a truth of
    // -3 the text is "+0.003".
    if (m.hasMatch())
        result.text =
            QString::asprintf("%+.3f", -m.captured(1).toDouble() * 57.29577951308232 - truth);
    // Appended even when no angle was parsed, giving "- (no edges)".
    if (run.out.contains("invalid detection"))
        result.text += " (no edges)";
    return result;
}

// The output holds the whole page less the indent: its size matches and no
// lid (below 100) shows along its edge.
bool holdsPage(XMImage out, const cv::Size& page, int indent)
{
    XMImageInfo info;
    if (!out || XMBase_GetImageInfo(out, &info) != XM_OK)
        return false;
    // Each side may differ from the page less the indent on both sides by up to 2 pixels. For
    // example, width 2480 with indent 10 accepts 2458 to 2462.
    if (std::abs(int(info.width) - (page.width - 2 * indent)) > 2 ||
        std::abs(int(info.height) - (page.height - 2 * indent)) > 2)
        return false;
    unsigned char* data = nullptr;
    XMBase_GetImageData(out, &data);
    // Wraps the image's own buffer, with its row stride, as 8-bit three-channel RGB; the auto crop
    // is asked for RGB output.
    const cv::Mat rgb(int(info.height), int(info.width), CV_8UC3, data, info.widthStep);
    // The mask is 255 only on the one-pixel outer ring, so minMaxLoc finds the darkest edge pixel,
    // and any edge pixel at 100 or below counts as lid.
    cv::Mat grey, ring(rgb.size(), CV_8UC1, cv::Scalar(255));
    cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);
    ring(cv::Rect(1, 1, ring.cols - 2, ring.rows - 2)).setTo(0);
    double low = 0;
    cv::minMaxLoc(grey, &low, nullptr, nullptr, nullptr, ring);
    return low > 100;
}

// The page turned on white and cut back to its own size: no page edges, only
// the text lines tell the skew. ImageMagick and unpaper get the same file.
void textLineTable(const Options& options, const cv::Mat& page, bool magick, bool unpaper)
{
    std::printf("\n== deskew from text lines alone (the same page turned on white, no edges)\n");
    std::printf("%8s | %9s %6s | %9s %6s | %18s %6s\n", "turn", "ours", "ms", "magick", "ms",
                "unpaper", "ms");
    double worst = 0;
    for (double truth : {-15.0, -8.0, -3.0, -0.6, 1.0, 4.5, 10.0, 15.0}) {
        const cv::Point2f centre((page.cols - 1) / 2.0f, (page.rows - 1) / 2.0f);
        cv::Mat turned;
        // OpenCV turns a positive angle counter-clockwise, which matches our sign. The output
        // keeps the page size, so corners are cut off, and they are filled near-white so no dark
        // edge appears.
        cv::warpAffine(page, turned, cv::getRotationMatrix2D(centre, truth, 1.0), page.size(),
                       cv::INTER_CUBIC, cv::BORDER_CONSTANT, cv::Scalar(246, 247, 248));
        xm::ImagePtr img = fromBgr(turned, uint32_t(options.dpi));
        imgproc::AutoCropRequest request;
        request.deskew = true;
        imgproc::AutoCropPlan plan;
        // Only planAutoCrop is timed, for one run, so the figure covers measuring the angle, not
        // rotating the page.
        const double ms =
            timeRuns(1, [&] { plan = imgproc::planAutoCrop(img.get(), request); }).cpu;
        worst = std::max(worst, std::abs(plan.angle - truth));
        PeerAngle im, up;
        const QString png = options.workDir + "/text.png";
        // The PNG is written only when a peer will read it, and is overwritten for each turn.
        if (magick || unpaper)
            saveFile(img.get(), png);
        if (magick)
            im = magickAngle(png, options.workDir, truth);
        if (unpaper)
            up = unpaperAngle(png, options.workDir, truth);
        std::printf("%+8.2f | %+9.4f %6.0f | %9s %6.0f | %18s %6.0f\n", truth, plan.angle - truth,
                    ms, qPrintable(im.text), im.ms, qPrintable(up.text), up.ms);
        // Flushed so each row shows as soon as its slower peers finish.
        std::fflush(stdout);
    }
    std::printf("ours: worst angle error %.4f deg (time: measuring only, no resampling)\n\n",
                worst);
}

} // namespace

void deskewBench(const Options& options)
{
    const double dpi = options.dpi;
    // A peer runs only when peers are enabled and its program is found on PATH.
    const bool magick = options.peers && !QStandardPaths::findExecutable("convert").isEmpty();
    const bool unpaper = options.peers && !QStandardPaths::findExecutable("unpaper").isEmpty();
    std::printf("== deskew on generated A4 pages at %.0f dpi on a dark lid "
                "(angle error in degrees, processor time in ms)\n",
                dpi);
    std::printf("%8s | %9s %6s %5s | %9s %6s | %18s %6s\n", "turn", "ours", "ms", "crop", "magick",
                "ms", "unpaper", "ms");
    // One text page is generated once and reused for every turn here and in the text-line table.
    const cv::Mat page =
        pagegen::makeTextPage(pagegen::a4(dpi), dpi, pagegen::Paper::White, 21).pixels;
    // The lid is larger than the page by 45% in width and 30% in height, leaving room for a
    // 15-degree turn; for example, a 2480-pixel-wide page gets a 3596-pixel-wide lid.
    const cv::Size lid(int(page.cols * 1.45), int(page.rows * 1.3));
    const ImageAutoCropParam param{1, 0, 40.0, 8, 5, 0, 1};
    double worst = 0, totalMs = 0;
    int held = 0, count = 0;
    for (double truth :
         {-15.0, -11.0, -7.5, -4.0, -2.0, -0.7, 0.0, 0.4, 1.5, 3.0, 6.2, 9.8, 13.0, 15.0}) {
        // count is passed as the last argument, so each turn gets a different value.
        const cv::Mat scan = pagegen::placeOnLid(page, truth, lid, {15, -10}, unsigned(count));
        xm::ImagePtr img = fromBgr(scan, uint32_t(dpi));
        imgproc::AutoCropRequest request;
        request.crop = request.deskew = true;
        // The reported angle comes from this untimed plan, while the crop column checks the
        // separate timed library call below.
        const imgproc::AutoCropPlan plan = imgproc::planAutoCrop(img.get(), request);
        XMImage raw = nullptr;
        xm::ImagePtr out;
        const double ms =
            timeRuns(1, [&] {
                // The requested output size is the whole scan, in RGB.
                XMImgProc_ImageAutoCrop(img.get(), 1, 1, 0, &param, uint32_t(scan.cols),
                                        uint32_t(scan.rows), XM_IMAGE_RGB, 1, &raw);
                out.reset(raw);
            }).cpu;
        // The crop is judged against the page less param.indent, the same indent the crop was
        // given.
        const bool holds = holdsPage(out.get(), page.size(), param.indent);
        worst = std::max(worst, std::abs(plan.angle - truth));
        totalMs += ms;
        // A true result adds 1 to the count of crops that held the page.
        held += holds;
        ++count;
        PeerAngle im, up;
        if (magick || unpaper) {
            const QString png = options.workDir + "/turned.png";
            saveFile(img.get(), png);
            if (magick)
                im = magickAngle(png, options.workDir, truth);
            if (unpaper)
                up = unpaperAngle(png, options.workDir, truth);
        }
        std::printf("%+8.2f | %+9.4f %6.0f %5s | %9s %6.0f | %18s %6.0f\n", truth,
                    plan.angle - truth, ms, holds ? "yes" : "NO", qPrintable(im.text), im.ms,
                    qPrintable(up.text), up.ms);
        std::fflush(stdout);
    }
    std::printf("ours: worst angle error %.4f deg, page held in %d of %d crops, mean %.0f ms "
                "processor time\n",
                worst, held, count, totalMs / count);
    textLineTable(options, page, magick, unpaper);
}

} // namespace bench

// bench_imgproc: speed of colour adjustment, text enhancement, blank check and
// auto crop on corpus pages; blank-check errors on generated pages; deskew
// accuracy and speed beside unpaper and ImageMagick. See README.md.
#include "ImgProcBench.h"

#include "XMImgFmt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <ctime>

#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace bench {

namespace {

double processCpuMs()
{
    // Processor time of every thread of this process, in milliseconds.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double childrenCpuMs()
{
    // RUSAGE_CHILDREN counts only children that have ended and been waited for, so runPeer reads
    // it before and after a peer finishes and takes the difference.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double median(std::vector<double> values)
{
    // For an even count this picks the upper of the two middle values; callers must pass at least
    // one value.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

Timing timeRuns(int runs, const std::function<void()>& body)
{
    std::vector<double> walls, cpus;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        // The processor clock is read just outside the wall timer, so both spans cover the same
        // call of body.
        const double cpu = processCpuMs();
        timer.start();
        body();
        walls.push_back(timer.nsecsElapsed() / 1e6);
        cpus.push_back(processCpuMs() - cpu);
    }
    return {median(walls), median(cpus)};
}

QString describe(const Timing& t)
{
    return QString::asprintf("%.1f ms (cpu %.1f)", t.wall, t.cpu);
}

PeerRun runPeer(const QString& program, const QStringList& args)
{
    PeerRun run;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    const double cpu = childrenCpuMs();
    timer.start();
    process.start(program, args);
    // The start wait is limited to 10 s and the run to 300 s; on either timeout the default run is
    // returned, with ran false and exit code -1.
    if (!process.waitForStarted(10000) || !process.waitForFinished(300000))
        return run;
    run.ms = timer.nsecsElapsed() / 1e6;
    run.cpuMs = childrenCpuMs() - cpu;
    run.ran = true;
    run.exitCode = process.exitCode();
    // Read after the process finishes; standard output and error come together because the
    // channels were merged.
    run.out = QString::fromUtf8(process.readAll());
    return run;
}

xm::ImagePtr loadFile(const QString& file)
{
    XMImage raw = nullptr;
    XMImgFmt_LoadImage(file.toUtf8().constData(), 0, nullptr, XM_LOAD_FULL, 0, &raw);
    // The pointer owns whatever the loader stored, which stays null if it stored nothing; callers
    // test it for null.
    return xm::ImagePtr(raw);
}

bool saveFile(XMImage image, const QString& file)
{
    return XMImgFmt_SaveImage(image, 0, nullptr, file.toUtf8().constData()) == XM_OK;
}

xm::ImagePtr fromBgr(const cv::Mat& bgr, uint32_t dpi)
{
    XMImage raw = nullptr;
    if (XMBase_CreateImage(uint32_t(bgr.cols), uint32_t(bgr.rows), XM_IMAGE_RGB, 1, &raw) != XM_OK)
        return nullptr;
    XMBase_SetImageDpi(raw, dpi, dpi);
    XMImageInfo info;
    unsigned char* data = nullptr;
    XMBase_GetImageInfo(raw, &info);
    XMBase_GetImageData(raw, &data);
    // The view shares the image's buffer and row stride. Because its size and type match the
    // conversion's output, cvtColor writes the swapped channels straight into the image and does
    // not allocate a new buffer.
    cv::Mat view(bgr.rows, bgr.cols, CV_8UC3, data, info.widthStep);
    cv::cvtColor(bgr, view, cv::COLOR_BGR2RGB);
    return xm::ImagePtr(raw);
}

} // namespace bench

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    bench::Options options;
    QStringList sections{"corpus", "blank", "deskew"};
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString next = i + 1 < args.size() ? args[i + 1] : QString();
        // args.value gives an empty string past the end, so a trailing flag gets an empty value. A
        // bad --blank-pages reads as 0, and max raises it to 1; a bad --dpi reads as 0, and clamp
        // raises it to 75.
        if (a == "--corpus")
            options.corpus = args.value(++i);
        else if (a == "--blank-pages")
            options.blankPages = std::max(1, args.value(++i).toInt());
        else if (a == "--dpi")
            options.dpi = std::clamp(args.value(++i).toDouble(), 75.0, 600.0);
        else if (a == "--no-peers")
            options.peers = false;
        else if (a == "--only")
            sections = args.value(++i).split(',');
        else {
            std::fprintf(stderr, "usage: bench_imgproc [--corpus DIR] [--blank-pages N] [--dpi D] "
                                 "[--no-peers] [--only corpus,blank,deskew]\n");
            return 2;
        }
    }
    // The scratch folder and the peers' files in it are removed when main returns.
    QTemporaryDir work;
    options.workDir = work.path();
    // Sections always run in the order corpus, blank, deskew, whatever order --only lists them in.
    if (sections.contains("corpus")) {
        if (options.corpus.isEmpty())
            std::printf("corpus: skipped (no --corpus DIR)\n\n");
        else
            bench::corpusBench(options);
    }
    if (sections.contains("blank"))
        bench::blankBench(options);
    if (sections.contains("deskew"))
        bench::deskewBench(options);
    return 0;
}

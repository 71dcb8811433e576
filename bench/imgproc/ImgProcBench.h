// Shared pieces of bench_imgproc: timing, peers, generated pages as images.
#ifndef TALOMA_BENCH_IMGPROCBENCH_H
#define TALOMA_BENCH_IMGPROCBENCH_H

#include "XMHandles.h"

#include <QString>
#include <QStringList>

#include <opencv2/core.hpp>

#include <functional>

namespace bench {

// Median times in milliseconds of `runs` calls: wall clock and processor
// time of the whole process (all threads). On a busy machine the processor
// time is the steadier figure.
struct Timing
{
    double wall = 0;
    double cpu = 0;
};
Timing timeRuns(int runs, const std::function<void()>& body);
// "12.3 ms (cpu 10.1)"
QString describe(const Timing& t);

struct PeerRun
{
    bool ran = false; // false when the program is missing or timed out
    int exitCode = -1;
    double ms = 0;    // wall clock
    double cpuMs = 0; // user + system time of the program
    QString out;      // standard output and error together
};
PeerRun runPeer(const QString& program, const QStringList& args);

xm::ImagePtr loadFile(const QString& file);
bool saveFile(XMImage image, const QString& file);
// A BGR picture as an RGB image (the type the readers give colour pages).
xm::ImagePtr fromBgr(const cv::Mat& bgr, uint32_t dpi);

struct Options
{
    QString corpus;       // folder made by make-corpus.sh, or empty
    int blankPages = 110; // of each kind
    double dpi = 300;
    bool peers = true;
    QString workDir; // scratch files for the peers
};

void corpusBench(const Options& options);
void blankBench(const Options& options);
void deskewBench(const Options& options);

} // namespace bench

#endif

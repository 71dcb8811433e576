// bench_scansink PAGE.ppm CACHE_DIR
//
// Loads the page, then writes it once through ScanPageSink into CACHE_DIR as
// a scan into the list does on the device's thread (quality 100, LZW, a
// fresh name, written beside and moved into place) and prints
//   sink_ms=<wall> sink_cpu_ms=<user + system of this thread>
// Loading the page is not timed: the device hands it over in memory.
#include "ScanPageSink.h"
#include "XMImgFmt.h"

#include <QCoreApplication>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

double nowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double threadCpuMs()
{
    rusage usage;
    getrusage(RUSAGE_THREAD, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_scansink PAGE.ppm CACHE_DIR\n");
        return 2;
    }
    XMImage page = nullptr;
    if (XMImgFmt_LoadImage(argv[1], 0, nullptr, XM_LOAD_FULL, 0, &page) != XM_OK) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    XMBase_SetImageDpi(page, 300, 300);
    ScanPageSink sink;
    sink.beginListScan(QString::fromLocal8Bit(argv[2]));
    const double wall = nowMs();
    const double cpu = threadCpuMs();
    const PageOutcome outcome = sink.addPage(page);
    const double cpuMs = threadCpuMs() - cpu;
    const double wallMs = nowMs() - wall;
    XMBase_DestroyImage(page);
    if (outcome.kind != PageOutcome::Written) {
        std::fprintf(stderr, "page not written (%d)\n", outcome.code);
        return 1;
    }
    std::printf("sink_ms=%.1f\nsink_cpu_ms=%.1f\nfile=%s\n", wallMs, cpuMs,
                outcome.file.toLocal8Bit().constData());
    return 0;
}

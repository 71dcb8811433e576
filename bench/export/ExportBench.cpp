// bench_export OUT_DIR FILE...
// Exports the files into OUT_DIR/bench.pdf as the export command does (one
// multi-page PDF, JPEG quality 80) and prints export_ms, export_cpu_ms and
// peak_rss_kb (the process's resident high-water mark, so run one export per
// process to measure it).
#include "ExportWorker.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // kilobytes on Linux
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_export OUT_DIR FILE...\n");
        return 2;
    }
    ExportRequest request;
    request.dir = args.at(1) + QLatin1Char('/');
    request.name = QStringLiteral("bench");
    request.suffix = QStringLiteral(".pdf");
    request.multiPage = true;
    request.settings.jpegQuality = 80;
    request.files = args.mid(2);
    ExportWorker worker(request);
    const double cpu = cpuMs();
    QElapsedTimer timer;
    timer.start();
    const int rc = worker.run({});
    std::printf("export_ms=%lld\nexport_cpu_ms=%.0f\npeak_rss_kb=%ld\nresult=%d\n", timer.elapsed(),
                cpuMs() - cpu, peakRssKb(), rc);
    return rc == 0 ? 0 : 1;
}

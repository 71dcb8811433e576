// The timed halves of bench/imgfmt_write/run-bench.sh: what our writers do
// with pages already decoded (or decoded here, where the peer decodes too).
//
//   bench_imgfmt_write jpeg PAGE QUALITY REPEAT OUT   median wall and CPU ms of one JPEG save
//   bench_imgfmt_write pdf QUALITY OUT PAGE...        decode + append every page, close
//   bench_imgfmt_write save PAGE OUT [COMPRESSION]    one save (TIFF compression tag)
//   bench_imgfmt_write thumb FILE REPEAT              median ms of a thumbnail load
//
// Prints "key=value" lines; pdf also prints the peak resident memory.
#include "XMHandles.h"
#include "XMImgFmt.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

xm::ImagePtr load(const char* file)
{
    XMImgReader reader = nullptr;
    if (XMImgFmt_OpenImageReader(file, 0, &reader) != XM_OK)
        return nullptr;
    XMImage image = nullptr;
    XMImgFmt_LoadImageFromReader(reader, 0, nullptr, 0, 1, &image);
    XMImgFmt_CloseImageReader(reader);
    return xm::ImagePtr(image);
}

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

int benchJpeg(char** argv)
{
    xm::ImagePtr page = load(argv[0]);
    if (!page)
        return 1;
    const ImageSaveInfo info{uint32_t(atoi(argv[1])), 5, 0};
    std::vector<double> times, cpu;
    for (int i = 0; i < atoi(argv[2]); ++i) {
        const auto start = Clock::now();
        const double cpuStart = cpuMs();
        if (XMImgFmt_SaveImage(page.get(), 0, &info, argv[3]) != XM_OK)
            return 1;
        times.push_back(msSince(start));
        cpu.push_back(cpuMs() - cpuStart);
    }
    std::printf("jpeg_ms=%.1f\njpeg_cpu_ms=%.1f\n", median(times), median(cpu));
    return 0;
}

int benchPdf(int argc, char** argv)
{
    const ImageSaveInfo info{uint32_t(atoi(argv[0])), 5, 0};
    const auto start = Clock::now();
    XMImgWriter writer = nullptr;
    if (XMImgFmt_OpenImageWriter(argv[1], 0, &writer) != XM_OK)
        return 1;
    for (int i = 2; i < argc; ++i) {
        xm::ImagePtr page = load(argv[i]);
        if (!page || XMImgFmt_SaveImageToWriter(writer, page.get(), &info) != XM_OK)
            return 1;
    }
    if (XMImgFmt_CloseImageWriter(writer) != XM_OK)
        return 1;
    std::printf("pdf_ms=%.1f\npeak_rss_kb=%ld\n", msSince(start), peakRssKb());
    return 0;
}

int benchSave(int argc, char** argv)
{
    xm::ImagePtr page = load(argv[0]);
    if (!page)
        return 1;
    const ImageSaveInfo info{80, argc > 2 ? uint32_t(atoi(argv[2])) : 4u, 80};
    const auto start = Clock::now();
    if (XMImgFmt_SaveImage(page.get(), 0, &info, argv[1]) != XM_OK)
        return 1;
    std::printf("save_ms=%.1f\n", msSince(start));
    return 0;
}

int benchThumb(char** argv)
{
    std::vector<double> times;
    for (int i = 0; i < atoi(argv[1]); ++i) {
        const auto start = Clock::now();
        XMImage image = nullptr;
        if (XMImgFmt_LoadImage(argv[0], 0, nullptr, XM_LOAD_THUMBNAIL, 1, &image) != XM_OK)
            return 1;
        times.push_back(msSince(start));
        XMBase_DestroyImage(image);
    }
    std::printf("thumb_ms=%.2f\n", median(times));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 6 && !std::strcmp(argv[1], "jpeg"))
        return benchJpeg(argv + 2);
    if (argc >= 5 && !std::strcmp(argv[1], "pdf"))
        return benchPdf(argc - 2, argv + 2);
    if (argc >= 4 && !std::strcmp(argv[1], "save"))
        return benchSave(argc - 2, argv + 2);
    if (argc >= 4 && !std::strcmp(argv[1], "thumb"))
        return benchThumb(argv + 2);
    std::fprintf(stderr, "usage: see the head of WriteBench.cpp\n");
    return 2;
}

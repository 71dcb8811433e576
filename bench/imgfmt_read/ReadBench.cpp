// bench_imgfmt_read MODE FILE...: processor milliseconds (user + system) per
// page for one way of reading, printed as "MODE <ms per page> <pages> <wall
// ms per page>". Processor time stays meaningful on a machine shared with
// other work, where wall time is mostly waiting. Every page is decoded into
// a fresh image and dropped, as the thumbnail bar and viewer do.
//   full   XMImgFmt_LoadImage(..., XM_LOAD_FULL) of each file
//   thumb  XMImgFmt_LoadImage(..., XM_LOAD_THUMBNAIL, 1) of each file
//   pages  every page of each file through XMImgFmt_LoadImageFromReader
//   pdf200 every page of each PDF through the PDF reader at 200 dpi
// and, to prepare files as this layer writes them (with their previews):
//   resave SUFFIX OUTDIR FILE...   each first page saved as OUTDIR/<n>.SUFFIX
#include "XMHandles.h"
#include "XMImgFmt.h"

#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

int loadFile(const char* file, uint32_t mode, uint32_t& pages)
{
    XMImage image = nullptr;
    const int rc = XMImgFmt_LoadImage(file, 0, nullptr, mode, 1, &image);
    XMBase_DestroyImage(image);
    pages += rc == XM_OK;
    return rc;
}

int allPages(const char* file, uint32_t& pages)
{
    XMImgReader reader = nullptr;
    int rc = XMImgFmt_OpenImageReader(file, 0, &reader);
    if (rc != XM_OK)
        return rc;
    uint32_t count = 0;
    XMImgFmt_GetImagePageCount(reader, &count);
    for (uint32_t p = 0; p < count && rc == XM_OK; ++p) {
        XMImage image = nullptr;
        rc = XMImgFmt_LoadImageFromReader(reader, p, nullptr, 0, 1, &image);
        XMBase_DestroyImage(image);
        pages += rc == XM_OK;
    }
    XMImgFmt_CloseImageReader(reader);
    return rc;
}

int pdfPages(const char* file, uint32_t& pages)
{
    XMPdfReader reader = nullptr;
    int rc = XMImgFmt_OpenPdfReader(file, &reader);
    if (rc != XM_OK)
        return rc;
    uint32_t count = 0;
    XMImgFmt_GetPdfPageCount(reader, &count);
    const float zoom = 200.0f / 72.0f;
    for (uint32_t p = 0; p < count && rc == XM_OK; ++p) {
        XMImage image = nullptr;
        rc = XMImgFmt_LoadImageFromPdfReader(reader, p, zoom, zoom, 0, 1, &image);
        XMBase_DestroyImage(image);
        pages += rc == XM_OK;
    }
    XMImgFmt_ClosePdfReader(reader);
    return rc;
}

} // namespace

int resave(int argc, char* argv[])
{
    for (int i = 4; i < argc; ++i) {
        XMImage image = nullptr;
        int rc = XMImgFmt_LoadImage(argv[i], 0, nullptr, XM_LOAD_FULL, 0, &image);
        const std::string out = std::string(argv[3]) + "/" + std::to_string(i - 3) + "." + argv[2];
        if (rc == XM_OK)
            rc = XMImgFmt_SaveImage(image, 0, nullptr, out.c_str());
        XMBase_DestroyImage(image);
        if (rc != XM_OK) {
            std::fprintf(stderr, "bench_imgfmt_read: %s: error %d\n", out.c_str(), rc);
            return 1;
        }
    }
    return 0;
}

int main(int argc, char* argv[])
{
    if (argc >= 5 && std::strcmp(argv[1], "resave") == 0)
        return resave(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_imgfmt_read full|thumb|pages|pdf200 FILE...\n");
        return 2;
    }
    const std::string mode = argv[1];
    uint32_t pages = 0;
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuMs();
    for (int i = 2; i < argc; ++i) {
        int rc;
        if (mode == "full")
            rc = loadFile(argv[i], XM_LOAD_FULL, pages);
        else if (mode == "thumb")
            rc = loadFile(argv[i], XM_LOAD_THUMBNAIL, pages);
        else if (mode == "pages")
            rc = allPages(argv[i], pages);
        else if (mode == "pdf200")
            rc = pdfPages(argv[i], pages);
        else
            return 2;
        if (rc != XM_OK) {
            std::fprintf(stderr, "bench_imgfmt_read: %s: error %d\n", argv[i], rc);
            return 1;
        }
    }
    const double wall = double(timer.nsecsElapsed()) / 1e6;
    const double cpu = cpuMs() - cpuStart;
    std::printf("%s %.1f %u %.1f\n", mode.c_str(), pages ? cpu / pages : 0.0, pages,
                pages ? wall / pages : 0.0);
    return 0;
}

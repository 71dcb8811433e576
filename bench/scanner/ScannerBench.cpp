// Pages per second from SANE's "test" back-end through the scanner layer
// (XMTwain_EnableDS, pages written as PNM files by the image callback, as
// scanimage writes them), beside `scanimage --batch` with the same options,
// in one run. Both sides include opening the device. See README.md.
#include "XMTwain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/resource.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace {

// Defaults that main's command-line flags override; each run scans once through the layer and once
// through scanimage.
struct Settings
{
    int dpi = 300;
    int widthMm = 200; // the test back-end's largest scan area
    int heightMm = 200;
    QString mode = "Color";
    int runs = 5;
    bool writeFiles = true;
    // Files go to memory by default: the disk's write-back would measure the
    // disk, not the scan path.
    QString outputRoot = QDir("/dev/shm").exists() ? "/dev/shm" : QDir::tempPath();
};

// State shared by the two callbacks and runLayer's waiting thread; mutex and finished guard done.
struct Sink
{
    QString folder;
    bool writeFiles = true;
    int pages = 0;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;

    static void onEvent(XMTwainDS, int32_t event, void* param)
    {
        auto* self = static_cast<Sink*>(param);
        // Only the scan-finished event matters. Setting done under the lock means the predicate
        // wait in runLayer cannot miss it.
        if (event != XMTWAIN_EVENT_SCAN_FINISHED)
            return;
        std::lock_guard<std::mutex> guard(self->mutex);
        self->done = true;
        self->finished.notify_all();
    }

    static void onImage(XMTwainDS, XMImage image, void* param)
    {
        auto* self = static_cast<Sink*>(param);
        XMImageInfo info{};
        unsigned char* pixels = nullptr;
        XMBase_GetImageInfo(image, &info);
        XMBase_GetImageData(image, &pixels);
        // Pages are counted before the writeFiles check, so --no-files still reports a page count.
        // Files are named out1.pnm, out2.pnm and so on.
        ++self->pages;
        if (!self->writeFiles)
            return;
        // RGB gets 3 bytes per pixel and P6; any other type gets 1 byte and P5. The maximum of 255
        // means one byte per sample.
        const int channels = info.type == XM_IMAGE_RGB ? 3 : 1;
        const QByteArray path =
            QStringLiteral("%1/out%2.pnm").arg(self->folder).arg(self->pages).toLocal8Bit();
        const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        // The rows without their padding, gathered by the kernel, as a page
        // writer would hand them on.
        const QByteArray header = QStringLiteral("P%1\n%2 %3\n255\n")
                                      .arg(channels == 3 ? 6 : 5)
                                      .arg(info.width)
                                      .arg(info.height)
                                      .toLatin1();
        // One entry for the header, then one per row of width × channels bytes starting at y ×
        // widthStep, which skips each row's padding. A 2362-pixel RGB row gives 7086 bytes.
        std::vector<iovec> parts;
        parts.push_back({const_cast<char*>(header.constData()), size_t(header.size())});
        for (uint32_t y = 0; y < info.height; ++y)
            parts.push_back({pixels + size_t(y) * info.widthStep, size_t(info.width) * channels});
        // writev accepts at most IOV_MAX entries per call, so the list goes out in chunks: 2363
        // entries with IOV_MAX 1024 are sent as 1024, 1024 and 315.
        for (size_t at = 0; at < parts.size(); at += IOV_MAX) {
            const int count = int(std::min<size_t>(IOV_MAX, parts.size() - at));
            if (writev(fd, parts.data() + at, count) < 0)
                break;
        }
        close(fd);
    }
};

// Seconds for one feeder batch through the layer; -1 on failure.
double runLayer(const Settings& s, const QString& folder, int* pages)
{
    // The timer starts before the manager is created, so opening the device is timed.
    QElapsedTimer timer;
    timer.start();
    XMTwainDSM dsm = nullptr;
    XMTwainDS ds = nullptr;
    XMTwain_CreateDSM(0, &dsm);
    // test:0 is the test back-end's first device, the only back-end main's dll.conf enables. On
    // failure the manager is destroyed and −1 returned.
    if (XMTwain_OpenDSByName(dsm, "test:0", &ds) != XM_OK) {
        XMTwain_DestroyDSM(dsm);
        return -1;
    }
    const QByteArray dpi = QByteArray::number(s.dpi);
    // The same options that runScanimage passes as flags; br-x and br-y set the scan area's
    // bottom-right corner in millimetres.
    XMTwain_SetDSOption(ds, "mode", s.mode.toUtf8());
    XMTwain_SetDSOption(ds, "resolution", dpi);
    XMTwain_SetDSOption(ds, "br-x", QByteArray::number(s.widthMm));
    XMTwain_SetDSOption(ds, "br-y", QByteArray::number(s.heightMm));
    XMTwain_SetDSOption(ds, "test-picture", "Color pattern");
    XMTwain_SetDSOption(ds, "source", "Automatic Document Feeder");
    Sink sink;
    sink.folder = folder;
    sink.writeFiles = s.writeFiles;
    XMTwain_EnableDS(ds, 0, 0, Sink::onEvent, &sink, Sink::onImage, &sink);
    {
        std::unique_lock<std::mutex> lock(sink.mutex);
        // Returns at once if the finished event already came, otherwise blocks until onEvent sets
        // done.
        sink.finished.wait(lock, [&] { return sink.done; });
    }
    // Closing the device is inside the timed span, like scanimage's exit.
    XMTwain_DisableDS(ds);
    XMTwain_CloseDS(ds);
    XMTwain_DestroyDSM(dsm);
    *pages = sink.pages;
    return timer.nsecsElapsed() / 1e9;
}

double runScanimage(const Settings& s, const QString& folder, int* pages)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    // Relative batch names land in the folder. The scanimage side writes files even with
    // --no-files.
    process.setWorkingDirectory(folder);
    process.start("scanimage",
                  {"-d", "test:0", "--format=pnm", "--batch=out%d.pnm", "--mode", s.mode,
                   "--resolution", QString::number(s.dpi), "-x", QString::number(s.widthMm), "-y",
                   QString::number(s.heightMm), "--test-picture", "Color pattern", "--source",
                   "Automatic Document Feeder"});
    if (!process.waitForFinished(600000))
        return -1;
    // Time is read before the directory is listed, so counting the files is not timed.
    const double seconds = timer.nsecsElapsed() / 1e9;
    *pages = QDir(folder).entryList({"out*.pnm"}, QDir::Files).size();
    return seconds;
}

// Processor seconds (user + system) of this process or of its ended children.
double cpuSeconds(int who)
{
    rusage usage{};
    // With RUSAGE_CHILDREN this counts only children that have ended and been waited for, which is
    // why the scanimage side reads it after waitForFinished.
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double median(std::vector<double> values)
{
    // An even count takes the upper middle value, so {1, 2, 3, 4} gives 3; an empty list gives 0.
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Settings s;
    const QStringList args = app.arguments();
    // Unknown arguments, and flags missing their value, are ignored; a non-numeric value reads as
    // 0.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--dpi" && i + 1 < args.size())
            s.dpi = args[++i].toInt();
        else if (args[i] == "--runs" && i + 1 < args.size())
            s.runs = args[++i].toInt();
        else if (args[i] == "--gray")
            s.mode = "Gray";
        else if (args[i] == "--no-files")
            s.writeFiles = false;
        else if (args[i] == "--out" && i + 1 < args.size())
            s.outputRoot = args[++i];
    }

    // A private SANE configuration whose dll.conf lists only test. Both the layer and scanimage,
    // which inherits the environment, load only that back-end.
    QTemporaryDir saneConfig;
    QFile dll(saneConfig.filePath("dll.conf"));
    dll.open(QIODevice::WriteOnly);
    dll.write("test\n");
    dll.close();
    qputenv("SANE_CONFIG_DIR", saneConfig.path().toUtf8());
    // Anything written under the configuration and state locations goes to a directory removed at
    // exit.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_STATE_HOME", home.filePath("state").toUtf8());

    QTextStream out(stdout);
    // "10 sheets" is fixed text and is not taken from the runs.
    out << "SANE test back-end, " << s.mode << " " << s.dpi << " dpi, " << s.widthMm << "x"
        << s.heightMm << " mm, feeder (10 sheets), " << s.runs << " runs, pages "
        << (s.writeFiles ? "written as PNM to " + s.outputRoot : QString("not written")) << "\n";
    std::vector<double> layer, peer, layerCpu, peerCpu;
    // Each run overwrites these, so the final pages per second use the last run's counts.
    int layerPages = 0, peerPages = 0;
    for (int run = 0; run < s.runs; ++run) {
        // Fresh directories for each run, with XXXXXX made unique, removed at the end of the
        // iteration.
        QTemporaryDir a(s.outputRoot + "/bench_scanner-XXXXXX");
        QTemporaryDir b(s.outputRoot + "/bench_scanner-XXXXXX");
        // Dirty pages of the last run are flushed first, and the order
        // alternates, so neither side pays for the other's writes.
        double t1, t2, c1, c2;
        const auto layerRun = [&] {
            sync();
            const double before = cpuSeconds(RUSAGE_SELF);
            t1 = runLayer(s, a.path(), &layerPages);
            c1 = cpuSeconds(RUSAGE_SELF) - before;
        };
        const auto peerRun = [&] {
            sync();
            const double before = cpuSeconds(RUSAGE_CHILDREN);
            t2 = runScanimage(s, b.path(), &peerPages);
            c2 = cpuSeconds(RUSAGE_CHILDREN) - before;
        };
        // Even runs go layer first, odd runs scanimage first.
        if (run % 2 == 0) {
            layerRun();
            peerRun();
        } else {
            peerRun();
            layerRun();
        }
        // Either side failing stops the bench with status 1, after the earlier runs were printed.
        if (t1 < 0 || t2 < 0) {
            out << "run " << run << " failed\n";
            return 1;
        }
        layer.push_back(t1);
        peer.push_back(t2);
        layerCpu.push_back(c1);
        peerCpu.push_back(c2);
        out << QString::asprintf("run %d: layer %.3f s (cpu %.3f s, %d pages), scanimage %.3f s "
                                 "(cpu %.3f s, %d pages)\n",
                                 run, t1, c1, layerPages, t2, c2, peerPages);
        out.flush();
    }
    // Medians are taken on their own per side. 10 pages in a median of 4 s gives 2.50 pages/s, and
    // a ratio above 1 means the layer took longer.
    const double l = median(layer), p = median(peer);
    out << QString::asprintf("median: layer %.3f s = %.2f pages/s; scanimage %.3f s = %.2f "
                             "pages/s; ratio %.2f\n",
                             l, layerPages / l, p, peerPages / p, l / p);
    // The layer's processor time includes its callbacks' file writing in this process; scanimage's
    // covers only the child.
    out << QString::asprintf("median processor time: layer %.3f s, scanimage %.3f s; ratio %.2f\n",
                             median(layerCpu), median(peerCpu), median(layerCpu) / median(peerCpu));
    return 0;
}

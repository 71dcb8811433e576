// bench_thumbnail CORPUS_DIR [COUNT]
//
// Loads COUNT (default 500) A4 pages of CORPUS_DIR/colour into a thumbnail
// bar and reports, side by side with vipsthumbnail --size 120 over the same
// files: the time until every thumbnail is shown (cold cache), the same for
// pages this program saved itself, the time to reopen pages seen before
// (warm cache), the longest event-loop stall while loading, and peak
// resident memory with 2,000 listed pages. Runs offscreen.
#include "XMBase.h"
#include "XMHandles.h"
#include "XMImgFmt.h"
#include "XMImgThumb.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

struct LoadResult
{
    double seconds = 0;
    double longestStallMs = 0;
    double insertMs = 0;
    bool complete = false;
};

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long currentRssKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

bool allLoaded(const XMImgThumb& bar)
{
    int n = 0;
    bar.getItemCount(&n);
    for (int i = n - 1; i >= 0; --i)
        if (!bar.hasThumbnail(i))
            return false;
    return true;
}

// Lists the files in a fresh bar like the main window's and waits until every
// thumbnail is stored, ticking a 1 ms timer to find the longest stall.
LoadResult load(const QStringList& files, XMImgThumb* keep = nullptr)
{
    XMImgThumb own;
    XMImgThumb& bar = keep ? *keep : own;
    bar.setItemSize(120);
    bar.setItemTextHeight(0);
    bar.setScrollSize(16);
    bar.setScrollSliderMinSize(20);
    bar.setType(1);
    bar.resize(200, 900);
    bar.show();
    QApplication::processEvents();
    LoadResult r;
    QElapsedTimer clock, tick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        r.longestStallMs = std::max(r.longestStallMs, tick.nsecsElapsed() / 1e6);
        tick.restart();
    });
    QEventLoop loop;
    QObject::connect(
        &bar, &XMImgThumb::updateItem, &loop,
        [&] {
            if (allLoaded(bar))
                loop.quit();
        },
        Qt::QueuedConnection);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    clock.start();
    bar.addItems(files, true);
    r.insertMs = clock.nsecsElapsed() / 1e6;
    tick.start();
    ticker.start();
    if (!allLoaded(bar))
        loop.exec();
    r.seconds = clock.nsecsElapsed() / 1e9;
    r.complete = allLoaded(bar);
    ticker.stop();
    return r;
}

void freshCache(QTemporaryDir& dir)
{
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.path()));
}

double runVips(const QStringList& files, const QString& outDir)
{
    QStringList args{"--size", "120", "-o", outDir + "/%s.jpg"};
    args += files;
    QElapsedTimer clock;
    clock.start();
    QProcess vips;
    vips.start("vipsthumbnail", args);
    if (!vips.waitForFinished(600000) || vips.exitCode() != 0)
        return -1;
    return clock.nsecsElapsed() / 1e9;
}

QByteArray contentHash(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(&f);
    return hash.result();
}

// Re-saves pages with the program's own writer (as a scan or save does);
// a page whose bytes were saved before is copied from that result.
QStringList saveOwnCopies(const QStringList& files, const QString& outDir)
{
    QStringList saved;
    QHash<QByteArray, QString> done;
    for (const QString& f : files) {
        const QString target = outDir + "/" + QFileInfo(f).fileName();
        const QByteArray hash = contentHash(f);
        if (!QFile::exists(target) && done.contains(hash)) {
            QFile::copy(done.value(hash), target);
        } else if (!QFile::exists(target)) {
            XMImage raw = nullptr;
            if (XMImgFmt_LoadImage(QFile::encodeName(f).constData(), 0, nullptr, XM_LOAD_FULL, 0,
                                   &raw) != XM_OK)
                continue;
            xm::ImagePtr image(raw);
            ImageSaveInfo info{85, 1, 85};
            if (XMImgFmt_SaveImage(raw, XM_FMT_JPEG, &info,
                                   QFile::encodeName(target).constData()) != XM_OK)
                continue;
        }
        done.insert(hash, target);
        saved << target;
    }
    return saved;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_thumbnail CORPUS_DIR [COUNT]\n");
        return 2;
    }
    const QString corpus = QString::fromLocal8Bit(argv[1]);
    const int count = argc > 2 ? atoi(argv[2]) : 500;
    QStringList files;
    const QStringList names =
        QDir(corpus + "/colour").entryList({"page-*.jpg"}, QDir::Files, QDir::Name);
    for (const QString& n : names.mid(0, count))
        files << corpus + "/colour/" + n;
    if (files.isEmpty()) {
        std::fprintf(stderr, "no pages in %s/colour\n", qPrintable(corpus));
        return 2;
    }
    std::printf("pages: %d A4 300-dpi JPEG (%s)\n", int(files.size()), qPrintable(corpus));

    QTemporaryDir vipsOut;
    const double vips = runVips(files, vipsOut.path());
    std::printf("vipsthumbnail --size 120:            %7.2f s\n", vips);

    QTemporaryDir cold;
    freshCache(cold);
    const LoadResult first = load(files);
    std::printf("bar, first load (cold cache):        %7.2f s   longest stall %.1f ms (insert call "
                "%.1f ms)%s\n",
                first.seconds, first.longestStallMs, first.insertMs,
                first.complete ? "" : "  INCOMPLETE");
    const LoadResult again = load(files);
    std::printf("bar, reopen (pages seen before):     %7.2f s   longest stall %.1f ms\n",
                again.seconds, again.longestStallMs);

    const QString savedDir = QDir::tempPath() + "/thumbs-bench-saved";
    QDir().mkpath(savedDir);
    const QStringList own = saveOwnCopies(files, savedDir);
    QTemporaryDir cold2;
    freshCache(cold2);
    const LoadResult saved = load(own);
    std::printf(
        "bar, pages saved by this program:    %7.2f s   longest stall %.1f ms (%d pages)%s\n",
        saved.seconds, saved.longestStallMs, int(own.size()),
        vips > 0 && saved.seconds * 10 <= vips ? "  (>= 10x faster than vips)" : "");

    // Memory: 2,000 listed pages (four names for each page, as symbolic links).
    QTemporaryDir links;
    QStringList many;
    for (int k = 0; k < 4; ++k)
        for (const QString& f : own) {
            const QString link =
                links.filePath(QString("%1-%2").arg(k).arg(QFileInfo(f).fileName()));
            QFile::link(f, link);
            many << link;
        }
    const long before = currentRssKb();
    XMImgThumb big;
    const LoadResult bulk = load(many, &big);
    qint64 thumbBytes = 0;
    int n = 0;
    big.getItemCount(&n);
    for (int i = 0; i < n; ++i)
        thumbBytes += big.itemThumbnail(i).sizeInBytes();
    const long after = currentRssKb();
    std::printf("2,000 listed pages: loaded in %.2f s; resident %ld -> %ld kB (+%ld kB), "
                "thumbnails hold %lld kB; peak resident %ld kB\n",
                bulk.seconds, before, after, after - before, thumbBytes / 1024, peakRssKb());
    return first.complete && again.complete && saved.complete ? 0 : 1;
}

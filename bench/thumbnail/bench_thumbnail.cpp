// bench_thumbnail CORPUS_DIR [COUNT] [--no-vips]
//
// Loads COUNT (default 500) A4 pages of CORPUS_DIR/colour into a thumbnail
// bar and reports, side by side with vipsthumbnail --size 120 over the same
// files: the time until every thumbnail is shown (cold cache), the same for
// pages this program saved itself, the time to reopen pages seen before
// (warm cache), the event-loop stalls while loading beside those of the same
// event loop with nothing loading, the longest single event the
// user-interface thread handled, and peak resident memory with 2,000 listed
// pages. Runs offscreen. --no-vips leaves out the comparison run (34 s).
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
#include <QMetaEnum>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

struct Interval
{
    SteadyClock::time_point begin, end;
    double ms() const { return std::chrono::duration<double, std::milli>(end - begin).count(); }
};

// Times every event the user-interface thread handles (the outermost
// dispatch only) and keeps those over 5 ms, so a stall can be told apart: the
// program's own work in one event, or the thread waiting between events.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    struct Event
    {
        Interval when;
        QByteArray what;
    };
    void clearSlowEvents() { m_slow.clear(); }
    const std::vector<Event>& slowEvents() const { return m_slow; }

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (m_depth > 0)
            return QApplication::notify(receiver, event);
        const int type = event->type();
        const char* receiverClass = receiver->metaObject()->className();
        const auto begin = SteadyClock::now();
        ++m_depth;
        const bool done = QApplication::notify(receiver, event);
        --m_depth;
        const Interval when{begin, SteadyClock::now()};
        if (when.ms() > 5) {
            const char* name = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
            m_slow.push_back({when, (name ? QByteArray(name) : QByteArray::number(type)) + " to " +
                                        QByteArray(receiverClass)});
        }
        return done;
    }

private:
    std::vector<Event> m_slow;
    int m_depth = 0;
};

TimedApplication* timedApp()
{
    return static_cast<TimedApplication*>(QCoreApplication::instance());
}

// One real-time thread pinned to each processor, asking to wake every
// millisecond. Nothing in this process can hold such a thread back, so when
// it wakes late the processor itself was not running: the host of a virtual
// machine had taken it away, wholly or in slices (or the kernel had
// interrupts off).
class ProcessorWitness
{
public:
    void start()
    {
        m_stop = false;
        m_realTime = true;
        m_lost.assign(size_t(std::max(1, QThread::idealThreadCount())), {});
        for (size_t cpu = 0; cpu < m_lost.size(); ++cpu)
            m_threads.emplace_back([this, cpu] { watch(cpu); });
    }
    void stop()
    {
        m_stop = true;
        for (std::thread& t : m_threads)
            t.join();
        m_threads.clear();
    }
    bool realTime() const { return m_realTime; }
    // True when one processor was lost for more than half of the interval.
    bool explains(const Interval& stall) const
    {
        for (const std::vector<Interval>& lost : m_lost) {
            SteadyClock::duration sum{};
            for (const Interval& l : lost)
                sum += std::max(SteadyClock::duration{},
                                std::min(l.end, stall.end) - std::max(l.begin, stall.begin));
            if (sum > (stall.end - stall.begin) / 2)
                return true;
        }
        return false;
    }

private:
    void watch(size_t cpu)
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(int(cpu), &set);
        pthread_setaffinity_np(pthread_self(), sizeof set, &set);
        sched_param param{};
        param.sched_priority = 1;
        if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) != 0)
            m_realTime = false;
        std::vector<Interval> lost;
        const auto period = std::chrono::milliseconds(1);
        auto last = SteadyClock::now();
        while (!m_stop) {
            const timespec ms{0, 1000000};
            clock_nanosleep(CLOCK_MONOTONIC, 0, &ms, nullptr);
            const auto now = SteadyClock::now();
            // Half a period late or more: the time past the period was lost.
            if (now - last > period * 3 / 2)
                lost.push_back({last + period, now});
            last = now;
        }
        m_lost[cpu] = std::move(lost); // read only after stop() joined
    }

    std::vector<std::thread> m_threads;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_realTime{true};
    std::vector<std::vector<Interval>> m_lost;
};

// What a 1 ms timer on the user-interface thread saw: the gaps between its
// ticks and the slow events, each also counted apart from those a lost
// processor explains (the program's own part).
struct Stalls
{
    SteadyClock::time_point begin;
    double seconds = 0;
    double longestGapMs = 0;
    int over20 = 0;
    int over20Lost = 0;
    double longestOwnGapMs = 0;
    TimedApplication::Event longestEvent;
    TimedApplication::Event longestOwnEvent;
    bool witnessRealTime = true;
};

class StallMeter
{
public:
    StallMeter()
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            const auto now = SteadyClock::now();
            const Interval gap{m_last, now};
            if (gap.ms() > 5)
                m_gaps.push_back(gap);
            m_last = now;
        });
    }
    void start()
    {
        m_gaps.clear();
        timedApp()->clearSlowEvents();
        m_witness.start();
        m_begin = m_last = SteadyClock::now();
        m_ticker.start();
    }
    Stalls stop()
    {
        m_ticker.stop();
        m_witness.stop();
        Stalls s;
        s.begin = m_begin;
        s.seconds = Interval{m_begin, SteadyClock::now()}.ms() / 1000;
        s.witnessRealTime = m_witness.realTime();
        for (const Interval& gap : m_gaps) {
            const bool lost = m_witness.explains(gap);
            s.longestGapMs = std::max(s.longestGapMs, gap.ms());
            s.over20 += gap.ms() > 20 ? 1 : 0;
            s.over20Lost += gap.ms() > 20 && lost ? 1 : 0;
            if (!lost)
                s.longestOwnGapMs = std::max(s.longestOwnGapMs, gap.ms());
        }
        for (const TimedApplication::Event& e : timedApp()->slowEvents()) {
            if (e.when.ms() > s.longestEvent.when.ms())
                s.longestEvent = e;
            if (!m_witness.explains(e.when) && e.when.ms() > s.longestOwnEvent.when.ms())
                s.longestOwnEvent = e;
        }
        return s;
    }

private:
    QTimer m_ticker;
    SteadyClock::time_point m_begin, m_last;
    std::vector<Interval> m_gaps;
    ProcessorWitness m_witness;
};

struct LoadResult
{
    double seconds = 0;
    double insertMs = 0;
    Stalls stalls;
    bool complete = false;
};

QString describeEvent(const TimedApplication::Event& e, SteadyClock::time_point begin)
{
    if (e.what.isEmpty())
        return QStringLiteral("none over 5 ms");
    return QString("%1 ms (%2, %3 s in)")
        .arg(e.when.ms(), 0, 'f', 1)
        .arg(QString::fromLatin1(e.what))
        .arg(Interval{begin, e.when.begin}.ms() / 1000, 0, 'f', 2);
}

QString gapText(double ms)
{
    return ms > 0 ? QString("%1 ms").arg(ms, 0, 'f', 1) : QStringLiteral("under 5 ms");
}

// Two lines: what the timer saw, then the part left when the stalls a lost
// processor explains are taken out.
QString describe(const Stalls& s)
{
    return QString("longest gap %1, %2 gaps over 20 ms (%3 while a processor was taken away%4); "
                   "longest event %5\n"
                   "      without the lost-processor stalls: longest gap %6, longest event %7")
        .arg(gapText(s.longestGapMs))
        .arg(s.over20)
        .arg(s.over20Lost)
        .arg(s.witnessRealTime ? "" : ", witness NOT real-time")
        .arg(describeEvent(s.longestEvent, s.begin))
        .arg(gapText(s.longestOwnGapMs))
        .arg(describeEvent(s.longestOwnEvent, s.begin));
}

// The same ticker with nothing loading: what the machine itself gives an
// idle event loop (a virtual machine whose processors the host deschedules
// shows stalls here too).
Stalls idleLoop(double seconds)
{
    StallMeter meter;
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    meter.start();
    loop.exec();
    return meter.stop();
}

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

// Whether every item has its thumbnail. Thumbnails are only added while the
// bar loads, so the walk resumes where it stopped instead of visiting every
// item after each stored thumbnail.
class LoadWatch
{
public:
    bool allLoaded(const XMImgThumb& bar)
    {
        int n = 0;
        bar.getItemCount(&n);
        while (m_next < n && bar.hasThumbnail(m_next))
            ++m_next;
        return m_next >= n;
    }

private:
    int m_next = 0;
};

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
    QElapsedTimer clock;
    StallMeter meter;
    LoadWatch watch;
    QEventLoop loop;
    QObject::connect(
        &bar, &XMImgThumb::updateItem, &loop,
        [&] {
            if (watch.allLoaded(bar))
                loop.quit();
        },
        Qt::QueuedConnection);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    clock.start();
    bar.addItems(files, true);
    r.insertMs = clock.nsecsElapsed() / 1e6;
    meter.start();
    if (!watch.allLoaded(bar))
        loop.exec();
    r.seconds = clock.nsecsElapsed() / 1e9;
    r.complete = watch.allLoaded(bar);
    r.stalls = meter.stop();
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
    TimedApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool withVips = !args.removeAll(QStringLiteral("--no-vips"));
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: bench_thumbnail CORPUS_DIR [COUNT] [--no-vips]\n");
        return 2;
    }
    const QString corpus = args.value(0);
    const int count = args.size() > 1 ? args.value(1).toInt() : 500;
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
    const double vips = withVips ? runVips(files, vipsOut.path()) : 0;
    if (withVips)
        std::printf("vipsthumbnail --size 120:            %7.2f s\n", vips);

    const Stalls idle = idleLoop(10);
    std::printf("event loop alone, %.0f s:                      %s\n", idle.seconds,
                qPrintable(describe(idle)));

    QTemporaryDir cold;
    freshCache(cold);
    const LoadResult first = load(files);
    std::printf("bar, first load (cold cache):        %7.2f s   %s; insert call %.1f ms%s\n",
                first.seconds, qPrintable(describe(first.stalls)), first.insertMs,
                first.complete ? "" : "  INCOMPLETE");
    const LoadResult again = load(files);
    std::printf("bar, reopen (pages seen before):     %7.2f s   %s\n", again.seconds,
                qPrintable(describe(again.stalls)));

    const QString savedDir = QDir::tempPath() + "/thumbs-bench-saved";
    QDir().mkpath(savedDir);
    const QStringList own = saveOwnCopies(files, savedDir);
    QTemporaryDir cold2;
    freshCache(cold2);
    const LoadResult saved = load(own);
    std::printf("bar, pages saved by this program:    %7.2f s   %s (%d pages)%s\n", saved.seconds,
                qPrintable(describe(saved.stalls)), int(own.size()),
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
    std::printf("2,000 listed pages: loaded in %.2f s (insert call %.1f ms); resident %ld -> %ld "
                "kB (+%ld kB), thumbnails hold %lld kB; peak resident %ld kB\n",
                bulk.seconds, bulk.insertMs, before, after, after - before, thumbBytes / 1024,
                peakRssKb());
    return first.complete && again.complete && saved.complete ? 0 : 1;
}

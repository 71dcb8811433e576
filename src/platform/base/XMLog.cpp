// Time and the information log.
//
// XMBase_WriteInfo formats the line on the caller's thread and hands it to a
// background writer through a bounded queue, so a slow disk never holds up the
// user interface. When the queue is full the caller waits briefly, then the
// line is dropped and counted; the writer notes how many were lost. The writer
// appends to "<log folder>/YYYY-MM-DD.log" (local date of each line), making
// the folder when needed. Lines look like
//   2024-05-01 14:03:07.123 [12345] I on_newImage start, m_currScanCount=3
// with the kernel thread id in brackets and the level (I for 2).
#include "XMBase.h"
#include "XMBaseInternal.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <pthread.h>
#include <string>
#include <sys/syscall.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr size_t kQueueLimit = 8192;
constexpr size_t kLineLimit = 16384;
constexpr auto kFullWait = std::chrono::milliseconds(50);

struct Line
{
    std::string day; // YYYY-MM-DD, names the file
    std::string text;
};

class InfoLog
{
public:
    static InfoLog& instance()
    {
        // Never destroyed: destructors of static objects may still log.
        static InfoLog* log = [] {
            auto* created = new InfoLog;
            std::atexit([] { InfoLog::instance().flush(); });
            ::pthread_atfork([] { InfoLog::instance().m_mutex.lock(); },
                             [] { InfoLog::instance().m_mutex.unlock(); },
                             [] { InfoLog::instance().afterForkInChild(); });
            return created;
        }();
        return *log;
    }

    std::atomic<bool> enabled{true};

    void post(Line line)
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        startWriter();
        if (m_queue.size() >= kQueueLimit &&
            !m_space.wait_for(guard, kFullWait, [this] { return m_queue.size() < kQueueLimit; })) {
            ++m_dropped;
            return;
        }
        m_queue.push_back(std::move(line));
        ++m_posted;
        m_work.notify_one();
    }

    void flush()
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        if (!m_started)
            return;
        const uint64_t target = m_posted;
        m_work.notify_one();
        m_done.wait(guard, [this, target] { return m_written >= target; });
    }

private:
    // A forked child has no writer thread: it starts its own on its first line.
    void afterForkInChild()
    {
        m_mutex.unlock();
        new (&m_work) std::condition_variable;
        new (&m_space) std::condition_variable;
        new (&m_done) std::condition_variable;
        m_queue.clear();
        m_started = false;
        m_posted = m_written = m_dropped = 0;
        m_fd = -1;
        m_day.clear();
    }

    void startWriter()
    {
        if (m_started)
            return;
        m_started = true;
        std::thread([this] { run(); }).detach();
    }

    void run()
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        for (;;) {
            m_work.wait(guard, [this] { return !m_queue.empty(); });
            std::deque<Line> batch;
            batch.swap(m_queue);
            const uint64_t dropped = m_dropped;
            m_dropped = 0;
            m_space.notify_all();
            guard.unlock();
            for (const Line& line : batch)
                writeLine(line);
            if (dropped)
                writeLine({batch.back().day,
                           "(" + std::to_string(dropped) + " log lines were dropped)\n"});
            closeFile();
            guard.lock();
            m_written += batch.size();
            m_done.notify_all();
        }
    }

    // The file is opened for each batch, so a log file deleted or moved while
    // the program runs (log clearing) is simply made afresh.
    void writeLine(const Line& line)
    {
        if (line.day != m_day || m_fd < 0) {
            closeFile();
            const std::string folder = xmbase::logFolder();
            xmbase::makeDirs(folder);
            m_fd = ::open((folder + line.day + ".log").c_str(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            m_day = line.day;
        }
        if (m_fd >= 0 && ::write(m_fd, line.text.data(), line.text.size()) < 0)
            closeFile();
    }

    void closeFile()
    {
        if (m_fd >= 0) {
            ::fdatasync(m_fd);
            ::close(m_fd);
        }
        m_fd = -1;
    }

    std::mutex m_mutex;
    std::condition_variable m_work, m_space, m_done;
    std::deque<Line> m_queue;
    bool m_started = false;
    uint64_t m_posted = 0, m_written = 0, m_dropped = 0;
    // Used by the writer thread only.
    int m_fd = -1;
    std::string m_day;
};

std::string formatText(const char* format, va_list args)
{
    char small[512];
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0)
        return "(bad log format)";
    if (size_t(n) < sizeof small)
        return std::string(small, size_t(n));
    std::string big(std::min(size_t(n), kLineLimit) + 1, '\0');
    std::vsnprintf(&big[0], big.size(), format, args);
    big.pop_back();
    return big;
}

Line makeLine(int level, std::string text)
{
    // One entry, one line.
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    timeval now;
    ::gettimeofday(&now, nullptr);
    tm local;
    ::localtime_r(&now.tv_sec, &local);
    char day[16], stamp[64];
    std::strftime(day, sizeof day, "%Y-%m-%d", &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    char head[128];
    const char levelName = level == 2 ? 'I' : char('0' + (level & 7));
    std::snprintf(head, sizeof head, "%s.%03d [%ld] %c ", stamp, int(now.tv_usec / 1000),
                  long(::syscall(SYS_gettid)), levelName);
    return Line{day, head + text + '\n'};
}

} // namespace

extern "C" {

int XMBase_GetTickCount(uint64_t* ticks)
{
    if (!ticks)
        return XM_INVALID_ARG;
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    *ticks = uint64_t(ts.tv_sec) * 1000000u + uint64_t(ts.tv_nsec) / 1000u;
    return XM_OK;
}

int XMBase_GetIntervalSeconds(uint64_t begin, uint64_t end, double* seconds)
{
    if (!seconds)
        return XM_INVALID_ARG;
    *seconds = end >= begin ? double(end - begin) / 1e6 : -double(begin - end) / 1e6;
    return XM_OK;
}

int XMBase_WriteInfo(int level, const char* format, ...)
{
    if (!format)
        return XM_INVALID_ARG;
    InfoLog& log = InfoLog::instance();
    if (!log.enabled)
        return XM_OK;
    va_list args;
    va_start(args, format);
    std::string text = formatText(format, args);
    va_end(args);
    log.post(makeLine(level, std::move(text)));
    return XM_OK;
}

int XMBase_EnableInfo(void)
{
    InfoLog::instance().enabled = true;
    return XM_OK;
}

int XMBase_DisableInfo(void)
{
    InfoLog::instance().enabled = false;
    return XM_OK;
}

int XMBase_FlushInfo(void)
{
    InfoLog::instance().flush();
    return XM_OK;
}

} // extern "C"

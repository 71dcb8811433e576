// RiDOD -filePath=FILE
//
// Replaces FILE, a scanned page or document, with the searchable document
// its suffix names (.pdf, .ofd, .rtf). A batch scan starts one of these per
// saved file, all at once; they take their turns through a queue shared by
// the user's recognition processes (OcrQueue.h), at most one per core.
// Exit status 0 when FILE was converted, 1 when it was left as it was (the
// reason is in the log), 2 for a wrong command line.
//
// TALOMA_OCR_SLOTS=N allows N recognitions at a time. TALOMA_OCR_TRACE=FILE
// appends "start|end TICKET PID NANOSECONDS" lines to FILE around the work,
// for tests and measurements.
#include "FileConversion.h"
#include "HeadlessGui.h"
#include "OcrLanguages.h"
#include "OcrQueue.h"
#include "XMBase.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

void trace(const char* event, const OcrQueue& queue)
{
    const char* file = std::getenv("TALOMA_OCR_TRACE");
    if (!file || !*file)
        return;
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char line[128];
    const int n = std::snprintf(line, sizeof line, "%s %llu %ld %lld\n", event,
                                static_cast<unsigned long long>(queue.ticket()), long(::getpid()),
                                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    const int fd = ::open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::write(fd, line, size_t(n)) != n) // one write per line keeps lines whole
        XMBase_WriteInfo(2, "RiDOD: trace write to %s failed", file);
    ::close(fd);
}

bool filePathArgument(int argc, char** argv, std::string* file)
{
    static const char prefix[] = "-filePath=";
    if (argc != 2 || std::strncmp(argv[1], prefix, sizeof prefix - 1) != 0)
        return false;
    *file = argv[1] + sizeof prefix - 1;
    return !file->empty();
}

} // namespace

int main(int argc, char** argv)
{
    std::string file;
    if (!filePathArgument(argc, argv, &file)) {
        std::fprintf(stderr, "usage: RiDOD -filePath=FILE.{pdf,ofd,rtf}\n");
        return 2;
    }
    XMBase_WriteInfo(2, "RiDOD start, file=%s", file.c_str());
    if (!isSearchableTarget(file)) {
        XMBase_WriteInfo(2, "RiDOD: %s: no searchable document has this suffix", file.c_str());
        return 1;
    }
    if (::access(file.c_str(), R_OK) != 0) {
        XMBase_WriteInfo(2, "RiDOD: %s: cannot be read", file.c_str());
        return 1;
    }
    preferOffscreenPlatform(); // the text of OFD pages needs fonts
    QGuiApplication app(argc, argv);
    OcrQueue queue(OcrQueue::defaultFolder(), OcrQueue::defaultSlots());
    // Noted before the next in line may start, so the notes keep the queue's order.
    if (const int rc = queue.enter([&queue] { trace("start", queue); }); rc != XM_OK) {
        // Converting unqueued beats leaving the page unsearchable.
        XMBase_WriteInfo(2, "RiDOD: %s: the recognition queue is unusable (%d), going ahead",
                         file.c_str(), rc);
        trace("start", queue);
    }
    const int rc = convertToSearchable(file, imgproc::ocr::languagesFromSettings());
    trace("end", queue);
    queue.leave();
    XMBase_WriteInfo(2, "RiDOD end, file=%s, result=%d", file.c_str(), rc);
    return rc == XM_OK ? 0 : 1;
}

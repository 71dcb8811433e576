/*
 * Keeps crash reports on disk when the crash handler cannot send them. prepare copies the outbox
 * folder into a fixed buffer ahead of time. write later stores the five report texts as
 * NUL-separated fields in a marker file, using only fixed buffers and system calls. collect, on a
 * later start, turns each complete marker into a "crash" report in the Outbox and removes it. A
 * marker is first written under a ".tmp" name and renamed only once fully written and closed.
 */
#include "CrashMarker.h"

#include "Outbox.h"
#include "ReportBodies.h"
#include "XMBase.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

const char kPrefix[] = ".crash-";
const char kMarkSuffix[] = ".mark";
constexpr size_t kMaxMarkerBytes = 64 * 1024;

// Appends text to buffer (size bytes, NUL-terminated); false when it does not fit.
bool append(char* buffer, size_t size, const char* text)
{
    // The text is appended after the existing content and must fit together with its NUL: with
    // size 8 and "abc" already there, "defg" fits exactly as "abcdefg".
    size_t used = 0;
    while (used < size && buffer[used])
        ++used;
    for (; *text; ++text) {
        if (used + 1 >= size)
            return false;
        buffer[used++] = *text;
    }
    buffer[used] = '\0';
    return true;
}

bool appendNumber(char* buffer, size_t size, unsigned long long value)
{
    char digits[24];
    // Digits are written backwards from the end of a 24-byte buffer, which is enough for any
    // 64-bit value; the do-while makes 0 come out as "0".
    char* p = digits + sizeof digits - 1;
    *p = '\0';
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    return append(buffer, size, p);
}

// One field and its NUL terminator.
bool writeField(int fd, const char* text)
{
    const char* data = text ? text : "";
    size_t left = 0;
    while (data[left])
        ++left;
    // The NUL goes into the file as the field separator, and null text is written as an empty
    // field. Partial writes continue where they stopped, EINTR is retried, and a write of zero
    // bytes counts as a failure.
    ++left; // with the NUL
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool readMarker(const std::string& path, std::string* content)
{
    // O_NOFOLLOW refuses a symbolic link. The result is true only when the file was read to its
    // end; a read error, or a marker grown past 64 KiB, gives false.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && content->size() < kMaxMarkerBytes)
        content->append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return n == 0;
}

struct DirCloser
{
    void operator()(DIR* dir) const { ::closedir(dir); }
};

bool isMarker(const std::string& name)
{
    const size_t suffix = sizeof kMarkSuffix - 1;
    return name.rfind(kPrefix, 0) == 0 && name.size() > suffix &&
           name.compare(name.size() - suffix, suffix, kMarkSuffix) == 0;
}

} // namespace

void CrashMarker::prepare(const std::string& outboxFolder)
{
    m_folder[0] = '\0';
    // 64 bytes are kept free for the prefix, time, process id and suffixes; a longer folder leaves
    // m_folder empty, and write then fails.
    if (outboxFolder.size() + 64 < sizeof m_folder)
        std::memcpy(m_folder, outboxFolder.c_str(), outboxFolder.size() + 1);
}

int CrashMarker::write(const char* app, const char* brand, const char* type, const char* crashFile,
                       const char* crashInfo) const
{
    if (!m_folder[0])
        return XM_FAILED;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    char name[1100] = {};
    char temporary[1100] = {};
    // The name is the folder, ".crash-", the seconds and the process id, for example
    // ".crash-1000-42.mark" for second 1000 and process 42. m_folder is used as a plain prefix, so
    // it must end with a slash.
    const bool named =
        append(name, sizeof name, m_folder) && append(name, sizeof name, kPrefix) &&
        appendNumber(name, sizeof name, static_cast<unsigned long long>(now.tv_sec)) &&
        append(name, sizeof name, "-") &&
        appendNumber(name, sizeof name, static_cast<unsigned long long>(::getpid()));
    if (!named || !append(temporary, sizeof temporary, name) ||
        !append(temporary, sizeof temporary, ".tmp") || !append(name, sizeof name, kMarkSuffix))
        return XM_FAILED;
    ::mkdir(m_folder, 0700); // the folder may not be there yet; an existing one stays
    const int fd = ::open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return XM_FAILED;
    const bool written = writeField(fd, app) && writeField(fd, brand) && writeField(fd, type) &&
                         writeField(fd, crashFile) && writeField(fd, crashInfo);
    const bool closed = ::close(fd) == 0;
    // Only a fully written and closed file is renamed; any failure removes the temporary file.
    if (!written || !closed || ::rename(temporary, name) != 0) {
        ::unlink(temporary);
        return XM_FAILED;
    }
    return XM_OK;
}

void CrashMarker::collect(const std::string& outboxFolder)
{
    std::unique_ptr<DIR, DirCloser> dir(outboxFolder.empty() ? nullptr
                                                             : ::opendir(outboxFolder.c_str()));
    if (!dir)
        return;
    std::vector<std::string> markers;
    // Names are gathered first, so no file is removed while the directory is still being read.
    while (const dirent* entry = ::readdir(dir.get()))
        if (isMarker(entry->d_name))
            markers.push_back(outboxFolder + entry->d_name);
    const Outbox outbox(outboxFolder);
    for (const std::string& path : markers) {
        std::string content;
        std::vector<std::string> fields;
        if (readMarker(path, &content)) {
            // Each NUL ends a field; a complete marker ends with the fifth field's NUL and gives
            // exactly five fields.
            for (size_t start = 0, end; (end = content.find('\0', start)) != std::string::npos;
                 start = end + 1)
                fields.push_back(content.substr(start, end - start));
        }
        // Only a marker whose put fails stays on disk; all others are removed, including
        // unreadable, oversized or incomplete ones.
        if (fields.size() == 5 &&
            outbox.put("crash", crashBody(fields[0].c_str(), fields[1].c_str(), fields[2].c_str(),
                                          fields[3].c_str(), fields[4].c_str())) != XM_OK)
            continue; // kept for the next start
        ::unlink(path.c_str());
    }
}

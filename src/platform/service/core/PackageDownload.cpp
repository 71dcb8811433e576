// httpDownloadFile: the package download with resume.
#include "HttpClient.h"

#include "CurlHandle.h"
#include "XMBase.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The .part file and what the current transfer has told about it.
struct PartFile
{
    int fd = -1;
    uint64_t resumeFrom = 0; // bytes already there when the transfer began
    uint64_t base = 0;       // where this transfer's body starts in the file
    bool started = false;    // the first body byte has arrived
    long rangeStart = -1;    // from Content-Range, -1 when absent
    int writeError = 0;      // errno of a failed write
    bool badRange = false;   // the server answered a different range
    XMVersionProgressFunc progress = nullptr;
    void* param = nullptr;

    ~PartFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

size_t readHeader(char* data, size_t size, size_t count, void* userData)
{
    auto* part = static_cast<PartFile*>(userData);
    const size_t bytes = size * count;
    const std::string line(data, bytes);
    if (line.rfind("HTTP/", 0) == 0)
        part->rangeStart = -1; // a new response (after a redirect) starts afresh
    long start = 0;
    if (strncasecmp(line.c_str(), "Content-Range:", 14) == 0 &&
        std::sscanf(line.c_str() + 14, " bytes %ld-", &start) == 1)
        part->rangeStart = start;
    return bytes;
}

// On the first body byte: a 206 must continue exactly where the .part ends;
// a 200 is the whole file, so the .part starts over.
bool beginBody(CURL* curl, PartFile* part)
{
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status == 206) {
        if (part->rangeStart < 0 || static_cast<uint64_t>(part->rangeStart) != part->resumeFrom) {
            part->badRange = true;
            return false;
        }
        part->base = part->resumeFrom;
    } else {
        if (::ftruncate(part->fd, 0) != 0 || ::lseek(part->fd, 0, SEEK_SET) != 0) {
            part->writeError = errno;
            return false;
        }
        part->base = 0;
    }
    part->started = true;
    return true;
}

struct Transfer
{
    CURL* curl;
    PartFile* part;
};

size_t writeBody(char* data, size_t size, size_t count, void* userData)
{
    auto* t = static_cast<Transfer*>(userData);
    PartFile* part = t->part;
    if (!part->started && !beginBody(t->curl, part))
        return 0;
    size_t done = 0;
    const size_t bytes = size * count;
    while (done < bytes) {
        const ssize_t n = ::write(part->fd, data + done, bytes - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            part->writeError = n < 0 ? errno : ENOSPC;
            return 0;
        }
        done += static_cast<size_t>(n);
    }
    return bytes;
}

int reportProgress(void* userData, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    auto* part = static_cast<PartFile*>(userData);
    if (!part->progress)
        return 0;
    const uint64_t base = part->started ? part->base : part->resumeFrom;
    const uint64_t whole = total > 0 ? base + static_cast<uint64_t>(total) : 0;
    return part->progress(whole, base + static_cast<uint64_t>(now), part->param) != 0 ? 1 : 0;
}

bool openPart(const std::string& path, PartFile* part)
{
    part->fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    struct stat info;
    if (part->fd < 0 || ::fstat(part->fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    part->resumeFrom = static_cast<uint64_t>(info.st_size);
    return ::lseek(part->fd, 0, SEEK_END) >= 0;
}

// One attempt; *rangeRefused tells that the server cannot continue the .part.
int transferOnce(const std::string& url, const std::string& partPath, const HttpLimits& limits,
                 PartFile* part, bool* rangeRefused)
{
    *rangeRefused = false;
    if (!openPart(partPath, part))
        return XMVERSION_DISK;
    CurlEasy curl = openTransfer(url, limits);
    if (!curl)
        return XMVERSION_REFUSED;
    CURL* c = curl.get();
    Transfer transfer{c, part};
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, readHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, part);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, part);
    // A plain Range header: the server may still answer 200 with the whole
    // file, which beginBody handles (libcurl's own resume would fail then).
    const std::string range = std::to_string(part->resumeFrom) + "-";
    if (part->resumeFrom > 0)
        curl_easy_setopt(c, CURLOPT_RANGE, range.c_str());
    const CURLcode code = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (part->writeError != 0)
        return XMVERSION_DISK;
    if (part->badRange || status == 416) {
        *rangeRefused = part->resumeFrom > 0;
        return XMVERSION_SERVER;
    }
    if (code != CURLE_OK)
        return resultOfCurl(code);
    if (status != 200 && status != 206)
        return XMVERSION_SERVER;
    if (!part->started && !beginBody(c, part)) // an empty body still makes the file
        return part->writeError ? int(XMVERSION_DISK) : int(XMVERSION_SERVER);
    return XM_OK;
}

int closePart(PartFile* part)
{
    const bool ok = ::fsync(part->fd) == 0;
    const bool closed = ::close(part->fd) == 0;
    part->fd = -1;
    return ok && closed ? int(XM_OK) : int(XMVERSION_DISK);
}

} // namespace

int httpDownloadFile(const std::string& url, const std::string& target, const HttpLimits& limits,
                     XMVersionProgressFunc progress, void* param)
{
    if (!addressAllowed(url))
        return XMVERSION_REFUSED;
    const std::string partPath = target + ".part";
    int result = XM_FAILED;
    for (int attempt = 0; attempt < 2; ++attempt) {
        PartFile part;
        part.progress = progress;
        part.param = param;
        bool rangeRefused = false;
        result = transferOnce(url, partPath, limits, &part, &rangeRefused);
        if (result == XM_OK)
            result = closePart(&part);
        if (result == XM_OK && std::rename(partPath.c_str(), target.c_str()) != 0)
            result = XMVERSION_DISK;
        if (result == XM_OK)
            return XM_OK;
        // A network failure keeps what arrived to continue later; anything
        // else (a stop, a full disk, a server that cannot continue it) drops it.
        struct stat info;
        const bool keep =
            result == XMVERSION_NETWORK && ::stat(partPath.c_str(), &info) == 0 && info.st_size > 0;
        if (!keep)
            std::remove(partPath.c_str());
        if (!rangeRefused)
            break;
    }
    XMBase_WriteInfo(2, "service download failed: %d", result);
    return result;
}

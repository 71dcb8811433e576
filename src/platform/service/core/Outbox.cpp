/*
 * Keeps unsent report bodies as files in one private folder and lists them back for sending. put
 * checks the endpoint and size, creates the folder owner-only, and refuses once kMaxFiles reports
 * wait. It then writes a hidden temporary, syncs it and renames it to a sortable final name.
 * pending lists visible .json names oldest first, and read recovers the endpoint from the name.
 */
#include "Outbox.h"

#include "XMAtomicFile.h"
#include "XMBase.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kSuffix[] = ".json";

bool hasSuffix(const std::string& name)
{
    const size_t n = sizeof kSuffix - 1;
    return name.size() > n && name.compare(name.size() - n, n, kSuffix) == 0;
}

struct DirCloser
{
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

bool Outbox::isEndpoint(const std::string& name)
{
    return name == "feedback" || name == "crash" || name == "usage";
}

// m_folder must end in "/". Dropping that slash and cutting after the new last one turns
// "/home/u/.cfg/outbox/" into "/home/u/.cfg/", which the base layer creates; only the last level
// is made here, as 0700.
bool Outbox::makeFolder() const
{
    if (m_folder.empty())
        return false;
    std::string parent = m_folder.substr(0, m_folder.size() - 1);
    parent = parent.substr(0, parent.rfind('/') + 1);
    if (XMBase_CreateDir(parent.c_str()) != XM_OK)
        return false;
    if (::mkdir(m_folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    // lstat refuses a symbolic link standing in for the folder, and chmod narrows a folder that
    // already existed with wider rights.
    struct stat info;
    // Reports hold the user's words and contact: nobody else may read them.
    return ::lstat(m_folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::chmod(m_folder.c_str(), 0700) == 0;
}

// Fifteen zero-padded digits of milliseconds make the names sort by time. The counter, wrapped at
// a million, and eight uuid characters keep reports from the same millisecond apart.
std::string Outbox::newName(const std::string& endpoint) const
{
    static std::atomic<unsigned> counter{0};
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    char uuid[40] = {};
    XMBase_GetUuid(uuid, sizeof uuid);
    char name[128];
    std::snprintf(name, sizeof name, "%015lld-%06u-%.8s-%s%s", ms, counter++ % 1000000u, uuid,
                  endpoint.c_str(), kSuffix);
    return name;
}

int Outbox::put(const std::string& endpoint, const std::string& body) const
{
    if (!isEndpoint(endpoint) || body.size() > kMaxFileBytes)
        return XM_INVALID_ARG;
    if (!makeFolder())
        return XM_ACCESS_DENIED;
    if (pending().size() >= kMaxFiles) {
        XMBase_WriteInfo(2, "service outbox full, report dropped");
        return XM_FAILED;
    }
    const std::string name = newName(endpoint);
    // The leading dot keeps the temporary out of pending, and O_EXCL stops two writers from
    // sharing it.
    const std::string temporary = m_folder + "." + name + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return XM_ACCESS_DENIED;
    // The body is synced before the rename, so it is on disk before its name appears. On any
    // failure the temporary is removed.
    const bool written = xmbase::writeAll(fd, body) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), (m_folder + name).c_str()) != 0) {
        std::remove(temporary.c_str());
        return XM_FAILED;
    }
    return XM_OK;
}

std::vector<std::string> Outbox::pending() const
{
    std::vector<std::string> names;
    std::unique_ptr<DIR, DirCloser> dir(m_folder.empty() ? nullptr : ::opendir(m_folder.c_str()));
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name[0] != '.' && hasSuffix(name))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (std::string& name : names)
        name = m_folder + name;
    return names;
}

// The endpoint is the text between the last dash and ".json", so
// "000001700000000-000003-ab12cd34-crash.json" gives "crash". An unknown endpoint is refused
// before the file is opened, and O_NOFOLLOW refuses a link. Success needs end of file reached
// within kMaxFileBytes.
bool Outbox::read(const std::string& file, std::string* endpoint, std::string* body)
{
    const size_t slash = file.rfind('/');
    const std::string name = file.substr(slash == std::string::npos ? 0 : slash + 1);
    const size_t dash = name.rfind('-');
    if (dash == std::string::npos || !hasSuffix(name))
        return false;
    *endpoint = name.substr(dash + 1, name.size() - dash - 1 - (sizeof kSuffix - 1));
    if (!isEndpoint(*endpoint))
        return false;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    body->clear();
    char buffer[65536];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && body->size() <= kMaxFileBytes)
        body->append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return n == 0 && body->size() <= kMaxFileBytes;
}

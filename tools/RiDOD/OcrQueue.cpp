#include "OcrQueue.h"
#include "XMErrno.h"

#include "XMBase.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The oldest waiter looks for a free slot this often: a blocking lock could
// wait on one slot only, and any of them may come free first.
constexpr long kSlotPollNanoseconds = 20 * 1000 * 1000;

int resultFromErrno(int err)
{
    return xmbase::resultFromCommonErrno(err, XM_FAILED);
}

int lockFile(int fd, int operation)
{
    int rc;
    do
        rc = ::flock(fd, operation);
    while (rc != 0 && errno == EINTR);
    return rc;
}

std::string ticketName(uint64_t number)
{
    char name[32];
    std::snprintf(name, sizeof name, "t-%020llu", static_cast<unsigned long long>(number));
    return name;
}

bool parseTicket(const char* name, uint64_t* number)
{
    if (std::strncmp(name, "t-", 2) != 0 || std::strlen(name) != 22)
        return false;
    for (const char* p = name + 2; *p; ++p)
        if (*p < '0' || *p > '9')
            return false;
    *number = std::strtoull(name + 2, nullptr, 10);
    return true;
}

std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

std::vector<uint64_t> tickets(const std::string& folder)
{
    std::vector<uint64_t> numbers;
    for (const std::string& name : folderEntries(folder))
        if (uint64_t n; parseTicket(name.c_str(), &n))
            numbers.push_back(n);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// A file nobody holds a lock on belongs to a process that is gone.
bool removeIfAbandoned(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool abandoned = lockFile(fd, LOCK_EX | LOCK_NB) == 0;
    if (abandoned)
        ::unlink(path.c_str());
    ::close(fd);
    return abandoned;
}

// The queue's folder and its parent are the queue's own (".../TalomaScan/
// ocr-queue/"): made private to the user, and refused unless they are ours
// and closed to others, since anyone able to write there could hold tickets
// and stall every recognition. Above them is the user's runtime or
// temporary folder.
int makePrivateFolder(const std::string& folder)
{
    const size_t end = folder.size() - 1;
    const size_t last = end > 0 ? folder.rfind('/', end - 1) : std::string::npos;
    const size_t first =
        last != std::string::npos && last > 0 ? folder.rfind('/', last - 1) : std::string::npos;
    if (first == std::string::npos)
        return XM_INVALID_ARG;
    if (const int rc = XMBase_CreateDir(folder.substr(0, first + 1).c_str()); rc != XM_OK)
        return rc;
    for (size_t pos : {last, end}) {
        const std::string part = folder.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return resultFromErrno(errno);
        struct stat st;
        if (::lstat(part.c_str(), &st) != 0)
            return resultFromErrno(errno);
        if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 022))
            return XM_ACCESS_DENIED;
    }
    return XM_OK;
}

} // namespace

OcrQueue::OcrQueue(std::string folder, int slots)
    : m_folder(std::move(folder)), m_slots(std::max(1, slots))
{
    if (m_folder.empty() || m_folder.back() != '/')
        m_folder += '/';
}

OcrQueue::~OcrQueue()
{
    dropTicket();
    leave();
}

std::string OcrQueue::defaultFolder()
{
    struct stat st;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/' && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode))
        return std::string(runtime) + "/TalomaScan/ocr-queue/";
    char tmp[1024] = {};
    if (XMBase_GetTmpPath(tmp, sizeof tmp) != XM_OK)
        std::strcpy(tmp, "/tmp/");
    return std::string(tmp) + "TalomaScan-" + std::to_string(::geteuid()) + "/ocr-queue/";
}

int OcrQueue::defaultSlots()
{
    if (const char* text = std::getenv("TALOMA_OCR_SLOTS")) {
        const long slots = std::strtol(text, nullptr, 10);
        if (slots >= 1 && slots <= 1024)
            return int(slots);
    }
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (::sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 0)
        return CPU_COUNT(&cpus);
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? int(online) : 1;
}

int OcrQueue::enter(const std::function<void()>& admitted)
{
    if (m_slotFd >= 0)
        return XM_OK;
    if (const int rc = makePrivateFolder(m_folder); rc != XM_OK)
        return rc;
    if (const int rc = takeTicket(); rc != XM_OK)
        return rc;
    while (waitForOlder()) {
    }
    while (!tryTakeSlot()) {
        const timespec pause{0, kSlotPollNanoseconds};
        ::nanosleep(&pause, nullptr);
    }
    if (admitted)
        admitted();
    dropTicket();
    return XM_OK;
}

void OcrQueue::leave()
{
    if (m_slotFd >= 0)
        ::close(m_slotFd);
    m_slotFd = -1;
    m_slot = -1;
}

int OcrQueue::takeTicket()
{
    const std::string counterPath = m_folder + "counter";
    const int counter = ::open(counterPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (counter < 0)
        return resultFromErrno(errno);
    if (lockFile(counter, LOCK_EX) != 0) {
        ::close(counter);
        return XM_FAILED;
    }
    char text[32] = {};
    const ssize_t got = ::pread(counter, text, sizeof text - 1, 0);
    uint64_t number = got > 0 ? std::strtoull(text, nullptr, 10) : 0;
    // A lost or damaged counter must not hand out a number already waiting.
    for (uint64_t n : tickets(m_folder))
        number = std::max(number, n);
    ++number;
    for (const std::string& name : folderEntries(m_folder))
        if (name.rfind("new-", 0) == 0)
            removeIfAbandoned(m_folder + name);

    // Locked before it gets its name, so a ticket anyone can see always has
    // a live owner or none at all.
    const std::string draft = m_folder + "new-" + std::to_string(::getpid());
    int rc = XM_OK;
    const int fd = ::open(draft.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || lockFile(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::rename(draft.c_str(), (m_folder + ticketName(number)).c_str()) != 0) {
        rc = resultFromErrno(errno);
        if (fd >= 0) {
            ::unlink(draft.c_str());
            ::close(fd);
        }
    } else {
        m_ticket = number;
        m_ticketFd = fd;
        const std::string value = std::to_string(number) + "\n";
        if (::pwrite(counter, value.data(), value.size(), 0) == ssize_t(value.size()))
            (void)::ftruncate(counter, off_t(value.size()));
    }
    ::close(counter);
    return rc;
}

bool OcrQueue::waitForOlder()
{
    std::vector<uint64_t> older = tickets(m_folder);
    older.erase(std::lower_bound(older.begin(), older.end(), m_ticket), older.end());
    for (auto it = older.rbegin(); it != older.rend(); ++it) {
        const std::string path = m_folder + ticketName(*it);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue; // gone to work meanwhile
        if (lockFile(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.c_str()); // its process died while waiting
            ::close(fd);
            continue;
        }
        // Alive: sleep until it stops waiting (it took a slot, or died).
        lockFile(fd, LOCK_SH);
        ::close(fd);
        return true;
    }
    return false;
}

bool OcrQueue::tryTakeSlot()
{
    for (int k = 0; k < m_slots; ++k) {
        const std::string path = m_folder + "slot-" + std::to_string(k);
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        if (lockFile(fd, LOCK_EX | LOCK_NB) == 0) {
            m_slotFd = fd;
            m_slot = k;
            return true;
        }
        ::close(fd);
    }
    return false;
}

void OcrQueue::dropTicket()
{
    if (m_ticketFd < 0)
        return;
    ::unlink((m_folder + ticketName(m_ticket)).c_str());
    ::close(m_ticketFd); // wakes the process waiting behind this one
    m_ticketFd = -1;
}

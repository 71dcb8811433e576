/*
 * Deletes hidden temporary files of the ".name.XXXXXX.tmp" form that this user left in a folder,
 * at most once per folder per process. isOwnTemporaryName checks the shape of a name. firstVisit
 * records folders by device and inode in a set shared by all threads under one mutex.
 * removeStaleTemporaries lists the folder through a single descriptor, so each stat and unlink
 * refers to that same folder.
 */
#include "XMStaleTemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <ctime>
#include <memory>
#include <mutex>
#include <set>

namespace xmbase {

namespace {

// Age in seconds since the last write below which a file is left alone.
constexpr time_t kStaleSeconds = 60;

struct DirCloser
{
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// Folders already looked through by this process, by device and inode so
// that two spellings of one folder count once.
bool firstVisit(const struct stat& folder)
{
    static std::mutex mutex;
    static std::set<std::pair<dev_t, ino_t>> visited;
    const std::lock_guard<std::mutex> lock(mutex);
    // The second member of insert's result is true only for a pair not yet in the set.
    return visited.insert({folder.st_dev, folder.st_ino}).second;
}

} // namespace

bool isOwnTemporaryName(const std::string& name)
{
    // "." + at least one character + "." + 6 random characters + ".tmp"
    constexpr size_t kRandom = 6;
    static const std::string suffix = ".tmp";
    // The shortest accepted name has 13 characters, such as ".a.abc123.tmp".
    if (name.size() < 1 + 1 + 1 + kRandom + suffix.size() || name[0] != '.' ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const size_t randomStart = name.size() - suffix.size() - kRandom;
    // For ".a.abc123.tmp", randomStart is 13-4-6 = 3, so name[2] must be the dot.
    if (name[randomStart - 1] != '.')
        return false;
    for (size_t i = randomStart; i < randomStart + kRandom; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

void removeStaleTemporaries(const std::string& dir)
{
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    std::unique_ptr<DIR, DirCloser> listing(::fdopendir(dirFd));
    if (!listing) {
        ::close(dirFd);
        return;
    }
    struct stat folder;
    // On a folder already seen this returns at once; the listing's closer still closes the
    // descriptor.
    if (::fstat(dirFd, &folder) != 0 || !firstVisit(folder))
        return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (!isOwnTemporaryName(name))
            continue;
        // A modification time in the future gives a negative age, so such a file is kept.
        struct stat st;
        // Never a link, a folder or another user's file.
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || now - st.st_mtime < kStaleSeconds)
            continue;
        ::unlinkat(dirFd, name.c_str(), 0);
    }
}

} // namespace xmbase

/*
 * Replaces a file whole. It writes the data to an exclusively created temporary file beside the
 * target, fsyncs it and renames it over the target. It then fsyncs the folder so that the rename
 * itself is on disk.
 */
#include "XMAtomicFile.h"

#include "XMBaseInternal.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xmbase {

bool writeAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte write counts as a failure, so the loop cannot spin forever.
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

void syncFolder(const std::string& dir)
{
    // Failures of the open and of fsync are ignored, so syncing is best effort only.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void syncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // The folder keeps its slash: "a/b" gives "a/", and "b" gives "" (the current folder).
    syncFolder(slash == std::string::npos ? "" : path.substr(0, slash + 1));
}

int replaceFileAtomically(const std::string& path, const std::string& data, mode_t newFileMode)
{
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty())
        return XM_INVALID_ARG;
    struct stat st;
    // The value & 07777 keeps only the permission bits; for example, an existing 0640 file stays
    // 0640.
    const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : newFileMode;
    std::string temp = dir + "." + name + ".XXXXXX.tmp";
    // The 4 skips the ".tmp" suffix, so only the XXXXXX before it is replaced.
    const int fd = ::mkostemps(temp.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return resultFromErrno(errno);
    ::fchmod(fd, mode);
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    // errno is saved before close can overwrite it.
    const int error = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(temp.c_str());
        // When only close fails, the result is the generic XM_FAILED.
        return written ? XM_FAILED : resultFromErrno(error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int rc = resultFromErrno(errno);
        ::unlink(temp.c_str());
        return rc;
    }
    syncFolder(dir);
    return XM_OK;
}

} // namespace xmbase

/*
 * Provides the output plumbing for the writers. FdSink buffers bytes on their way to a file
 * descriptor, and MemorySink collects them in memory. AtomicFile builds a replacement file in the
 * target's folder and renames it over the target on commit. SpillFile is an unnamed scratch file,
 * written through an FdSink and read back with pread. An AtomicFile is opened, filled through its
 * fd, then committed or abandoned; its destructor abandons anything not committed.
 */
#include "OutputFile.h"

#include "XMBase.h"
#include "XMErrno.h"
#include "XMFailPoint.h"
#include "XMStaleTemporaries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

namespace imgfmt::writer {

int resultFromErrno(int err)
{
    return xmbase::resultFromCommonErrno(err, XM_FAILED);
}

FdSink::FdSink(int fd, size_t bufferSize, bool writeBehind)
    : m_fd(fd), m_buffer(bufferSize), m_writeBehind(writeBehind)
{}

FdSink::~FdSink() = default;

// Retries on EINTR. A write of zero bytes is treated as ENOSPC, so the loop cannot spin. The error
// is kept in m_error, which makes later write and flush calls fail at once.
bool FdSink::writeAll(const unsigned char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = resultFromErrno(n < 0 ? errno : ENOSPC);
            return false;
        }
        data += n;
        size -= size_t(n);
        m_written += uint64_t(n);
        XMBase_FailPoint("output-partly-written");
    }
    // After each 4 MiB written, sync_file_range starts writeback of the bytes since the last kick,
    // without waiting for it to finish.
    constexpr uint64_t kWriteBehindStep = 4 << 20;
    if (m_writeBehind && m_written - m_kicked >= kWriteBehindStep) {
        ::sync_file_range(m_fd, off_t(m_kicked), off_t(m_written - m_kicked),
                          SYNC_FILE_RANGE_WRITE);
        m_kicked = m_written;
    }
    return true;
}

bool FdSink::write(const void* data, size_t size)
{
    if (m_error)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // position counts every byte accepted, whether buffered or written; SpillFile::flush reports
    // it as an offset.
    m_position += size;
    if (m_used + size <= m_buffer.size()) {
        std::memcpy(m_buffer.data() + m_used, bytes, size);
        m_used += size;
        return true;
    }
    // When the data does not fit, the buffer is emptied first to keep the byte order. With a 64
    // KiB buffer holding 60 KiB, a 10 KiB write flushes the 60 KiB and then buffers the 10 KiB.
    // Data at least the buffer's size goes straight to the file.
    if (!flush())
        return false;
    if (size >= m_buffer.size())
        return writeAll(bytes, size);
    std::memcpy(m_buffer.data(), bytes, size);
    m_used = size;
    return true;
}

bool FdSink::flush()
{
    if (m_error)
        return false;
    const bool ok = writeAll(m_buffer.data(), m_used);
    // The buffer is cleared even after a failure; the error stays recorded in m_error.
    m_used = 0;
    return ok;
}

bool MemorySink::write(const void* data, size_t size)
{
    try {
        const auto* bytes = static_cast<const unsigned char*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
        return true;
    } catch (const std::bad_alloc&) {
        m_error = XM_OUT_OF_MEMORY;
        return false;
    }
}

// The spill file goes in the target's folder. If any step fails, the AtomicFile is abandoned so no
// temporary is left behind, and name is set only on success.
int openTargetWithSpill(AtomicFile& file, SpillFile& spill, const char* target, std::string* name)
{
    std::string dir, base;
    int result = file.open(target);
    if (result == XM_OK && !splitPath(target, &dir, &base))
        result = XM_INVALID_ARG;
    if (result == XM_OK)
        result = spill.open(dir);
    if (result != XM_OK) {
        file.abandon();
        return result;
    }
    if (name)
        *name = std::move(base);
    return XM_OK;
}

// "scan.ofd" gives "." and "scan.ofd", and "/scan.ofd" gives "/" and "scan.ofd". An empty path, a
// trailing '/', or a last part of "." or ".." is refused.
bool splitPath(const std::string& path, std::string* dir, std::string* name)
{
    if (path.empty() || path.back() == '/')
        return false;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        *dir = ".";
        *name = path;
    } else {
        *dir = slash == 0 ? "/" : path.substr(0, slash);
        *name = path.substr(slash + 1);
    }
    return !name->empty() && *name != "." && *name != "..";
}

namespace {

// Six characters from 36 letters and digits, each from one random_device draw.
std::string randomSuffix()
{
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string s(6, 'x');
    for (char& c : s)
        c = digits[device() % 36];
    return s;
}

std::atomic<bool> anonymousAllowed{true};

// Anonymous files need /proc/self/fd to get a name later; without it the data
// could not be linked in.
bool canLinkAnonymous()
{
    return anonymousAllowed && ::access("/proc/self/fd", X_OK) == 0;
}

std::string joinPath(const std::string& dir, const std::string& name)
{
    // Avoids a double slash for names in the root folder.
    return dir == "/" ? "/" + name : dir + "/" + name;
}

// A symbolic link is followed, so that saving through it updates the file it
// names and keeps the link.
std::string resolveTarget(const char* target)
{
    struct stat st;
    if (::lstat(target, &st) == 0 && S_ISLNK(st.st_mode)) {
        char* real = ::realpath(target, nullptr);
        if (real) {
            std::string resolved(real);
            ::free(real);
            return resolved;
        }
    }
    return target;
}

} // namespace

AtomicFile::~AtomicFile()
{
    abandon();
}

void AtomicFile::allowAnonymousFiles(bool allow)
{
    anonymousAllowed = allow;
}

int AtomicFile::open(const char* target)
{
    // Any file from an earlier open is dropped first, so an AtomicFile can be reused.
    abandon();
    if (!target || !*target)
        return XM_INVALID_ARG;
    m_target = resolveTarget(target);
    if (!splitPath(m_target, &m_dir, &m_name))
        return XM_INVALID_ARG;
    struct stat st;
    if (::stat(m_target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return XM_ACCESS_DENIED;
        // A file its owner made read-only is not replaced, although the
        // rename would be allowed by the folder's permissions alone. The
        // mode bits decide even for root, as the user who set them expects.
        if ((st.st_mode & 0222) == 0 || ::access(m_target.c_str(), W_OK) != 0)
            return XM_ACCESS_DENIED;
        // The existing permission bits are kept so they can be applied to the replacement file.
        m_mode = int(st.st_mode & 07777);
    }
    if (::stat(m_dir.c_str(), &st) != 0)
        return resultFromErrno(errno);
    if (!S_ISDIR(st.st_mode))
        return XM_FILE_NOT_EXIST;
    // Temporaries left behind in this folder are cleared before a new one is made.
    xmbase::removeStaleTemporaries(m_dir);
    // An unnamed O_TMPFILE file is tried first. If that fails, for instance on a filesystem
    // without O_TMPFILE support, a hidden named temporary is created instead.
    const int anonymous = canLinkAnonymous() ? openAnonymous() : XM_FAILED;
    return anonymous == XM_OK ? XM_OK : openNamed();
}

int AtomicFile::openAnonymous()
{
    m_fd = ::open(m_dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (m_fd < 0)
        return resultFromErrno(errno);
    m_anonymous = true;
    // fchmod sets the mode exactly, because the 0666 given to open is reduced by the umask.
    if (m_mode >= 0)
        ::fchmod(m_fd, mode_t(m_mode));
    return XM_OK;
}

int AtomicFile::openNamed()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Names look like ".scan.ofd.k3x9q1.tmp". O_EXCL makes a collision fail with EEXIST, and
        // the loop then retries with a new suffix, up to 100 times.
        const std::string path = joinPath(m_dir, "." + m_name + "." + randomSuffix() + ".tmp");
        m_fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_tempPath = path;
            m_anonymous = false;
            if (m_mode >= 0)
                ::fchmod(m_fd, mode_t(m_mode));
            return XM_OK;
        }
        if (errno != EEXIST)
            return resultFromErrno(errno);
    }
    return XM_FAILED;
}

int AtomicFile::linkAnonymous(std::string* linkedName)
{
    const std::string procPath = "/proc/self/fd/" + std::to_string(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = joinPath(m_dir, "." + m_name + "." + randomSuffix() + ".tmp");
        // AT_SYMLINK_FOLLOW makes linkat link the file that the /proc entry refers to, which gives
        // the unnamed file a name in the target's folder.
        if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            *linkedName = path;
            return XM_OK;
        }
        if (errno != EEXIST)
            return resultFromErrno(errno);
    }
    return XM_FAILED;
}

int AtomicFile::commit()
{
    if (m_fd < 0)
        return XM_INVALID_ARG;
    XMBase_FailPoint("output-before-commit");
    // The data is synced before it gets any name in the folder. On failure the temporary is
    // dropped and the target is left untouched.
    if (::fsync(m_fd) != 0) {
        const int result = resultFromErrno(errno);
        abandon();
        return result;
    }
    if (m_anonymous) {
        const int linked = linkAnonymous(&m_tempPath);
        if (linked != XM_OK) {
            abandon();
            return linked;
        }
    }
    XMBase_FailPoint("output-before-rename");
    ::close(m_fd);
    m_fd = -1;
    if (::rename(m_tempPath.c_str(), m_target.c_str()) != 0) {
        const int result = resultFromErrno(errno);
        abandon();
        return result;
    }
    // The folder is not synced: after a crash the rename may be lost, which
    // leaves the previous file, complete. The data itself was synced above,
    // so the new name never shows an empty or partial file.
    m_tempPath.clear();
    return XM_OK;
}

// Can be called any number of times: it closes the descriptor if one is open and deletes the named
// temporary if there is one. An unnamed file disappears when its descriptor is closed.
void AtomicFile::abandon()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
    m_anonymous = false;
}

SpillFile::~SpillFile()
{
    // The sink refers to the descriptor, so it is released before the descriptor is closed.
    m_sink.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

int SpillFile::open(const std::string& dir)
{
    // Mode 0600 limits the scratch data to its owner.
    m_fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            const std::string path = joinPath(dir, ".spill." + randomSuffix() + ".tmp");
            m_fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
            // The named fallback is unlinked as soon as it is open, so the data lives only as long
            // as the descriptor.
            if (m_fd >= 0)
                ::unlink(path.c_str());
            else if (errno != EEXIST)
                return resultFromErrno(errno);
        }
        if (m_fd < 0)
            return XM_FAILED;
    }
    m_sink = std::make_unique<FdSink>(m_fd);
    return XM_OK;
}

int SpillFile::flush(uint64_t* end)
{
    // Pushes the buffered bytes to the file and reports the offset reached; addPage uses this as a
    // page's start or end.
    if (!m_sink->flush())
        return m_sink->error();
    *end = m_sink->position();
    return XM_OK;
}

bool SpillFile::read(uint64_t offset, void* out, size_t size) const
{
    auto* bytes = static_cast<unsigned char*>(out);
    while (size > 0) {
        // pread leaves the file offset alone, so reading does not move where the sink's next write
        // lands. Reaching end of file before size bytes are read returns false.
        const ssize_t n = ::pread(m_fd, bytes, size, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= size_t(n);
        offset += uint64_t(n);
    }
    return true;
}

} // namespace imgfmt::writer

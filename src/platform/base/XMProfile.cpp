// Profile (INI) files. See XMProfileText.h for the text layout.
//
// Reads take no lock: a file is only ever replaced whole by rename(), so a
// reader sees either the old or the new file. Writes hold an exclusive flock
// on "<file>.lock" across read-modify-write, so writers in several threads or
// processes each see the others' keys; the new text goes to a hidden
// temporary file of a fresh name beside it (".<file>.XXXXXX.tmp", created
// exclusively), is flushed to disk and renamed over the file, so a crash or a kill at any
// moment leaves either the old or the new complete file.
//
// Nothing of a file the store did not read cleanly is lost by a write:
// - a file larger than kMaxProfileBytes is never rewritten (the write fails
//   and says why in the log), since only its beginning was read;
// - before a file with binary bytes or lines the store cannot parse is
//   rewritten, the original is kept beside it as "<file>.damaged-YYYYMMDD-
//   HHMMSS" (logged); the rewrite then leaves the damaged lines out, so the
//   copy is made once and the live file reads cleanly from then on.
#include "XMAtomicFile.h"
#include "XMBase.h"
#include "XMBaseInternal.h"
#include "XMProfileText.h"
#include "XMStaleTemporaries.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Settings files are small. This is far beyond any real one and still
// bounds the memory a read takes; a larger file is read only this far.
constexpr size_t kMaxProfileBytes = 128u << 20;

std::string resolvedPath(const char* file)
{
    struct stat st;
    if (::lstat(file, &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(file, nullptr)) {
            std::string path(real);
            std::free(real);
            return path;
        }
    }
    return file;
}

// Reads at most kMaxProfileBytes; *whole says whether that was the whole file.
int readAll(const std::string& path, std::string* content, bool* whole = nullptr)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return xmbase::resultFromErrno(errno);
    content->clear();
    char buf[65536];
    while (content->size() <= kMaxProfileBytes) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        content->append(buf, size_t(n));
    }
    ::close(fd);
    if (whole)
        *whole = content->size() <= kMaxProfileBytes;
    if (content->size() > kMaxProfileBytes)
        content->resize(kMaxProfileBytes);
    return XM_OK;
}

int replaceFile(const std::string& path, const std::string& text)
{
    const size_t slash = path.rfind('/');
    xmbase::removeStaleTemporaries(slash == std::string::npos ? "." : path.substr(0, slash + 1));
    // A new settings file is private: it may hold the administrator password.
    return xmbase::replaceFileAtomically(path, text, 0600);
}

bool writeNewFile(const std::string& path, const std::string& text, mode_t mode)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    const bool written = xmbase::writeAll(fd, text) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) {
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

// Keeps the file as it is now under a new name beside it: a second link to
// the same bytes, or a copy of content where links are not supported.
int keepDamagedCopy(const std::string& path, const std::string& content, const std::string& why)
{
    char stamp[32] = {};
    const time_t now = ::time(nullptr);
    struct tm local;
    ::localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    struct stat st;
    const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0600;
    for (int n = 1; n < 100; ++n) {
        const std::string copy =
            path + ".damaged-" + stamp + (n > 1 ? "-" + std::to_string(n) : "");
        bool kept = ::link(path.c_str(), copy.c_str()) == 0;
        if (!kept && errno == EEXIST)
            continue;
        if (!kept && errno != ENOENT) // no links here (EPERM, EXDEV, EMLINK ...)
            kept = writeNewFile(copy, content, mode);
        if (!kept && errno == EEXIST)
            continue;
        if (!kept) {
            const int rc = xmbase::resultFromErrno(errno);
            XMBase_WriteInfo(2, "Settings file %s: %s; no copy could be kept (%d), not rewritten",
                             path.c_str(), why.c_str(), rc);
            return rc;
        }
        xmbase::syncFolderOf(path);
        XMBase_WriteInfo(2, "Settings file %s: %s; the original is kept as %s", path.c_str(),
                         why.c_str(), copy.c_str());
        return XM_OK;
    }
    return XM_FAILED;
}

class WriteLock
{
public:
    explicit WriteLock(const std::string& path)
    {
        m_fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~WriteLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the flock
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    int error() const { return m_fd >= 0 ? XM_OK : xmbase::resultFromErrno(errno); }

private:
    int m_fd = -1;
};

// Runs edit on the file's text under the write lock and writes the result
// when edit reports a change. edit returns a result code and sets *changed.
int modifyProfile(const char* file, const std::function<int(xmbase::ProfileText&, bool*)>& edit)
{
    if (!file || !file[0])
        return XM_INVALID_ARG;
    const std::string path = resolvedPath(file);
    WriteLock lock(path);
    if (lock.error() != XM_OK)
        return lock.error();
    std::string content;
    bool whole = true;
    const int rc = readAll(path, &content, &whole);
    if (rc != XM_OK && rc != XM_FILE_NOT_EXIST)
        return rc;
    xmbase::ProfileText text(content);
    bool changed = false;
    const int result = edit(text, &changed);
    if (result != XM_OK || !changed)
        return result;
    if (!whole) {
        XMBase_WriteInfo(2,
                         "Settings file %s is larger than %zu MB; not rewritten, so that "
                         "nothing after that is lost",
                         path.c_str(), kMaxProfileBytes >> 20);
        return XM_FILE_DATA_ERROR;
    }
    if (const std::string why = text.damage(); !why.empty()) {
        if (const int kept = keepDamagedCopy(path, content, why); kept != XM_OK)
            return kept;
        text.dropDamagedLines();
    }
    return replaceFile(path, text.text());
}

bool readValue(const char* file, const char* section, const char* key, std::string* value)
{
    if (!file || !section || !key)
        return false;
    std::string content;
    if (readAll(resolvedPath(file), &content) != XM_OK)
        return false;
    return xmbase::ProfileText(content).value(section, key, value);
}

// Cuts text to fit size bytes with its zero, never inside a UTF-8 character.
size_t cutLength(const std::string& text, size_t size)
{
    if (text.size() < size)
        return text.size();
    size_t n = size - 1;
    for (int back = 0; back < 3 && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80;
         ++back)
        --n;
    if (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        n = size - 1; // not UTF-8 at all: cut at the byte
    return n;
}

} // namespace

extern "C" {

int XMBase_GetProfileString(const char* file, const char* section, const char* key,
                            const char* defaultValue, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return XM_INVALID_ARG;
    std::string value;
    if (!readValue(file, section, key, &value))
        value = defaultValue ? defaultValue : "";
    const size_t n = cutLength(value, size);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return n == value.size() ? XM_OK : XM_BUFFER_TOO_SMALL;
}

int XMBase_GetProfileInt(const char* file, const char* section, const char* key, int defaultValue,
                         int* value)
{
    if (!value)
        return XM_INVALID_ARG;
    std::string text;
    if (!readValue(file, section, key, &text)) {
        *value = defaultValue;
        return XM_OK;
    }
    // Decimal, leading digits only: "12px" is 12, a text without digits 0.
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    *value = int(parsed < INT_MIN ? INT_MIN : parsed > INT_MAX ? INT_MAX : parsed);
    return XM_OK;
}

int XMBase_SetProfileString(const char* file, const char* section, const char* key,
                            const char* value)
{
    if (!section || !xmbase::ProfileText::validSection(section))
        return XM_INVALID_ARG;
    if (!key)
        return XMBase_RemoveProfileSection(file, section);
    if (!xmbase::ProfileText::validKey(key))
        return XM_INVALID_ARG;
    return modifyProfile(file, [&](xmbase::ProfileText& text, bool* changed) {
        if (!value) {
            *changed = text.removeKey(section, key);
        } else {
            std::string old;
            *changed = !text.value(section, key, &old) || old != value;
            if (*changed)
                text.setValue(section, key, value);
        }
        return XM_OK;
    });
}

int XMBase_SetProfileInt(const char* file, const char* section, const char* key, int value)
{
    if (!key)
        return XM_INVALID_ARG;
    return XMBase_SetProfileString(file, section, key, std::to_string(value).c_str());
}

int XMBase_RemoveProfileSection(const char* file, const char* section)
{
    if (!section || !section[0])
        return XM_INVALID_ARG;
    return modifyProfile(file, [&](xmbase::ProfileText& text, bool* changed) {
        *changed = text.removeSection(section);
        return XM_OK;
    });
}

int XMBase_RenameProfileSection(const char* file, const char* oldSection, const char* newSection)
{
    if (!oldSection || !newSection || !xmbase::ProfileText::validSection(newSection))
        return XM_INVALID_ARG;
    return modifyProfile(file, [&](xmbase::ProfileText& text, bool* changed) {
        if (!text.hasSection(oldSection))
            return int(XM_FILE_NOT_EXIST);
        if (std::string(oldSection) == newSection)
            return int(XM_OK);
        if (!text.renameSection(oldSection, newSection))
            return int(XM_FAILED); // the new name is taken
        *changed = true;
        return int(XM_OK);
    });
}

} // extern "C"

// Folders, file-name helpers, folder and file removal, identifiers.
//
// The folders follow the desktop conventions of this platform:
//   configuration  $XDG_CONFIG_HOME/TalomaScan/   (default ~/.config/TalomaScan/)
//   information log $XDG_STATE_HOME/TalomaScan/log/ (default ~/.local/state/...)
//   documents      the user's XDG documents folder (QStandardPaths)
//   temporary      $TMPDIR, else /tmp
// The configuration and log folders carry the product's name, not the
// process name, so the tools and the application share one settings file.
#include "XMBase.h"
#include "XMBaseInternal.h"
#include "XMErrno.h"

#include <QStandardPaths>
#include <QUuid>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace xmbase {

namespace {
// Appended after the base folder. The trailing slash lets callers append names directly.
const char kProductFolder[] = "TalomaScan/";

std::string withSlash(std::string dir)
{
    // An empty string becomes "/", and "/home/a" becomes "/home/a/".
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

std::string xdgFolder(const char* variable, const char* fallbackUnderHome)
{
    // A relative or unset variable falls back to the home folder: with HOME=/home/a and
    // XDG_CONFIG_HOME unset, the result is "/home/a/.config/".
    std::string base = absoluteEnv(variable);
    if (base.empty())
        base = withSlash(homeFolder()) + fallbackUnderHome;
    return withSlash(base);
}

std::string executablePath()
{
    std::vector<char> buf(4096);
    // readlink does not add a terminating zero. The reserved byte and the explicit length n build
    // the string.
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return std::string();
    std::string path(buf.data(), size_t(n));
    // A replaced executable reads as "... (deleted)"; the name is still ours.
    static const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() &&
        path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    return path;
}

int removeEntry(const char* path, const struct stat*, int flag, struct FTW*)
{
    // With FTW_DEPTH, a folder arrives as FTW_DP only after its contents, so rmdir sees it empty.
    // A nonzero errno stops the walk, and nftw returns it.
    const int rc = (flag == FTW_DP) ? ::rmdir(path) : ::unlink(path);
    return rc == 0 ? 0 : errno;
}
} // namespace

int copyOut(const std::string& text, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return XM_INVALID_ARG;
    // The size counts the terminating zero, so "abc" needs 4. On failure the buffer is left as an
    // empty string rather than cut text.
    if (text.size() + 1 > size) {
        buffer[0] = '\0';
        return XM_BUFFER_TOO_SMALL;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return XM_OK;
}

int resultFromErrno(int error)
{
    switch (error) {
    case 0:
        return XM_OK;
    case ENAMETOOLONG:
    case EINVAL:
        return XM_INVALID_ARG;
    default:
        // Other codes go to the common mapping, with XM_FAILED as the fallback.
        return resultFromCommonErrno(error, XM_FAILED);
    }
}

std::string absoluteEnv(const char* name)
{
    const char* value = std::getenv(name);
    // Only absolute values count. A relative value is treated like an unset one.
    return (value && value[0] == '/') ? std::string(value) : std::string();
}

std::string homeFolder()
{
    std::string home = absoluteEnv("HOME");
    if (!home.empty())
        return home;
    // Order: HOME if absolute, then the password entry, then /tmp.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/tmp";
}

int makeDirs(const std::string& dir)
{
    if (dir.empty())
        return XM_INVALID_ARG;
    std::string path;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Creates each prefix in turn. For "/a/b/" it makes "/a", then "/a/b", then "/a/b/" once
        // pos reaches npos. The first search starts at 1, so a leading slash never yields an empty
        // step.
        pos = dir.find('/', pos + 1);
        path = dir.substr(0, pos);
        if (path.empty() || path == "/")
            continue;
        // EEXIST is accepted for already present levels. It is also returned for a file with that
        // name, which the stat below catches.
        if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
            return resultFromErrno(errno);
    }
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0)
        return resultFromErrno(errno);
    // The final path must be a folder, not a file that blocked mkdir.
    return S_ISDIR(st.st_mode) ? XM_OK : XM_FAILED;
}

std::string logFolder()
{
    // With HOME=/home/a and no XDG_STATE_HOME, this is "/home/a/.local/state/TalomaScan/log/".
    return xdgFolder("XDG_STATE_HOME", ".local/state") + kProductFolder + "log/";
}

} // namespace xmbase

using namespace xmbase;

extern "C" {

int XMBase_GetConfigPath(char* buffer, size_t size)
{
    return copyOut(xdgFolder("XDG_CONFIG_HOME", ".config") + kProductFolder, buffer, size);
}

int XMBase_GetLogFilePath(char* buffer, size_t size)
{
    return copyOut(logFolder(), buffer, size);
}

int XMBase_GetDocumentsPath(char* buffer, size_t size)
{
    // An empty Qt answer falls back to "Documents" under the home folder.
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    std::string dir = docs.isEmpty() ? withSlash(homeFolder()) + "Documents" : docs.toStdString();
    return copyOut(withSlash(dir), buffer, size);
}

int XMBase_GetTmpPath(char* buffer, size_t size)
{
    std::string dir = absoluteEnv("TMPDIR");
    struct stat st;
    // TMPDIR must be absolute and name an existing folder. Otherwise /tmp is used.
    if (dir.empty() || ::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        dir = "/tmp";
    return copyOut(withSlash(dir), buffer, size);
}

int XMBase_GetProcessName(char* buffer, size_t size)
{
    std::string path = executablePath();
    // When there is no slash, rfind gives npos, and npos + 1 wraps to 0, so the whole string is
    // kept.
    std::string name = path.substr(path.rfind('/') + 1);
    if (name.empty())
        name = program_invocation_short_name;
    return copyOut(name, buffer, size);
}

int XMBase_GetModuleName(void* module, char* buffer, size_t size)
{
    // Only a null module, meaning the running executable, is accepted.
    if (module)
        return XM_INVALID_ARG;
    const std::string path = executablePath();
    return path.empty() ? XM_FAILED : copyOut(path, buffer, size);
}

int XMBase_GetFilePath(const char* file, char* buffer, size_t size)
{
    if (!file)
        return XM_INVALID_ARG;
    const std::string path(file);
    const size_t slash = path.rfind('/');
    // "/a/b.txt" gives "/a/"; a name without a slash gives "".
    return copyOut(slash == std::string::npos ? std::string() : path.substr(0, slash + 1), buffer,
                   size);
}

int XMBase_GetFileName(const char* file, char* buffer, size_t size)
{
    if (!file)
        return XM_INVALID_ARG;
    const std::string path(file);
    // "/a/b.txt" gives "b.txt"; a path ending in a slash gives "".
    return copyOut(path.substr(path.rfind('/') + 1), buffer, size);
}

int XMBase_GetFileSuffix(const char* file, char* buffer, size_t size)
{
    if (!file)
        return XM_INVALID_ARG;
    const std::string path(file);
    const std::string name = path.substr(path.rfind('/') + 1);
    // The last dot wins: "x.tar.gz" gives "gz".
    const size_t dot = name.rfind('.');
    // A leading dot names a hidden file; it does not start a suffix.
    return copyOut(dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1),
                   buffer, size);
}

int XMBase_CreateDir(const char* dir)
{
    if (!dir || !dir[0])
        return XM_INVALID_ARG;
    return makeDirs(dir);
}

int XMBase_DeleteDir(const char* dir)
{
    if (!dir || !dir[0])
        return XM_INVALID_ARG;
    struct stat st;
    // lstat is used, so a link to a folder is refused as not a folder instead of being emptied.
    if (::lstat(dir, &st) != 0)
        return resultFromErrno(errno);
    if (!S_ISDIR(st.st_mode))
        return XM_INVALID_ARG;
    // Depth first, never following a link out of the folder.
    const int rc = ::nftw(dir, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    // A positive rc is the errno from removeEntry. A negative one is nftw's own failure.
    return rc == 0 ? XM_OK : rc > 0 ? resultFromErrno(rc) : XM_FAILED;
}

int XMBase_DeleteFile(const char* file)
{
    if (!file || !file[0])
        return XM_INVALID_ARG;
    struct stat st;
    // A link is unlinked itself and its target is left alone.
    if (::lstat(file, &st) == 0 && S_ISDIR(st.st_mode))
        return XM_INVALID_ARG;
    return ::unlink(file) == 0 ? XM_OK : resultFromErrno(errno);
}

int XMBase_GetUuid(char* buffer, size_t size)
{
    // Gives the 36-character lowercase form without braces, so the buffer needs 37 bytes.
    const QByteArray text = QUuid::createUuid().toByteArray(QUuid::WithoutBraces).toLower();
    return copyOut(text.toStdString(), buffer, size);
}

} // extern "C"

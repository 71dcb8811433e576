/*
 * Keeps what the layer knows about one device between runs: option values and a page count are
 * keys in one profile section named after the device, and scan lines go to a log file of their
 * own. Every path is built again from the base layer's folders on each call, so a DeviceRecords
 * holds nothing but the name. Each writer first creates the configuration or log folder the
 * profile or open call needs.
 */
#include "DeviceRecords.h"

#include "XMAtomicFile.h"
#include "XMBase.h"
#include "XMTwain.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace xmscan {

namespace {

const char kPageCountKey[] = "pages.count";

// A failing getter gives "", so the file name appended by the caller stands alone without a
// folder.
std::string folder(int (*get)(char*, size_t))
{
    char buffer[1024] = {};
    return get(buffer, sizeof buffer) == XM_OK ? std::string(buffer) : std::string();
}

// Gives a fixed 19-character stamp of the local time to the second, which starts each log line.
std::string localTime()
{
    const time_t now = time(nullptr);
    struct tm parts;
    localtime_r(&now, &parts);
    char text[32] = {};
    strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// Loops because write may accept fewer bytes than asked; any error ends it with false, and what
// was written by then stays in the file.
bool writeAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Appends the whole file to data; false when the file cannot be opened or a read fails, and data
// may by then hold part of the file.
bool readAll(const std::string& path, std::string* data)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
        data->append(buffer, n);
    const bool ok = !ferror(file);
    fclose(file);
    return ok;
}

} // namespace

DeviceRecords::DeviceRecords(std::string deviceName) : m_name(std::move(deviceName)) {}

std::string DeviceRecords::settingsFilePath()
{
    return folder(XMBase_GetConfigPath) + "scanners.ini";
}

// Example: "Scan/Jet 5" becomes "Scan_Jet_5", ".x" becomes "_.x" and "" becomes "_". The leading
// '_' keeps the log from being a hidden file and rules out "." and "..". The c < 128 test keeps
// out bytes above ASCII even where the locale calls them letters.
std::string DeviceRecords::safeFileName(const std::string& deviceName)
{
    std::string name;
    for (unsigned char c : deviceName)
        name += (std::isalnum(c) || c == '-' || c == '_' || c == '.') && c < 128 ? char(c) : '_';
    if (name.empty() || name[0] == '.')
        name.insert(name.begin(), '_');
    return name;
}

std::string DeviceRecords::logFilePath() const
{
    return folder(XMBase_GetLogFilePath) + "devices/" + safeFileName(m_name) + ".log";
}

bool DeviceRecords::rememberedOption(const std::string& option, std::string* value) const
{
    // A value no text can be stored as: the default marks "not remembered".
    static const char kMissing[] = "\n";
    char buffer[4096] = {};
    if (XMBase_GetProfileString(settingsFilePath().c_str(), m_name.c_str(), option.c_str(),
                                kMissing, buffer, sizeof buffer) != XM_OK ||
        std::string(buffer) == kMissing)
        return false;
    *value = buffer;
    return true;
}

int DeviceRecords::rememberOption(const std::string& option, const std::string& value) const
{
    const std::string folderPath = folder(XMBase_GetConfigPath);
    XMBase_CreateDir(folderPath.c_str());
    return XMBase_SetProfileString(settingsFilePath().c_str(), m_name.c_str(), option.c_str(),
                                   value.c_str());
}

// A missing key reads as "0"; text that is not a number parses as 0, and a negative count is
// raised to 0.
int64_t DeviceRecords::pageCount() const
{
    char buffer[32] = {};
    XMBase_GetProfileString(settingsFilePath().c_str(), m_name.c_str(), kPageCountKey, "0", buffer,
                            sizeof buffer);
    return std::max<long long>(0, std::strtoll(buffer, nullptr, 10));
}

// Zero or negative additions return XM_OK without touching the file.
int DeviceRecords::addPages(int64_t pages) const
{
    if (pages <= 0)
        return XM_OK;
    // Read and write are two profile calls: two processes scanning through
    // the same device at the same moment could lose a count, which the
    // device's own lock (one user at a time) rules out in practice.
    const std::string total = std::to_string(pageCount() + pages);
    XMBase_CreateDir(folder(XMBase_GetConfigPath).c_str());
    return XMBase_SetProfileString(settingsFilePath().c_str(), m_name.c_str(), kPageCountKey,
                                   total.c_str());
}

int DeviceRecords::clearPageCount() const
{
    XMBase_CreateDir(folder(XMBase_GetConfigPath).c_str());
    return XMBase_SetProfileString(settingsFilePath().c_str(), m_name.c_str(), kPageCountKey, "0");
}

int DeviceRecords::appendLog(const std::string& line) const
{
    const std::string path = logFilePath();
    // The folder keeps its trailing slash: ".../devices/a.log" gives ".../devices/".
    std::string dir = path.substr(0, path.rfind('/') + 1);
    if (XMBase_CreateDir(dir.c_str()) != XM_OK)
        return XM_ACCESS_DENIED;
    // One write of a whole line with O_APPEND: lines of two writers never mix.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return XM_ACCESS_DENIED;
    const bool ok = writeAll(fd, localTime() + " " + line + "\n");
    close(fd);
    return ok ? XM_OK : XM_FAILED;
}

int DeviceRecords::exportLog(const std::string& path) const
{
    // A path ending in '/' names a folder, so it is refused before anything is read.
    if (path.empty() || path.back() == '/')
        return XM_INVALID_ARG;
    std::string data;
    readAll(logFilePath(), &data); // no log yet: an empty file
    return xmbase::replaceFileAtomically(path, data, 0644);
}

} // namespace xmscan

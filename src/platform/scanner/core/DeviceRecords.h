// What the layer keeps about each device between runs, in files of the base
// layer's folders:
//   - remembered option values: "scanners.ini" in the configuration folder,
//     section = device name, key = option name, value as text;
//   - pages scanned through the device: the same section, key "pages.count"
//     (SANE option names never hold a dot, so it cannot meet an option);
//   - a scan log: one line per scan in "<log folder>/devices/<name>.log".
// The profile calls lock the file across processes and replace it whole.
#ifndef TALOMA_SCANNER_DEVICERECORDS_H
#define TALOMA_SCANNER_DEVICERECORDS_H

#include <cstdint>
#include <string>

namespace xmscan {

class DeviceRecords
{
public:
    explicit DeviceRecords(std::string deviceName);

    // The remembered value of an option, false when there is none.
    bool rememberedOption(const std::string& option, std::string* value) const;
    int rememberOption(const std::string& option, const std::string& value) const;

    int64_t pageCount() const;
    int addPages(int64_t pages) const;
    int clearPageCount() const;

    // Appends one line: local time, then the text.
    int appendLog(const std::string& line) const;
    // Copies the scan log to path (written beside it, then renamed). A device
    // that never scanned gives an empty file.
    int exportLog(const std::string& path) const;

    std::string logFilePath() const;
    static std::string settingsFilePath();
    // A file name for any device name: letters, digits, '.', '-' and '_' are
    // kept, everything else becomes '_'.
    static std::string safeFileName(const std::string& deviceName);

private:
    std::string m_name;
};

} // namespace xmscan

#endif

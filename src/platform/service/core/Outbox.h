// Reports that could not be sent (no service address, service unreachable)
// wait as JSON files in <configuration folder>/outbox/, a folder only the
// user can read. Each file is one request body, named
//   <milliseconds since 1970, 15 digits>-<counter>-<random>-<endpoint>.json
// so the names sort oldest first. Files are written beside and renamed into
// place, so a reader never sees half a report.
#ifndef TALOMA_OUTBOX_H
#define TALOMA_OUTBOX_H

#include <cstddef>
#include <string>
#include <vector>

class Outbox
{
public:
    // More waiting reports than this are refused: a service gone for good
    // must not fill the disk.
    static constexpr size_t kMaxFiles = 1000;
    static constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

    explicit Outbox(std::string folder) : m_folder(std::move(folder)) {}

    const std::string& folder() const { return m_folder; }
    // XM_OK or a base-layer result code.
    int put(const std::string& endpoint, const std::string& body) const;
    // Full paths, oldest first.
    std::vector<std::string> pending() const;

    static bool read(const std::string& file, std::string* endpoint, std::string* body);
    static bool isEndpoint(const std::string& name);

private:
    bool makeFolder() const;
    std::string newName(const std::string& endpoint) const;

    std::string m_folder;
};

#endif

// What the virtual scanner did, kept in memory and written out on request as
// its driver log. Any thread.
#ifndef TALOMA_SCANNER_VIRTUALACTIVITYLOG_H
#define TALOMA_SCANNER_VIRTUALACTIVITYLOG_H

#include <deque>
#include <mutex>
#include <string>

namespace xmscan {

class VirtualActivityLog
{
public:
    void add(const std::string& line);
    // Replaces path whole (written beside, then renamed). XM_OK,
    // XM_INVALID_ARG for an empty path, XMTWAIN_IO_ERROR when it cannot be written.
    int writeTo(const std::string& path) const;

private:
    static constexpr size_t kMaxLines = 20000; // the oldest lines go first
    mutable std::mutex m_mutex;
    std::deque<std::string> m_lines;
};

} // namespace xmscan

#endif

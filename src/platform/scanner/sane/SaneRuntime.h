// SANE for the whole process: sane_init when the first user needs it,
// sane_exit when the last one lets go, and the one lock every SANE call of the
// layer is made under (SANE back-ends are not written for concurrent calls).
// The exception is sane_cancel, which SANE allows from any thread while a read
// blocks, so a scan can be cancelled.
#ifndef TALOMA_SCANNER_SANERUNTIME_H
#define TALOMA_SCANNER_SANERUNTIME_H

#include <sane/sane.h>

#include <memory>
#include <mutex>
#include <string>

namespace xmscan {

class SaneRuntime
{
public:
    // Null when sane_init fails. Every SaneDevice holds one, so SANE stays up
    // while any device is open even after its back-end object is gone.
    static std::shared_ptr<SaneRuntime> acquire();
    ~SaneRuntime();

    std::recursive_mutex& lock() { return s_lock; }
    // "SANE 1.2.1", the version of the SANE library in use.
    std::string versionText() const;

    SaneRuntime(const SaneRuntime&) = delete;
    SaneRuntime& operator=(const SaneRuntime&) = delete;

private:
    SaneRuntime() = default;
    SANE_Int m_versionCode = 0;
    static std::recursive_mutex s_lock;
};

} // namespace xmscan

#endif

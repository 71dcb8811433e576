#include "SaneRuntime.h"

namespace xmscan {

std::recursive_mutex SaneRuntime::s_lock;

namespace {
std::mutex s_instanceMutex;
std::weak_ptr<SaneRuntime> s_instance;
} // namespace

std::shared_ptr<SaneRuntime> SaneRuntime::acquire()
{
    std::lock_guard<std::mutex> guard(s_instanceMutex);
    if (std::shared_ptr<SaneRuntime> existing = s_instance.lock())
        return existing;
    std::lock_guard<std::recursive_mutex> saneGuard(s_lock);
    std::shared_ptr<SaneRuntime> runtime(new SaneRuntime);
    if (sane_init(&runtime->m_versionCode, nullptr) != SANE_STATUS_GOOD) {
        // Nothing to exit: mark it so the destructor leaves SANE alone.
        runtime->m_versionCode = -1;
        return nullptr;
    }
    s_instance = runtime;
    return runtime;
}

SaneRuntime::~SaneRuntime()
{
    if (m_versionCode < 0)
        return;
    // Under the instance mutex, so a new user cannot sane_init between the
    // last release and this sane_exit.
    std::lock_guard<std::mutex> instanceGuard(s_instanceMutex);
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    sane_exit();
}

std::string SaneRuntime::versionText() const
{
    return "SANE " + std::to_string(SANE_VERSION_MAJOR(m_versionCode)) + "." +
           std::to_string(SANE_VERSION_MINOR(m_versionCode)) + "." +
           std::to_string(SANE_VERSION_BUILD(m_versionCode));
}

} // namespace xmscan

/*
 * Switches the calling thread's two permission-override capabilities off and on through the raw
 * capget and capset system calls; with version 3 these exchange two 32-bit words per set. The
 * constructor saves every set before dropping anything. The destructor writes them all back only
 * when a drop succeeded.
 */
#include "FilePermissionsEnforced.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool getCaps(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool setCaps(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

constexpr uint32_t kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

} // namespace

FilePermissionsEnforced::FilePermissionsEnforced()
{
    __user_cap_data_struct data[2] = {};
    if (!getCaps(data))
        return;
    for (int i = 0; i < 2; ++i) {
        m_saved[i][0] = data[i].effective;
        m_saved[i][1] = data[i].permitted;
        m_saved[i][2] = data[i].inheritable;
    }
    // Both capabilities are below 32, so they live in the first word.
    if ((data[0].effective & kOverrides) == 0) {
        m_active = true;
        return;
    }
    data[0].effective &= ~kOverrides;
    m_dropped = setCaps(data);
    m_active = m_dropped;
}

FilePermissionsEnforced::~FilePermissionsEnforced()
{
    if (!m_dropped)
        return;
    __user_cap_data_struct data[2] = {};
    for (int i = 0; i < 2; ++i) {
        data[i].effective = m_saved[i][0];
        data[i].permitted = m_saved[i][1];
        data[i].inheritable = m_saved[i][2];
    }
    setCaps(data);
}

/*
 * Lists and opens scanners through SANE. devices() and open() both get the process-wide
 * SaneRuntime through runtime(), which holds one shared reference for the backend's lifetime, and
 * make their SANE calls under the runtime's recursive lock. saneConnectionOf turns each device
 * name into a connection label, for listed devices and for devices opened directly by name. An
 * opened handle is wrapped in a SaneDevice that shares the runtime, so SANE stays initialized
 * while that device lives.
 */
#include "SaneBackend.h"

#include "SaneDevice.h"
#include "SaneRuntime.h"
#include "SaneStatus.h"
#include "XMTwain.h"

namespace xmscan {

namespace {

bool startsWith(const std::string& text, const char* prefix)
{
    // rfind starting at position 0 can only match at index 0, so this is a prefix test that never
    // searches the rest of the text.
    return text.rfind(prefix, 0) == 0;
}

} // namespace

std::string saneConnectionOf(const std::string& name)
{
    // Network markers are tested before USB ones, so "net:host:pixma:libusb:001:002" counts as
    // "network" while "pixma:libusb:001:002" counts as "USB".
    if (startsWith(name, "airscan:") || startsWith(name, "escl:") || startsWith(name, "net:") ||
        name.find("tcp ") != std::string::npos || name.find("://") != std::string::npos)
        return "network";
    if (name.find("libusb:") != std::string::npos || name.find("usb") != std::string::npos)
        return "USB";
    return std::string();
}

SaneBackend::SaneBackend() = default;
SaneBackend::~SaneBackend() = default;

std::shared_ptr<SaneRuntime> SaneBackend::runtime()
{
    // Acquired once and then kept; when acquire() returns null because sane_init failed, the next
    // call tries again.
    if (!m_runtime)
        m_runtime = SaneRuntime::acquire();
    return m_runtime;
}

std::vector<DeviceInfo> SaneBackend::devices()
{
    std::vector<DeviceInfo> found;
    std::shared_ptr<SaneRuntime> sane = runtime();
    if (!sane)
        return found;
    std::lock_guard<std::recursive_mutex> guard(sane->lock());
    const SANE_Device** list = nullptr;
    // SANE_FALSE for local_only asks for network devices as well as local ones.
    if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list)
        return found;
    for (const SANE_Device** d = list; *d; ++d) {
        DeviceInfo info;
        info.name = (*d)->name ? (*d)->name : "";
        info.vendor = (*d)->vendor ? (*d)->vendor : "";
        info.model = (*d)->model ? (*d)->model : "";
        info.type = (*d)->type ? (*d)->type : "";
        info.connection = saneConnectionOf(info.name);
        // A device without a name cannot be opened later, so it is left out of the list.
        if (!info.name.empty())
            found.push_back(info);
    }
    return found;
}

int SaneBackend::open(const std::string& name, std::unique_ptr<ScanDevice>* device)
{
    device->reset();
    std::shared_ptr<SaneRuntime> sane = runtime();
    if (!sane)
        return XMTWAIN_NO_DEVICE;
    SANE_Handle handle = nullptr;
    SANE_Status status;
    {
        std::lock_guard<std::recursive_mutex> guard(sane->lock());
        status = sane_open(name.c_str(), &handle);
    }
    if (status != SANE_STATUS_GOOD || !handle) {
        // INVAL, a plain failure, or GOOD with a null handle all become XMTWAIN_NO_DEVICE; other
        // statuses such as busy or access denied keep their own code.
        const int rc = saneStatusToResult(status);
        // "No such device" comes back as INVAL or a plain failure.
        return rc == XMTWAIN_INVALID_OPTION || rc == XM_FAILED || rc == XM_OK ? XMTWAIN_NO_DEVICE
                                                                              : rc;
    }
    DeviceInfo info;
    info.name = name;
    info.connection = saneConnectionOf(name);
    device->reset(new SaneDevice(sane, handle, info));
    return XM_OK;
}

} // namespace xmscan

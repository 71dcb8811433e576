/*
 * Lists the virtual device as the only device and opens it by its exact name; each successful open
 * makes a new VirtualDevice.
 */
#include "VirtualBackend.h"

#include "VirtualDevice.h"
#include "XMTwain.h"

namespace xmscan {

std::vector<DeviceInfo> VirtualBackend::devices()
{
    return {VirtualDevice::deviceInfo()};
}

int VirtualBackend::open(const std::string& name, std::unique_ptr<ScanDevice>* device)
{
    if (!device)
        return XM_INVALID_ARG;
    if (name != VirtualDevice::deviceInfo().name)
        return XMTWAIN_NO_DEVICE;
    *device = std::make_unique<VirtualDevice>();
    return XM_OK;
}

} // namespace xmscan

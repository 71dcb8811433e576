// The objects behind the XMTwainDSM and XMTwainDS handles, and the C++ entry
// the tests use to put their own back-ends behind the C calls.
#ifndef TALOMA_SCANNER_DEVICEMANAGER_H
#define TALOMA_SCANNER_DEVICEMANAGER_H

#include "ScanDevice.h"
#include "XMTwain.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace xmscan {

// Opens the device through the back-ends of dsm and makes its handle: the
// remembered option values are applied and the device is remembered as the
// last one used. known: what a listing said about it (may be null).
int openDevice(XMTwainDSM dsm, const std::string& name, const DeviceInfo* known, XMTwainDS* ds);
// Every device of every back-end: real scanners first, the virtual ones last.
std::vector<DeviceInfo> listDevices(XMTwainDSM dsm);
// A manager over the given back-ends instead of SANE and the virtual scanner.
XMTwainDSM createDeviceManager(std::vector<std::unique_ptr<ScanBackend>> backends,
                               uintptr_t window);

// The last device used, "" when none.
std::string rememberedDeviceName();

// "config.ini" of the base layer's configuration folder, where the last
// device used is remembered (section "device", key "lastDevice").
std::string configFilePath();

} // namespace xmscan

struct XMTwainDSMStruct
{
    uintptr_t window = 0;
    // Listed in this order; the built-in virtual back-end comes last.
    std::vector<std::unique_ptr<xmscan::ScanBackend>> backends;
    // The last listing, so a device chosen from it keeps its description.
    std::vector<xmscan::DeviceInfo> listed;
    // Back-ends are asked by one thread at a time.
    std::mutex mutex;
};

#endif

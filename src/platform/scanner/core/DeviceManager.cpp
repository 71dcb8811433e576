/*
 * Implements the device-manager calls of the scanner API on a list of back-ends, with SANE first
 * and the virtual back-end last. listDevices asks every back-end, puts real devices before virtual
 * ones and stores the result in dsm->listed under the manager's mutex. openDevice looks a name up
 * in that stored list, tries the back-ends in reverse order and, on success, applies the
 * remembered options and saves the device's name as the last one used. XMTwain_OpenDefaultDS tries
 * that remembered name before going through the list.
 */
#include "DeviceManager.h"

#include "DeviceRecords.h"
#include "OpenDevice.h"
#include "SaneBackend.h"
#include "VirtualBackend.h"

#include <algorithm>
#include <cstring>

namespace xmscan {

namespace {

const char kDeviceSection[] = "device";
const char kLastDeviceKey[] = "lastDevice";

} // namespace

std::string rememberedDeviceName()
{
    char buffer[1024] = {};
    // The empty default means a missing key gives an empty name.
    XMBase_GetProfileString(configFilePath().c_str(), kDeviceSection, kLastDeviceKey, "", buffer,
                            sizeof buffer);
    return buffer;
}

namespace {

void rememberLastDevice(const std::string& name)
{
    char folder[1024] = {};
    // Makes sure the config folder exists before the profile is written.
    if (XMBase_GetConfigPath(folder, sizeof folder) == XM_OK)
        XMBase_CreateDir(folder);
    XMBase_SetProfileString(configFilePath().c_str(), kDeviceSection, kLastDeviceKey, name.c_str());
}

void copyText(char* target, size_t size, const std::string& text)
{
    // Cut at a whole UTF-8 character so the entry stays valid text.
    size_t length = std::min(text.size(), size - 1);
    // Take "aé" (3 bytes) in a 3-byte field: length starts at 2, but text[2] is the second byte of
    // é, so length drops to 1 and only "a" is kept.
    while (length > 0 && length < text.size() && (text[length] & 0xC0) == 0x80)
        --length;
    std::memcpy(target, text.data(), length);
    target[length] = 0;
}

} // namespace

std::string configFilePath()
{
    char folder[1024] = {};
    XMBase_GetConfigPath(folder, sizeof folder);
    return std::string(folder) + "config.ini";
}

XMTwainDSM createDeviceManager(std::vector<std::unique_ptr<ScanBackend>> backends, uintptr_t window)
{
    XMTwainDSM dsm = new XMTwainDSMStruct;
    dsm->window = window;
    dsm->backends = std::move(backends);
    return dsm;
}

std::vector<DeviceInfo> listDevices(XMTwainDSM dsm)
{
    std::lock_guard<std::mutex> guard(dsm->mutex);
    // Real devices are collected apart from virtual ones, so the virtual scanner always ends the
    // list.
    std::vector<DeviceInfo> real, virtuals;
    for (auto& backend : dsm->backends) {
        for (DeviceInfo& info : backend->devices())
            (info.isVirtual ? virtuals : real).push_back(std::move(info));
    }
    real.insert(real.end(), virtuals.begin(), virtuals.end());
    // openDevice looks names up in this stored copy.
    dsm->listed = real;
    return real;
}

int openDevice(XMTwainDSM dsm, const std::string& name, const DeviceInfo* known, XMTwainDS* ds)
{
    *ds = nullptr;
    if (name.empty())
        return XMTWAIN_NO_DEVICE;
    std::unique_ptr<ScanDevice> device;
    int rc = XMTWAIN_NO_DEVICE;
    DeviceInfo listed;
    {
        std::lock_guard<std::mutex> guard(dsm->mutex);
        // Once known is set, later entries no longer match, so the first listed device with the
        // name wins. A known entry passed in by the caller is never replaced.
        for (const DeviceInfo& info : dsm->listed) {
            if (!known && info.name == name) {
                listed = info;
                known = &listed;
            }
        }
        // Last back-end first: the built-in one answers at once, where a SANE
        // back-end may search the network for a name it does not know.
        for (auto it = dsm->backends.rbegin(); it != dsm->backends.rend() && !device; ++it) {
            // With SANE then virtual, the virtual back-end is tried first. If it returns
            // XMTWAIN_NO_DEVICE and SANE returns XMTWAIN_BUSY, rc ends as XMTWAIN_BUSY.
            const int tried = (*it)->open(name, &device);
            // Keep the most telling failure (busy, denied) over "no such device".
            if (tried != XM_OK && (rc == XMTWAIN_NO_DEVICE || rc == XM_OK))
                rc = tried;
            // A success replaces any failure recorded from back-ends tried earlier.
            if (tried == XM_OK && device)
                rc = XM_OK;
        }
    }
    if (!device) {
        XMBase_WriteInfo(2, "scanner %s did not open: %d", name.c_str(), rc);
        // rc can be XM_OK here only if a back-end reported success without giving a device, and
        // that case is reported as no device.
        return rc == XM_OK ? XMTWAIN_NO_DEVICE : rc;
    }
    XMBase_WriteInfo(2, "scanner %s opened", name.c_str());
    *ds = new XMTwainDSStruct(std::move(device), known);
    (*ds)->applyRememberedOptions();
    // Every successful open, including an open by name, overwrites the remembered device.
    rememberLastDevice((*ds)->info.name);
    return XM_OK;
}

} // namespace xmscan

using namespace xmscan;

extern "C" {

int XMTwain_CreateDSM(uintptr_t window, XMTwainDSM* dsm)
{
    if (!dsm)
        return XM_INVALID_ARG;
    std::vector<std::unique_ptr<ScanBackend>> backends;
    backends.push_back(std::make_unique<SaneBackend>());
    backends.push_back(std::make_unique<VirtualBackend>());
    *dsm = createDeviceManager(std::move(backends), window);
    return XM_OK;
}

int XMTwain_DestroyDSM(XMTwainDSM dsm)
{
    // Deleting null is allowed, so a null handle also returns XM_OK.
    delete dsm;
    return XM_OK;
}

int XMTwain_OpenDSByName(XMTwainDSM dsm, const char* name, XMTwainDS* ds)
{
    if (!dsm || !name || !ds)
        return XM_INVALID_ARG;
    return openDevice(dsm, name, nullptr, ds);
}

int XMTwain_OpenDefaultDS(XMTwainDSM dsm, XMTwainDS* ds)
{
    if (!dsm || !ds)
        return XM_INVALID_ARG;
    *ds = nullptr;
    const std::string last = rememberedDeviceName();
    // A failure here is not returned; the device list below is tried instead.
    if (!last.empty() && openDevice(dsm, last, nullptr, ds) == XM_OK)
        return XM_OK;
    // The list has the real scanners first and the virtual scanner last, so
    // the first device that opens is the one to take.
    int rc = XMTWAIN_NO_DEVICE;
    for (const DeviceInfo& info : listDevices(dsm)) {
        if (info.name == last)
            continue; // just failed
        // Passing &info lets openDevice skip its lookup in the stored list.
        rc = openDevice(dsm, info.name, &info, ds);
        if (rc == XM_OK)
            return XM_OK;
    }
    // With an empty list this is XMTWAIN_NO_DEVICE. Otherwise it is the failure from the last
    // device tried.
    return rc;
}

int XMTwain_GetDSList(XMTwainDSM dsm, XMTwainDeviceEntry* entries, int32_t* count)
{
    if (!dsm || !count || *count < 0)
        return XM_INVALID_ARG;
    const std::vector<DeviceInfo> devices = listDevices(dsm);
    // Null entries means zero room, so only the count is filled in.
    const int32_t room = entries ? *count : 0;
    for (int32_t i = 0; i < room && i < int32_t(devices.size()); ++i) {
        XMTwainDeviceEntry& entry = entries[i];
        std::memset(&entry, 0, sizeof entry);
        copyText(entry.name, sizeof entry.name, devices[i].name);
        copyText(entry.vendor, sizeof entry.vendor, devices[i].vendor);
        copyText(entry.model, sizeof entry.model, devices[i].model);
        copyText(entry.type, sizeof entry.type, devices[i].type);
        copyText(entry.connection, sizeof entry.connection, devices[i].connection);
        entry.isVirtual = devices[i].isVirtual ? 1 : 0;
    }
    *count = int32_t(devices.size());
    if (!entries)
        return XM_OK;
    // With room for 2 and 3 devices, two entries are filled, *count becomes 3 and the result is
    // XM_BUFFER_TOO_SMALL.
    return int32_t(devices.size()) > room ? XM_BUFFER_TOO_SMALL : XM_OK;
}

} // extern "C"

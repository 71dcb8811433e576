// The entry points of an open device.
#include "OpenDevice.h"
#include "XMTwain.h"

#include <cstring>

using namespace xmscan;

namespace {

// All or nothing: "abc" needs a size of at least 4; anything less leaves an empty string and
// XM_BUFFER_TOO_SMALL. The caller must pass a size of at least 1, since buffer[0] is written.
int copyOut(const std::string& text, char* buffer, size_t size)
{
    if (text.size() + 1 > size) {
        buffer[0] = 0;
        return XM_BUFFER_TOO_SMALL;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return XM_OK;
}

// Cuts to at most size-1 bytes, then steps back over UTF-8 continuation bytes (10xxxxxx) so a
// multi-byte character is never split; a two-byte character with size 2 leaves an empty string.
// size must be at least 1.
void copyCut(char* target, size_t size, const std::string& text)
{
    size_t length = std::min(text.size(), size - 1);
    while (length > 0 && length < text.size() && (text[length] & 0xC0) == 0x80)
        --length;
    std::memcpy(target, text.data(), length);
    target[length] = 0;
}

// Calls that need the idle device.
template <typename Call> int withIdleDevice(XMTwainDS ds, Call call)
{
    if (!ds)
        return XM_INVALID_ARG;
    // Checked before locking, so a caller gets XMTWAIN_BUSY at once instead of waiting out the
    // whole scan while the scan thread holds deviceMutex.
    if (ds->scanning)
        return XMTWAIN_BUSY;
    std::lock_guard<std::recursive_mutex> guard(ds->deviceMutex);
    return call(*ds->device);
}

} // namespace

extern "C" {

int XMTwain_CloseDS(XMTwainDS ds)
{
    // A null handle is accepted, because deleting null does nothing.
    delete ds;
    return XM_OK;
}

int XMTwain_GetDSDeviceName(XMTwainDS ds, char* buffer, size_t size)
{
    if (!ds || !buffer || size == 0)
        return XM_INVALID_ARG;
    return copyOut(ds->info.name, buffer, size);
}

int XMTwain_GetDSDeviceCustomInfo(XMTwainDS ds, XMTwainDeviceCustomInfo* info)
{
    if (!ds || !info)
        return XM_INVALID_ARG;
    std::string vendor = ds->info.vendor;
    // Vendor and model are joined with a space, and either stands alone when the other is empty.
    if (!ds->info.model.empty())
        vendor += (vendor.empty() ? "" : " ") + ds->info.model;
    copyCut(info->vendor, sizeof info->vendor, vendor);
    copyCut(info->driverVersion, sizeof info->driverVersion, ds->device->driverVersion());
    return XM_OK;
}

int XMTwain_LoginDS(XMTwainDS ds, const char* user, const char* password)
{
    return withIdleDevice(ds, [&](ScanDevice& device) {
        return device.login(user ? user : "", password ? password : "");
    });
}

int XMTwain_LogoutDS(XMTwainDS ds)
{
    return withIdleDevice(ds, [](ScanDevice& device) { return device.logout(); });
}

int XMTwain_GetDSDriverLog(XMTwainDS ds, const char* path)
{
    // The path is checked before the handle, so a null path gives XM_INVALID_ARG even for a valid
    // device.
    if (!path || !path[0])
        return XM_INVALID_ARG;
    return withIdleDevice(ds, [&](ScanDevice& device) { return device.writeDriverLog(path); });
}

int XMTwain_GetDSDeviceLog(XMTwainDS ds, const char* path)
{
    if (!ds || !path)
        return XM_INVALID_ARG;
    // The device log and page count come from the layer's records, not the device, so these calls
    // are not refused while a scan runs.
    return ds->records.exportLog(path);
}

int XMTwain_ClearDSRollerCount(XMTwainDS ds)
{
    if (!ds)
        return XM_INVALID_ARG;
    const int rc = ds->records.clearPageCount();
    if (rc == XM_OK)
        ds->records.appendLog("page count cleared");
    return rc;
}

int XMTwain_GetDSRollerCount(XMTwainDS ds, int64_t* pages)
{
    if (!ds || !pages)
        return XM_INVALID_ARG;
    *pages = ds->records.pageCount();
    return XM_OK;
}

int XMTwain_SetDSOption(XMTwainDS ds, const char* name, const char* value)
{
    if (!ds || !name || !value)
        return XM_INVALID_ARG;
    return ds->setOptionText(name, value);
}

int XMTwain_GetDSOption(XMTwainDS ds, const char* name, char* buffer, size_t size)
{
    if (!ds || !name || !buffer || size == 0)
        return XM_INVALID_ARG;
    // Emptied first, so a failed lookup leaves an empty string, not old contents.
    buffer[0] = 0;
    std::string text;
    const int rc = ds->getOptionText(name, &text);
    return rc == XM_OK ? copyOut(text, buffer, size) : rc;
}

int XMTwain_EnableDS(XMTwainDS ds, int32_t showUI, uintptr_t window, XMTwainEventCallback onEvent,
                     void* eventParam, XMTwainImageCallback onImage, void* imageParam)
{
    if (!ds)
        return XM_INVALID_ARG;
    if (showUI) {
        if (ds->scanning)
            return XMTWAIN_BUSY;
        // The dialog runs first, and the scan starts only when it returns XM_OK.
        const int rc = XMTwain_EnableDSUIOnly(ds, window, nullptr, nullptr);
        if (rc != XM_OK)
            return rc;
    }
    return ds->startScan(false, {onEvent, eventParam, onImage, imageParam});
}

int XMTwain_EnableDSWithSingleScan(XMTwainDS ds, uintptr_t, XMTwainEventCallback onEvent,
                                   void* eventParam, XMTwainImageCallback onImage, void* imageParam)
{
    if (!ds)
        return XM_INVALID_ARG;
    return ds->startScan(true, {onEvent, eventParam, onImage, imageParam});
}

int XMTwain_DisableDS(XMTwainDS ds)
{
    if (!ds)
        return XM_INVALID_ARG;
    // Only joins when no scan runs; during a scan it returns XM_OK at once without waiting.
    if (!ds->scanning)
        ds->joinFinishedScans();
    return XM_OK;
}

int XMTwain_CancelDS(XMTwainDS ds)
{
    if (!ds)
        return XM_INVALID_ARG;
    ds->cancel();
    return XM_OK;
}

int XMTwain_GetDSScanResult(XMTwainDS ds, int32_t* result, int32_t* pagesDelivered)
{
    if (!ds)
        return XM_INVALID_ARG;
    // Either output pointer may be null, and only the non-null ones are written.
    if (result)
        *result = ds->lastResult;
    if (pagesDelivered)
        *pagesDelivered = ds->lastPages;
    return XM_OK;
}

} // extern "C"

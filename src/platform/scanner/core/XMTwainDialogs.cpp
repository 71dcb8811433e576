// The entry points that show the layer's dialogs, the only part of the layer
// that uses Qt Widgets.
#include "DeviceManager.h"
#include "OpenDevice.h"
#include "ScannerDialogs.h"
#include "XMTwain.h"

#include <QWidget>

using namespace xmscan;

extern "C" {

int XMTwain_EnableDSUIOnly(XMTwainDS ds, uintptr_t window, XMTwainEventCallback, void*)
{
    if (!ds)
        return XM_INVALID_ARG;
    if (ds->scanning)
        return XMTWAIN_BUSY;
    // Held for the whole dialog, so a scan cannot start while the operator edits options; each
    // value the dialog confirms goes to rememberValue. QWidget::find gives a null parent for a
    // handle it does not know.
    std::lock_guard<std::recursive_mutex> guard(ds->deviceMutex);
    return runSettingsDialog(
        *ds->device,
        [ds](const OptionDescriptor& option, const OptionValue& value) {
            ds->rememberValue(option, value);
        },
        QWidget::find(WId(window)));
}

int XMTwain_OpenSelectedDSEx(XMTwainDSM dsm, XMTwainDS* ds)
{
    if (!dsm || !ds)
        return XM_INVALID_ARG;
    *ds = nullptr;
    std::string chosen;
    const int rc = runDeviceChooser([dsm]() { return listDevices(dsm); }, rememberedDeviceName(),
                                    QWidget::find(WId(dsm->window)), &chosen);
    if (rc != XM_OK)
        return rc;
    return openDevice(dsm, chosen, nullptr, ds);
}

} // extern "C"

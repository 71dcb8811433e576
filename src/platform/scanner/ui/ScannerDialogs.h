// The scanner layer's own dialogs: the device chooser and the device
// settings dialog. They run modally on the calling (user-interface) thread.
#ifndef TALOMA_SCANNER_SCANNERDIALOGS_H
#define TALOMA_SCANNER_SCANNERDIALOGS_H

#include "ScanDevice.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace xmscan {

// Lists the devices that `discover` finds, calling it on a worker thread (at
// once, and again on "Search again") so that slow network discovery never
// blocks the window. XM_OK with *chosen set, or XMTWAIN_CANCELLED.
int runDeviceChooser(const std::function<std::vector<DeviceInfo>()>& discover,
                     const std::string& currentName, QWidget* parent, std::string* chosen);

// Edits the options of an open, idle device. Every value the operator sets is
// applied to the device at once (so inactive options and reloads follow the
// device) and handed to `remember` so that the layer stores it for the next
// time the device opens. XM_OK when accepted, XMTWAIN_CANCELLED otherwise (the
// values before the dialog are then applied again).
int runSettingsDialog(
    ScanDevice& device,
    const std::function<void(const OptionDescriptor&, const OptionValue&)>& remember,
    QWidget* parent);

} // namespace xmscan

#endif

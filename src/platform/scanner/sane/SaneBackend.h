// Scanners reached through SANE: local ones through their drivers and, with
// the airscan back-end, driverless network scanners.
#ifndef TALOMA_SCANNER_SANEBACKEND_H
#define TALOMA_SCANNER_SANEBACKEND_H

#include "ScanDevice.h"

#include <memory>

namespace xmscan {

class SaneRuntime;

class SaneBackend : public ScanBackend
{
public:
    SaneBackend();
    ~SaneBackend() override;

    // Slow with network back-ends (they wait for answers on the network).
    std::vector<DeviceInfo> devices() override;
    // Opens by name without listing first, so the last device used opens
    // without the wait of a discovery.
    int open(const std::string& name, std::unique_ptr<ScanDevice>* device) override;

private:
    std::shared_ptr<SaneRuntime> runtime();
    std::shared_ptr<SaneRuntime> m_runtime;
};

// How a device is reached, guessed from its SANE name ("airscan:...",
// "net:...", "...libusb:..."): "network", "USB" or "".
std::string saneConnectionOf(const std::string& name);

} // namespace xmscan

#endif

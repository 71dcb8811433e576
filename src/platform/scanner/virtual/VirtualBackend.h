// The back-end of the built-in virtual scanner: always exactly one device,
// "virtual:TalomaScan", found at once.
#ifndef TALOMA_SCANNER_VIRTUALBACKEND_H
#define TALOMA_SCANNER_VIRTUALBACKEND_H

#include "ScanDevice.h"

namespace xmscan {

class VirtualBackend : public ScanBackend
{
public:
    std::vector<DeviceInfo> devices() override;
    // XMTWAIN_NO_DEVICE for any other name.
    int open(const std::string& name, std::unique_ptr<ScanDevice>* device) override;
};

} // namespace xmscan

#endif

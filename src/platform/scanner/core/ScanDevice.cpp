#include "ScanDevice.h"

#include "XMTwain.h"

namespace xmscan {

// Most scanners have no sign-in and keep no log of their own; the layer's own
// records (scan log, page count) stand in for them where they can.
int ScanDevice::login(const std::string&, const std::string&)
{
    return XMTWAIN_NOT_SUPPORTED;
}

int ScanDevice::logout()
{
    return XMTWAIN_NOT_SUPPORTED;
}

int ScanDevice::writeDriverLog(const std::string&)
{
    return XMTWAIN_NOT_SUPPORTED;
}

} // namespace xmscan

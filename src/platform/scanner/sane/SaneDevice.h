// One open SANE device. Calls go through the process's SANE lock; cancel()
// may come from any thread and never waits for a read in progress.
#ifndef TALOMA_SCANNER_SANEDEVICE_H
#define TALOMA_SCANNER_SANEDEVICE_H

#include "SaneRuntime.h"
#include "ScanDevice.h"

#include <sane/sane.h>

#include <atomic>
#include <memory>

namespace xmscan {

class SaneDevice : public ScanDevice
{
public:
    SaneDevice(std::shared_ptr<SaneRuntime> runtime, SANE_Handle handle, DeviceInfo info);
    ~SaneDevice() override;

    DeviceInfo info() const override { return m_info; }
    std::vector<OptionDescriptor> options() override;
    int getOption(int index, OptionValue* value) override;
    int setOption(int index, const OptionValue& value, int* info) override;
    int setOptionAuto(int index, int* info) override;

    int start() override;
    int parameters(FrameParameters* parameters) override;
    int read(uint8_t* buffer, int maxLength, int* length) override;
    void cancel() override;

    std::string driverVersion() const override;

private:
    const SANE_Option_Descriptor* descriptor(int index);

    std::shared_ptr<SaneRuntime> m_runtime;
    SANE_Handle m_handle;
    DeviceInfo m_info;
    std::atomic<bool> m_cancelled{false};
};

} // namespace xmscan

#endif

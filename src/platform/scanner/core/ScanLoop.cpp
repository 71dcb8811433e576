#include "ScanLoop.h"

#include "FrameAssembler.h"
#include "XMHandles.h"
#include "XMTwain.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace xmscan {

namespace {

// Big enough that a page costs few calls, small enough that a cancel is seen
// soon.
constexpr int kReadChunk = 256 * 1024;

std::string lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

bool ScanLoop::isFeederSource(const std::string& source)
{
    const std::string s = lower(source);
    return s.find("adf") != std::string::npos || s.find("feeder") != std::string::npos ||
           s.find("duplex") != std::string::npos;
}

ScanLoop::ScanLoop(ScanDevice& device, const std::atomic<bool>& cancelRequested)
    : m_device(device), m_cancel(cancelRequested)
{}

void ScanLoop::readSettings()
{
    uint32_t resolution = 0;
    for (const OptionDescriptor& option : m_device.options()) {
        if (!option.active || option.type == OptionType::Group)
            continue;
        OptionValue value;
        const bool isNumber = option.type == OptionType::Int || option.type == OptionType::Fixed;
        if (option.name == "source" && option.type == OptionType::String &&
            m_device.getOption(option.index, &value) == XM_OK)
            m_feeder = isFeederSource(value.text);
        if (!isNumber ||
            (option.name != "resolution" && option.name != "x-resolution" &&
             option.name != "y-resolution") ||
            m_device.getOption(option.index, &value) != XM_OK || value.numbers.empty())
            continue;
        const uint32_t dpi = uint32_t(std::max(0L, std::lround(value.numbers.front())));
        if (option.name == "resolution")
            resolution = dpi;
        else if (option.name == "x-resolution")
            m_xDpi = dpi;
        else
            m_yDpi = dpi;
    }
    // Devices with separate x and y resolutions often leave y to follow x.
    if (!m_xDpi)
        m_xDpi = resolution;
    if (!m_yDpi)
        m_yDpi = resolution ? resolution : m_xDpi;
}

int ScanLoop::readFrame(FrameAssembler& assembler)
{
    FrameParameters parameters;
    int rc = m_device.parameters(&parameters);
    if (rc == XM_OK)
        rc = assembler.beginFrame(parameters);
    if (rc != XM_OK)
        return rc == XM_INVALID_ARG ? XMTWAIN_NOT_SUPPORTED : rc;
    for (;;) {
        if (m_cancel)
            return XMTWAIN_CANCELLED;
        uint8_t* room = assembler.reserve(kReadChunk);
        int length = 0;
        rc = m_device.read(room, kReadChunk, &length);
        if (rc != XM_OK)
            return rc;
        if (length == 0)
            return assembler.endFrame();
        assembler.commit(size_t(length));
    }
}

int ScanLoop::scanPage(XMImage* image)
{
    *image = nullptr;
    FrameAssembler& assembler = m_assembler;
    assembler.reset();
    for (;;) {
        if (m_cancel)
            return XMTWAIN_CANCELLED;
        int rc = m_device.start();
        if (rc == XM_OK)
            rc = readFrame(assembler);
        if (rc != XM_OK)
            return m_cancel ? XMTWAIN_CANCELLED : rc;
        if (assembler.pageComplete())
            break;
        // A three-pass page: the next colour follows after another start().
    }
    const int rc = assembler.takeImage(image);
    if (rc != XM_OK)
        return rc == XM_FILE_DATA_ERROR ? XMTWAIN_IO_ERROR : rc;
    XMBase_SetImageDpi(*image, m_xDpi, m_yDpi);
    return XM_OK;
}

ScanOutcome ScanLoop::run(bool singlePage, const PageSink& sink)
{
    ScanOutcome outcome;
    readSettings();
    for (;;) {
        XMImage raw = nullptr;
        const int rc = scanPage(&raw);
        if (rc == XMTWAIN_NO_DOCS && outcome.pages > 0) {
            break; // the feeder ran empty after its pages: the normal end
        }
        if (rc != XM_OK) {
            outcome.result = rc;
            break;
        }
        xm::ImagePtr page(raw);
        if (sink)
            sink(page.get());
        ++outcome.pages;
        if (singlePage || !m_feeder)
            break;
    }
    // Ends the batch: the device stops feeding and is ready for the next scan.
    m_device.cancel();
    return outcome;
}

} // namespace xmscan

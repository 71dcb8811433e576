#include "ScanLoop.h"

#include "FrameAssembler.h"
#include "XMHandles.h"
#include "XMTwain.h"

#include <algorithm>
#include <cctype>
#include <chrono>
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

void ScanLoop::produceMain(void* param)
{
    static_cast<ScanLoop*>(param)->produce();
}

// The device side: sheet after sheet, each handed over once the previous one
// has been taken, so the device scans sheet n+1 while sheet n is delivered.
void ScanLoop::produce()
{
    int result = XM_OK;
    int scanned = 0;
    for (;;) {
        {
            // Room for the next page (or a cancel, seen within a poll).
            std::unique_lock<std::mutex> lock(m_mutex);
            while (m_ready && !m_cancel)
                m_changed.wait_for(lock, std::chrono::milliseconds(50));
        }
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (m_spare)
                m_assembler.recycle(std::move(m_spare));
        }
        XMImage raw = nullptr;
        const int rc = scanPage(&raw);
        if (rc == XMTWAIN_NO_DOCS && scanned > 0)
            break; // the feeder ran empty after its pages: the normal end
        if (rc != XM_OK) {
            result = rc;
            break;
        }
        ++scanned;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_ready.reset(raw);
        }
        m_changed.notify_all();
        if (m_singlePage || !m_feeder)
            break;
    }
    // Ends the batch: the device stops feeding and is ready for the next scan.
    m_device.cancel();
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_produced = true;
        m_result = result;
    }
    m_changed.notify_all();
}

ScanOutcome ScanLoop::run(bool singlePage, const PageSink& sink)
{
    ScanOutcome outcome;
    readSettings();
    m_singlePage = singlePage;
    XMThread producer = nullptr;
    const int started = XMBase_OpenThread(produceMain, this, &producer);
    if (started != XM_OK) {
        outcome.result = started;
        return outcome;
    }
    bool dropped = false;
    for (;;) {
        xm::ImagePtr page;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_ready || m_produced; });
            if (!m_ready)
                break; // produced everything, all delivered
            page = std::move(m_ready);
        }
        m_changed.notify_all();
        // After a cancel, pages still on their way are not handed on.
        if (m_cancel) {
            dropped = true;
            continue;
        }
        if (sink)
            sink(page.get());
        ++outcome.pages;
        // The receiver is done with it: its memory serves the next page
        // (freeing and allocating a page on two threads costs more than the
        // copy itself).
        std::lock_guard<std::mutex> guard(m_mutex);
        m_spare = std::move(page);
    }
    XMBase_CloseThread(producer);
    outcome.result = m_result;
    if (outcome.result == XM_OK && dropped)
        outcome.result = XMTWAIN_CANCELLED;
    return outcome;
}

} // namespace xmscan

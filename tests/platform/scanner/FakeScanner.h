// A scripted scanner behind the layer's back-end interface: grey pages of
// known content, and a failure at a chosen page and step, so the scan loop's
// handling of every outcome can be driven from a test.
#ifndef TALOMA_TESTS_FAKESCANNER_H
#define TALOMA_TESTS_FAKESCANNER_H

#include "ScanDevice.h"
#include "XMTwain.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

struct FakeScript
{
    int sheets = 3;          // pages the feeder holds (the flatbed always has one)
    int failPage = -1;       // 0-based page that fails
    bool failInRead = false; // at its read instead of its start
    int failCode = XM_OK;
    std::map<std::string, int> refuse; // option name -> code setOption returns
    int readDelayMs = 0;               // a slow device, to cancel in mid-sheet
};

// Shared between the test and the devices it opens.
struct FakeState
{
    std::mutex mutex;
    std::vector<std::string> setCalls; // "name=value" in call order
    std::atomic<int> cancelCalls{0};
    std::atomic<int> listings{0};
};

class FakeDevice : public xmscan::ScanDevice
{
public:
    FakeDevice(std::string name, const FakeScript& script, FakeState& state)
        : m_name(std::move(name)), m_script(script), m_state(state)
    {}

    xmscan::DeviceInfo info() const override
    {
        xmscan::DeviceInfo d;
        d.name = m_name;
        d.vendor = "Fake";
        d.model = "Scripted";
        d.isVirtual = m_name.rfind("virtual:", 0) == 0;
        return d;
    }

    std::vector<xmscan::OptionDescriptor> options() override
    {
        using namespace xmscan;
        std::vector<OptionDescriptor> list(4);
        list[0].index = 1;
        list[0].name = "source";
        list[0].type = OptionType::String;
        list[0].constraint = OptionConstraint::StringList;
        list[0].strings = {"Flatbed", "ADF Front"};
        list[1].index = 2;
        list[1].name = "resolution";
        list[1].type = OptionType::Int;
        list[1].constraint = OptionConstraint::Range;
        list[1].min = 50;
        list[1].max = 600;
        list[2].index = 3;
        list[2].name = "mode";
        list[2].type = OptionType::String;
        list[2].constraint = OptionConstraint::StringList;
        list[2].strings = {"Gray", "Color"};
        list[3].index = 4;
        list[3].name = "three-pass";
        list[3].type = OptionType::Bool;
        list[3].active = m_values[2].text == "Color";
        return list;
    }

    int getOption(int index, xmscan::OptionValue* value) override
    {
        if (index < 1 || index > 4)
            return XMTWAIN_INVALID_OPTION;
        *value = m_values[index - 1];
        return XM_OK;
    }

    int setOption(int index, const xmscan::OptionValue& value, int* info) override
    {
        const std::string name = options()[size_t(index - 1)].name;
        {
            std::lock_guard<std::mutex> guard(m_state.mutex);
            m_state.setCalls.push_back(name + "=" +
                                       (value.text.empty() && !value.numbers.empty()
                                            ? std::to_string(int(value.numbers[0]))
                                            : value.text));
        }
        auto refused = m_script.refuse.find(name);
        if (refused != m_script.refuse.end())
            return refused->second;
        m_values[index - 1] = value;
        if (info)
            *info = name == "mode" ? xmscan::kInfoReloadOptions : 0;
        return XM_OK;
    }

    int setOptionAuto(int, int*) override { return XMTWAIN_NOT_SUPPORTED; }

    int start() override
    {
        const bool feeder = m_values[0].text == "ADF Front";
        if (feeder && m_page >= m_script.sheets)
            return XMTWAIN_NO_DOCS;
        if (m_page == m_script.failPage && !m_script.failInRead)
            return m_script.failCode;
        m_sent = 0;
        m_cancelled = false;
        return XM_OK;
    }

    int parameters(xmscan::FrameParameters* p) override
    {
        p->format = xmscan::FrameFormat::Gray;
        p->depth = 8;
        p->pixelsPerLine = kWidth;
        p->bytesPerLine = kWidth;
        p->lines = kLines;
        p->lastFrame = true;
        return XM_OK;
    }

    int read(uint8_t* buffer, int maxLength, int* length) override
    {
        *length = 0;
        if (m_script.readDelayMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_script.readDelayMs));
        if (m_cancelled)
            return XMTWAIN_CANCELLED;
        if (m_page == m_script.failPage && m_script.failInRead && m_sent >= kWidth)
            return m_script.failCode;
        const int left = kWidth * kLines - m_sent;
        if (left == 0) {
            ++m_page; // end of this page
            return XM_OK;
        }
        // One line per read, so a failure can come in the middle of a page.
        const int n = std::min({left, maxLength, kWidth});
        std::memset(buffer, m_page + 1, size_t(n));
        m_sent += n;
        *length = n;
        return XM_OK;
    }

    void cancel() override
    {
        m_cancelled = true;
        ++m_state.cancelCalls;
    }

    static constexpr int kWidth = 8;
    static constexpr int kLines = 4;

private:
    std::string m_name;
    FakeScript m_script;
    FakeState& m_state;
    xmscan::OptionValue m_values[4] = {{{}, "Flatbed"}, {{100}, ""}, {{}, "Gray"}, {{0}, ""}};
    int m_page = 0;
    int m_sent = 0;
    std::atomic<bool> m_cancelled{false}; // cancel() comes from any thread
};

class FakeBackend : public xmscan::ScanBackend
{
public:
    FakeBackend(std::vector<std::string> names, FakeState& state, FakeScript script = {})
        : m_names(std::move(names)), m_state(state), m_script(script)
    {}

    // Devices that are listed but refuse to open, with the code they give.
    std::map<std::string, int> failing;

    std::vector<xmscan::DeviceInfo> devices() override
    {
        ++m_state.listings;
        std::vector<xmscan::DeviceInfo> list;
        for (const std::string& name : m_names)
            list.push_back(FakeDevice(name, m_script, m_state).info());
        return list;
    }

    int open(const std::string& name, std::unique_ptr<xmscan::ScanDevice>* device) override
    {
        if (std::find(m_names.begin(), m_names.end(), name) == m_names.end())
            return XMTWAIN_NO_DEVICE;
        auto fail = failing.find(name);
        if (fail != failing.end())
            return fail->second;
        device->reset(new FakeDevice(name, m_script, m_state));
        return XM_OK;
    }

private:
    std::vector<std::string> m_names;
    FakeState& m_state;
    FakeScript m_script;
};

#endif

// The object behind an XMTwainDS handle: one open device, its records and
// its scan thread.
//
// Threads: the entry points may come from any thread. While a scan runs the
// scan thread owns the device (deviceMutex); other calls that need the device
// are refused with XMTWAIN_BUSY, except cancel(). The callbacks run on the
// scan thread; the finished event is sent after the scan state has ended, so
// a new scan may be started from it or from whatever it triggers.
#ifndef TALOMA_SCANNER_OPENDEVICE_H
#define TALOMA_SCANNER_OPENDEVICE_H

#include "DeviceRecords.h"
#include "ScanDevice.h"
#include "XMTwain.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct XMTwainDSStruct
{
    XMTwainDSStruct(std::unique_ptr<xmscan::ScanDevice> device, const xmscan::DeviceInfo* known);
    ~XMTwainDSStruct();

    struct ScanCallbacks
    {
        XMTwainEventCallback onEvent = nullptr;
        void* eventParam = nullptr;
        XMTwainImageCallback onImage = nullptr;
        void* imageParam = nullptr;
    };

    // XMTWAIN_BUSY while a scan runs.
    int startScan(bool singlePage, const ScanCallbacks& callbacks);
    void cancel();
    // Joins scan threads that have ended (never the calling thread).
    void joinFinishedScans();

    // Option access by name, for the entry points.
    int setOptionText(const std::string& name, const std::string& text);
    int getOptionText(const std::string& name, std::string* text);
    // Applied when the device opens: values remembered for it, in option
    // order, skipping what the device no longer offers or refuses.
    void applyRememberedOptions();
    // What the settings dialog hands back for remembering.
    void rememberValue(const xmscan::OptionDescriptor& option, const xmscan::OptionValue& value);

    std::unique_ptr<xmscan::ScanDevice> device;
    xmscan::DeviceInfo info;
    xmscan::DeviceRecords records;
    // Held by the scan thread for a whole scan and by other device calls.
    std::recursive_mutex deviceMutex;
    std::atomic<bool> scanning{false};
    std::atomic<int> lastResult{0};
    std::atomic<int> lastPages{0};

private:
    static void scanThreadMain(void* param);
    void runScan();
    void logScan(int result, int pages);

    struct ScanThread
    {
        XMTwainDSStruct* ds = nullptr;
        XMThread handle = nullptr;
        std::thread::id id; // set by the thread itself
    };

    std::mutex m_threadMutex; // guards m_threads
    std::vector<std::unique_ptr<ScanThread>> m_threads;
    std::atomic<bool> m_cancel{false};
    bool m_singlePage = false;
    ScanCallbacks m_callbacks;
};

#endif

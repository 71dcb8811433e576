/*
 * Holds the state of one open XMTwainDS handle. startScan claims the scanning flag and starts a
 * thread that runs runScan under deviceMutex, passes images and start and finish events to the
 * caller's callbacks, then adds the pages and a log line through DeviceRecords. Reading and
 * setting options go to the device under the same mutex and are refused while a scan runs; each
 * value set is remembered, and applyRememberedOptions sets those values again on a later open.
 * Ended scan threads are closed on the next startScan or in the destructor, except a thread that
 * is itself the caller.
 */
#include "OpenDevice.h"

#include "OptionText.h"
#include "ResultName.h"
#include "ScanLoop.h"
#include "XMBase.h"

#include <cstdio>

using namespace xmscan;

namespace {

// Profile keys for the device's vendor, model and type; like "pages.count" they hold a dot.
const char* const kInfoKeys[] = {"device.vendor", "device.model", "device.type"};

// The device's own description where the back-end has it; a device opened
// straight by name takes what an earlier listing said about it.
DeviceInfo completeInfo(const DeviceInfo& fromDevice, const DeviceInfo* known,
                        const DeviceRecords& records)
{
    // The listing's description comes first when there is one. Each empty field is filled from
    // what was remembered, and each known one is stored, so a device opened later by name alone
    // still gets its vendor, model and type.
    DeviceInfo info = known ? *known : fromDevice;
    if (info.name.empty())
        info.name = fromDevice.name;
    std::string* fields[] = {&info.vendor, &info.model, &info.type};
    for (int i = 0; i < 3; ++i) {
        if (fields[i]->empty())
            records.rememberedOption(kInfoKeys[i], fields[i]);
        else
            records.rememberOption(kInfoKeys[i], *fields[i]);
    }
    return info;
}

} // namespace

// records is built from device after the move, so device must be declared before records.
XMTwainDSStruct::XMTwainDSStruct(std::unique_ptr<ScanDevice> openedDevice, const DeviceInfo* known)
    : device(std::move(openedDevice)), records(device->info().name)
{
    info = completeInfo(device->info(), known, records);
}

// Cancels any scan, waits for the scan threads, and only then closes the device, under the mutex a
// scan holds.
XMTwainDSStruct::~XMTwainDSStruct()
{
    cancel();
    joinFinishedScans();
    std::lock_guard<std::recursive_mutex> guard(deviceMutex);
    device.reset();
}

// The id is stored under m_threadMutex, which startScan holds until this record is in m_threads.
void XMTwainDSStruct::scanThreadMain(void* param)
{
    ScanThread* thread = static_cast<ScanThread*>(param);
    {
        std::lock_guard<std::mutex> guard(thread->ds->m_threadMutex);
        thread->id = std::this_thread::get_id();
    }
    thread->ds->runScan();
}

// Records are taken out under the lock and closed outside it; a thread still waiting to store its
// id needs that lock, so closing it while the lock is held would never end.
void XMTwainDSStruct::joinFinishedScans()
{
    std::vector<std::unique_ptr<ScanThread>> toJoin;
    {
        std::lock_guard<std::mutex> guard(m_threadMutex);
        const std::thread::id self = std::this_thread::get_id();
        for (auto it = m_threads.begin(); it != m_threads.end();) {
            if ((*it)->id == self) {
                ++it; // called from a callback of that very scan: joined later
            } else {
                toJoin.push_back(std::move(*it));
                it = m_threads.erase(it);
            }
        }
    }
    for (auto& thread : toJoin)
        XMBase_CloseThread(thread->handle);
}

int XMTwainDSStruct::startScan(bool singlePage, const ScanCallbacks& callbacks)
{
    bool idle = false;
    // Only one caller can turn the flag from false to true; any other gets XMTWAIN_BUSY.
    if (!scanning.compare_exchange_strong(idle, true))
        return XMTWAIN_BUSY;
    joinFinishedScans();
    m_cancel = false;
    m_singlePage = singlePage;
    m_callbacks = callbacks;
    lastResult = XM_OK;
    lastPages = 0;
    auto thread = std::make_unique<ScanThread>();
    thread->ds = this;
    // Held until the record is listed, so the thread's first step (filling
    // in its id) finds it there.
    std::lock_guard<std::mutex> guard(m_threadMutex);
    const int rc = XMBase_OpenThread(scanThreadMain, thread.get(), &thread->handle);
    // On failure the flag is cleared so a later scan can start; the record is thrown away with the
    // local pointer.
    if (rc != XM_OK) {
        scanning = false;
        return rc;
    }
    m_threads.push_back(std::move(thread));
    return XM_OK;
}

void XMTwainDSStruct::cancel()
{
    // m_cancel is set first so a scan that is only starting still sees it; the device is told only
    // while a scan runs.
    m_cancel = true;
    if (scanning)
        device->cancel();
}

void XMTwainDSStruct::runScan()
{
    // A copy, so the finished event goes to this scan's callbacks even if it starts another scan
    // that replaces m_callbacks.
    const ScanCallbacks callbacks = m_callbacks;
    XMTwainDS self = this;
    ScanOutcome outcome;
    {
        std::lock_guard<std::recursive_mutex> guard(deviceMutex);
        if (callbacks.onEvent)
            callbacks.onEvent(self, XMTWAIN_EVENT_SCAN_STARTED, callbacks.eventParam);
        ScanLoop loop(*device, m_cancel);
        outcome = loop.run(m_singlePage, [&](XMImage image) {
            if (callbacks.onImage)
                callbacks.onImage(self, image, callbacks.imageParam);
        });
        // Pages and the log line are written before the flag clears, so a following scan finds
        // them already there.
        records.addPages(outcome.pages);
        logScan(outcome.result, outcome.pages);
        lastResult = outcome.result;
        lastPages = outcome.pages;
    }
    XMBase_WriteInfo(2, "scan on %s ended: %d pages, result %d", info.name.c_str(), outcome.pages,
                     outcome.result);
    // The scan state ends before the finished event, so whatever the event
    // sets off may start the next scan at once.
    scanning = false;
    if (callbacks.onEvent)
        callbacks.onEvent(self, XMTWAIN_EVENT_SCAN_FINISHED, callbacks.eventParam);
}

void XMTwainDSStruct::logScan(int result, int pages)
{
    char line[160];
    // snprintf cuts the line at 159 characters.
    std::snprintf(line, sizeof line, "scan%s pages=%d result=%d (%s)",
                  m_singlePage ? " single" : "", pages, result, resultName(result));
    records.appendLog(line);
}

namespace {

const OptionDescriptor* findOption(const std::vector<OptionDescriptor>& options,
                                   const std::string& name)
{
    for (const OptionDescriptor& option : options) {
        // Groups hold no value and are skipped; the first option with the name wins.
        if (option.name == name && option.type != OptionType::Group)
            return &option;
    }
    return nullptr;
}

} // namespace

int XMTwainDSStruct::setOptionText(const std::string& name, const std::string& text)
{
    // Refused rather than waiting for deviceMutex, which the scan thread holds for the whole scan.
    if (scanning)
        return XMTWAIN_BUSY;
    std::lock_guard<std::recursive_mutex> guard(deviceMutex);
    // A copy of the list, so option keeps pointing into it while the device reloads its own.
    const std::vector<OptionDescriptor> options = device->options();
    const OptionDescriptor* option = findOption(options, name);
    if (!option || !option->active || !option->settable)
        return XMTWAIN_INVALID_OPTION;
    OptionValue value;
    int rc = parseOptionValue(*option, text, &value);
    if (rc != XM_OK)
        return rc;
    int info = 0;
    rc = device->setOption(option->index, value, &info);
    // A button is pressed, not stored.
    if (rc != XM_OK || option->type == OptionType::Button)
        return rc;
    // What the device took (it may round to its steps) is what comes back
    // next time.
    OptionValue taken;
    rememberValue(*option, device->getOption(option->index, &taken) == XM_OK ? taken : value);
    return XM_OK;
}

int XMTwainDSStruct::getOptionText(const std::string& name, std::string* text)
{
    if (scanning)
        return XMTWAIN_BUSY;
    std::lock_guard<std::recursive_mutex> guard(deviceMutex);
    const std::vector<OptionDescriptor> options = device->options();
    const OptionDescriptor* option = findOption(options, name);
    // A button has no value to read.
    if (!option || !option->active || option->type == OptionType::Button)
        return XMTWAIN_INVALID_OPTION;
    OptionValue value;
    const int rc = device->getOption(option->index, &value);
    if (rc == XM_OK)
        *text = formatOptionValue(*option, value);
    return rc;
}

void XMTwainDSStruct::rememberValue(const OptionDescriptor& option, const OptionValue& value)
{
    // Unnamed options, groups and buttons have nothing to store under a name.
    if (option.name.empty() || option.type == OptionType::Group ||
        option.type == OptionType::Button)
        return;
    records.rememberOption(option.name, formatOptionValue(option, value));
}

void XMTwainDSStruct::applyRememberedOptions()
{
    std::lock_guard<std::recursive_mutex> guard(deviceMutex);
    std::vector<OptionDescriptor> options = device->options();
    // Positions stay put when a device reloads its options; only what is
    // active and the limits change, so the walk goes on at the same place.
    for (size_t i = 0; i < options.size(); ++i) {
        const OptionDescriptor& option = options[i];
        if (option.name.empty() || option.type == OptionType::Group ||
            option.type == OptionType::Button || !option.active || !option.settable)
            continue;
        std::string text;
        OptionValue value;
        // A remembered value that no longer parses, for example after a change of limits, is
        // skipped rather than set.
        if (!records.rememberedOption(option.name, &text) ||
            parseOptionValue(option, text, &value) != XM_OK)
            continue;
        int info = 0;
        if (device->setOption(option.index, value, &info) == XM_OK && (info & kInfoReloadOptions)) {
            std::vector<OptionDescriptor> reloaded = device->options();
            if (reloaded.size() != options.size())
                return; // the device rebuilt its list: stop rather than guess
            options = std::move(reloaded);
        }
    }
}

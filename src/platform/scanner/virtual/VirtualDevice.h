// The built-in virtual scanner: a document scanner with a flatbed and a
// duplex feeder that draws its pages (or feeds the images of a folder), so
// that scanning works, and can be tested, on a machine without a scanner.
//
// It behaves as a SANE device does: start() begins each page, read() hands out
// its lines, start() after the last sheet returns XMTWAIN_NO_DOCS, cancel()
// ends the scan (the next start() begins a new feeder load). A flatbed scan
// gives one page, a feeder load "page-count" sheets, a duplex load front and
// back of each. The "script" option feeds chosen pages and faults (see
// VirtualScript.h). One thread at a time, except cancel(): any thread, and
// a start() or read() under way returns XMTWAIN_CANCELLED at once.
#ifndef TALOMA_SCANNER_VIRTUALDEVICE_H
#define TALOMA_SCANNER_VIRTUALDEVICE_H

#include "ScanDevice.h"
#include "VirtualActivityLog.h"
#include "VirtualFolder.h"
#include "VirtualFrame.h"
#include "VirtualOptions.h"
#include "VirtualScript.h"

#include <QImage>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace xmscan {

class VirtualDevice : public ScanDevice
{
public:
    VirtualDevice();
    ~VirtualDevice() override;

    static DeviceInfo deviceInfo();

    DeviceInfo info() const override { return deviceInfo(); }
    std::vector<OptionDescriptor> options() override;
    int getOption(int index, OptionValue* value) override;
    int setOption(int index, const OptionValue& value, int* info) override;
    int setOptionAuto(int index, int* info) override;

    int start() override;
    int parameters(FrameParameters* parameters) override;
    int read(uint8_t* buffer, int maxLength, int* length) override;
    void cancel() override;

    // Signs in "user" with the password of config.ini [device] virtualPassword.
    int login(const std::string& user, const std::string& password) override;
    int logout() override;
    int writeDriverLog(const std::string& path) override;
    std::string driverVersion() const override { return "1.0"; }

private:
    struct Sheet
    {
        QImage front, back; // back only for duplex
        int number = 0;
    };

    int beginLoad();
    int nextSheet(Sheet* sheet);
    int scriptedSheet(int number, Sheet* sheet);
    int folderSheet(int number, Sheet* sheet);
    QImage generated(PageKind kind, int number) const;
    int endLoad(int code, const char* why);
    void setFrame(const QImage& page);
    bool waitScanTime(); // false when cancelled meanwhile

    VirtualOptions m_options;
    VirtualActivityLog m_log;
    std::atomic<bool> m_cancelled{false};
    std::mutex m_waitMutex;
    std::condition_variable m_wake;

    // The feeder load under way.
    bool m_loadActive = false;
    int m_loadEndCode = 0; // set when the load ended (empty feeder or a fault)
    VirtualSettings m_load;
    VirtualScript m_script;
    VirtualFolder m_folder;
    size_t m_scriptPos = 0;
    int m_sheetsFed = 0;
    QImage m_pendingBack;
    int m_flatbedFolderTurn = 0; // repeated flatbed scans walk through the folder

    VirtualFrame m_frame;
    size_t m_readPos = 0;
    bool m_frameReady = false;
    bool m_signedIn = false;
};

} // namespace xmscan

#endif

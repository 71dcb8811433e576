// The back-end interface behind the scanner layer's entry points.
//
// Two back-ends implement it: SANE (sane/) and the built-in virtual scanner
// (virtual/). Its shape follows SANE on purpose: a device describes its
// options, takes values, and delivers each page as one or more frames of raw
// lines. The scan loop, the frame-to-image conversion, the per-device records
// (scan log, page count) and the remembered option values live once in the
// layer and serve both back-ends.
//
// Threads: a ScanDevice is used by one thread at a time (the layer serialises
// calls), except cancel(), which any thread may call while a scan runs.
#ifndef TALOMA_SCANNER_SCANDEVICE_H
#define TALOMA_SCANNER_SCANDEVICE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace xmscan {

struct DeviceInfo
{
    std::string name; // unique, what open() takes
    std::string vendor;
    std::string model;
    std::string type;       // "flatbed scanner", "virtual device"...
    std::string connection; // "USB", "network", "virtual"...
    bool isVirtual = false;
};

enum class OptionType
{
    Bool,
    Int,
    Fixed,
    String,
    Button,
    Group
};
enum class OptionConstraint
{
    None,
    Range,
    WordList,
    StringList
};
enum class OptionUnit
{
    None,
    Pixel,
    Bit,
    Mm,
    Dpi,
    Percent,
    Microsecond
};

struct OptionDescriptor
{
    int index = 0;     // position in the device's option list
    std::string name;  // "resolution"; empty for groups
    std::string title; // shown to the operator
    std::string description;
    std::string group; // title of the group the option sits in
    OptionType type = OptionType::Int;
    OptionUnit unit = OptionUnit::None;
    int valueCount = 1; // numbers in the value (arrays such as gamma tables)
    OptionConstraint constraint = OptionConstraint::None;
    double min = 0, max = 0, quant = 0; // Range
    std::vector<double> words;          // WordList
    std::vector<std::string> strings;   // StringList
    bool active = true;                 // false: SANE_CAP_INACTIVE
    bool settable = true;               // SANE_CAP_SOFT_SELECT
    bool advanced = false;              // SANE_CAP_ADVANCED
    bool automatic = false;             // SANE_CAP_AUTOMATIC
};

// A value: numbers for Bool/Int/Fixed (Bool as 0/1), text for String.
struct OptionValue
{
    std::vector<double> numbers;
    std::string text;
};

// What setOption() reports back, as SANE's info flags.
enum SetOptionInfo
{
    kInfoInexact = 1,
    kInfoReloadOptions = 2,
    kInfoReloadParams = 4
};

enum class FrameFormat
{
    Gray,
    Rgb,
    Red,
    Green,
    Blue
};

struct FrameParameters
{
    FrameFormat format = FrameFormat::Gray;
    bool lastFrame = true;
    int bytesPerLine = 0;
    int pixelsPerLine = 0;
    int lines = -1; // -1: not known in advance (hand scanners, some feeders)
    int depth = 8;  // 1, 8 or 16
};

// Results use the layer's codes (XM_OK, XMTWAIN_*). readFrame() returns
// XMTWAIN_NO_DOCS from start() when the feeder is empty.
class ScanDevice
{
public:
    virtual ~ScanDevice() = default;

    virtual DeviceInfo info() const = 0;
    virtual std::vector<OptionDescriptor> options() = 0;
    virtual int getOption(int index, OptionValue* value) = 0;
    virtual int setOption(int index, const OptionValue& value, int* info) = 0;
    virtual int setOptionAuto(int index, int* info) = 0;

    // One frame: start() then parameters() then read() until *length is 0
    // with XM_OK (end of frame). Repeat start() for the next frame of a
    // three-pass page and for the next page.
    virtual int start() = 0;
    virtual int parameters(FrameParameters* parameters) = 0;
    virtual int read(uint8_t* buffer, int maxLength, int* length) = 0;
    // Ends the current scan (between pages, or at once from another thread).
    virtual void cancel() = 0;

    // What only some devices know. The defaults say "not supported".
    virtual int login(const std::string& user, const std::string& password);
    virtual int logout();
    virtual int writeDriverLog(const std::string& path);
    virtual std::string driverVersion() const { return std::string(); }
};

class ScanBackend
{
public:
    virtual ~ScanBackend() = default;
    // May block for seconds (network discovery).
    virtual std::vector<DeviceInfo> devices() = 0;
    virtual int open(const std::string& name, std::unique_ptr<ScanDevice>* device) = 0;
};

} // namespace xmscan

#endif

// The option table of the built-in virtual scanner and its rules.
//
// Names, types and constraints follow SANE so that the settings dialog and
// XMTwain_SetDSOption treat the virtual scanner like a real one: values that
// fall outside a range are clamped (reported as inexact), string lists match
// without regard to case, inactive options refuse values, and changing the
// source, the mode or the content reports that the options must be reloaded.
//
// Plain data: one thread at a time (the device serialises its callers).
#ifndef TALOMA_SCANNER_VIRTUALOPTIONS_H
#define TALOMA_SCANNER_VIRTUALOPTIONS_H

#include "ScanDevice.h"

#include <string>
#include <vector>

namespace xmscan {

// What one scan uses, read once when a feeder load begins.
struct VirtualSettings
{
    std::string source; // "Flatbed", "ADF Front", "ADF Duplex"
    std::string mode;   // "Color", "Gray", "Lineart"
    int resolution = 200;
    double tlX = 0, tlY = 0, brX = 0, brY = 0; // mm
    int brightness = 0, contrast = 0;
    std::string content; // "generated", "folder"
    std::string folder;
    int pageCount = 5;
    std::string script;
    int readDelayMs = 0;

    bool flatbed() const { return source == "Flatbed"; }
    bool duplex() const { return source == "ADF Duplex"; }
};

class VirtualOptions
{
public:
    VirtualOptions();

    // The descriptors with their active states as the current values make them.
    std::vector<OptionDescriptor> descriptors() const;
    int get(int index, OptionValue* value) const;
    int set(int index, const OptionValue& value, int* info);
    int indexOf(const std::string& name) const; // -1 when unknown
    VirtualSettings settings() const;

    // Convenience for the layer's own callers and tests.
    int setByName(const std::string& name, const OptionValue& value, int* info = nullptr);

private:
    bool isActive(const OptionDescriptor& option) const;
    const std::string& text(const char* name) const;
    double number(const char* name) const;
    int constrain(const OptionDescriptor& option, const OptionValue& in, OptionValue* out,
                  int* info) const;

    std::vector<OptionDescriptor> m_options;
    std::vector<OptionValue> m_values;
};

} // namespace xmscan

#endif

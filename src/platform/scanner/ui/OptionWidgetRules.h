// Which widget edits a device option, and the scan-area presets: the rules of
// the settings dialog, kept apart from the widgets so tests call them directly.
#ifndef TALOMA_SCANNER_OPTIONWIDGETRULES_H
#define TALOMA_SCANNER_OPTIONWIDGETRULES_H

#include "ScanDevice.h"

#include <string>
#include <vector>

namespace xmscan {

enum class OptionWidgetKind
{
    None,          // groups, and arrays (gamma tables) that a single field cannot edit
    CheckBox,      // bool
    SpinBox,       // int
    DoubleSpinBox, // fixed
    NumberCombo,   // int or fixed with a word list
    TextCombo,     // string list
    LineEdit,      // free string
    PushButton     // button
};

struct OptionWidgetPlan
{
    OptionWidgetKind kind = OptionWidgetKind::None;
    bool slider = false;   // a range of at most 1000 steps also gets a slider
    double step = 1;       // spin box and slider step
    int decimals = 0;      // for fixed values
    bool enabled = true;   // follows the option's active state
    bool readOnly = false; // shown, but the device does not take values
};

class OptionWidgetRules
{
public:
    static OptionWidgetPlan plan(const OptionDescriptor& option);
    // The options shown first, in this order; -1 for the others.
    static int commonRank(const std::string& name);
    static bool isGeometry(const std::string& name);
    static const char* unitSuffix(OptionUnit unit);
};

struct ScanArea
{
    double tlX = 0, tlY = 0, brX = 0, brY = 0; // mm
};

// The bed's bounds, from the ranges of tl-x/tl-y (minimum) and br-x/br-y (maximum).
struct ScanBed
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

class PaperSizes
{
public:
    struct Paper
    {
        const char* name;
        double width, height; // mm, portrait
    };
    static const std::vector<Paper>& papers(); // A4, A5, Letter, Legal, B5
    // The papers that fit on the bed, then "Maximum" and "Custom".
    static std::vector<std::string> choices(const ScanBed& bed);
    // The area of a choice, at the bed's top-left corner; false for "Custom"
    // and for a paper that does not fit.
    static bool areaFor(const std::string& choice, const ScanBed& bed, ScanArea* area);
    // The choice an area matches (within half a millimetre), else "Custom".
    static std::string choiceFor(const ScanArea& area, const ScanBed& bed);
};

} // namespace xmscan

#endif

/*
 * Decides which widget edits a device option and how it steps, ranks the options the settings
 * dialog shows first, names unit suffixes, and holds the paper presets that turn a paper name into
 * a scan area and back. `choices` lists the presets that fit a bed, `areaFor` places one at the
 * bed's top-left corner, and `choiceFor` tries each listed choice against a current area so that a
 * paper box can follow the geometry fields. Every function is static and keeps no state besides
 * its constant tables.
 */
#include "OptionWidgetRules.h"

#include <cmath>

namespace xmscan {

OptionWidgetPlan OptionWidgetRules::plan(const OptionDescriptor& option)
{
    OptionWidgetPlan p;
    // Set before any early return, so even a plan of kind None carries the option's active and
    // settable state.
    p.enabled = option.active;
    p.readOnly = !option.settable;
    const bool number = option.type == OptionType::Int || option.type == OptionType::Fixed;
    // Groups, and Int or Fixed options holding more than one value, keep kind None; no single
    // field is made for them.
    if (option.type == OptionType::Group || (number && option.valueCount != 1))
        return p;
    switch (option.type) {
    case OptionType::Bool:
        p.kind = OptionWidgetKind::CheckBox;
        return p;
    case OptionType::Button:
        p.kind = OptionWidgetKind::PushButton;
        return p;
    case OptionType::String:
        p.kind = option.constraint == OptionConstraint::StringList ? OptionWidgetKind::TextCombo
                                                                   : OptionWidgetKind::LineEdit;
        return p;
    default:
        break;
    }
    // Reached for Int and Fixed, and for any type the switch does not name.
    if (option.constraint == OptionConstraint::WordList) {
        p.kind = OptionWidgetKind::NumberCombo;
        return p;
    }
    const bool fixed = option.type == OptionType::Fixed;
    p.kind = fixed ? OptionWidgetKind::DoubleSpinBox : OptionWidgetKind::SpinBox;
    // A device quantum wins; without one a Fixed option steps by 0.1 and an Int by 1. Decimals
    // follow the step: 0.05 gives 2, 0.1 or 0.5 gives 1, 1 or more gives 0.
    p.step = option.quant > 0 ? option.quant : (fixed ? 0.1 : 1);
    if (fixed)
        p.decimals = p.step >= 1 ? 0 : p.step >= 0.1 ? 1 : 2;
    if (option.constraint == OptionConstraint::Range && option.max > option.min)
        p.slider = (option.max - option.min) / p.step <= 1000.0 + 1e-9;
    return p;
}

int OptionWidgetRules::commonRank(const std::string& name)
{
    // The rank is the position in this table, so the 9 in the loop must stay equal to its length.
    static const char* const order[] = {"source", "mode", "resolution", "tl-x",    "tl-y",
                                        "br-x",   "br-y", "brightness", "contrast"};
    for (int i = 0; i < 9; ++i)
        if (name == order[i])
            return i;
    return -1;
}

bool OptionWidgetRules::isGeometry(const std::string& name)
{
    return name == "tl-x" || name == "tl-y" || name == "br-x" || name == "br-y";
}

const char* OptionWidgetRules::unitSuffix(OptionUnit unit)
{
    switch (unit) {
    case OptionUnit::Pixel:
        return " px";
    case OptionUnit::Bit:
        return " bit";
    case OptionUnit::Mm:
        return " mm";
    case OptionUnit::Dpi:
        return " dpi";
    case OptionUnit::Percent:
        return " %";
    case OptionUnit::Microsecond:
        return " \u00b5s";
    default:
        return "";
    }
}

const std::vector<PaperSizes::Paper>& PaperSizes::papers()
{
    static const std::vector<Paper> list = {{"A4", 210, 297},
                                            {"A5", 148, 210},
                                            {"Letter", 215.9, 279.4},
                                            {"Legal", 215.9, 355.6},
                                            {"B5", 176, 250}};
    return list;
}

namespace {

bool fits(const PaperSizes::Paper& paper, const ScanBed& bed)
{
    // The paper is placed portrait at the bed's minimum corner; the 1e-6 absorbs rounding in
    // device bounds. Letter's 215.9 mm fits a bed from 0 to 216, while A4's 297 mm does not fit a
    // bed whose maxY is 296.
    return bed.minX + paper.width <= bed.maxX + 1e-6 && bed.minY + paper.height <= bed.maxY + 1e-6;
}

bool near(double a, double b)
{
    // Inclusive half-millimetre tolerance either way, so 210.5 still matches 210.
    return std::fabs(a - b) <= 0.5;
}

} // namespace

std::vector<std::string> PaperSizes::choices(const ScanBed& bed)
{
    std::vector<std::string> out;
    for (const Paper& paper : papers())
        if (fits(paper, bed))
            out.push_back(paper.name);
    // Appended even when no paper fits, so the list is never empty.
    out.push_back("Maximum");
    out.push_back("Custom");
    return out;
}

bool PaperSizes::areaFor(const std::string& choice, const ScanBed& bed, ScanArea* area)
{
    if (choice == "Maximum") {
        *area = {bed.minX, bed.minY, bed.maxX, bed.maxY};
        return true;
    }
    for (const Paper& paper : papers())
        if (choice == paper.name && fits(paper, bed)) {
            *area = {bed.minX, bed.minY, bed.minX + paper.width, bed.minY + paper.height};
            return true;
        }
    return false;
}

std::string PaperSizes::choiceFor(const ScanArea& area, const ScanBed& bed)
{
    // Tried in listed order, so papers come before Maximum: on a bed exactly A4 in size both match
    // and A4 is returned. Custom never matches here because areaFor returns false for it.
    for (const std::string& choice : choices(bed)) {
        ScanArea preset;
        if (areaFor(choice, bed, &preset) && near(preset.tlX, area.tlX) &&
            near(preset.tlY, area.tlY) && near(preset.brX, area.brX) && near(preset.brY, area.brY))
            return choice;
    }
    return "Custom";
}

} // namespace xmscan

/*
 * Holds the virtual scanner's option descriptors and their current values as two parallel vectors,
 * indexed by each descriptor's index. The constructor builds four groups, each a group header
 * followed by its options. isActive() decides which options apply under the current source, mode
 * and content. set() refuses inactive options, fits a value through constrain(), stores it, and
 * reports which of the caller's lists to reload. settings() copies every value into one
 * VirtualSettings.
 */
#include "VirtualOptions.h"

#include "VirtualScript.h"
#include "XMTwain.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace xmscan {

namespace {

// Uses the "VirtualScanner" context, the same one the QT_TRANSLATE_NOOP markers below use, so the
// marked strings are the ones looked up at run time.
std::string tr(const char* text)
{
    return QCoreApplication::translate("VirtualScanner", text).toStdString();
}

// A group header is named by its own translated title, which becomes the group name of the options
// added after it. Headers cannot be set.
OptionDescriptor group(const char* title, bool advanced = false)
{
    OptionDescriptor d;
    d.title = tr(title);
    d.group = d.title;
    d.type = OptionType::Group;
    d.constraint = OptionConstraint::None;
    d.settable = false;
    d.advanced = advanced;
    return d;
}

OptionDescriptor option(const char* name, const char* title, const char* description,
                        OptionType type, OptionUnit unit = OptionUnit::None)
{
    OptionDescriptor d;
    d.name = name;
    d.title = tr(title);
    d.description = tr(description);
    d.type = type;
    d.unit = unit;
    return d;
}

OptionDescriptor stringList(OptionDescriptor d, std::vector<std::string> strings)
{
    d.constraint = OptionConstraint::StringList;
    d.strings = std::move(strings);
    return d;
}

OptionDescriptor range(OptionDescriptor d, double min, double max, double quant)
{
    d.constraint = OptionConstraint::Range;
    d.min = min;
    d.max = max;
    d.quant = quant;
    return d;
}

OptionValue textValue(const std::string& text)
{
    OptionValue v;
    v.text = text;
    return v;
}

OptionValue numberValue(double number)
{
    OptionValue v;
    v.numbers = {number};
    return v;
}

bool sameTextIgnoringCase(const std::string& a, const std::string& b)
{
    // Compares byte by byte through unsigned char, so tolower never receives a negative value.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

const char* const kGroupOf[] = {QT_TRANSLATE_NOOP("VirtualScanner", "Scan mode"),
                                QT_TRANSLATE_NOOP("VirtualScanner", "Geometry"),
                                QT_TRANSLATE_NOOP("VirtualScanner", "Enhancement"),
                                QT_TRANSLATE_NOOP("VirtualScanner", "Virtual scanner")};

} // namespace

VirtualOptions::VirtualOptions()
{
    // Each descriptor's index is its position, and its value goes to the same position in
    // m_values. An option takes the group of the entry before it, so it belongs to the nearest
    // header above it. Headers get an empty value.
    auto add = [this](OptionDescriptor d, OptionValue v) {
        d.index = static_cast<int>(m_options.size());
        if (d.type != OptionType::Group && !m_options.empty())
            d.group = m_options.back().group;
        m_options.push_back(std::move(d));
        m_values.push_back(std::move(v));
    };
    add(group(kGroupOf[0]), {});
    add(stringList(option("source", QT_TRANSLATE_NOOP("VirtualScanner", "Scan source"),
                          QT_TRANSLATE_NOOP("VirtualScanner", "Where the paper is fed from."),
                          OptionType::String),
                   {"Flatbed", "ADF Front", "ADF Duplex"}),
        textValue("ADF Front"));
    add(stringList(
            option("mode", QT_TRANSLATE_NOOP("VirtualScanner", "Scan mode"),
                   QT_TRANSLATE_NOOP("VirtualScanner", "Colour, grey or black-and-white pages."),
                   OptionType::String),
            {"Color", "Gray", "Lineart"}),
        textValue("Color"));
    OptionDescriptor resolution =
        option("resolution", QT_TRANSLATE_NOOP("VirtualScanner", "Scan resolution"),
               QT_TRANSLATE_NOOP("VirtualScanner", "Dots per inch of the scanned pages."),
               OptionType::Int, OptionUnit::Dpi);
    resolution.constraint = OptionConstraint::WordList;
    resolution.words = {75, 100, 150, 200, 300, 400, 600};
    // The resolution has seven allowed values and starts at 200.
    add(resolution, numberValue(200));

    add(group(kGroupOf[1]), {});
    add(range(option("tl-x", QT_TRANSLATE_NOOP("VirtualScanner", "Top-left x"),
                     QT_TRANSLATE_NOOP("VirtualScanner", "Left edge of the scan area."),
                     OptionType::Fixed, OptionUnit::Mm),
              0, 215.9, 0),
        numberValue(0));
    add(range(option("tl-y", QT_TRANSLATE_NOOP("VirtualScanner", "Top-left y"),
                     QT_TRANSLATE_NOOP("VirtualScanner", "Top edge of the scan area."),
                     OptionType::Fixed, OptionUnit::Mm),
              0, 355.6, 0),
        numberValue(0));
    add(range(option("br-x", QT_TRANSLATE_NOOP("VirtualScanner", "Bottom-right x"),
                     QT_TRANSLATE_NOOP("VirtualScanner", "Right edge of the scan area."),
                     OptionType::Fixed, OptionUnit::Mm),
              0, 215.9, 0),
        numberValue(210));
    // The defaults of 210 by 297 mm lie inside the ranges of 215.9 by 355.6 mm.
    add(range(option("br-y", QT_TRANSLATE_NOOP("VirtualScanner", "Bottom-right y"),
                     QT_TRANSLATE_NOOP("VirtualScanner", "Bottom edge of the scan area."),
                     OptionType::Fixed, OptionUnit::Mm),
              0, 355.6, 0),
        numberValue(297));

    add(group(kGroupOf[2]), {});
    add(range(option("brightness", QT_TRANSLATE_NOOP("VirtualScanner", "Brightness"),
                     QT_TRANSLATE_NOOP("VirtualScanner", "Makes the pages lighter or darker."),
                     OptionType::Int),
              -100, 100, 1),
        numberValue(0));
    add(range(option("contrast", QT_TRANSLATE_NOOP("VirtualScanner", "Contrast"),
                     QT_TRANSLATE_NOOP("VirtualScanner", "Spreads or narrows the grey levels."),
                     OptionType::Int),
              -100, 100, 1),
        numberValue(0));

    add(group(kGroupOf[3], true), {});
    add(stringList(option("content", QT_TRANSLATE_NOOP("VirtualScanner", "Page content"),
                          QT_TRANSLATE_NOOP("VirtualScanner",
                                            "Generated test pages, or the images of a folder."),
                          OptionType::String),
                   {"generated", "folder"}),
        textValue("generated"));
    add(option("folder", QT_TRANSLATE_NOOP("VirtualScanner", "Image folder"),
               QT_TRANSLATE_NOOP(
                   "VirtualScanner",
                   "The folder whose images are fed as pages, in the order of their names."),
               OptionType::String),
        textValue(""));
    add(range(option("page-count", QT_TRANSLATE_NOOP("VirtualScanner", "Pages per load"),
                     QT_TRANSLATE_NOOP("VirtualScanner",
                                       "How many generated sheets the document feeder holds."),
                     OptionType::Int),
              1, 1000, 1),
        numberValue(5));
    add(option("script", QT_TRANSLATE_NOOP("VirtualScanner", "Test script"),
               QT_TRANSLATE_NOOP("VirtualScanner",
                                 "Comma-separated page kinds and faults fed in order, for tests."),
               OptionType::String),
        textValue(""));
    add(range(option("read-delay-ms", QT_TRANSLATE_NOOP("VirtualScanner", "Delay per page (ms)"),
                     QT_TRANSLATE_NOOP("VirtualScanner",
                                       "Time each page takes to scan, for tests of cancelling."),
                     OptionType::Int),
              0, 600000, 1),
        numberValue(0));
    // Marks content, folder, page-count, script and read-delay-ms as advanced. Their group header
    // is already advanced through its own flag.
    for (OptionDescriptor& d : m_options)
        if (d.index >= indexOf("content"))
            d.advanced = true;
}

int VirtualOptions::indexOf(const std::string& name) const
{
    // Group headers are skipped, so only option names match. The result is -1 when no option has
    // the name.
    for (const OptionDescriptor& d : m_options)
        if (d.type != OptionType::Group && d.name == name)
            return d.index;
    return -1;
}

// Expects a name that exists, since -1 is not checked before indexing.
const std::string& VirtualOptions::text(const char* name) const
{
    return m_values[static_cast<size_t>(indexOf(name))].text;
}

double VirtualOptions::number(const char* name) const
{
    // A missing number throws through at().
    return m_values[static_cast<size_t>(indexOf(name))].numbers.at(0);
}

bool VirtualOptions::isActive(const OptionDescriptor& option) const
{
    // The folder applies only to folder content. page-count applies only to generated pages fed
    // from the feeder.
    if (option.name == "folder")
        return text("content") == "folder";
    if (option.name == "page-count")
        return text("source") != "Flatbed" && text("content") == "generated";
    // Black-and-white pages are a threshold: brightness moves it, contrast has nothing to do.
    if (option.name == "contrast")
        return text("mode") != "Lineart";
    return true;
}

std::vector<OptionDescriptor> VirtualOptions::descriptors() const
{
    // Works on a copy, so the stored descriptors never carry an active flag. The flag is worked
    // out again on each call.
    std::vector<OptionDescriptor> out = m_options;
    for (OptionDescriptor& d : out)
        if (d.type != OptionType::Group)
            d.active = isActive(d);
    return out;
}

int VirtualOptions::get(int index, OptionValue* value) const
{
    // Headers have no value, so asking for one is refused like an index out of range.
    if (!value || index < 0 || index >= static_cast<int>(m_options.size()) ||
        m_options[static_cast<size_t>(index)].type == OptionType::Group)
        return XMTWAIN_INVALID_OPTION;
    *value = m_values[static_cast<size_t>(index)];
    return XM_OK;
}

int VirtualOptions::constrain(const OptionDescriptor& option, const OptionValue& in,
                              OptionValue* out, int* info) const
{
    if (option.type == OptionType::String) {
        // Free text is accepted as given, except that a script must parse. A script that does not
        // parse leaves the stored value unchanged.
        if (option.constraint != OptionConstraint::StringList) {
            VirtualScript script;
            if (option.name == "script" && !VirtualScript::parse(in.text, &script, nullptr))
                return XMTWAIN_INVALID_OPTION;
            *out = textValue(in.text);
            return XM_OK;
        }
        // The match ignores case but stores the listed spelling, so "color" is stored as "Color".
        for (const std::string& s : option.strings)
            if (sameTextIgnoringCase(s, in.text)) {
                *out = textValue(s);
                return XM_OK;
            }
        return XMTWAIN_INVALID_OPTION;
    }
    // A number option takes exactly one finite value. An empty list, two values, NaN and infinity
    // are all refused.
    if (in.numbers.size() != 1 || !std::isfinite(in.numbers[0]))
        return XMTWAIN_INVALID_OPTION;
    double v = in.numbers[0];
    // Integer options round first. For example, 2.6 becomes 3 and is flagged inexact, and only
    // then is it clamped.
    if (option.type == OptionType::Int && v != std::round(v)) {
        v = std::round(v);
        *info |= kInfoInexact;
    }
    if (option.constraint == OptionConstraint::Range) {
        // For example, brightness 150 becomes 100 and is flagged inexact.
        const double clamped = std::clamp(v, option.min, option.max);
        if (clamped != v)
            *info |= kInfoInexact;
        v = clamped;
    } else if (option.constraint == OptionConstraint::WordList) {
        // min_element keeps the first of equally near words, so 250 becomes 200 rather than 300.
        const double nearest =
            *std::min_element(option.words.begin(), option.words.end(), [v](double a, double b) {
                return std::fabs(a - v) < std::fabs(b - v);
            });
        if (nearest != v)
            *info |= kInfoInexact;
        v = nearest;
    }
    *out = numberValue(v);
    return XM_OK;
}

int VirtualOptions::set(int index, const OptionValue& value, int* info)
{
    int flags = 0;
    if (index < 0 || index >= static_cast<int>(m_options.size()))
        return XMTWAIN_INVALID_OPTION;
    const OptionDescriptor& option = m_options[static_cast<size_t>(index)];
    // An inactive option cannot be set. For example, contrast is refused while the mode is
    // "Lineart".
    if (option.type == OptionType::Group || !option.settable || !isActive(option))
        return XMTWAIN_INVALID_OPTION;
    OptionValue accepted;
    // Flags collect locally, so constrain() always has a place to write even when info is null.
    const int rc = constrain(option, value, &accepted, &flags);
    if (rc != XM_OK)
        return rc;
    // Stored only after constrain() has accepted the value, so a refused value leaves the old one
    // in place.
    m_values[static_cast<size_t>(index)] = accepted;
    // Source and mode change which options are active and also the frame layout. Content changes
    // only which options are active. Resolution and the geometry options change the frame. Index 4
    // is the Geometry header, so tl-x to br-y share its group.
    if (option.name == "source" || option.name == "mode")
        flags |= kInfoReloadOptions | kInfoReloadParams;
    else if (option.name == "content")
        flags |= kInfoReloadOptions;
    else if (option.name == "resolution" || option.group == m_options[4].group)
        flags |= kInfoReloadParams;
    // Written only on success. On a refused value the caller's info is left untouched.
    if (info)
        *info = flags;
    return XM_OK;
}

int VirtualOptions::setByName(const std::string& name, const OptionValue& value, int* info)
{
    // An unknown name gives -1, which set() refuses through its range check.
    return set(indexOf(name), value, info);
}

VirtualSettings VirtualOptions::settings() const
{
    // The snapshot is a copy, so later set() calls do not change settings already taken. Integer
    // options were made whole by constrain(), so the casts lose nothing.
    VirtualSettings s;
    s.source = text("source");
    s.mode = text("mode");
    s.resolution = static_cast<int>(number("resolution"));
    s.tlX = number("tl-x");
    s.tlY = number("tl-y");
    s.brX = number("br-x");
    s.brY = number("br-y");
    s.brightness = static_cast<int>(number("brightness"));
    s.contrast = static_cast<int>(number("contrast"));
    s.content = text("content");
    s.folder = text("folder");
    s.pageCount = static_cast<int>(number("page-count"));
    s.script = text("script");
    s.readDelayMs = static_cast<int>(number("read-delay-ms"));
    return s;
}

} // namespace xmscan

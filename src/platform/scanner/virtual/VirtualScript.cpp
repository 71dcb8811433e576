/*
 * Parses the virtual scanner's script text into a VirtualScript. The text is split at commas, each
 * piece is trimmed and lower-cased, and parseEntry turns it into a page step, a fault step or the
 * jam@N rule. The result replaces *script only when every entry is understood.
 */
#include "VirtualScript.h"

#include "XMTwain.h"

#include <algorithm>
#include <cctype>

namespace xmscan {

namespace {

std::string trimmedLower(const std::string& text)
{
    // Only spaces and tabs are trimmed; a piece made only of these gives an empty entry, which
    // parse skips.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t");
    std::string out = text.substr(first, last - first + 1);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool parsePositive(const std::string& digits, int* value)
{
    // At most six digits keeps stoi far from overflow; 0 is refused, so "jam@0" counts as an
    // unknown entry.
    if (digits.empty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    *value = std::stoi(digits);
    return *value > 0;
}

bool parseEntry(const std::string& entry, VirtualScript* script)
{
    static const struct
    {
        const char* name;
        PageKind kind;
    } kinds[] = {{"content", PageKind::Content},
                 {"blank", PageKind::Blank},
                 {"gray", PageKind::Gray},
                 {"color", PageKind::Color},
                 {"lineart", PageKind::Lineart}};
    static const struct
    {
        const char* name;
        int code;
    } faults[] = {{"jam", XMTWAIN_PAPER_JAM},
                  {"cover-open", XMTWAIN_COVER_OPEN},
                  {"device-lost", XMTWAIN_DEVICE_LOST},
                  {"no-docs", XMTWAIN_NO_DOCS}};
    for (const auto& k : kinds)
        if (entry == k.name) {
            script->steps.push_back({false, k.kind, 0});
            return true;
        }
    for (const auto& f : faults)
        if (entry == f.name) {
            script->steps.push_back({true, PageKind::Content, f.code});
            return true;
        }
    // Exact names are tried first, so a plain "jam" is a fault; only the "jam@" prefix sets the
    // rule, and a later jam@N replaces an earlier one.
    if (entry.compare(0, 4, "jam@") == 0)
        return parsePositive(entry.substr(4), &script->jamAtSheet);
    return false;
}

} // namespace

bool VirtualScript::parse(const std::string& text, VirtualScript* script, std::string* error)
{
    VirtualScript parsed;
    size_t begin = 0;
    // The <= lets the piece after the last comma be read: "a," yields "a" and an empty entry, and
    // empty text gives an empty script that parses.
    while (begin <= text.size()) {
        size_t end = text.find(',', begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string entry = trimmedLower(text.substr(begin, end - begin));
        if (!entry.empty() && !parseEntry(entry, &parsed)) {
            // The error text is the entry after trimming and lower-casing.
            if (error)
                *error = entry;
            return false;
        }
        begin = end + 1;
    }
    *script = parsed;
    return true;
}

} // namespace xmscan

// The virtual scanner's test script: what a feeder load holds, sheet by sheet.
//
//   "content,blank,gray,color,lineart,jam@4,cover-open,device-lost,no-docs"
//
// Entries are separated by commas (spaces around them are ignored, case too).
// A page kind feeds one sheet of that kind: "content" (a text page), "blank",
// "gray" (a grey photograph), "color" (a colour photograph) or "lineart" (a
// black-and-white drawing). A fault stops the scan where it stands, after the
// sheets before it were delivered: "jam" (XMTWAIN_PAPER_JAM), "cover-open"
// (XMTWAIN_COVER_OPEN), "device-lost" (XMTWAIN_DEVICE_LOST) and "no-docs" (the
// feeder is empty). "jam@N" is not a place in the list but a rule: the N-th
// sheet of the load jams. A script with no page kind and no fault in the list
// (only "jam@N", or empty) leaves the pages to the content setting.
#ifndef TALOMA_SCANNER_VIRTUALSCRIPT_H
#define TALOMA_SCANNER_VIRTUALSCRIPT_H

#include <string>
#include <vector>

namespace xmscan {

enum class PageKind
{
    Content,
    Blank,
    Gray,
    Color,
    Lineart,
    Back
};

struct ScriptStep
{
    bool fault = false;
    PageKind kind = PageKind::Content; // when not a fault
    int code = 0;                      // XMTWAIN_* when a fault
};

struct VirtualScript
{
    std::vector<ScriptStep> steps;
    int jamAtSheet = 0; // 0: none

    bool empty() const { return steps.empty(); }

    // false and *error naming the entry when the text holds an unknown entry.
    static bool parse(const std::string& text, VirtualScript* script, std::string* error);
};

} // namespace xmscan

#endif

// XMBase_StandardiseFileName: a purely textual clean-up of a path, with no
// look at the file system (links are not resolved):
//   - "\" becomes "/" (paths typed or stored in the other convention);
//   - repeated "/" become one;
//   - "." parts are dropped;
//   - ".." removes the part before it; at the root of an absolute path it is
//     dropped, at the start of a relative path it is kept;
//   - a trailing "/" is kept when the input ends with a separator, so folder
//     paths stay folder paths;
//   - a relative path that cleans to nothing becomes "." (or "./").
// "" stays "".
#include "XMBase.h"
#include "XMBaseInternal.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> splitParts(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string standardise(std::string path)
{
    if (path.empty())
        return path;
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    const bool absolute = path.front() == '/';
    const bool folder = path.back() == '/';
    std::vector<std::string> kept;
    for (const std::string& part : splitParts(path)) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (!kept.empty() && kept.back() != "..")
                kept.pop_back();
            else if (!absolute)
                kept.push_back(part);
            continue;
        }
        kept.push_back(part);
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < kept.size(); ++i)
        out += (i ? "/" : "") + kept[i];
    if (out.empty())
        out = ".";
    if (folder && out.back() != '/')
        out += '/';
    return out;
}

} // namespace

extern "C" int XMBase_StandardiseFileName(const char* in, char* out, size_t size)
{
    if (!in)
        return XM_INVALID_ARG;
    return xmbase::copyOut(standardise(in), out, size);
}

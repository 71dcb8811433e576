/*
 * Keeps a profile file as a vector of lines and answers every lookup and edit by rescanning those
 * lines, so lines an edit does not touch, comments and damaged lines included, come back unchanged
 * from text() apart from their line endings. The constructor splits the content into m_lines.
 * findSection gives the header index and the exclusive end of the first section with a name, and
 * findKey searches inside that range. value, setValue and the removals build on both. decodeValue
 * undoes encodeValue, so a value stored with setValue is what value returns.
 */
#include "XMProfileText.h"

#include <algorithm>
#include <cstdio>

namespace xmbase {

namespace {

// Whitespace stripped around names and values; "\n" is absent because the text is already split
// into lines on it.
const char kSpace[] = " \t\r\f\v";

// Returns empty for an all-whitespace string, otherwise the span from the first to the last
// non-space, e.g. "  a b \t" gives "a b".
std::string trimmed(const std::string& s)
{
    const size_t first = s.find_first_not_of(kSpace);
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// Expects trimmed text, so an indented ";x" counts as a comment only after trimming.
bool isComment(const std::string& t)
{
    return !t.empty() && (t[0] == ';' || t[0] == '#');
}

// The section name of a header line, or false for any other line.
bool headerName(const std::string& line, std::string* name)
{
    const std::string t = trimmed(line);
    if (t.empty() || t[0] != '[')
        return false;
    // The last "]" ends the name, so "[a]b]" names "a]b"; with no "]" the rest of the line is the
    // name, e.g. "[abc" gives "abc".
    const size_t close = t.rfind(']');
    *name = trimmed(
        t.substr(1, (close == std::string::npos || close == 0) ? std::string::npos : close - 1));
    return true;
}

// The key and raw value of a key line, or false for any other line.
bool keyLine(const std::string& line, std::string* key, std::string* raw)
{
    const std::string t = trimmed(line);
    // Comment and header-like lines are never keys, even when they contain "=".
    if (t.empty() || isComment(t) || t[0] == '[')
        return false;
    const size_t eq = t.find('=');
    if (eq == std::string::npos)
        return false;
    *key = trimmed(t.substr(0, eq));
    if (raw)
        *raw = t.substr(eq + 1);
    return true;
}

// An empty value is written bare, since "key=" already reads back as empty.
bool needsQuotes(const std::string& v)
{
    if (v.empty())
        return false;
    // A result of 0 from find_first_of means leading whitespace, and size-1 from find_last_of
    // means trailing whitespace; a leading quote would otherwise be read as the quoted form.
    if (v.find_first_of(kSpace) == 0 || v.find_last_of(kSpace) == v.size() - 1 || v[0] == '"')
        return true;
    for (unsigned char c : v) {
        if (c < 0x20 || c == 0x7f)
            return true;
    }
    return false;
}

// Returns -1 for a non-hex character, so callers can reject a malformed \x escape.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Tab is allowed inside names; any other byte below 0x20 makes the name invalid.
bool hasControl(const std::string& s)
{
    for (unsigned char c : s) {
        if (c < 0x20 && c != '\t')
            return true;
    }
    return false;
}

// What is wrong with a line, or nullptr when it is fine.
const char* lineDamage(const std::string& line)
{
    // CR passes because the constructor strips only a final one; NUL, DEL or another control byte
    // anywhere marks the line.
    for (unsigned char c : line) {
        if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f)
            return "holds binary bytes";
    }
    const std::string t = trimmed(line);
    // Blank, comment and header lines count as fine, even a header with no "]".
    if (t.empty() || isComment(t) || t[0] == '[')
        return nullptr;
    std::string key;
    if (!keyLine(line, &key, nullptr))
        return "is not a section, key or comment";
    // A line such as "=x" parses but has an empty key.
    return key.empty() ? "has no key name" : nullptr;
}

} // namespace

ProfileText::ProfileText(const std::string& content)
{
    size_t start = 0;
    // A byte-order mark from an editor is not part of the first line.
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    // The loop stops at the end, so a final "\n" adds no empty line: "a\nb\n" and "a\nb" both give
    // {"a","b"}, and empty content gives no lines.
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(start, end - start);
        // One trailing CR per line is dropped, so "\r\n" endings become plain lines.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_lines.push_back(std::move(line));
        start = end + 1;
    }
}

std::string ProfileText::text() const
{
    std::string out;
    // Every line, the last included, gets "\n", so content "a\nb" comes back as "a\nb\n".
    for (const std::string& line : m_lines)
        out += line + '\n';
    return out;
}

std::string ProfileText::damage() const
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (const char* why = lineDamage(m_lines[i]))
            return "line " + std::to_string(i + 1) + " " + why;
    }
    return std::string();
}

void ProfileText::dropDamagedLines()
{
    // Uses the same test as damage(), so damage() is empty afterwards.
    m_lines.erase(std::remove_if(m_lines.begin(), m_lines.end(),
                                 [](const std::string& line) { return lineDamage(line); }),
                  m_lines.end());
}

bool ProfileText::findSection(const std::string& name, Range* range) const
{
    std::string current;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        // headerName fills current for any header line, so the name is compared only when the line
        // is a header.
        if (!headerName(m_lines[i], &current) || current != name)
            continue;
        size_t end = i + 1;
        std::string next;
        // The body runs up to the next header of any name, or to the last line; end is exclusive.
        while (end < m_lines.size() && !headerName(m_lines[end], &next))
            ++end;
        *range = Range{i, end};
        return true;
    }
    return false;
}

bool ProfileText::findKey(const Range& range, const std::string& key, size_t* line) const
{
    std::string k;
    // Starts after the header, so the header line is never taken as a key.
    for (size_t i = range.header + 1; i < range.end; ++i) {
        if (keyLine(m_lines[i], &k, nullptr) && k == key) {
            *line = i;
            return true;
        }
    }
    return false;
}

bool ProfileText::value(const std::string& section, const std::string& key, std::string* out) const
{
    Range range;
    size_t line;
    if (!findSection(section, &range) || !findKey(range, key, &line))
        return false;
    std::string k, raw;
    // Parses the found line again for its raw value; this cannot fail because findKey already
    // accepted that line.
    keyLine(m_lines[line], &k, &raw);
    *out = decodeValue(raw);
    return true;
}

bool ProfileText::hasSection(const std::string& section) const
{
    Range range;
    return findSection(section, &range);
}

void ProfileText::setValue(const std::string& section, const std::string& key,
                           const std::string& value)
{
    // Built first, so replacing and inserting write the same encoded line.
    const std::string line = key + '=' + encodeValue(value);
    Range range;
    if (!findSection(section, &range)) {
        // Puts one blank line before the new section, unless the file is empty or already ends in
        // a blank line.
        if (!m_lines.empty() && !trimmed(m_lines.back()).empty())
            m_lines.emplace_back();
        m_lines.push_back('[' + section + ']');
        m_lines.push_back(line);
        return;
    }
    size_t at;
    // Only the first key of that name in the first section of that name is replaced; later
    // duplicates stay.
    if (findKey(range, key, &at)) {
        m_lines[at] = line;
        return;
    }
    // After the section's last non-blank line, so blank separators stay put.
    size_t insert = range.end;
    while (insert > range.header + 1 && trimmed(m_lines[insert - 1]).empty())
        --insert;
    m_lines.insert(m_lines.begin() + long(insert), line);
}

bool ProfileText::removeKey(const std::string& section, const std::string& key)
{
    Range range;
    size_t at;
    if (!findSection(section, &range) || !findKey(range, key, &at))
        return false;
    // Only the first occurrence goes; a duplicate further down then becomes the one value() finds.
    m_lines.erase(m_lines.begin() + long(at));
    return true;
}

bool ProfileText::removeSection(const std::string& section)
{
    bool removed = false;
    Range range;
    // Each erase shifts later lines, so the search starts afresh until no section of that name is
    // left.
    while (findSection(section, &range)) {
        m_lines.erase(m_lines.begin() + long(range.header), m_lines.begin() + long(range.end));
        removed = true;
    }
    return removed;
}

bool ProfileText::renameSection(const std::string& from, const std::string& to)
{
    Range range;
    // Renaming to the same name changes nothing and succeeds only if the section exists.
    if (from == to)
        return findSection(from, &range);
    if (findSection(to, &range))
        return false;
    bool renamed = false;
    // A renamed header no longer matches from, so the loop ends once every section of that name is
    // renamed.
    while (findSection(from, &range)) {
        m_lines[range.header] = '[' + to + ']';
        renamed = true;
    }
    return renamed;
}

bool ProfileText::validSection(const std::string& name)
{
    // Surrounding whitespace is rejected because reading trims it, so such a name would not read
    // back equal.
    return !name.empty() && name == trimmed(name) && !hasControl(name);
}

bool ProfileText::validKey(const std::string& name)
{
    // Also rejects "=" and a leading "[", ";" or "#", which keyLine would split on or treat as a
    // header or comment.
    return !name.empty() && name == trimmed(name) && !hasControl(name) &&
           name.find('=') == std::string::npos && name[0] != '[' && !isComment(name);
}

std::string ProfileText::encodeValue(const std::string& value)
{
    if (!needsQuotes(value))
        return value;
    // Example: a value starting with a space, " hi", is written as that text inside double quotes,
    // and a newline inside a value becomes backslash n.
    std::string out = "\"";
    for (unsigned char c : value) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Other control bytes and DEL become \x with two lowercase hex digits, e.g. byte 1 as
            // \x01.
            if (c < 0x20 || c == 0x7f) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02x", c);
                out += hex;
            } else {
                out += char(c);
            }
        }
    }
    return out + '"';
}

std::string ProfileText::decodeValue(const std::string& raw)
{
    const std::string t = trimmed(raw);
    // Text not wrapped in quotes, a lone quote included, is returned as it stands after trimming.
    if (t.size() < 2 || t.front() != '"' || t.back() != '"')
        return t;
    // Anything that is not exactly our quoted form is taken as plain text.
    const std::string body = t.substr(1, t.size() - 2);
    std::string out;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        // An unescaped quote inside the body means this is not the encoded form, so the trimmed
        // text is returned whole.
        if (c == '"')
            return t;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash at the very end of the body also falls back to the trimmed text.
        if (++i >= body.size())
            return t;
        switch (body[i]) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'x':
            // Two hex digits must follow "x"; a body ending in "\x4" returns the trimmed text.
            if (i + 2 >= body.size() || hexDigit(body[i + 1]) < 0 || hexDigit(body[i + 2]) < 0)
                return t;
            // Example: "\x1f" yields 1*16+15 = 31.
            out += char(hexDigit(body[i + 1]) * 16 + hexDigit(body[i + 2]));
            i += 2;
            break;
        default:
            out += body[i];
            break;
        }
    }
    return out;
}

} // namespace xmbase

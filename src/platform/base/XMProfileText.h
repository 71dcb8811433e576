// The text of a profile (INI) file as lines, with lookups and edits that
// keep every line they do not change (comments, unknown or damaged lines).
//
// Layout, as written:
//   [section]
//   key=value
// Reading is lenient: whitespace around names and values is ignored, lines
// starting with ";" or "#" are comments, "\r\n" endings and a UTF-8 byte-order
// mark are accepted, anything else that is not a section or a key line is
// kept and skipped. Names compare exactly (case-sensitive); the first section
// and the first key of a name count, as with a hand-edited file.
//
// Values: the text after the first "=" on its line, so "=", ";" and "#" in a
// value need nothing. A value that would not survive that plain form (leading
// or trailing whitespace, a leading double quote, control characters) is
// written in double quotes with C escapes (\\ \" \n \r \t \xHH) and read back
// unchanged. Non-ASCII bytes are stored as they are (UTF-8).
#ifndef TALOMA_XMPROFILETEXT_H
#define TALOMA_XMPROFILETEXT_H

#include <string>
#include <vector>

namespace xmbase {

class ProfileText
{
public:
    explicit ProfileText(const std::string& content);

    // The whole text, every line ending with "\n".
    std::string text() const;

    bool value(const std::string& section, const std::string& key, std::string* out) const;
    bool hasSection(const std::string& section) const;

    // Creates the section and key as needed, or replaces the value.
    void setValue(const std::string& section, const std::string& key, const std::string& value);
    // Returns false when there was nothing to remove.
    bool removeKey(const std::string& section, const std::string& key);
    bool removeSection(const std::string& section);
    bool renameSection(const std::string& from, const std::string& to);

    // Why the text did not read cleanly, or empty when it did: the first line
    // holding binary bytes (NUL or other control characters) or that is
    // neither blank, a comment, a section header nor a "key=value" line.
    std::string damage() const;
    // Removes the lines damage() reports, so a rewritten file reads cleanly.
    void dropDamagedLines();

    // A name that cannot be written so that it reads back (empty, line breaks,
    // and for keys a "=" or a leading "[", ";" or "#").
    static bool validSection(const std::string& name);
    static bool validKey(const std::string& name);

    static std::string encodeValue(const std::string& value);
    static std::string decodeValue(const std::string& raw);

private:
    // [first, last) line indices of a section's body; first is the header.
    struct Range
    {
        size_t header;
        size_t end;
    };
    bool findSection(const std::string& name, Range* range) const;
    bool findKey(const Range& range, const std::string& key, size_t* line) const;

    std::vector<std::string> m_lines;
};

} // namespace xmbase

#endif

/*
 * Parses the feed with Qt's JSON reader into VersionEntry values, checking every field of every
 * entry. It then copies the entries into a calloc'd XMVersionInfo array whose strings are malloc'd
 * one by one. freeVersionList releases both the strings and the array, including a partly filled
 * list.
 */
#include "VersionFeed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <cstring>

namespace {

// Accepts only lower-case hexadecimal of exactly the given length; readDigest lowers the letters
// first.
bool isHex(const std::string& text, size_t length)
{
    if (text.size() != length)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// A missing or null key reads as empty text and succeeds. A non-string fails, and so does a string
// holding a NUL, which a C string could not carry whole.
bool readText(const QJsonObject& object, const char* key, std::string* out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        out->clear();
        return true;
    }
    if (!value.isString())
        return false;
    *out = value.toString().toStdString();
    return out->find('\0') == std::string::npos;
}

// Upper-case letters are lowered before the check, so "ABC…" passes as "abc…". Empty is allowed;
// otherwise the digest needs exactly 32 or 64 hex digits.
bool readDigest(const QJsonObject& object, const char* key, size_t length, std::string* out)
{
    if (!readText(object, key, out))
        return false;
    for (char& c : *out)
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(c - 'A' + 'a');
    return out->empty() || isHex(*out, length);
}

bool readEntry(const QJsonValue& value, VersionEntry* entry)
{
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    // Version and url must be non-empty, while the description may be empty. The chain stops at
    // the first failing field.
    return readText(object, "version", &entry->version) && !entry->version.empty() &&
           readText(object, "description", &entry->description) &&
           readText(object, "url", &entry->url) && !entry->url.empty() &&
           readDigest(object, "md5", 32, &entry->md5) &&
           readDigest(object, "sha256", 64, &entry->sha256);
}

char* copyText(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Unused fields stay null, as the list's readers expect.
const char* copyOptional(const std::string& text, bool* ok)
{
    // Empty text gives null without touching ok. A failed allocation sets ok false, and it stays
    // false for the rest of the list.
    if (text.empty())
        return nullptr;
    char* copy = copyText(text);
    *ok = *ok && copy;
    return copy;
}

} // namespace

bool parseVersionFeed(const std::string& json, std::vector<VersionEntry>* entries,
                      std::string* error)
{
    // Cleared first, so every failure leaves entries empty.
    entries->clear();
    if (json.size() > kMaxFeedBytes) {
        *error = "version feed too large";
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(json.data(), static_cast<int>(json.size())), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        *error = "version feed is not a JSON array";
        return false;
    }
    const QJsonArray array = document.array();
    if (static_cast<size_t>(array.size()) > kMaxFeedEntries) {
        *error = "version feed has too many entries";
        return false;
    }
    for (const QJsonValue& value : array) {
        VersionEntry entry;
        if (!readEntry(value, &entry)) {
            *error = "version feed entry " + std::to_string(entries->size()) + " is malformed";
            entries->clear();
            return false;
        }
        entries->push_back(std::move(entry));
    }
    return true;
}

XMVersionInfo* makeVersionList(const std::vector<VersionEntry>& entries, uint32_t* count)
{
    *count = 0;
    if (entries.empty())
        return nullptr;
    // calloc zeroes every pointer, so fields that are never set stay null.
    auto* list = static_cast<XMVersionInfo*>(std::calloc(entries.size(), sizeof(XMVersionInfo)));
    if (!list)
        return nullptr;
    bool ok = true;
    for (size_t i = 0; i < entries.size(); ++i) {
        const VersionEntry& e = entries[i];
        XMVersionInfo& info = list[i];
        info.version = copyOptional(e.version, &ok);
        info.description = copyOptional(e.description, &ok);
        // The sha256 digest travels in reserved1.
        info.reserved1 = copyOptional(e.sha256, &ok);
        info.url = copyOptional(e.url, &ok);
        info.md5 = copyOptional(e.md5, &ok);
    }
    if (!ok) {
        // Frees the copies already made; free of a null pointer does nothing, so the null fields
        // are harmless.
        freeVersionList(list, static_cast<uint32_t>(entries.size()));
        return nullptr;
    }
    *count = static_cast<uint32_t>(entries.size());
    return list;
}

void freeVersionList(XMVersionInfo* list, uint32_t count)
{
    if (!list)
        return;
    for (uint32_t i = 0; i < count; ++i) {
        const XMVersionInfo& info = list[i];
        for (const char* text :
             {info.version, info.description, info.reserved1, info.url, info.reserved2, info.md5})
            std::free(const_cast<char*>(text));
    }
    std::free(list);
}

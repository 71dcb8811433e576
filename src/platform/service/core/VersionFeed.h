// The service's version feed: a JSON array of
//   {"version", "description", "url", "md5", "sha256"}
// newest (offered) first, and its conversion into the C version list.
#ifndef TALOMA_VERSIONFEED_H
#define TALOMA_VERSIONFEED_H

#include "XMVersionApi.h"

#include <cstddef>
#include <string>
#include <vector>

struct VersionEntry
{
    std::string version;
    std::string description;
    std::string url;
    std::string md5;    // lower-case hexadecimal, or empty
    std::string sha256; // lower-case hexadecimal, or empty
};

// Larger answers are refused before parsing.
constexpr size_t kMaxFeedBytes = 1024 * 1024;
constexpr size_t kMaxFeedEntries = 256;

// A malformed feed (not an array, an entry without a version or address, a
// digest that is not hexadecimal of the right length, too many entries) is
// refused as a whole: half a list could offer the wrong package.
bool parseVersionFeed(const std::string& json, std::vector<VersionEntry>* entries,
                      std::string* error);

// A list the caller frees with freeVersionList; null (and count 0) for none.
XMVersionInfo* makeVersionList(const std::vector<VersionEntry>& entries, uint32_t* count);
void freeVersionList(XMVersionInfo* list, uint32_t count);

#endif

// The zip package of an OFD file, read from memory through libzip, and the
// path rules of OFD references.
//
// Entries are found by normalised name: backslashes become '/', a leading
// '/' means the package root, "." and ".." are resolved, and letter case is
// ignored when no entry has the exact name. A reference or entry name that
// climbs out of the package root never matches anything. Reads are capped
// (kMaxZipEntryBytes or less), so a zip bomb fails instead of inflating.
#ifndef TALOMA_OFDPACKAGE_H
#define TALOMA_OFDPACKAGE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

typedef struct zip zip_t;

namespace imgfmt {

// "dir/" + ref resolved (ref absolute when it starts with '/' or '\').
// False when the result would leave the root or is empty.
bool resolveOfdPath(const std::string& baseDir, const std::string& ref, std::string& out);
// The folder part of a normalised path, ending with '/' ("" for the root).
std::string folderOf(const std::string& path);

class OfdPackage
{
public:
    OfdPackage() = default;
    ~OfdPackage();
    OfdPackage(const OfdPackage&) = delete;
    OfdPackage& operator=(const OfdPackage&) = delete;

    // The bytes must outlive the package. 0, 11 or 2.
    int open(const unsigned char* data, size_t size);
    bool contains(const std::string& normalisedPath) const;
    // The whole entry, at most cap bytes: 0, 11 (missing, damaged or larger
    // than cap) or 2.
    int read(const std::string& normalisedPath, uint64_t cap, std::string& bytes) const;

private:
    int64_t find(const std::string& path) const;
    zip_t* m_zip = nullptr;
    std::unordered_map<std::string, int64_t> m_exact;
    std::unordered_map<std::string, int64_t> m_folded;
};

} // namespace imgfmt

#endif

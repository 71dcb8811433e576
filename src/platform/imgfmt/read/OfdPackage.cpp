// OFD package access over libzip.
#include "OfdPackage.h"

#include "ImgFmtCommon.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace imgfmt {

namespace {

// Packages with no entries, a failed count (libzip reports -1) or more entries than this are
// refused in open as damaged; the cap also bounds the two name maps built there.
constexpr int64_t kMaxEntries = 100000;

// Folds letters one byte at a time; the unsigned char cast keeps bytes above 127 (as in UTF-8
// names) valid input for std::tolower. Both the folded map keys and the lookups in find go through
// it, so they always agree.
std::string lowerCase(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

} // namespace

// Joins, splits on '/', drops empty and "." segments and pops on "..". Example: base
// "Doc_0/Pages/Page_0/" with ref "../../Res/a.png" gives parts Doc_0, Pages, Page_0, then two
// pops, then Res, a.png, so "Doc_0/Res/a.png".
bool resolveOfdPath(const std::string& baseDir, const std::string& ref, std::string& out)
{
    std::string path = ref;
    std::replace(path.begin(), path.end(), '\\', '/');
    // Trim the blanks some producers leave around element text.
    const size_t first = path.find_first_not_of(" \t\r\n");
    const size_t last = path.find_last_not_of(" \t\r\n");
    // An empty or all-blank reference fails here, which also guarantees path[0] exists below.
    if (first == std::string::npos)
        return false;
    path = path.substr(first, last - first + 1);
    std::string base = baseDir;
    std::replace(base.begin(), base.end(), '\\', '/');
    // An absolute reference ignores the base; its empty first segment is dropped by the loop.
    const std::string joined = path[0] == '/' ? path : base + path;
    std::vector<std::string> parts;
    size_t pos = 0;
    // The `<=` and the clamp to size make the text after the last slash a segment too; pos then
    // becomes size + 1 and the loop ends.
    while (pos <= joined.size()) {
        const size_t slash = std::min(joined.find('/', pos), joined.size());
        const std::string part = joined.substr(pos, slash - pos);
        if (part == "..") {
            // A ".." at the root would leave the package, so the whole reference fails rather than
            // being clamped.
            if (parts.empty())
                return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = slash + 1;
    }
    // For example "." or "a/.." resolve to nothing and fail.
    if (parts.empty())
        return false;
    out.clear();
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? "/" : "") + parts[i];
    return true;
}

// For example "Doc_0/Pages/Page_0/Content.xml" gives "Doc_0/Pages/Page_0/", the base that
// resolveOfdPath expects for references made inside that file.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

OfdPackage::~OfdPackage()
{
    // Once zip_open_from_source has succeeded the archive owns the source, so discarding it
    // releases both.
    if (m_zip)
        zip_discard(m_zip);
}

int OfdPackage::open(const unsigned char* data, size_t size)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free data, which stays the caller's.
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return XM_OUT_OF_MEMORY;
    }
    m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!m_zip) {
        // The open failed, so the source never passed to an archive and is freed here.
        zip_source_free(source);
        return XM_FILE_DATA_ERROR;
    }
    const int64_t count = zip_get_num_entries(m_zip, 0);
    if (count <= 0 || count > kMaxEntries)
        return XM_FILE_DATA_ERROR;
    // Entry names get the same normalisation as references (empty base), so "/Doc_0/x" or
    // "Doc_0\x" in the zip matches a reference "Doc_0/x".
    for (int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        std::string normalised;
        if (!name || !resolveOfdPath(std::string(), name, normalised))
            continue; // names that climb out of the package are never used
        // emplace keeps the first entry on a duplicate key: entries "a/B.xml" and "a/b.xml" both
        // stay exact, but folded "a/b.xml" means whichever came first.
        m_exact.emplace(normalised, i);
        m_folded.emplace(lowerCase(normalised), i);
    }
    return XM_OK;
}

// The argument must already be normalised; exact names win, then the case-folded ones, then -1.
int64_t OfdPackage::find(const std::string& path) const
{
    const auto exact = m_exact.find(path);
    if (exact != m_exact.end())
        return exact->second;
    const auto folded = m_folded.find(lowerCase(path));
    return folded != m_folded.end() ? folded->second : -1;
}

bool OfdPackage::contains(const std::string& normalisedPath) const
{
    return find(normalisedPath) >= 0;
}

int OfdPackage::read(const std::string& normalisedPath, uint64_t cap, std::string& bytes) const
{
    bytes.clear();
    const int64_t index = find(normalisedPath);
    if (index < 0)
        return XM_FILE_DATA_ERROR;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0)
        return XM_FILE_DATA_ERROR;
    // A stated size over cap is refused before anything is inflated.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > cap)
        return XM_FILE_DATA_ERROR;
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        return XM_FILE_DATA_ERROR;
    // The stored size may lie: count what really comes out.
    int rc = XM_OK;
    try {
        if (st.valid & ZIP_STAT_SIZE)
            bytes.reserve(size_t(st.size));
        char chunk[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
            if (n < 0) {
                rc = XM_FILE_DATA_ERROR;
                break;
            }
            if (n == 0)
                break;
            // The running total is checked against cap, so a lying header cannot get past it: with
            // cap 1000 and 900 bytes read, a further 200-byte chunk fails.
            if (bytes.size() + uint64_t(n) > cap) {
                rc = XM_FILE_DATA_ERROR;
                break;
            }
            bytes.append(chunk, size_t(n));
        }
    } catch (const std::bad_alloc&) {
        rc = XM_OUT_OF_MEMORY;
    }
    zip_fclose(file);
    // On any failure the caller gets an empty string, never a partial entry.
    if (rc != XM_OK)
        bytes.clear();
    return rc;
}

} // namespace imgfmt

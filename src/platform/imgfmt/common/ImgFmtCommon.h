// Internals shared by the reading and writing halves of the image-format
// layer. Not part of the public XMImgFmt.h; nothing here shows a C library.
//
//   Format naming      imgfmt::formatFromSuffix("TIF") == XM_FMT_TIFF (case
//                      ignored; jpg/jpeg, tif/tiff); the table the writers use
//                      to pick a format by suffix.
//   Format sniffing    imgfmt::sniffFormat(bytes, n): the format a file's first
//                      bytes show (kSniffBytes are enough), by magic numbers;
//                      zip packages report XM_FMT_OFD only as a candidate (the
//                      OFD reader checks for OFD.xml).
//   File input         imgfmt::MappedFile reads a whole file into memory by
//                      its UTF-8 name and turns errno into result codes (9
//                      missing, 4 no access, 11 empty / not a regular file /
//                      shortened while read, 2 memory).
//   Caps               kMaxZipEntryBytes, kMaxXmlBytes, pixelsAcceptable().
//
// Embedded thumbnails the readers use for XM_LOAD_THUMBNAIL when present (a
// writer that adds one makes the thumbnail bar fast for its files):
//   JPEG  an EXIF APP1 segment whose IFD1 holds JPEGInterchangeFormat /
//         JPEGInterchangeFormatLength; used when its long side is at least
//         240 pixels and its proportions match the page (within 2 %). The
//         IFD0 orientation applies to it as to the page.
//   TIFF  a reduced-resolution image (NewSubfileType bit 0 set) either as
//         the directory right after its page in the main chain or as one of
//         the page's SubIFDs; same size and proportion rules. Such
//         directories are never counted as pages.
//
// All functions are reentrant; a MappedFile belongs to one thread at a time.
#ifndef TALOMA_IMGFMTCOMMON_H
#define TALOMA_IMGFMTCOMMON_H

#include "XMImgFmt.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace imgfmt {

// Bytes sniffFormat needs to see (PDF allows some garbage before "%PDF-").
constexpr size_t kSniffBytes = 1024;

// What one zip entry of an OFD package may inflate to, and one XML file.
constexpr uint64_t kMaxZipEntryBytes = 256ull << 20;
constexpr uint64_t kMaxXmlBytes = 16ull << 20;
// Deepest XML element nesting an OFD reader follows.
constexpr int kMaxXmlDepth = 64;

// XMImgFmtType for a suffix without the dot ("jpg", "TIFF"); XM_FMT_UNKNOWN
// for anything else.
uint32_t formatFromSuffix(const std::string& suffix);
// The suffix of a path (after the last '.' of its last component), or "".
std::string suffixOf(const std::string& path);
// The suffix table's format for a path.
uint32_t formatFromFileName(const std::string& path);
// Short upper-case name for a format: "JPEG", "PNG", "BMP", "PPM", "PGM",
// "PBM", "TIFF", "PDF", "OFD", "GIF"; "" for unknown.
const char* formatName(uint32_t format);

// The format the leading bytes show; XM_FMT_UNKNOWN if none matches.
uint32_t sniffFormat(const unsigned char* data, size_t size);

// True when a page of that size may be decoded: both sides at least 1 and
// within XM_IMAGE_MAX_SIDE and the pixel count within XM_IMAGE_MAX_PIXELS
// (or the lower limit set below).
bool pixelsAcceptable(uint64_t width, uint64_t height);
// Lowers the pixel limit of pixelsAcceptable for the whole process (0 goes
// back to XM_IMAGE_MAX_PIXELS). For fuzzers, whose memory limit is smaller
// than a legitimate 30000 x 30000 page.
void limitPixelsPerPage(uint64_t maxPixels);

// Result code for an errno value from opening or reading a file.
int resultFromErrno(int error);

// A whole file's bytes, read into memory (not mapped: other programs may
// rewrite a file in place while we read it, and a mapping then faults).
class MappedFile
{
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // 0 on success; 9, 4, 11 (empty, not a regular file, or shorter than
    // when opened), 2.
    int open(const char* utf8Path);
    const unsigned char* data() const { return m_data; }
    size_t size() const { return m_size; }

private:
    void release();
    unsigned char* m_data = nullptr;
    size_t m_size = 0;
};

// Checks only that a file can be opened for reading: 0, 9, 4 or 11.
int checkReadable(const char* utf8Path);

} // namespace imgfmt

#endif

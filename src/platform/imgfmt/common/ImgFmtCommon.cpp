// Format naming, sniffing and file input shared by the readers and writers.
#include "ImgFmtCommon.h"

#include "XMErrno.h"
#include "XMFailPoint.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace imgfmt {

namespace {

// Row of the suffix table; suffixes are stored in lower case because formatFromSuffix lowercases
// its input before comparing.
struct SuffixEntry
{
    const char* suffix;
    uint32_t format;
};

// Several suffixes may share a format (jpg and jpeg, tif and tiff). Only a whole suffix matches an
// entry, so "tiff2" gives XM_FMT_UNKNOWN.
constexpr SuffixEntry kSuffixes[] = {
    {"jpg", XM_FMT_JPEG}, {"jpeg", XM_FMT_JPEG}, {"bmp", XM_FMT_BMP}, {"png", XM_FMT_PNG},
    {"tif", XM_FMT_TIFF}, {"tiff", XM_FMT_TIFF}, {"pdf", XM_FMT_PDF}, {"ofd", XM_FMT_OFD},
    {"gif", XM_FMT_GIF},  {"ppm", XM_FMT_PPM},   {"pgm", XM_FMT_PGM}, {"pbm", XM_FMT_PBM},
};

// False when fewer than n bytes are present, so a short file is never read past its end. The
// explicit length lets a magic string contain NUL bytes.
bool startsWith(const unsigned char* data, size_t size, const char* magic, size_t n)
{
    return size >= n && std::memcmp(data, magic, n) == 0;
}

// '#' counts as a separator because a comment may follow the magic directly.
bool isPnmSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '#';
}

// Needs 'P', a digit and then a separator or '#': "P6\n" is PPM, while "P6x" and "P7 " are
// unknown. Each format has two magic digits, for its plain and raw variants.
uint32_t sniffPnm(const unsigned char* data, size_t size)
{
    if (size < 3 || data[0] != 'P' || !isPnmSpace(data[2]))
        return XM_FMT_UNKNOWN;
    switch (data[1]) {
    case '1':
    case '4':
        return XM_FMT_PBM;
    case '2':
    case '5':
        return XM_FMT_PGM;
    case '3':
    case '6':
        return XM_FMT_PPM;
    default:
        return XM_FMT_UNKNOWN;
    }
}

// "BM" alone is too weak (plain text starts so); the info header size must
// be one of the known ones when it is present.
bool looksLikeBmp(const unsigned char* data, size_t size)
{
    if (!startsWith(data, size, "BM", 2))
        return false;
    // A file of 14 to 17 bytes holds no info header size to check, so it passes on the two letters
    // alone. Below 14 bytes not even the file header fits.
    if (size < 18)
        return size >= 14;
    // The info header size, read little-endian from the four bytes right after the 14-byte file
    // header.
    const uint32_t header = uint32_t(data[14]) | uint32_t(data[15]) << 8 |
                            uint32_t(data[16]) << 16 | uint32_t(data[17]) << 24;
    return header == 12 || header == 16 || header == 40 || header == 52 || header == 56 ||
           header == 64 || header == 108 || header == 124;
}

bool containsPdfHeader(const unsigned char* data, size_t size)
{
    // Searches for the marker at any offset within the first kSniffBytes. A PDF with leading bytes
    // before it therefore still counts. The test i + 5 <= n keeps memcmp inside the data.
    const size_t n = std::min(size, kSniffBytes);
    static const char magic[] = "%PDF-";
    if (n < 5)
        return false;
    for (size_t i = 0; i + 5 <= n; ++i)
        if (data[i] == '%' && std::memcmp(data + i, magic, 5) == 0)
            return true;
    return false;
}

} // namespace

uint32_t formatFromSuffix(const std::string& suffix)
{
    std::string lower(suffix);
    // Each char goes through unsigned char because tolower on a negative char is undefined. For
    // example, "TIFF" becomes "tiff" and gives XM_FMT_TIFF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const SuffixEntry& entry : kSuffixes)
        if (lower == entry.suffix)
            return entry.format;
    return XM_FMT_UNKNOWN;
}

std::string suffixOf(const std::string& path)
{
    // Only '/' separates components. "dir.v2/scan" has its last dot before the last slash and
    // gives "". "scan.TIF" gives "TIF", and "name." gives "".
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return path.substr(dot + 1);
}

uint32_t formatFromFileName(const std::string& path)
{
    return formatFromSuffix(suffixOf(path));
}

// Returns string literals, which the caller must not free.
const char* formatName(uint32_t format)
{
    switch (format) {
    case XM_FMT_JPEG:
        return "JPEG";
    case XM_FMT_BMP:
        return "BMP";
    case XM_FMT_PNG:
        return "PNG";
    case XM_FMT_TIFF:
        return "TIFF";
    case XM_FMT_PDF:
        return "PDF";
    case XM_FMT_OFD:
        return "OFD";
    case XM_FMT_GIF:
        return "GIF";
    case XM_FMT_PPM:
        return "PPM";
    case XM_FMT_PGM:
        return "PGM";
    case XM_FMT_PBM:
        return "PBM";
    default:
        return "";
    }
}

uint32_t sniffFormat(const unsigned char* data, size_t size)
{
    // The first match wins. Formats with fixed leading magic are tested first, then the weaker BMP
    // and PNM tests. The PDF search, which may find its marker anywhere in the first kSniffBytes,
    // runs last.
    if (!data || size == 0)
        return XM_FMT_UNKNOWN;
    if (startsWith(data, size, "\xFF\xD8\xFF", 3))
        return XM_FMT_JPEG;
    if (startsWith(data, size, "\x89PNG\r\n\x1A\n", 8))
        return XM_FMT_PNG;
    if (startsWith(data, size, "II*\0", 4) || startsWith(data, size, "MM\0*", 4) ||
        startsWith(data, size, "II+\0", 4) || startsWith(data, size, "MM\0+", 4))
        return XM_FMT_TIFF;
    if (startsWith(data, size, "GIF87a", 6) || startsWith(data, size, "GIF89a", 6))
        return XM_FMT_GIF;
    // Any zip archive reports OFD here; whether the package really is OFD is left to the OFD
    // reader.
    if (startsWith(data, size, "PK\x03\x04", 4))
        return XM_FMT_OFD;
    if (looksLikeBmp(data, size))
        return XM_FMT_BMP;
    if (const uint32_t pnm = sniffPnm(data, size))
        return pnm;
    if (containsPdfHeader(data, size))
        return XM_FMT_PDF;
    return XM_FMT_UNKNOWN;
}

namespace {
// Process-wide and atomic, so limitPixelsPerPage may run while other threads call
// pixelsAcceptable.
std::atomic<uint64_t> g_pixelLimit{XM_IMAGE_MAX_PIXELS};
} // namespace

void limitPixelsPerPage(uint64_t maxPixels)
{
    // Either 0 or any value at or above XM_IMAGE_MAX_PIXELS restores the default, so the limit can
    // only be lowered.
    g_pixelLimit = maxPixels && maxPixels < XM_IMAGE_MAX_PIXELS ? maxPixels : XM_IMAGE_MAX_PIXELS;
}

bool pixelsAcceptable(uint64_t width, uint64_t height)
{
    // The side checks short-circuit, so the product is formed only from sides already within
    // XM_IMAGE_MAX_SIDE. A zero side is rejected.
    return width >= 1 && height >= 1 && width <= XM_IMAGE_MAX_SIDE && height <= XM_IMAGE_MAX_SIDE &&
           width * height <= g_pixelLimit;
}

// A path that is too long, or a symlink loop, is reported as a missing file. Every other errno
// goes through the common mapping, with XM_FILE_DATA_ERROR as its fallback.
int resultFromErrno(int error)
{
    switch (error) {
    case ENAMETOOLONG:
    case ELOOP:
        return XM_FILE_NOT_EXIST;
    default:
        return xmbase::resultFromCommonErrno(error, XM_FILE_DATA_ERROR);
    }
}

namespace {

// On XM_OK, fd is open and st describes it. On any failure, no descriptor is left open.
// Directories, devices and FIFOs give XM_FILE_DATA_ERROR.
int openRegular(const char* utf8Path, int& fd, struct stat& st)
{
    if (!utf8Path || !*utf8Path)
        return XM_FILE_NOT_EXIST;
    // Not blocking: a FIFO or device under an image's name must not hang us.
    fd = ::open(utf8Path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return resultFromErrno(errno);
    // fstat on the open descriptor checks the very file that will be read, not whatever the path
    // names afterwards.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fd = -1;
        return XM_FILE_DATA_ERROR;
    }
    return XM_OK;
}

} // namespace

int checkReadable(const char* utf8Path)
{
    int fd = -1;
    struct stat st
    {};
    // Opens and closes the file at once; no byte is read.
    const int rc = openRegular(utf8Path, fd, st);
    if (fd >= 0)
        ::close(fd);
    return rc;
}

MappedFile::~MappedFile()
{
    release();
}

// Leaves the object empty, so open() may run again and the destructor never frees the buffer
// twice.
void MappedFile::release()
{
    std::free(m_data);
    m_data = nullptr;
    m_size = 0;
}

// Read into memory, never mapped: a mapped file that another program cuts
// short (rewriting it in place) kills the reader with SIGBUS on the first
// page past the new end. Read bytes that fall short of the size fstat gave
// are a file changed under us, reported as damaged data.
int MappedFile::open(const char* utf8Path)
{
    // Drops earlier contents first, so a failed open leaves the object empty.
    release();
    int fd = -1;
    struct stat st
    {};
    int rc = openRegular(utf8Path, fd, st);
    if (rc != XM_OK)
        return rc;
    if (st.st_size <= 0) {
        ::close(fd);
        return XM_FILE_DATA_ERROR;
    }
    const size_t size = size_t(st.st_size);
    // The whole file goes into one buffer, so memory use equals the file size.
    auto* buffer = static_cast<unsigned char*>(std::malloc(size));
    if (!buffer) {
        ::close(fd);
        return XM_OUT_OF_MEMORY;
    }
    XMBase_FailPoint("input-opened");
    size_t done = 0;
    int readError = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            readError = errno;
        // A return of 0 before done reaches size means the file shrank after fstat; the loop stops
        // and the check below reports it.
        if (n <= 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
    if (done != size)
        rc = readError != 0 ? resultFromErrno(readError) : XM_FILE_DATA_ERROR;
    if (rc != XM_OK) {
        std::free(buffer);
        return rc;
    }
    // The object takes ownership of the buffer only after a complete read.
    m_data = buffer;
    m_size = size;
    return XM_OK;
}

} // namespace imgfmt

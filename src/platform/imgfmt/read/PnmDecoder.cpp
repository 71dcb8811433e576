// PBM, PGM and PPM, plain (ASCII) and raw (binary), several images in one
// file read as pages. Samples with a maxval other than 255 are scaled.
#include "ImageDecoder.h"
#include "ImgFmtCommon.h"
#include "RowSink.h"

#include <cstring>
#include <vector>

namespace imgfmt {

namespace {

// Cap on the number of images scanScanPages collects from one file.
constexpr uint32_t kMaxPages = 100000;

struct PnmImage
{
    char kind = 0; // '1'..'6'
    // maxval stays 1 for bitmaps, which carry no maxval field.
    uint32_t width = 0, height = 0, maxval = 1;
    size_t dataStart = 0;
    size_t dataEnd = 0; // known for raw files at once, for plain ones after a scan

    // P1 to P3 are the plain forms, and P1 and P4 are bitmaps.
    bool plain() const { return kind >= '1' && kind <= '3'; }
    bool bits() const { return kind == '1' || kind == '4'; }
    uint32_t channels() const { return kind == '3' || kind == '6' ? 3 : 1; }
    uint32_t type() const
    {
        return bits() ? XM_IMAGE_BW : channels() == 3 ? XM_IMAGE_RGB : XM_IMAGE_GRAY;
    }
};

bool isSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Read position over the file bytes. Every read checks the end, so no call reads past n.
class Cursor
{
public:
    Cursor(const unsigned char* d, size_t n, size_t pos) : m_d(d), m_n(n), m_pos(pos) {}
    size_t pos() const { return m_pos; }
    // A '#' starts a comment that runs to the end of its line.
    void skipSpaceAndComments()
    {
        while (m_pos < m_n) {
            if (m_d[m_pos] == '#') {
                while (m_pos < m_n && m_d[m_pos] != '\n' && m_d[m_pos] != '\r')
                    ++m_pos;
            } else if (isSpace(m_d[m_pos])) {
                ++m_pos;
            } else {
                return;
            }
        }
    }
    // Fails on a missing digit or once the value passes limit. With limit 65535, "65536" fails at
    // its last digit. The check inside the loop keeps v below 2^32 × 10, so it cannot overflow. On
    // failure the position is left wherever reading stopped.
    bool number(uint32_t& value, uint32_t limit)
    {
        skipSpaceAndComments();
        if (m_pos >= m_n || m_d[m_pos] < '0' || m_d[m_pos] > '9')
            return false;
        uint64_t v = 0;
        while (m_pos < m_n && m_d[m_pos] >= '0' && m_d[m_pos] <= '9') {
            v = v * 10 + (m_d[m_pos++] - '0');
            if (v > limit)
                return false;
        }
        value = uint32_t(v);
        return true;
    }
    // One '0' or '1' of a plain PBM (digits need no separator there).
    bool bit(bool& black)
    {
        skipSpaceAndComments();
        if (m_pos >= m_n || (m_d[m_pos] != '0' && m_d[m_pos] != '1'))
            return false;
        black = m_d[m_pos++] == '1';
        return true;
    }
    // Trailing whitespace and comments count as the end of the file.
    bool atEnd()
    {
        skipSpaceAndComments();
        return m_pos >= m_n;
    }

private:
    const unsigned char* m_d;
    size_t m_n;
    size_t m_pos;
};

// Header at pos; 0, 11 (damaged) or 2 (too large).
int parseHeader(const unsigned char* d, size_t n, size_t pos, PnmImage& img)
{
    // Needs at least one byte after "P" and the kind digit.
    if (pos + 3 > n || d[pos] != 'P' || d[pos + 1] < '1' || d[pos + 1] > '6')
        return XM_FILE_DATA_ERROR;
    img.kind = char(d[pos + 1]);
    Cursor c(d, n, pos + 2);
    if (!c.number(img.width, 0x7FFFFFFF) || !c.number(img.height, 0x7FFFFFFF))
        return XM_FILE_DATA_ERROR;
    img.maxval = 1;
    // A maxval of 0 is refused because scaleSample divides by it.
    if (!img.bits() && (!c.number(img.maxval, 65535) || img.maxval == 0))
        return XM_FILE_DATA_ERROR;
    if (img.width == 0 || img.height == 0)
        return XM_FILE_DATA_ERROR;
    if (!pixelsAcceptable(img.width, img.height))
        return XM_OUT_OF_MEMORY;
    size_t p = c.pos();
    // A plain image's end is only known after its samples are parsed.
    if (img.plain()) {
        img.dataStart = p;
        img.dataEnd = 0;
        return XM_OK;
    }
    // Exactly one whitespace character separates a raw header from its data.
    if (p >= n || !isSpace(d[p]))
        return XM_FILE_DATA_ERROR;
    img.dataStart = p + 1;
    // Samples above 255 take two bytes, most significant first.
    const uint64_t sampleBytes = img.maxval > 255 ? 2 : 1;
    // Bitmap rows are padded to whole bytes: a width of 10 takes 2. A P6 image of 100 × 50 at
    // maxval 255 takes 300 × 50 = 15000 bytes. The total is computed in 64 bits and compared with
    // the bytes left after dataStart.
    const uint64_t rowBytes = img.bits() ? (uint64_t(img.width) + 7) / 8
                                         : uint64_t(img.width) * img.channels() * sampleBytes;
    const uint64_t total = rowBytes * img.height;
    if (total > n - img.dataStart)
        return XM_FILE_DATA_ERROR;
    img.dataEnd = img.dataStart + size_t(total);
    return XM_OK;
}

// Maps 0..maxval onto 0..255 with rounding: maxval 15 and v 7 give (1785 + 7) / 15 = 119. Values
// above maxval, possible in plain files, are clamped first.
inline unsigned char scaleSample(uint32_t v, uint32_t maxval)
{
    if (maxval == 255)
        return (unsigned char)v;
    if (v > maxval)
        v = maxval;
    return (unsigned char)((uint64_t(v) * 255 + maxval / 2) / maxval);
}

// Decodes the pixels into the sink (if any); for plain files also finds the
// end of the data. 0 or 11.
int decodePixels(const unsigned char* d, size_t n, PnmImage& img, RowSink* sink)
{
    const uint32_t w = img.width, ch = img.channels();
    Cursor c(d, n, img.dataStart);
    const unsigned char* raw = d + img.dataStart;
    const size_t rawRow = img.bits()         ? (size_t(w) + 7) / 8
                          : img.maxval > 255 ? size_t(w) * ch * 2
                                             : size_t(w) * ch;
    // Without a sink, a plain image is still parsed into this one row, to check it and find where
    // it ends.
    std::vector<unsigned char> scratch;
    if (!sink && img.plain())
        scratch.resize(img.bits() ? rawRow : size_t(w) * ch);
    for (uint32_t y = 0; y < img.height; ++y) {
        unsigned char* out = sink ? sink->rowBuffer(y) : scratch.data();
        // A raw image without a sink needs no work, since parseHeader already knows where it ends.
        if (!img.plain() && !sink)
            break;
        if (img.bits()) {
            if (img.plain()) {
                // Rows start all white; only '1' digits set bits, with the leftmost pixel in bit
                // 7.
                std::memset(out, 0, rawRow);
                for (uint32_t x = 0; x < w; ++x) {
                    bool black;
                    if (!c.bit(black))
                        return XM_FILE_DATA_ERROR;
                    if (black)
                        out[x >> 3] |= uint8_t(0x80u >> (x & 7));
                }
            } else {
                std::memcpy(out, raw + size_t(y) * rawRow, rawRow);
                // Clears the padding bits past the width: w = 10 leaves 0xFF00 >> 2, which as a
                // byte is 0xC0, so only the top two bits stay.
                if (w % 8)
                    out[rawRow - 1] &= (unsigned char)(0xFF00u >> (w % 8));
            }
        } else if (img.plain()) {
            for (size_t i = 0; i < size_t(w) * ch; ++i) {
                uint32_t v;
                if (!c.number(v, 0xFFFFFFFFu))
                    return XM_FILE_DATA_ERROR;
                out[i] = scaleSample(v, img.maxval);
            }
        } else {
            const unsigned char* in = raw + size_t(y) * rawRow;
            if (img.maxval > 255) {
                for (size_t i = 0; i < size_t(w) * ch; ++i)
                    out[i] = scaleSample(uint32_t(in[2 * i]) << 8 | in[2 * i + 1], img.maxval);
            } else if (img.maxval == 255) {
                // At maxval 255 a raw row is already in the output form.
                std::memcpy(out, in, rawRow);
            } else {
                for (size_t i = 0; i < rawRow; ++i)
                    out[i] = scaleSample(in[i], img.maxval);
            }
        }
        if (sink)
            sink->commitRow(y);
    }
    // The next image, if any, starts after this position.
    if (img.plain())
        img.dataEnd = c.pos();
    return XM_OK;
}

class PnmDecoder : public ImageDecoder
{
public:
    explicit PnmDecoder(Input input) : m_input(std::move(input)) {}

    // Only page 0 is parsed at start; later pages wait for scanPages.
    int readFirstHeader()
    {
        PnmImage first;
        const int rc = parseHeader(m_input.data, m_input.size, 0, first);
        if (rc == XM_OK)
            m_pages.push_back(first);
        return rc;
    }
    uint32_t format() const override
    {
        const char k = m_pages.front().kind;
        return k == '1' || k == '4' ? XM_FMT_PBM : k == '2' || k == '5' ? XM_FMT_PGM : XM_FMT_PPM;
    }
    // Counting pages forces the one scan of the whole file.
    int pageCount(uint32_t& count) override
    {
        scanPages();
        count = uint32_t(m_pages.size());
        return XM_OK;
    }
    int pageInfo(uint32_t page, XMImgFmtPageInfo& info) override
    {
        if (page > 0) {
            const int rc = checkPage(page);
            if (rc != XM_OK)
                return rc;
        }
        const PnmImage& img = m_pages[page];
        info = {img.width, img.height, img.type(), 0, 0, format()};
        return XM_OK;
    }
    int loadPage(uint32_t page, xm::ImagePtr& image) override { return decode(page, 0, image); }
    int loadThumbnail(uint32_t page, uint32_t minLongSide, xm::ImagePtr& image) override
    {
        return decode(page, minLongSide, image);
    }

private:
    // Later images are found on demand; a damaged or truncated one ends the
    // list (the pages before it stay readable).
    void scanPages()
    {
        // Runs at most once. Each loop pass looks up the last page again because push_back may
        // move the vector.
        if (m_scanned)
            return;
        m_scanned = true;
        const unsigned char* d = m_input.data;
        const size_t n = m_input.size;
        while (m_pages.size() < kMaxPages) {
            PnmImage& last = m_pages.back();
            // A plain page whose end is unknown is parsed without a sink to find it. A failure
            // drops that page unless it is the first, which always stays.
            if (!last.dataEnd && decodePixels(d, n, last, nullptr) != XM_OK) {
                if (m_pages.size() > 1)
                    m_pages.pop_back();
                return;
            }
            Cursor c(d, n, last.dataEnd);
            if (c.atEnd())
                return;
            PnmImage next;
            // A damaged next header ends the list quietly, keeping every page before it.
            if (parseHeader(d, n, c.pos(), next) != XM_OK)
                return;
            m_pages.push_back(next);
        }
    }

    int decode(uint32_t page, uint32_t minLongSide, xm::ImagePtr& image)
    {
        if (page > 0) {
            const int rc = checkPage(page);
            if (rc != XM_OK)
                return rc;
        }
        PnmImage& img = m_pages[page];
        auto sink = makeSink(img.width, img.height, minLongSide);
        // Any error from begin, decodePixels or finish is returned as it is.
        int rc = sink->begin(img.width, img.height, img.type());
        if (rc == XM_OK)
            rc = decodePixels(m_input.data, m_input.size, img, sink.get());
        if (rc == XM_OK)
            rc = sink->finish(image);
        return rc;
    }

    Input m_input;
    std::vector<PnmImage> m_pages;
    bool m_scanned = false;
};

} // namespace

int makePnmDecoder(Input input, std::unique_ptr<ImageDecoder>& decoder)
{
    return makeStartedDecoder(std::move(input), decoder, &PnmDecoder::readFirstHeader);
}

} // namespace imgfmt

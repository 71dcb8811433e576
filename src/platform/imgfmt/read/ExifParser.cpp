// EXIF: a TIFF structure after "Exif\0\0"; IFD0 holds orientation and
// resolution, IFD1 the embedded JPEG thumbnail.
#include "ExifParser.h"

#include <cmath>
#include <cstring>

namespace imgfmt {

namespace {

class TiffView
{
public:
    TiffView(const unsigned char* d, size_t n, bool little) : m_d(d), m_n(n), m_little(little) {}
    // Written as len <= m_n - off after off <= m_n so the subtraction cannot wrap, where off + len
    // could overflow; for example off == m_n with len 0 passes, and off == m_n with len 1 fails.
    bool has(size_t off, size_t len) const { return off <= m_n && len <= m_n - off; }
    // Reads without a bounds check, so callers first prove the two bytes with has(); bytes 0x2A
    // 0x00 give 42 in little-endian order and 0x2A00 in big-endian order.
    uint16_t u16(size_t off) const
    {
        return m_little ? uint16_t(m_d[off] | m_d[off + 1] << 8)
                        : uint16_t(m_d[off] << 8 | m_d[off + 1]);
    }
    uint32_t u32(size_t off) const
    {
        return m_little ? uint32_t(m_d[off]) | uint32_t(m_d[off + 1]) << 8 |
                              uint32_t(m_d[off + 2]) << 16 | uint32_t(m_d[off + 3]) << 24
                        : uint32_t(m_d[off]) << 24 | uint32_t(m_d[off + 1]) << 16 |
                              uint32_t(m_d[off + 2]) << 8 | uint32_t(m_d[off + 3]);
    }

private:
    const unsigned char* m_d;
    size_t m_n;
    bool m_little;
};

// TIFF field type codes for SHORT, LONG and RATIONAL.
constexpr uint16_t kShort = 3, kLong = 4, kRational = 5;

// The entry's value field at +8 holds the offset of an 8-byte numerator and denominator pair;
// returns 0 when that pair lies outside the data or the denominator is 0, so 72/1 gives 72 and
// 72/0 gives 0.
double rationalAt(const TiffView& t, size_t entry)
{
    const uint32_t off = t.u32(entry + 8);
    if (!t.has(off, 8))
        return 0;
    const uint32_t den = t.u32(off + 4);
    return den ? double(t.u32(off)) / den : 0;
}

// A SHORT sits in the first two bytes of the value field and a LONG fills all four; every other
// type reads as 0. The entry's count is not consulted.
uint32_t integerAt(const TiffView& t, size_t entry)
{
    const uint16_t type = t.u16(entry + 2);
    if (type == kShort)
        return t.u16(entry + 8);
    if (type == kLong)
        return t.u32(entry + 8);
    return 0;
}

// Walks one IFD; returns the next IFD's offset (0 at the end or on damage).
uint32_t readIfd(const TiffView& t, uint32_t ifd, bool first, ExifFacts& facts, size_t base)
{
    if (!t.has(ifd, 2))
        return 0;
    const uint16_t count = t.u16(ifd);
    // Needs the 12-byte entries plus the 4-byte next-IFD offset; a count of 65535 needs 786,424
    // bytes, so the entry and next-offset reads below stay inside the data.
    if (!t.has(ifd + 2, size_t(count) * 12 + 4))
        return 0;
    uint32_t thumbOffset = 0, thumbLength = 0;
    for (uint16_t i = 0; i < count; ++i) {
        const size_t e = ifd + 2 + size_t(i) * 12;
        const uint16_t tag = t.u16(e);
        if (first && tag == 0x0112) {
            const uint32_t v = integerAt(t, e);
            // Values outside 1..8 fall back to 1 rather than reaching the orientation code.
            facts.orientation = v >= 1 && v <= 8 ? int(v) : 1;
        } else if (first && tag == 0x011A && t.u16(e + 2) == kRational) {
            facts.xResolution = rationalAt(t, e);
        } else if (first && tag == 0x011B && t.u16(e + 2) == kRational) {
            facts.yResolution = rationalAt(t, e);
        } else if (first && tag == 0x0128) {
            // Stored as read; toDpi treats 3 as centimetres and every other unit as inches.
            facts.resolutionUnit = int(integerAt(t, e));
        } else if (!first && tag == 0x0201) {
            thumbOffset = integerAt(t, e);
        } else if (!first && tag == 0x0202) {
            thumbLength = integerAt(t, e);
        }
    }
    // The thumbnail is reported only when its offset and length are both nonzero and lie inside
    // the TIFF data; base moves the TIFF-relative offset past the 6-byte "Exif\0\0" prefix.
    if (!first && thumbOffset && thumbLength && t.has(thumbOffset, thumbLength)) {
        facts.thumbnailOffset = base + thumbOffset;
        facts.thumbnailLength = thumbLength;
    }
    return t.u32(ifd + 2 + size_t(count) * 12);
}

uint32_t toDpi(double value, int unit)
{
    // The negated test also rejects NaN; a value of 118.11 per centimetre becomes 300 dpi.
    if (!(value > 0) || value > 100000)
        return 0;
    const double dpi = unit == 3 ? value * 2.54 : value;
    return uint32_t(std::lround(dpi));
}

} // namespace

uint32_t ExifFacts::xDpi() const
{
    return toDpi(xResolution, resolutionUnit);
}
uint32_t ExifFacts::yDpi() const
{
    return toDpi(yResolution, resolutionUnit);
}

bool parseExif(const unsigned char* payload, size_t size, ExifFacts& facts)
{
    // Reset first so a false return, or an unreadable IFD, leaves only defaults.
    facts = ExifFacts();
    // 14 bytes are the 6-byte prefix plus the 8-byte TIFF header, which covers the reads of the
    // byte order, 42 and the IFD0 offset.
    if (size < 14 || std::memcmp(payload, "Exif\0\0", 6) != 0)
        return false;
    const unsigned char* tiff = payload + 6;
    const size_t n = size - 6;
    bool little;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        little = true;
    else if (tiff[0] == 'M' && tiff[1] == 'M')
        little = false;
    else
        return false;
    TiffView t(tiff, n, little);
    if (t.u16(2) != 42)
        return false;
    const uint32_t ifd0 = t.u32(4);
    const uint32_t ifd1 = readIfd(t, ifd0, true, facts, 6);
    // Only IFD0 and IFD1 are read; an IFD1 that points back to IFD0 is skipped so its tags are not
    // taken as thumbnail tags.
    if (ifd1 && ifd1 != ifd0)
        readIfd(t, ifd1, false, facts, 6);
    // True once the header is valid, even when IFD0 itself is out of range.
    return true;
}

} // namespace imgfmt

/*
 * Locates the TIFF block of a JPEG's first EXIF APP1 segment and reads or edits its IFD0 in place.
 * findExif walks the marker segments up to the first scan, and ifd0 then checks that IFD0's
 * entries and its next-IFD link lie inside the block, so later entry reads need no further bounds
 * checks.
 */
#include "JpegExif.h"

#include <cstring>

namespace jpegexif {
namespace {

// The TIFF structure inside an APP1 "Exif" segment.
struct TiffBlock
{
    uint8_t* data = nullptr;
    size_t size = 0;
    bool bigEndian = false;

    uint32_t read16(size_t at) const
    {
        return bigEndian ? uint32_t(data[at] << 8 | data[at + 1])
                         : uint32_t(data[at + 1] << 8 | data[at]);
    }
    uint32_t read32(size_t at) const
    {
        return bigEndian ? (read16(at) << 16 | read16(at + 2))
                         : (read16(at + 2) << 16 | read16(at));
    }
    // Offset of IFD0's entry count, 0 when the block is unusable.
    size_t ifd0() const
    {
        if (size < 8)
            return 0;
        const size_t at = read32(4);
        // Entry count, twelve-byte entries and the four-byte next-IFD link must all fit: ten
        // entries at offset 8 need 8 + 2 + 120 + 4 = 134 bytes. Offset 0 can signal failure
        // because IFD0 never starts inside the 8-byte header.
        if (at < 8 || at + 2 > size || at + 2 + 12 * size_t(read16(at)) + 4 > size)
            return 0;
        return at;
    }
};

// Finds the EXIF block among the segments before the first scan.
bool findExif(uint8_t* jpeg, size_t size, TiffBlock* block)
{
    if (size < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        return false;
    size_t at = 2;
    while (at + 4 <= size && jpeg[at] == 0xFF) {
        const uint8_t marker = jpeg[at + 1];
        if (marker == 0xDA || marker == 0xD9)
            return false;
        // The length counts its own two bytes, so the body starts at at + 4 and the next marker
        // sits at at + 2 + length.
        const size_t length = size_t(jpeg[at + 2] << 8 | jpeg[at + 3]);
        if (length < 2 || at + 2 + length > size)
            return false;
        const uint8_t* body = jpeg + at + 4;
        // 16 covers the length field, the six-byte name and the 8-byte TIFF header. The first
        // matching segment ends the search even when its header is bad.
        if (marker == 0xE1 && length >= 2 + 6 + 8 && std::memcmp(body, "Exif\0\0", 6) == 0) {
            block->data = jpeg + at + 4 + 6;
            block->size = length - 2 - 6;
            const bool ii = block->data[0] == 'I' && block->data[1] == 'I';
            const bool mm = block->data[0] == 'M' && block->data[1] == 'M';
            if (!ii && !mm)
                return false;
            block->bigEndian = mm;
            return block->read16(2) == 42;
        }
        at += 2 + length;
    }
    return false;
}

} // namespace

int orientation(const uint8_t* jpeg, size_t size)
{
    TiffBlock block;
    // Only read here; the search takes writable bytes for unlinkThumbnail.
    if (!findExif(const_cast<uint8_t*>(jpeg), size, &block))
        return 0;
    const size_t ifd = block.ifd0();
    if (!ifd)
        return 0;
    const uint32_t count = block.read16(ifd);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t entry = ifd + 2 + 12 * size_t(i);
        if (block.read16(entry) == 0x0112) {
            // The orientation is a SHORT held in the first two bytes of the value field, in either
            // byte order.
            const uint32_t value = block.read16(entry + 8);
            return value >= 1 && value <= 8 ? int(value) : 0;
        }
    }
    return 0;
}

bool unlinkThumbnail(uint8_t* jpeg, size_t size)
{
    TiffBlock block;
    if (!findExif(jpeg, size, &block))
        return false;
    const size_t ifd = block.ifd0();
    if (!ifd)
        return false;
    const size_t next = ifd + 2 + 12 * size_t(block.read16(ifd));
    // Four zero bytes read as 0 in both byte orders.
    if (block.read32(next) == 0)
        return false;
    std::memset(block.data + next, 0, 4);
    return true;
}

} // namespace jpegexif

// TIFF pages through libtiff, one directory per page, written to a file
// descriptor or to memory. Rows go in one at a time, so memory stays at a
// strip whatever the page count.
//
// Compression per page type (tiffCompressionFor): 1-bit pages take none (1),
// CCITT G3/G4 (3, 4), LZW (5), Deflate (8) or PackBits (32773); JPEG (7) cannot
// code one bit and falls back to G4. Grey and colour pages take none, LZW,
// JPEG, Deflate or PackBits; CCITT codes fall back to LZW (lossless, as the
// caller asked for a lossless code). Grey and colour LZW/Deflate use the
// horizontal predictor. Colour JPEG is YCbCr 4:2:0; alpha is kept except in
// JPEG, where it is laid over white.
#ifndef TALOMA_IMGFMT_TIFFENCODER_H
#define TALOMA_IMGFMT_TIFFENCODER_H

#include "PixelRows.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace imgfmt::writer {

struct TiffPageOptions
{
    uint32_t compression = 5;
    int jpegQuality = 80;
    uint16_t resolutionUnit = 2; // 1 none, 2 inch, 3 centimetre
    float xResolution = 0;       // 0: the image's own dpi (omitted when unknown)
    float yResolution = 0;
    bool singleStrip = false;
    bool pageSubfile = false; // mark as one page of a multi-page document
    bool thumbnail = false;   // add a reduced-resolution SubIFD (ThumbnailData.h)
};

// The code written for a page type, or 0 when the code is not supported.
uint32_t tiffCompressionFor(uint32_t imageType, uint32_t requested);

class TiffEncoder
{
public:
    TiffEncoder();
    ~TiffEncoder(); // an unfinished file is left as it stood after the last whole page
    TiffEncoder(const TiffEncoder&) = delete;
    TiffEncoder& operator=(const TiffEncoder&) = delete;

    // fd stays the caller's; it must be empty and open for reading and writing.
    int openFd(int fd);
    int openMemory();
    int writePage(const ImageView& view, const TiffPageOptions& options);
    // Writes the last directory and releases libtiff. After a failed page the
    // half-written page is dropped and the pages before it stay.
    int close();
    uint32_t pageCount() const { return m_pages; }
    // The bytes of a memory TIFF (after close()).
    std::vector<unsigned char>& memory();

    struct Io;

private:
    int open();
    int failWith(int result);
    int writeThumbnail(const ImageView& view);

    std::unique_ptr<Io> m_io;
    void* m_tif = nullptr;
    uint32_t m_pages = 0;
    bool m_broken = false;
};

// The CCITT G4 data of a 1-bit page: one strip, as a PDF CCITTFaxDecode
// stream with K -1 wants it. Other types give XM_INVALID_ARG.
int encodeG4(const ImageView& view, std::vector<unsigned char>* data);

} // namespace imgfmt::writer

#endif

// The readers behind XMImgReader: one decoder per format over the file's
// bytes. The C functions of XMImgFmtRead.cpp are thin wrappers over these.
//
// A decoder is created by createDecoder (a file, sniffed by content) or
// createDecoderFromMemory (bytes the caller keeps alive: fuzzers, images
// embedded in other files). It is used from one thread at a time. Every call
// returns an XMResult code; failures leave the output empty, except
// XM_FILE_DAMAGED: the output holds what could be read before the damage
// (the public calls turn it into a data error unless the caller accepts
// damaged parts).
#ifndef TALOMA_IMAGEDECODER_H
#define TALOMA_IMAGEDECODER_H

#include "XMHandles.h"
#include "XMImgFmt.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace imgfmt {

class MappedFile;

// The bytes a decoder reads. `owner` keeps a file's bytes alive as long as
// any decoder looks at it; it is empty for memory the caller owns.
struct Input
{
    const unsigned char* data = nullptr;
    size_t size = 0;
    std::shared_ptr<const MappedFile> owner;
};

// Long side a thumbnail has at least, when the page is that large.
constexpr uint32_t kThumbnailLongSide = 240;

class ImageDecoder
{
public:
    virtual ~ImageDecoder() = default;

    virtual uint32_t format() const = 0;
    virtual int pageCount(uint32_t& count) = 0;
    // The full page's size, load type and resolution; no pixel decoding.
    virtual int pageInfo(uint32_t page, XMImgFmtPageInfo& info) = 0;
    virtual int loadPage(uint32_t page, xm::ImagePtr& image) = 0;
    // A picture of the page whose long side is at least minLongSide (or the
    // full page when it is smaller). The default decodes the full page and
    // shrinks it; formats that can do less work override it.
    virtual int loadThumbnail(uint32_t page, uint32_t minLongSide, xm::ImagePtr& image);

protected:
    // Shared by implementations: INVALID_ARG for a page past the end.
    int checkPage(uint32_t page);
};

// Base of the formats that hold exactly one page.
class SinglePageDecoder : public ImageDecoder
{
public:
    int pageCount(uint32_t& count) override
    {
        count = 1;
        return XM_OK;
    }
};

// Opens a file by its UTF-8 name, decided by content: 9, 4, 11, 2 on failure.
int createDecoder(const char* path, std::unique_ptr<ImageDecoder>& decoder);
// The same over bytes that stay valid while the decoder lives.
int createDecoderFromMemory(const unsigned char* data, size_t size,
                            std::unique_ptr<ImageDecoder>& decoder);
// For an already sniffed format (XMImgFmtType).
int createDecoderForFormat(uint32_t format, Input input, std::unique_ptr<ImageDecoder>& decoder);

// One factory per format, each in its own file.
int makeJpegDecoder(Input input, std::unique_ptr<ImageDecoder>& decoder);
int makePngDecoder(Input input, std::unique_ptr<ImageDecoder>& decoder);
int makeBmpDecoder(Input input, std::unique_ptr<ImageDecoder>& decoder);
int makePnmDecoder(Input input, std::unique_ptr<ImageDecoder>& decoder);
int makeTiffDecoder(Input input, std::unique_ptr<ImageDecoder>& decoder);
int makePdfDecoder(Input input, std::unique_ptr<ImageDecoder>& decoder);
int makeOfdDecoder(Input input, std::unique_ptr<ImageDecoder>& decoder);
int makeGifDecoder(Input input, std::unique_ptr<ImageDecoder>& decoder);

// Reads a file by its UTF-8 name; `input` then owns the bytes.
int mapFileInput(const char* path, Input& input);

// Builds a Concrete decoder over `input` and hands it out only when its first
// read (`start`, a member such as open or readHeader) succeeds.
template <typename Concrete, typename Base>
int makeStartedDecoder(Input input, std::unique_ptr<Base>& decoder, int (Concrete::*start)())
{
    auto made = std::make_unique<Concrete>(std::move(input));
    const int rc = ((*made).*start)();
    if (rc != XM_OK)
        return rc;
    decoder = std::move(made);
    return XM_OK;
}

// A new image for a decoder to fill itself, with its layout and pixels.
// Any failure to make it reads as lack of memory.
int createImageToFill(uint32_t width, uint32_t height, uint32_t type, xm::ImagePtr& image,
                      XMImageInfo& info, unsigned char*& pixels);

// Fills the page information record from a loaded image (types, dpi).
void fillInfoFromImage(XMImage image, uint32_t format, XMImgFmtPageInfo& info);

} // namespace imgfmt

#endif

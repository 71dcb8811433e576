// Choosing a decoder by the bytes of a file and the generic thumbnail path.
#include "ImageDecoder.h"

#include "ImgFmtCommon.h"
#include "RowSink.h"

namespace imgfmt {

int ImageDecoder::checkPage(uint32_t page)
{
    uint32_t count = 0;
    // An error from pageCount, including a damage code, is passed through before the page is
    // compared.
    const int rc = pageCount(count);
    if (rc != XM_OK)
        return rc;
    return page < count ? XM_OK : XM_INVALID_ARG;
}

int ImageDecoder::loadThumbnail(uint32_t page, uint32_t minLongSide, xm::ImagePtr& image)
{
    xm::ImagePtr full;
    const int rc = loadPage(page, full);
    // A damaged page is still shrunk. A shrink failure takes precedence; otherwise the damage code
    // is returned with the thumbnail.
    if (rc != XM_OK && rc != XM_FILE_DAMAGED)
        return rc;
    const int shrunk = shrinkForThumbnail(std::move(full), minLongSide, image);
    return shrunk != XM_OK ? shrunk : rc;
}

int createDecoderForFormat(uint32_t format, Input input, std::unique_ptr<ImageDecoder>& decoder)
{
    decoder.reset();
    // The three netpbm formats share one decoder; a sniff result outside this list is a data
    // error.
    switch (format) {
    case XM_FMT_JPEG:
        return makeJpegDecoder(std::move(input), decoder);
    case XM_FMT_PNG:
        return makePngDecoder(std::move(input), decoder);
    case XM_FMT_BMP:
        return makeBmpDecoder(std::move(input), decoder);
    case XM_FMT_PPM:
    case XM_FMT_PGM:
    case XM_FMT_PBM:
        return makePnmDecoder(std::move(input), decoder);
    case XM_FMT_TIFF:
        return makeTiffDecoder(std::move(input), decoder);
    case XM_FMT_PDF:
        return makePdfDecoder(std::move(input), decoder);
    case XM_FMT_OFD:
        return makeOfdDecoder(std::move(input), decoder);
    case XM_FMT_GIF:
        return makeGifDecoder(std::move(input), decoder);
    default:
        return XM_FILE_DATA_ERROR;
    }
}

int createDecoderFromMemory(const unsigned char* data, size_t size,
                            std::unique_ptr<ImageDecoder>& decoder)
{
    decoder.reset();
    // Rejected before sniffing. owner stays empty, so the caller keeps the bytes alive.
    if (!data || size == 0)
        return XM_FILE_DATA_ERROR;
    Input input;
    input.data = data;
    input.size = size;
    return createDecoderForFormat(sniffFormat(data, size), std::move(input), decoder);
}

int mapFileInput(const char* path, Input& input)
{
    // Shared ownership moves into input, so the mapping lives as long as any copy of the Input.
    auto file = std::make_shared<MappedFile>();
    const int rc = file->open(path);
    if (rc != XM_OK)
        return rc;
    input.data = file->data();
    input.size = file->size();
    input.owner = std::move(file);
    return XM_OK;
}

int createDecoder(const char* path, std::unique_ptr<ImageDecoder>& decoder)
{
    decoder.reset();
    Input input;
    const int rc = mapFileInput(path, input);
    if (rc != XM_OK)
        return rc;
    const uint32_t format = sniffFormat(input.data, input.size);
    return createDecoderForFormat(format, std::move(input), decoder);
}

int createImageToFill(uint32_t width, uint32_t height, uint32_t type, xm::ImagePtr& image,
                      XMImageInfo& info, unsigned char*& pixels)
{
    XMImage raw = nullptr;
    if (XMBase_CreateImage(width, height, type, 1, &raw) != XM_OK)
        return XM_OUT_OF_MEMORY;
    image.reset(raw);
    // info and pixels describe the new image, which image now owns.
    XMBase_GetImageInfo(raw, &info);
    XMBase_GetImageData(raw, &pixels);
    return XM_OK;
}

void fillInfoFromImage(XMImage image, uint32_t format, XMImgFmtPageInfo& info)
{
    XMImageInfo ii{};
    XMBase_GetImageInfo(image, &ii);
    info.width = ii.width;
    info.height = ii.height;
    info.type = ii.type;
    // The dpi comes from the image itself, not from the file's header.
    XMBase_GetImageDpi(image, &info.xDpi, &info.yDpi);
    info.format = format;
}

} // namespace imgfmt

// One libFuzzer target per reader (TALOMA_FUZZ_FORMAT picks the format, so
// every input reaches that decoder whatever its first bytes): open, count,
// page facts, full pages and thumbnails, with the typed PDF and TIFF calls.
#include "ImageDecoder.h"
#include "ImgFmtCommon.h"
#include "PdfDecoder.h"
#include "TiffDecoder.h"

#include <cstddef>
#include <cstdint>

namespace {

// The fuzzer's memory limit is far below a legitimate 30000 x 30000 page.
constexpr uint64_t kFuzzPixels = 4000ull * 4000ull;
constexpr uint32_t kFuzzPages = 4;

void exercise(imgfmt::ImageDecoder& decoder)
{
    // A damaged file still yields the pages before the damage: decode them.
    uint32_t count = 0;
    const int counted = decoder.pageCount(count);
    if (counted != XM_OK && counted != XM_FILE_DAMAGED)
        return;
    for (uint32_t page = 0; page < count && page < kFuzzPages; ++page) {
        XMImgFmtPageInfo info{};
        decoder.pageInfo(page, info);
        xm::ImagePtr image;
        decoder.loadPage(page, image);
        xm::ImagePtr thumb;
        decoder.loadThumbnail(page, imgfmt::kThumbnailLongSide, thumb);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    imgfmt::limitPixelsPerPage(kFuzzPixels);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    imgfmt::Input input;
    input.data = data;
    input.size = size;
#if defined(TALOMA_FUZZ_TIFF)
    std::unique_ptr<imgfmt::TiffDecoder> tiff;
    if (imgfmt::makeTiffFileDecoder(input, tiff) == XM_OK) {
        XMTiffPageInfo info{};
        tiff->tiffPageInfo(0, info);
        exercise(*tiff);
    }
#elif defined(TALOMA_FUZZ_PDF)
    std::unique_ptr<imgfmt::PdfDecoder> pdf;
    if (imgfmt::makePdfFileDecoder(input, pdf) == XM_OK) {
        xm::ImagePtr page;
        pdf->render(0, 0.5f, 0.5f, page);
        exercise(*pdf);
    }
#else
    std::unique_ptr<imgfmt::ImageDecoder> decoder;
    if (imgfmt::createDecoderForFormat(TALOMA_FUZZ_FORMAT, input, decoder) == XM_OK)
        exercise(*decoder);
#endif
    return 0;
}

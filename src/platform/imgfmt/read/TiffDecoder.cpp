// TIFF pages: the directory chain is walked once, on the first question
// that needs more than the first page; reduced-resolution subfiles are kept
// beside their page for thumbnails. Directories are then reached by their
// file offsets: going to page n by number walks the chain from the start,
// which made listing a file of many pages cost the square of their count.
#include "TiffDecoder.h"

#include "ImgFmtCommon.h"
#include "Orientation.h"
#include "TiffSupport.h"

#include <tiffio.h>

#include <vector>

namespace imgfmt {

namespace {

// Directories (pages and reduced images) a file may hold; a chain that goes
// on is refused rather than cut short in silence.
constexpr uint32_t kMaxDirectories = 65535;
constexpr uint16_t kMaxSubIfds = 16;

struct Reduced
{
    uint64_t offset = 0; // of its directory (in the main chain or a SubIFD)
};

struct Page
{
    uint64_t offset = 0;
    std::vector<Reduced> reduced;
};

bool isReduced(TIFF* tif)
{
    uint32_t subfile = 0;
    uint16_t oldSubfile = 0;
    TIFFGetField(tif, TIFFTAG_SUBFILETYPE, &subfile);
    TIFFGetField(tif, TIFFTAG_OSUBFILETYPE, &oldSubfile);
    return (subfile & (FILETYPE_REDUCEDIMAGE | FILETYPE_MASK)) ||
           oldSubfile == OFILETYPE_REDUCEDIMAGE;
}

class TiffFileDecoder : public TiffDecoder
{
public:
    explicit TiffFileDecoder(Input input) : m_input(std::move(input)) {}

    int open()
    {
        const int rc = m_handle.open(m_input.data, m_input.size);
        if (rc != XM_OK)
            return rc;
        // The first directory is read by opening; most callers need no more.
        if (!isReduced(m_handle.tif()))
            m_pages.push_back(Page{TIFFCurrentDirOffset(m_handle.tif()), {}});
        return XM_OK;
    }

    uint32_t format() const override { return XM_FMT_TIFF; }

    int pageCount(uint32_t& count) override
    {
        scanDirectories();
        count = uint32_t(m_pages.size());
        if (m_scanResult == XM_FILE_DATA_ERROR || count == 0)
            return XM_FILE_DATA_ERROR;
        return m_scanResult; // or XM_FILE_DAMAGED with the pages before the damage
    }

    int pageInfo(uint32_t page, XMImgFmtPageInfo& info) override
    {
        TiffLayout layout;
        const int rc = selectPage(page, layout);
        if (rc != XM_OK)
            return rc;
        const bool swap = orientationSwapsSides(layout.orientation);
        info.width = swap ? layout.height : layout.width;
        info.height = swap ? layout.width : layout.height;
        info.type = layout.type;
        info.xDpi = swap ? layout.yDpi : layout.xDpi;
        info.yDpi = swap ? layout.xDpi : layout.yDpi;
        info.format = XM_FMT_TIFF;
        return XM_OK;
    }

    int tiffPageInfo(uint32_t page, XMTiffPageInfo& info) override
    {
        TiffLayout layout;
        const int rc = selectPage(page, layout);
        if (rc != XM_OK)
            return rc;
        info.width = layout.width;
        info.height = layout.height;
        info.bitsPerPixel = uint32_t(layout.bitsPerSample) * layout.samplesPerPixel;
        info.compression = layout.compression;
        info.photometric = layout.photometric;
        info.xDpi = layout.xDpi;
        info.yDpi = layout.yDpi;
        return XM_OK;
    }

    int loadPage(uint32_t page, xm::ImagePtr& image) override
    {
        TiffLayout layout;
        int rc = selectPage(page, layout);
        if (rc != XM_OK)
            return rc;
        ImageSink sink;
        rc = decodeDirectory(m_handle, layout, sink);
        if (rc == XM_OK)
            rc = sink.finish(image);
        if (rc != XM_OK)
            return rc;
        XMBase_SetImageDpi(image.get(), layout.xDpi, layout.yDpi);
        return applyOrientation(image, layout.orientation);
    }

    int loadThumbnail(uint32_t page, uint32_t minLongSide, xm::ImagePtr& image) override
    {
        TiffLayout layout;
        int rc = selectPage(page, layout);
        if (rc != XM_OK)
            return rc;
        if (page == 0 && m_pages.size() == 1 && !m_scanned)
            lookAheadForReduced();
        if (loadReduced(m_pages[page], layout, minLongSide, image) == XM_OK)
            return XM_OK;
        rc = selectPage(page, layout);
        if (rc != XM_OK)
            return rc;
        const uint32_t f = thumbnailFactor(layout.width, layout.height, minLongSide);
        ScaledSink sink(f);
        rc = decodeDirectory(m_handle, layout, sink);
        if (rc == XM_OK)
            rc = sink.finish(image);
        if (rc != XM_OK)
            return rc;
        XMBase_SetImageDpi(image.get(), layout.xDpi / f, layout.yDpi / f);
        return applyOrientation(image, layout.orientation);
    }

private:
    int selectPage(uint32_t page, TiffLayout& layout)
    {
        if (page >= m_pages.size())
            scanDirectories();
        if (m_scanResult == XM_FILE_DATA_ERROR)
            return m_scanResult;
        // Past the pages found before a damaged directory: the page may have
        // been there, so it is no mere wrong number.
        if (page >= m_pages.size())
            return m_pages.empty() || m_scanResult == XM_FILE_DAMAGED ? XM_FILE_DATA_ERROR
                                                                      : XM_INVALID_ARG;
        m_handle.clearFailure();
        if (!TIFFSetSubDirectory(m_handle.tif(), m_pages[page].offset))
            return XM_FILE_DATA_ERROR;
        return readLayout(m_handle, layout);
    }

    void noteSubIfds(Page& page)
    {
        TIFF* tif = m_handle.tif();
        uint16_t count = 0;
        uint64_t* offsets = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_SUBIFD, &count, &offsets) || !offsets)
            return;
        for (uint16_t i = 0; i < count && i < kMaxSubIfds; ++i)
            page.reduced.push_back(Reduced{offsets[i]});
    }

    // Walks the whole chain once: pages, and the reduced images after each.
    void scanDirectories()
    {
        if (m_scanned)
            return;
        m_scanned = true;
        m_pages.clear();
        TIFF* tif = m_handle.tif();
        m_handle.clearFailure();
        if (!TIFFSetDirectory(tif, 0))
            return;
        uint32_t dirs = 0;
        do {
            if (++dirs > kMaxDirectories) {
                m_scanResult = XM_FILE_DATA_ERROR;
                return;
            }
            const uint64_t offset = TIFFCurrentDirOffset(tif);
            if (isReduced(tif)) {
                if (!m_pages.empty())
                    m_pages.back().reduced.push_back(Reduced{offset});
            } else {
                m_pages.push_back(Page{offset, {}});
                noteSubIfds(m_pages.back());
            }
        } while (TIFFReadDirectory(tif));
        // The chain ends with a next offset of 0; anything else that stops it
        // (an offset past the end, a directory cut short) is damage.
        if (m_handle.failed())
            m_scanResult = XM_FILE_DAMAGED;
    }

    // For page 0 without a full walk: its SubIFDs and the directory after it.
    void lookAheadForReduced()
    {
        TIFF* tif = m_handle.tif();
        Page& first = m_pages.front();
        first.reduced.clear();
        if (!TIFFSetSubDirectory(tif, first.offset))
            return;
        noteSubIfds(first);
        for (int i = 0; i < 3; ++i) {
            if (!TIFFReadDirectory(tif) || !isReduced(tif))
                break;
            first.reduced.push_back(Reduced{TIFFCurrentDirOffset(tif)});
        }
    }

    bool selectReduced(const Reduced& r)
    {
        m_handle.clearFailure();
        return TIFFSetSubDirectory(m_handle.tif(), r.offset) != 0;
    }

    // The smallest stored reduced image that is still large enough and has
    // the page's proportions.
    int loadReduced(const Page& page, const TiffLayout& full, uint32_t minLongSide,
                    xm::ImagePtr& image)
    {
        const Reduced* best = nullptr;
        TiffLayout bestLayout;
        for (const Reduced& r : page.reduced) {
            TiffLayout l;
            if (!selectReduced(r) || readLayout(m_handle, l) != XM_OK)
                continue;
            const uint32_t longSide = std::max(l.width, l.height);
            const double aspectFull = double(full.width) / full.height;
            const double aspect = double(l.width) / l.height;
            if (longSide < minLongSide || std::abs(aspect - aspectFull) > 0.02 * aspectFull + 0.01)
                continue;
            if (!best || longSide < std::max(bestLayout.width, bestLayout.height)) {
                best = &r;
                bestLayout = l;
            }
        }
        if (!best || !selectReduced(*best))
            return XM_FILE_DATA_ERROR;
        ImageSink sink;
        int rc = decodeDirectory(m_handle, bestLayout, sink);
        if (rc == XM_OK)
            rc = sink.finish(image);
        if (rc != XM_OK)
            return rc;
        const double scale = double(bestLayout.width) / full.width;
        XMBase_SetImageDpi(image.get(), uint32_t(full.xDpi * scale + 0.5),
                           uint32_t(full.yDpi * scale + 0.5));
        return applyOrientation(image, full.orientation);
    }

    Input m_input;
    TiffHandle m_handle;
    std::vector<Page> m_pages;
    bool m_scanned = false;
    // 11 when the chain is longer than kMaxDirectories, 12 when it is broken.
    int m_scanResult = XM_OK;
};

} // namespace

int makeTiffFileDecoder(Input input, std::unique_ptr<TiffDecoder>& decoder)
{
    return makeStartedDecoder(std::move(input), decoder, &TiffFileDecoder::open);
}

int makeTiffDecoder(Input input, std::unique_ptr<ImageDecoder>& decoder)
{
    std::unique_ptr<TiffDecoder> tiff;
    const int rc = makeTiffFileDecoder(std::move(input), tiff);
    if (rc == XM_OK)
        decoder = std::move(tiff);
    return rc;
}

int openTiffDecoder(const char* path, std::unique_ptr<TiffDecoder>& decoder)
{
    decoder.reset();
    Input input;
    const int rc = mapFileInput(path, input);
    if (rc != XM_OK)
        return rc;
    if (sniffFormat(input.data, input.size) != XM_FMT_TIFF)
        return XM_FILE_DATA_ERROR;
    return makeTiffFileDecoder(std::move(input), decoder);
}

} // namespace imgfmt

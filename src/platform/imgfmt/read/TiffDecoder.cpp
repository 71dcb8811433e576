// TIFF pages: the directory chain is walked once, on the first question
// that needs more than the first page; reduced-resolution subfiles are kept
// beside their page for thumbnails.
#include "TiffDecoder.h"

#include "ImgFmtCommon.h"
#include "Orientation.h"
#include "TiffSupport.h"

#include <tiffio.h>

#include <vector>

namespace imgfmt {

namespace {

constexpr uint32_t kMaxDirectories = 65535;
constexpr uint16_t kMaxSubIfds = 16;

struct Reduced
{
    bool subIfd = false;
    uint64_t where = 0; // directory number, or SubIFD offset
    uint32_t width = 0, height = 0;
};

struct Page
{
    tdir_t directory = 0;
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
            m_pages.push_back(Page{0, {}});
        return XM_OK;
    }

    uint32_t format() const override { return XM_FMT_TIFF; }

    int pageCount(uint32_t& count) override
    {
        scanDirectories();
        count = uint32_t(m_pages.size());
        return count ? XM_OK : XM_FILE_DATA_ERROR;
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
        if (page >= m_pages.size())
            return m_pages.empty() ? XM_FILE_DATA_ERROR : XM_INVALID_ARG;
        m_handle.clearFailure();
        if (!TIFFSetDirectory(m_handle.tif(), m_pages[page].directory))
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
            page.reduced.push_back(Reduced{true, offsets[i], 0, 0});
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
        tdir_t dir = 0;
        do {
            if (isReduced(tif)) {
                if (!m_pages.empty())
                    m_pages.back().reduced.push_back(Reduced{false, dir, 0, 0});
            } else {
                m_pages.push_back(Page{dir, {}});
                noteSubIfds(m_pages.back());
            }
            ++dir;
        } while (dir < kMaxDirectories && TIFFReadDirectory(tif));
    }

    // For page 0 without a full walk: its SubIFDs and the directory after it.
    void lookAheadForReduced()
    {
        TIFF* tif = m_handle.tif();
        Page& first = m_pages.front();
        first.reduced.clear();
        if (!TIFFSetDirectory(tif, first.directory))
            return;
        noteSubIfds(first);
        for (tdir_t dir = first.directory + 1; dir < first.directory + 4; ++dir) {
            if (!TIFFReadDirectory(tif) || !isReduced(tif))
                break;
            first.reduced.push_back(Reduced{false, dir, 0, 0});
        }
    }

    bool selectReduced(const Reduced& r)
    {
        m_handle.clearFailure();
        return r.subIfd ? TIFFSetSubDirectory(m_handle.tif(), r.where) != 0
                        : TIFFSetDirectory(m_handle.tif(), tdir_t(r.where)) != 0;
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

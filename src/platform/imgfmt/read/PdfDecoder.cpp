// PDF through poppler-qt5 over the file's bytes.
#include "PdfDecoder.h"

#include "ImgFmtCommon.h"
#include "PdfImageBounds.h"

#include <poppler-qt5.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>

#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>

namespace imgfmt {

namespace {

// A page that takes longer than this is taken as damaged rather than hang.
constexpr qint64 kRenderDeadlineMs = 120000;

void quietPoppler(const QString&, const QVariant&) {}

// call_once installs the silent handler process-wide exactly once, even when decoders open on
// several threads.
void silencePopplerOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { Poppler::setDebugErrorFunction(quietPoppler, QVariant()); });
}

bool pastDeadline(const QVariant& payload)
{
    // The payload carries a pointer to the timer of the render in progress; Poppler polls this
    // during rendering and stops once it returns true.
    const auto* timer = static_cast<const QElapsedTimer*>(payload.value<void*>());
    return timer && timer->elapsed() > kRenderDeadlineMs;
}

// Poppler's Splash output sizes a rendered page by rounding to nearest.
uint32_t pixelsFor(double points, double dpi)
{
    // Example: 595.28 pt at 200 dpi is 1653.56, which gives 1654. Zero, negative, NaN or huge
    // values give 0.
    const double v = points * dpi / 72.0;
    return v > 0 && v < 1e9 ? uint32_t(v + 0.5) : 0;
}

// 0xAARRGGBB words to R, G, B bytes; four pixels make three 32-bit words,
// which keeps this pass a small part of a page's rendering time.
void packRgb(const uint32_t* in, unsigned char* out, uint32_t width)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the word packing below is little-endian");
    uint32_t x = 0;
    for (; x + 4 <= width; x += 4, in += 4, out += 12) {
        // On a little-endian machine bswap turns 0xAARRGGBB into 0xBBGGRRAA, and >> 8 leaves
        // 0x00BBGGRR, whose bytes in memory are R G B 0. The three words then hold R0 G0 B0 R1 |
        // G1 B1 R2 G2 | B2 R3 G3 B3, and alpha is dropped.
        const uint32_t q0 = __builtin_bswap32(in[0]) >> 8, q1 = __builtin_bswap32(in[1]) >> 8;
        const uint32_t q2 = __builtin_bswap32(in[2]) >> 8, q3 = __builtin_bswap32(in[3]) >> 8;
        const uint32_t words[3] = {q0 | q1 << 24, q1 >> 8 | q2 << 16, q2 >> 16 | q3 << 8};
        std::memcpy(out, words, 12);
    }
    // Takes the last 0 to 3 pixels one at a time.
    for (; x < width; ++x, ++in, out += 3) {
        out[0] = (unsigned char)qRed(*in);
        out[1] = (unsigned char)qGreen(*in);
        out[2] = (unsigned char)qBlue(*in);
    }
}

class PopplerDecoder : public PdfDecoder
{
public:
    explicit PopplerDecoder(Input input) : m_input(std::move(input)) {}

    int open()
    {
        silencePopplerOnce();
        // A QByteArray holds at most INT_MAX bytes, so larger inputs are refused.
        if (m_input.size > size_t(INT_MAX))
            return XM_OUT_OF_MEMORY;
        // The QByteArray does not copy the bytes, so m_input must outlive it; members are
        // destroyed in reverse order, so m_bounds and m_doc go before m_bytes and m_input.
        m_bytes =
            QByteArray::fromRawData(reinterpret_cast<const char*>(m_input.data), int(m_input.size));
        m_doc.reset(Poppler::Document::loadFromData(m_bytes));
        if (!m_doc)
            return XM_FILE_DATA_ERROR;
        // A password-protected document reports 4, as the header promises.
        if (m_doc->isLocked())
            return XM_ACCESS_DENIED;
        m_doc->setRenderBackend(Poppler::Document::SplashBackend);
        m_doc->setRenderHint(Poppler::Document::Antialiasing, true);
        m_doc->setRenderHint(Poppler::Document::TextAntialiasing, true);
        return m_doc->numPages() > 0 ? XM_OK : XM_FILE_DATA_ERROR;
    }

    uint32_t format() const override { return XM_FMT_PDF; }
    int pageCount(uint32_t& count) override
    {
        // open has already required at least one page.
        count = uint32_t(m_doc->numPages());
        return XM_OK;
    }
    int pageInfo(uint32_t page, XMImgFmtPageInfo& info) override
    {
        QSizeF size;
        const int rc = pageSize(page, size);
        if (rc != XM_OK)
            return rc;
        // The size comes from the page box alone, without rendering: A4 (595 x 842 pt) gives 1654
        // x 2339.
        info.width = pixelsFor(size.width(), kPdfDefaultDpi);
        info.height = pixelsFor(size.height(), kPdfDefaultDpi);
        info.type = XM_IMAGE_RGB;
        info.xDpi = info.yDpi = kPdfDefaultDpi;
        info.format = XM_FMT_PDF;
        // A page too large to hold is reported as out of memory before anyone tries to load it.
        return pixelsAcceptable(info.width, info.height) ? XM_OK : XM_OUT_OF_MEMORY;
    }
    int loadPage(uint32_t page, xm::ImagePtr& image) override
    {
        // 200 / 72 is about 2.78, which render multiplies back by 72, giving 200 dpi up to float
        // rounding.
        const float zoom = float(kPdfDefaultDpi) / 72.0f;
        return render(page, zoom, zoom, image);
    }
    int loadThumbnail(uint32_t page, uint32_t minLongSide, xm::ImagePtr& image) override
    {
        QSizeF size;
        const int rc = pageSize(page, size);
        if (rc != XM_OK)
            return rc;
        const double longPoints = std::max(size.width(), size.height());
        // The lowest resolution that still gives the long side asked for.
        const double dpi = std::min<double>(kPdfDefaultDpi, minLongSide * 72.0 / longPoints + 0.5);
        return renderAt(page, dpi, dpi, image);
    }
    int render(uint32_t page, float xZoom, float yZoom, xm::ImagePtr& image) override
    {
        // The negated comparisons also reject NaN; zoom 100 is 7200 dpi.
        if (!(xZoom > 0.0f) || !(yZoom > 0.0f) || xZoom > 100.0f || yZoom > 100.0f)
            return XM_INVALID_ARG;
        return renderAt(page, 72.0 * xZoom, 72.0 * yZoom, image);
    }

private:
    int pageSize(uint32_t page, QSizeF& size)
    {
        if (page >= uint32_t(m_doc->numPages()))
            return XM_INVALID_ARG;
        std::unique_ptr<Poppler::Page> p(m_doc->page(int(page)));
        if (!p)
            return XM_FILE_DATA_ERROR;
        size = p->pageSizeF();
        return size.width() > 0 && size.height() > 0 ? XM_OK : XM_FILE_DATA_ERROR;
    }

    int renderAt(uint32_t page, double xDpi, double yDpi, xm::ImagePtr& image)
    {
        if (page >= uint32_t(m_doc->numPages()))
            return XM_INVALID_ARG;
        std::unique_ptr<Poppler::Page> p(m_doc->page(int(page)));
        if (!p)
            return XM_FILE_DATA_ERROR;
        const QSizeF size = p->pageSizeF();
        // The pixel size is checked before the bounds check and before rendering, so an oversized
        // page costs no work.
        if (!pixelsAcceptable(pixelsFor(size.width(), xDpi), pixelsFor(size.height(), yDpi)))
            return XM_OUT_OF_MEMORY;
        // The deadline below cannot stop Poppler inside one image.
        if (!m_bounds)
            m_bounds = std::make_unique<PdfImageBounds>(m_input.data, m_input.size);
        const int bounds = m_bounds->checkPage(page, size.width(), size.height());
        if (bounds != XM_OK)
            return bounds;
        QElapsedTimer timer;
        timer.start();
        const QImage rendered =
            p->renderToImage(xDpi, yDpi, -1, -1, -1, -1, Poppler::Page::Rotate0, nullptr, nullptr,
                             pastDeadline, QVariant::fromValue<void*>(&timer));
        // A render that ran past the deadline counts as damaged even when an image came back,
        // since the abort check may have cut it short.
        if (rendered.isNull() || timer.elapsed() > kRenderDeadlineMs)
            return XM_FILE_DATA_ERROR;
        const int rc = toRgbImage(rendered, image);
        if (rc == XM_OK)
            XMBase_SetImageDpi(image.get(), uint32_t(xDpi + 0.5), uint32_t(yDpi + 0.5));
        return rc;
    }

    static int toRgbImage(const QImage& in, xm::ImagePtr& image)
    {
        QImage src = in;
        // packRgb reads 32-bit 0xAARRGGBB words, so every other format is converted first; ARGB32
        // is taken as it is and its alpha dropped.
        if (src.format() != QImage::Format_RGB32 && src.format() != QImage::Format_ARGB32)
            src = src.convertToFormat(QImage::Format_RGB32);
        XMImageInfo ii{};
        unsigned char* out = nullptr;
        const int rc = createImageToFill(uint32_t(src.width()), uint32_t(src.height()),
                                         XM_IMAGE_RGB, image, ii, out);
        if (rc != XM_OK)
            return rc;
        for (uint32_t y = 0; y < ii.height; ++y)
            packRgb(reinterpret_cast<const uint32_t*>(src.constScanLine(int(y))),
                    out + size_t(y) * ii.widthStep, ii.width);
        return XM_OK;
    }

    Input m_input;
    QByteArray m_bytes;
    std::unique_ptr<Poppler::Document> m_doc;
    std::unique_ptr<PdfImageBounds> m_bounds;
};

} // namespace

int makePdfFileDecoder(Input input, std::unique_ptr<PdfDecoder>& decoder)
{
    return makeStartedDecoder(std::move(input), decoder, &PopplerDecoder::open);
}

int makePdfDecoder(Input input, std::unique_ptr<ImageDecoder>& decoder)
{
    std::unique_ptr<PdfDecoder> pdf;
    const int rc = makePdfFileDecoder(std::move(input), pdf);
    // On failure decoder keeps whatever it held before.
    if (rc == XM_OK)
        decoder = std::move(pdf);
    return rc;
}

int openPdfDecoder(const char* path, std::unique_ptr<PdfDecoder>& decoder)
{
    // The reset comes first, so on any failure the caller holds no decoder.
    decoder.reset();
    Input input;
    const int rc = mapFileInput(path, input);
    if (rc != XM_OK)
        return rc;
    // The format is judged by content, not by file name.
    if (sniffFormat(input.data, input.size) != XM_FMT_PDF)
        return XM_FILE_DATA_ERROR;
    return makePdfFileDecoder(std::move(input), decoder);
}

} // namespace imgfmt

// Full-size and box-filtered row sinks.
#include "RowSink.h"

#include <cstring>
#include <memory>

namespace imgfmt {

namespace {

// One-bit, grey and any other type count as one channel.
uint32_t channelsOf(uint32_t type)
{
    switch (type) {
    case XM_IMAGE_RGB:
    case XM_IMAGE_BGR:
        return 3;
    case XM_IMAGE_RGBA:
    case XM_IMAGE_BGRA:
        return 4;
    default:
        return 1;
    }
}

} // namespace

int ImageSink::begin(uint32_t width, uint32_t height, uint32_t type)
{
    XMImage raw = nullptr;
    const int rc = XMBase_CreateImage(width, height, type, 1, &raw);
    if (rc != XM_OK)
        return rc == XM_INVALID_ARG ? XM_OUT_OF_MEMORY : rc;
    m_image.reset(raw);
    XMImageInfo info{};
    XMBase_GetImageInfo(raw, &info);
    XMBase_GetImageData(raw, &m_pixels);
    m_stride = info.widthStep;
    return XM_OK;
}

unsigned char* ImageSink::rowBuffer(uint32_t y)
{
    return m_pixels + size_t(y) * m_stride;
}

// Hands the image over. A call before a successful begin, or a second call, returns
// XM_FILE_DATA_ERROR.
int ImageSink::finish(xm::ImagePtr& image)
{
    if (!m_image)
        return XM_FILE_DATA_ERROR;
    image = std::move(m_image);
    m_pixels = nullptr;
    return XM_OK;
}

int ScaledSink::begin(uint32_t width, uint32_t height, uint32_t type)
{
    m_width = width;
    m_height = height;
    m_type = type;
    m_direct = m_factor == 1;
    if (m_direct)
        return m_out.begin(width, height, type);
    m_channels = channelsOf(type);
    // Output sides round up, so a partial box at the edge still gives a pixel: a width of 10 with
    // factor 3 gives 4.
    m_outWidth = (width + m_factor - 1) / m_factor;
    const uint32_t outHeight = (height + m_factor - 1) / m_factor;
    const uint32_t outType = type == XM_IMAGE_BW ? uint32_t(XM_IMAGE_GRAY) : type;
    const int rc = m_out.begin(m_outWidth, outHeight, outType);
    if (rc != XM_OK)
        return rc;
    try {
        // One input row, sized by XMBase_ImageWidthStep for the input's width and type. Every
        // rowBuffer call returns this same buffer.
        m_row.assign(XMBase_ImageWidthStep(width, type), 0);
        m_sums.assign(size_t(m_outWidth) * m_channels, 0);
    } catch (const std::bad_alloc&) {
        return XM_OUT_OF_MEMORY;
    }
    m_outY = 0;
    return XM_OK;
}

unsigned char* ScaledSink::rowBuffer(uint32_t y)
{
    return m_direct ? m_out.rowBuffer(y) : m_row.data();
}

void ScaledSink::commitRow(uint32_t y)
{
    if (m_direct)
        return;
    const uint32_t f = m_factor;
    uint32_t* sums = m_sums.data();
    const unsigned char* in = m_row.data();
    if (m_type == XM_IMAGE_BW) {
        for (uint32_t x = 0; x < m_width; ++x)
            sums[x / f] += (in[x >> 3] >> (7 - (x & 7)) & 1) ? 0 : 255;
    } else {
        const uint32_t ch = m_channels;
        for (uint32_t ox = 0, x = 0; ox < m_outWidth; ++ox) {
            uint32_t* s = sums + size_t(ox) * ch;
            // The last box in a row may be narrower than the factor.
            const uint32_t end = x + f < m_width ? x + f : m_width;
            for (; x < end; ++x)
                for (uint32_t c = 0; c < ch; ++c)
                    s[c] += in[size_t(x) * ch + c];
        }
    }
    // A box row is emitted after f rows or at the last row. With height 10 and factor 3 that is
    // rows 2, 5, 8 and 9, and the last holds 9 % 3 + 1 = 1 row.
    const bool boxDone = (y + 1) % f == 0 || y + 1 == m_height;
    if (boxDone)
        emitRow(y % f + 1);
}

void ScaledSink::emitRow(uint32_t rowsInBox)
{
    unsigned char* out = m_out.rowBuffer(m_outY++);
    const uint32_t ch = m_channels;
    for (uint32_t ox = 0; ox < m_outWidth; ++ox) {
        // The last column's box covers what is left: width 10 with factor 3 gives 10 − 9 = 1
        // column.
        const uint32_t cols = ox + 1 < m_outWidth ? m_factor : m_width - ox * m_factor;
        const uint32_t n = cols * rowsInBox;
        for (uint32_t c = 0; c < ch; ++c) {
            uint32_t& s = m_sums[size_t(ox) * ch + c];
            // Rounded average; the sum is cleared for the next box row.
            out[size_t(ox) * ch + c] = (unsigned char)((s + n / 2) / n);
            s = 0;
        }
    }
}

int ScaledSink::finish(xm::ImagePtr& image)
{
    return m_out.finish(image);
}

uint32_t thumbnailFactor(uint32_t width, uint32_t height, uint32_t minLongSide)
{
    const uint32_t longSide = width > height ? width : height;
    if (minLongSide == 0 || longSide <= minLongSide)
        return 1;
    // ceil(longSide / f) >= minLongSide  <=>  f <= (longSide - 1) / (minLongSide - 1)
    uint32_t f = minLongSide > 1 ? (longSide - 1) / (minLongSide - 1) : longSide;
    while (f > 1 && (longSide + f - 1) / f < minLongSide)
        --f;
    return f ? f : 1;
}

std::unique_ptr<RowSink> makeSink(uint32_t width, uint32_t height, uint32_t minLongSide)
{
    // A minimum of 0 asks for the full page. A factor of 1 also ends at full size, through
    // ScaledSink's direct path.
    if (minLongSide == 0)
        return std::make_unique<ImageSink>();
    return std::make_unique<ScaledSink>(thumbnailFactor(width, height, minLongSide));
}

int shrinkForThumbnail(xm::ImagePtr full, uint32_t minLongSide, xm::ImagePtr& image)
{
    XMImageInfo info{};
    XMBase_GetImageInfo(full.get(), &info);
    const uint32_t f = thumbnailFactor(info.width, info.height, minLongSide);
    if (f == 1) {
        image = std::move(full);
        return XM_OK;
    }
    uint32_t xDpi = 0, yDpi = 0;
    XMBase_GetImageDpi(full.get(), &xDpi, &yDpi);
    unsigned char* pixels = nullptr;
    XMBase_GetImageData(full.get(), &pixels);
    ScaledSink sink(f);
    int rc = sink.begin(info.width, info.height, info.type);
    if (rc != XM_OK)
        return rc;
    // Bytes of one packed row: a one-bit image of width 10 takes 2, and RGB of width 10 takes 30.
    const size_t rowBytes = (size_t(info.width) * (info.type == XM_IMAGE_BW ? 1 : 8) *
                                 (info.type == XM_IMAGE_BW ? 1 : channelsOf(info.type)) +
                             7) /
                            8;
    for (uint32_t y = 0; y < info.height; ++y) {
        std::memcpy(sink.rowBuffer(y), pixels + size_t(y) * info.widthStep, rowBytes);
        sink.commitRow(y);
    }
    // The full page is released before the output is handed over.
    full.reset();
    rc = sink.finish(image);
    if (rc == XM_OK)
        XMBase_SetImageDpi(image.get(), xDpi / f, yDpi / f);
    return rc;
}

} // namespace imgfmt

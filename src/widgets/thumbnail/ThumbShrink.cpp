#include "ThumbShrink.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// One source pixel along an axis and its share of a target pixel. Source
// pixel i covers [i * to, (i + 1) * to) and target pixel j covers
// [j * from, (j + 1) * from), so the shares of each target pixel add up to
// `from`.
struct Share
{
    int index;
    uint32_t weight;
};

// The shares of every target pixel: those of pixel j are
// shares[start[j]] .. shares[start[j + 1] - 1].
struct AxisPlan
{
    std::vector<Share> shares;
    std::vector<int> start;
};

AxisPlan planAxis(int from, int to)
{
    AxisPlan plan;
    plan.start.reserve(size_t(to) + 1);
    for (int j = 0; j < to; ++j) {
        plan.start.push_back(int(plan.shares.size()));
        const int64_t left = int64_t(j) * from, right = left + from;
        for (int64_t i = left / to; i * to < right; ++i) {
            const int64_t a = std::max(left, i * to), b = std::min(right, (i + 1) * to);
            if (b > a)
                plan.shares.push_back({int(i), uint32_t(b - a)});
        }
    }
    plan.start.push_back(int(plan.shares.size()));
    return plan;
}

// Hands out source rows in the format the averages are taken in, unpacking
// 1-bit rows and premultiplying RGBA rows one at a time, so no full-size
// converted copy is ever made.
class RowSource
{
public:
    explicit RowSource(const QImage& image) : m_image(image)
    {
        switch (image.format()) {
        case QImage::Format_Grayscale8:
        case QImage::Format_RGB888:
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32_Premultiplied:
        case QImage::Format_RGBA8888_Premultiplied:
            m_format = image.format();
            break;
        case QImage::Format_RGBA8888:
            m_format = QImage::Format_RGBA8888_Premultiplied;
            break;
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
            m_format = QImage::Format_Grayscale8;
            for (QRgb c : image.colorTable())
                m_grey.push_back(uchar(qGray(c)));
            if (m_grey.size() < 2)
                m_grey = {255, 0}; // no table: 0 is paper, 1 is ink
            break;
        default:
            m_format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                               : QImage::Format_RGB888;
            m_image = image.convertToFormat(m_format);
            break;
        }
        m_channels = QImage::toPixelFormat(m_format).bitsPerPixel() / 8;
        m_row.resize(size_t(image.width()) * size_t(m_channels));
    }

    bool isNull() const { return m_image.isNull(); }
    QImage::Format format() const { return m_format; }
    int channels() const { return m_channels; }

    const uchar* row(int y)
    {
        const uchar* in = m_image.constScanLine(y);
        const int w = m_image.width();
        switch (m_image.format()) {
        case QImage::Format_Mono:
            for (int x = 0; x < w; ++x)
                m_row[size_t(x)] = m_grey[(in[x >> 3] >> (7 - (x & 7))) & 1];
            return m_row.data();
        case QImage::Format_MonoLSB:
            for (int x = 0; x < w; ++x)
                m_row[size_t(x)] = m_grey[(in[x >> 3] >> (x & 7)) & 1];
            return m_row.data();
        case QImage::Format_RGBA8888:
            for (int x = 0; x < w; ++x) {
                const uchar* p = in + 4 * x;
                uchar* q = m_row.data() + 4 * x;
                const unsigned a = p[3];
                for (int c = 0; c < 3; ++c)
                    q[c] = uchar((p[c] * a + 127) / 255);
                q[3] = uchar(a);
            }
            return m_row.data();
        default:
            return in;
        }
    }

private:
    QImage m_image;
    QImage::Format m_format = QImage::Format_Invalid;
    int m_channels = 0;
    std::vector<uchar> m_grey;
    std::vector<uchar> m_row;
};

// Adds one source row, reduced horizontally, times its vertical share.
template <int Channels>
void addRow(const uchar* row, const AxisPlan& xs, uint32_t rowWeight, uint64_t* out)
{
    const size_t width = xs.start.size() - 1;
    const Share* share = xs.shares.data();
    for (size_t j = 0; j < width; ++j, out += Channels) {
        uint32_t sum[Channels] = {};
        for (const Share* end = xs.shares.data() + xs.start[j + 1]; share < end; ++share) {
            const uchar* p = row + size_t(share->index) * Channels;
            for (int c = 0; c < Channels; ++c)
                sum[c] += p[c] * share->weight;
        }
        for (int c = 0; c < Channels; ++c)
            out[c] += uint64_t(sum[c]) * rowWeight;
    }
}

void addRow(int channels, const uchar* row, const AxisPlan& xs, uint32_t rowWeight,
            std::vector<uint64_t>& acc)
{
    switch (channels) {
    case 1:
        return addRow<1>(row, xs, rowWeight, acc.data());
    case 3:
        return addRow<3>(row, xs, rowWeight, acc.data());
    default:
        return addRow<4>(row, xs, rowWeight, acc.data());
    }
}

} // namespace

QImage thumbShrink(const QImage& image, int width, int height)
{
    if (image.isNull() || width < 1 || height < 1)
        return QImage();
    RowSource source(image);
    if (source.isNull())
        return QImage();
    QImage target(width, height, source.format());
    if (target.isNull())
        return QImage();
    const int channels = source.channels();
    const AxisPlan xs = planAxis(image.width(), width);
    const AxisPlan ys = planAxis(image.height(), height);
    // Horizontal shares add up to the source width, vertical ones to its height.
    const uint64_t total = uint64_t(image.width()) * uint64_t(image.height());
    std::vector<uint64_t> acc(size_t(width) * size_t(channels));
    for (int y = 0; y < height; ++y) {
        std::fill(acc.begin(), acc.end(), 0);
        for (int k = ys.start[size_t(y)]; k < ys.start[size_t(y) + 1]; ++k) {
            const Share& s = ys.shares[size_t(k)];
            addRow(channels, source.row(s.index), xs, s.weight, acc);
        }
        uchar* out = target.scanLine(y);
        for (size_t i = 0; i < acc.size(); ++i)
            out[i] = uchar((acc[i] + total / 2) / total);
    }
    return target;
}

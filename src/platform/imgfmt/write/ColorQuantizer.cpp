/*
 * Builds a palette by median cut over a 32x32x32 histogram that keeps five bits per channel, and
 * maps rows to it with Floyd-Steinberg dithering. count fills the histogram. buildPalette shrinks
 * one box around all occupied bins and splits boxes until the colour count is reached or no box
 * can split. It then takes each box's weighted mean, appends white and black, and resets the
 * nearest-index cache and the error rows. mapRow must then see rows in order, because the error
 * rows carry diffused error from one call into the next.
 */
#include "ColorQuantizer.h"

#include <algorithm>
#include <climits>

namespace imgfmt::writer {

namespace {

constexpr int kBins = 32;

inline int binIndex(int r, int g, int b)
{
    // Each channel keeps its top five bits: red in bits 10-14, green in 5-9 and blue in 0-4. For
    // example, (200, 100, 50) gives 25 << 10 | 12 << 5 | 6 = 25990.
    return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
}

} // namespace

struct ColorQuantizer::Box
{
    int lo[3], hi[3]; // inclusive bin ranges
    uint64_t population;
};

ColorQuantizer::ColorQuantizer() : m_histogram(kBins * kBins * kBins, 0) {}

void ColorQuantizer::count(const unsigned char* rgb, uint32_t width, uint32_t repeat)
{
    for (uint32_t x = 0; x < width; ++x, rgb += 3)
        m_histogram[binIndex(rgb[0], rgb[1], rgb[2])] += repeat;
}

void ColorQuantizer::shrink(Box& box) const
{
    // The bounds start inverted so the first occupied bin sets both. An empty box keeps its old
    // bounds and gets population 0.
    int lo[3] = {kBins, kBins, kBins}, hi[3] = {-1, -1, -1};
    uint64_t population = 0;
    for (int r = box.lo[0]; r <= box.hi[0]; ++r)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                const uint32_t n = m_histogram[r << 10 | g << 5 | b];
                if (!n)
                    continue;
                population += n;
                const int v[3] = {r, g, b};
                for (int c = 0; c < 3; ++c) {
                    lo[c] = std::min(lo[c], v[c]);
                    hi[c] = std::max(hi[c], v[c]);
                }
            }
    box.population = population;
    if (population)
        for (int c = 0; c < 3; ++c) {
            box.lo[c] = lo[c];
            box.hi[c] = hi[c];
        }
}

void ColorQuantizer::splitBoxes(std::vector<Box>& boxes, uint32_t colors)
{
    while (boxes.size() < colors) {
        // The box with most pixels times its longest side: big, varied
        // regions get more colours than small or flat ones.
        int best = -1, axis = 0;
        uint64_t bestScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            int longest = 0, len = 0;
            for (int c = 0; c < 3; ++c)
                if (b.hi[c] - b.lo[c] > len) {
                    len = b.hi[c] - b.lo[c];
                    longest = c;
                }
            // A box whose sides all have zero length is a single bin. It can never be chosen,
            // however many pixels it has.
            const uint64_t score = b.population * uint64_t(len);
            if (len > 0 && score > bestScore) {
                bestScore = score;
                best = int(i);
                axis = longest;
            }
        }
        if (best < 0)
            return; // every box is a single bin
        Box box = boxes[size_t(best)];
        // Median along the axis.
        std::vector<uint64_t> slice(kBins, 0);
        for (int r = box.lo[0]; r <= box.hi[0]; ++r)
            for (int g = box.lo[1]; g <= box.hi[1]; ++g)
                for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                    const int v[3] = {r, g, b};
                    slice[size_t(v[axis])] += m_histogram[r << 10 | g << 5 | b];
                }
        // The cut is the first bin where the running sum reaches half the population, but never
        // the last bin on the axis, so both halves cover at least one bin. For example, bins 4..6
        // holding 10, 1 and 9 give half = 10, cut = 4, and halves 4..4 and 5..6.
        uint64_t half = box.population / 2, sum = 0;
        int cut = box.lo[axis];
        for (int v = box.lo[axis]; v < box.hi[axis]; ++v) {
            sum += slice[size_t(v)];
            cut = v;
            if (sum >= half)
                break;
        }
        Box low = box, high = box;
        low.hi[axis] = cut;
        high.lo[axis] = cut + 1;
        shrink(low);
        shrink(high);
        boxes[size_t(best)] = low;
        // A half left with no pixels after shrinking is dropped, so every box in the list holds
        // pixels.
        if (high.population)
            boxes.push_back(high);
        if (!low.population)
            boxes.erase(boxes.begin() + best);
    }
}

PaletteColor ColorQuantizer::meanOf(const Box& box) const
{
    uint64_t sum[3] = {0, 0, 0}, n = 0;
    for (int r = box.lo[0]; r <= box.hi[0]; ++r)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                const uint64_t k = m_histogram[r << 10 | g << 5 | b];
                // Each bin counts at its centre value, so bin 25 stands for 25 * 8 + 4 = 204. The
                // mean adds n / 2 to round to the nearest value.
                sum[0] += k * uint64_t(r << 3 | 4);
                sum[1] += k * uint64_t(g << 3 | 4);
                sum[2] += k * uint64_t(b << 3 | 4);
                n += k;
            }
    if (!n)
        return {0, 0, 0};
    return {(unsigned char)((sum[0] + n / 2) / n), (unsigned char)((sum[1] + n / 2) / n),
            (unsigned char)((sum[2] + n / 2) / n)};
}

void ColorQuantizer::buildPalette(uint32_t colors)
{
    m_palette.clear();
    std::vector<Box> boxes;
    Box all{{0, 0, 0}, {kBins - 1, kBins - 1, kBins - 1}, 0};
    shrink(all);
    if (all.population) {
        boxes.push_back(all);
        // At least one colour is requested, even when colors is 0. An empty histogram gives a
        // palette of only white and black.
        splitBoxes(boxes, std::max<uint32_t>(1, colors));
    }
    for (const Box& box : boxes)
        m_palette.push_back(meanOf(box));
    // Bins are 8 values wide, so a box mean is never exactly white or black.
    m_palette.push_back({255, 255, 255});
    m_palette.push_back({0, 0, 0});
    // The cache is reset because its indices referred to the previous palette.
    m_cache.assign(kBins * kBins * kBins, -1);
    m_errorThis.clear();
    m_errorNext.clear();
}

unsigned char ColorQuantizer::nearest(int r, int g, int b)
{
    int16_t& cached = m_cache[size_t(binIndex(r, g, b))];
    // Exact white and black go to their own entries, not to the bin's.
    if (r == 255 && g == 255 && b == 255)
        return (unsigned char)(m_palette.size() - 2);
    if (r == 0 && g == 0 && b == 0)
        return (unsigned char)(m_palette.size() - 1);
    if (cached >= 0)
        return (unsigned char)cached;
    // The search uses the bin's centre, so all colours in a bin share one cached index. For
    // example, (200, 100, 50) is matched as (204, 100, 52).
    const int cr = (r & ~7) | 4, cg = (g & ~7) | 4, cb = (b & ~7) | 4;
    int best = 0, bestDistance = INT_MAX;
    for (size_t i = 0; i < m_palette.size(); ++i) {
        const int dr = cr - m_palette[i].r, dg = cg - m_palette[i].g, db = cb - m_palette[i].b;
        // The squared distance is weighted green 4, red 3, blue 2.
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    cached = int16_t(best);
    return (unsigned char)best;
}

void ColorQuantizer::mapRow(const unsigned char* rgb, uint32_t width, unsigned char* indices)
{
    // One spare pixel at each end lets edge pixels push error to their left-below and right
    // neighbours without bounds checks.
    const size_t n = (size_t(width) + 2) * 3;
    if (m_errorThis.size() != n) {
        m_errorThis.assign(n, 0);
        m_errorNext.assign(n, 0);
    }
    // After the swap, the error diffused during the previous call becomes this row's input, and
    // the new next row starts at zero. The first row after a width change starts with no error.
    std::swap(m_errorThis, m_errorNext);
    std::fill(m_errorNext.begin(), m_errorNext.end(), 0);
    for (uint32_t x = 0; x < width; ++x, rgb += 3) {
        int* here = &m_errorThis[(size_t(x) + 1) * 3];
        int v[3];
        for (int c = 0; c < 3; ++c)
            v[c] = std::clamp(int(rgb[c]) + here[c] / 16, 0, 255);
        const unsigned char index = nearest(v[0], v[1], v[2]);
        indices[x] = index;
        const PaletteColor& p = m_palette[index];
        const int e[3] = {v[0] - p.r, v[1] - p.g, v[2] - p.b};
        int* right = here + 3;
        int* below = &m_errorNext[(size_t(x) + 1) * 3];
        for (int c = 0; c < 3; ++c) {
            right[c] += 7 * e[c];
            below[c - 3] += 3 * e[c];
            below[c] += 5 * e[c];
            below[c + 3] += e[c];
        }
    }
}

} // namespace imgfmt::writer

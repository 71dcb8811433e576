// 256-colour palettes for GIF frames: median cut over a 5-5-5 bit histogram,
// pure white and pure black always in the palette (paper and ink must not
// dither), and Floyd-Steinberg error diffusion row by row, so a frame is
// never held whole.
//
//   ColorQuantizer q;
//   for each row: q.count(rgbRow, width);
//   q.buildPalette(254);           // plus white and black
//   for each row: q.mapRow(rgbRow, width, indices);   // rows in order, top first
#ifndef TALOMA_IMGFMT_COLORQUANTIZER_H
#define TALOMA_IMGFMT_COLORQUANTIZER_H

#include <array>
#include <cstdint>
#include <vector>

namespace imgfmt::writer {

struct PaletteColor
{
    unsigned char r, g, b;
};

class ColorQuantizer
{
public:
    ColorQuantizer();

    void count(const unsigned char* rgb, uint32_t width, uint32_t repeat = 1);
    // Up to `colors` colours by median cut, then white and black (when not
    // already there). Resets the dithering state.
    void buildPalette(uint32_t colors);
    const std::vector<PaletteColor>& palette() const { return m_palette; }
    // Dithers one row (RGB) to palette indices. Rows must come in order.
    void mapRow(const unsigned char* rgb, uint32_t width, unsigned char* indices);
    // The palette entry nearest to a colour (no dithering).
    unsigned char nearest(int r, int g, int b);

private:
    struct Box;
    void splitBoxes(std::vector<Box>& boxes, uint32_t colors);
    PaletteColor meanOf(const Box& box) const;
    void shrink(Box& box) const;

    std::vector<uint32_t> m_histogram; // 32768 bins of 5-5-5 bits
    std::vector<PaletteColor> m_palette;
    std::vector<int16_t> m_cache;              // nearest index per 5-5-5 bin, -1 unknown
    std::vector<int> m_errorThis, m_errorNext; // (width + 2) * 3 each
};

} // namespace imgfmt::writer

#endif

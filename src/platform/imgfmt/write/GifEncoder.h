// GIF through giflib: one frame per page, each the whole canvas with the page
// centred on white (a page larger than the canvas is scaled down to fit,
// sampling the nearest pixel). Frames are coded row by row, never held whole.
//
// Palettes per frame: 1-bit pages use {white, black}, grey pages the 256
// greys (both exact); colour pages a median-cut palette with Floyd-Steinberg
// dithering (ColorQuantizer.h).
//
// addFrame(view, delay, transparent):
//   delay        frame time in hundredths of a second (the GIF unit); callers
//                pass 200, two seconds a page, which suits a page slide show.
//                Values above 65535 are capped.
//   transparent  0xFFFFFFFF: no transparent colour. Otherwise 0x00RRGGBB:
//                pixels of exactly that colour become transparent.
// The animation loops forever (NETSCAPE2.0 extension).
#ifndef TALOMA_IMGFMT_GIFENCODER_H
#define TALOMA_IMGFMT_GIFENCODER_H

#include "OutputFile.h"
#include "PixelRows.h"

namespace imgfmt::writer {

constexpr uint32_t kGifNoTransparency = 0xFFFFFFFFu;

class GifAnimation
{
public:
    GifAnimation() = default;
    ~GifAnimation();
    GifAnimation(const GifAnimation&) = delete;
    GifAnimation& operator=(const GifAnimation&) = delete;

    // loop: add the NETSCAPE2.0 "repeat forever" block (animations only).
    int open(ByteSink& sink, uint32_t width, uint32_t height, bool loop);
    int addFrame(const ImageView& view, uint32_t delay, uint32_t transparent);
    // Writes the trailer. Without a frame the file is no valid GIF: XM_FAILED.
    int close();
    uint32_t frameCount() const { return m_frames; }
    // Releases giflib without writing anything more (after a failed frame).
    void abandon();

    struct Output
    {
        ByteSink* sink;
        int result;
        bool discard;
    };

private:
    int fail(int fallback);

    void* m_gif = nullptr;
    Output m_output{nullptr, 0, false};
    uint32_t m_width = 0, m_height = 0, m_frames = 0;
};

// A one-frame GIF of the page at its own size.
int encodeSingleGif(const ImageView& view, ByteSink& sink);

} // namespace imgfmt::writer

#endif

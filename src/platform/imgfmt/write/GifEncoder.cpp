/*
 * Encodes GIF files through giflib, with writeBytes passing giflib's output to a ByteSink. open
 * writes the screen descriptor and, if asked, the loop extension. addFrame places the page on a
 * white canvas and chooses an exact bilevel or grey palette or a quantized colour one. It then
 * writes the control block and image descriptor and codes the canvas row by row, and close writes
 * the trailer. The first sink error is kept in m_output.result, and fail returns it in preference
 * to the generic code. Once close or abandon clears m_gif, addFrame and close return
 * XM_INVALID_ARG.
 */
#include "GifEncoder.h"

#include "ColorQuantizer.h"

#include <gif_lib.h>

#include <algorithm>
#include <vector>

namespace imgfmt::writer {

namespace {

GifFileType* gifOf(void* p)
{
    return static_cast<GifFileType*>(p);
}

int writeBytes(GifFileType* gif, const GifByteType* data, int size)
{
    // UserData is the Output that open passed to EGifOpen.
    auto* out = static_cast<GifAnimation::Output*>(gif->UserData);
    // Reporting success without writing lets abandon close giflib while nothing more reaches the
    // sink.
    if (out->discard)
        return size;
    if (!out->sink->write(data, size_t(size))) {
        out->result = out->sink->error();
        // Returning a count shorter than size makes giflib report the failure. The sink's own
        // error is kept for fail.
        return 0;
    }
    return size;
}

// Where a page lands on the canvas: centred, scaled down when too large.
struct Placement
{
    uint32_t left = 0, top = 0, width = 0, height = 0;
    std::vector<uint32_t> sourceX; // for each placed column, when scaled
    bool scaled = false;
};

Placement place(const ImageView& view, uint32_t canvasW, uint32_t canvasH)
{
    Placement p;
    p.width = view.width;
    p.height = view.height;
    if (view.width > canvasW || view.height > canvasH) {
        // Example: on an 800x600 canvas, a 1600x1000 page gets scale min(0.5, 0.6) = 0.5, which
        // places it at 800x500 with left 0 and top 50.
        const double scale = std::min(double(canvasW) / view.width, double(canvasH) / view.height);
        p.width = std::max<uint32_t>(1, uint32_t(view.width * scale));
        p.height = std::max<uint32_t>(1, uint32_t(view.height * scale));
        p.scaled = true;
        p.sourceX.resize(p.width);
        for (uint32_t x = 0; x < p.width; ++x)
            p.sourceX[x] = std::min(view.width - 1, uint32_t(uint64_t(x) * view.width / p.width));
    }
    // A page that was not scaled fits the canvas, so these subtractions cannot wrap.
    p.left = (canvasW - p.width) / 2;
    p.top = (canvasH - p.height) / 2;
    return p;
}

enum class FrameKind
{
    Bilevel,
    Grey,
    Colour
};

// One canvas row as `channels` bytes per pixel (1 grey, 3 RGB), white around the page.
void canvasRow(const ImageView& view, const Placement& p, uint32_t canvasW, uint32_t y,
               unsigned channels, unsigned char* out, std::vector<unsigned char>& scratch)
{
    // The whole row is filled white first, so canvas rows above and below the page, and margins
    // beside it, stay white.
    std::fill(out, out + size_t(canvasW) * channels, 255);
    if (y < p.top || y >= p.top + p.height)
        return;
    uint32_t sourceY = y - p.top;
    if (p.scaled)
        sourceY = std::min(view.height - 1, uint32_t(uint64_t(sourceY) * view.height / p.height));
    unsigned char* target = out + size_t(p.left) * channels;
    // A scaled page is converted at its full width into scratch and then sampled. addFrame sizes
    // scratch to view.width * 3 bytes.
    unsigned char* row = p.scaled ? scratch.data() : target;
    if (channels == 1)
        rowToGrey(view, sourceY, row);
    else
        rowToRgb(view, sourceY, row);
    if (!p.scaled)
        return;
    for (uint32_t x = 0; x < p.width; ++x)
        for (unsigned c = 0; c < channels; ++c)
            target[size_t(x) * channels + c] = row[size_t(p.sourceX[x]) * channels + c];
}

} // namespace

GifAnimation::~GifAnimation()
{
    abandon();
}

void GifAnimation::abandon()
{
    // Once m_gif is cleared this does nothing, so the destructor after close or after a first
    // abandon has no effect.
    if (!m_gif)
        return;
    m_output.discard = true;
    EGifCloseFile(gifOf(m_gif), nullptr);
    m_gif = nullptr;
}

int GifAnimation::fail(int fallback)
{
    return m_output.result != XM_OK ? m_output.result : fallback;
}

int GifAnimation::open(ByteSink& sink, uint32_t width, uint32_t height, bool loop)
{
    // GIF stores the screen width and height in 16 bits each.
    if (width == 0 || height == 0 || width > 65535 || height > 65535)
        return XM_INVALID_ARG;
    m_output = {&sink, XM_OK, false};
    int error = 0;
    GifFileType* gif = EGifOpen(&m_output, writeBytes, &error);
    if (!gif)
        return fail(XM_IMGFMT_ERROR);
    m_gif = gif;
    m_width = width;
    m_height = height;
    EGifSetGifVersion(gif, true);
    // No global colour map is written, so each frame carries its own local map.
    if (EGifPutScreenDesc(gif, int(width), int(height), 8, 0, nullptr) == GIF_ERROR)
        return fail(XM_IMGFMT_ERROR);
    if (loop) {
        static const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A',
                                               'P', 'E', '2', '.', '0'};
        static const GifByteType forever[] = {1, 0, 0}; // sub-block 1, loop count 0
        if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif, sizeof netscape, netscape) == GIF_ERROR ||
            EGifPutExtensionBlock(gif, sizeof forever, forever) == GIF_ERROR ||
            EGifPutExtensionTrailer(gif) == GIF_ERROR)
            return fail(XM_IMGFMT_ERROR);
    }
    return XM_OK;
}

int GifAnimation::addFrame(const ImageView& view, uint32_t delay, uint32_t transparent)
{
    GifFileType* gif = gifOf(m_gif);
    if (!gif)
        return XM_INVALID_ARG;
    const bool keyed = transparent != kGifNoTransparency;
    // A transparency key forces the colour path even for grey or 1-bit pages, because the key
    // needs its own palette entry.
    const FrameKind kind = keyed || view.isColour() ? FrameKind::Colour
                           : view.isBw()            ? FrameKind::Bilevel
                                                    : FrameKind::Grey;
    const unsigned channels = kind == FrameKind::Colour ? 3 : 1;
    const Placement placement = place(view, m_width, m_height);
    std::vector<unsigned char> row(size_t(m_width) * 3), scratch(size_t(view.width) * 3);
    std::vector<GifByteType> indices(m_width);

    ColorQuantizer quantizer;
    std::vector<PaletteColor> palette;
    const unsigned char key[3] = {(unsigned char)(transparent >> 16),
                                  (unsigned char)(transparent >> 8), (unsigned char)transparent};
    if (kind == FrameKind::Colour) {
        for (uint32_t y = 0; y < m_height; ++y) {
            canvasRow(view, placement, m_width, y, 3, row.data(), scratch);
            quantizer.count(row.data(), m_width);
        }
        // 254 leaves room for white and black, and 253 leaves room for the key as well, so the
        // palette never exceeds 256 entries.
        quantizer.buildPalette(keyed ? 253 : 254);
        palette = quantizer.palette();
        if (keyed)
            palette.push_back({key[0], key[1], key[2]});
    } else if (kind == FrameKind::Grey) {
        for (int i = 0; i < 256; ++i)
            palette.push_back({(unsigned char)i, (unsigned char)i, (unsigned char)i});
    } else {
        palette = {{255, 255, 255}, {0, 0, 0}};
    }
    int bits = 1;
    // The map size is the next power of two: 2 entries give 1 bit, and 255 or 256 give 8 bits.
    while ((1u << bits) < palette.size())
        ++bits;
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    if (!map)
        return XM_OUT_OF_MEMORY;
    for (size_t i = 0; i < palette.size(); ++i)
        map->Colors[i] = {palette[i].r, palette[i].g, palette[i].b};

    GraphicsControlBlock gcb{};
    // Keyed frames are cleared to the background when they end, so their transparent areas do not
    // show the previous frame.
    gcb.DisposalMode = keyed ? DISPOSE_BACKGROUND : DISPOSAL_UNSPECIFIED;
    gcb.DelayTime = int(std::min<uint32_t>(delay, 65535));
    gcb.TransparentColor = keyed ? int(palette.size() - 1) : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&gcb, extension);
    int ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_ERROR &&
             EGifPutImageDesc(gif, 0, 0, int(m_width), int(m_height), false, map) != GIF_ERROR;
    GifFreeMapObject(map);
    for (uint32_t y = 0; ok && y < m_height; ++y) {
        // Rows are generated a second time rather than stored. The colour path sees them in the
        // same order for the histogram and for mapRow.
        canvasRow(view, placement, m_width, y, channels, row.data(), scratch);
        if (kind == FrameKind::Colour) {
            quantizer.mapRow(row.data(), m_width, indices.data());
            if (keyed)
                for (uint32_t x = 0; x < m_width; ++x)
                    if (std::equal(key, key + 3, &row[size_t(x) * 3]))
                        indices[x] = GifByteType(palette.size() - 1);
        } else if (kind == FrameKind::Grey) {
            // In the 256-grey palette each grey value is its own index.
            std::copy(row.begin(), row.begin() + m_width, indices.begin());
        } else {
            for (uint32_t x = 0; x < m_width; ++x)
                indices[x] = row[x] < 128 ? 1 : 0;
        }
        ok = EGifPutLine(gif, indices.data(), int(m_width)) != GIF_ERROR;
    }
    if (!ok)
        return fail(XM_IMGFMT_ERROR);
    ++m_frames;
    return XM_OK;
}

int GifAnimation::close()
{
    GifFileType* gif = gifOf(m_gif);
    if (!gif)
        return XM_INVALID_ARG;
    // m_gif is cleared first, so a failed close is not repeated by the destructor.
    m_gif = nullptr;
    int error = 0;
    const bool closed = EGifCloseFile(gif, &error) != GIF_ERROR;
    if (!closed)
        return fail(XM_IMGFMT_ERROR);
    // A file with no frame is not a valid GIF, so close returns XM_FAILED even though the trailer
    // was written.
    return m_frames ? XM_OK : XM_FAILED;
}

int encodeSingleGif(const ImageView& view, ByteSink& sink)
{
    GifAnimation gif;
    // The canvas is the page's own size, so place never scales or offsets it.
    int result = gif.open(sink, view.width, view.height, false);
    if (result == XM_OK)
        result = gif.addFrame(view, 0, kGifNoTransparency);
    if (result == XM_OK)
        result = gif.close();
    return result;
}

} // namespace imgfmt::writer

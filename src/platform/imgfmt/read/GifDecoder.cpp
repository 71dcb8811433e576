// GIF through giflib, without DGifSlurp: every frame is a page, composed on
// the logical screen with the disposal of the frames before it. Frames are
// clipped to the screen; a sequential reader continues from the last page
// instead of composing from the first frame again.
#include "ImageDecoder.h"
#include "ImgFmtCommon.h"

#include <gif_lib.h>

#include <cstring>
#include <vector>

namespace imgfmt {

namespace {

// open stops at this many frames with no damage flag, so any frames beyond are never counted.
constexpr uint32_t kMaxFrames = 10000;
// The canvas is allocated at the logical screen's size whatever the frames
// paint, so a few bytes of header could ask for gigabytes: a screen larger
// than kScreenPixelsAlways must be mostly covered by its frames (at least
// 1/kScreenCoverage of it), and none may exceed kMaxScreenPixels (1 GiB of
// canvas).
constexpr uint64_t kScreenPixelsAlways = uint64_t(4096) * 4096;
// With 4, a screen of 8192 x 8192 (67,108,864 pixels) needs frames whose clipped bounding box
// spans at least 16,777,216 pixels.
constexpr uint64_t kScreenCoverage = 4;
constexpr uint64_t kMaxScreenPixels = uint64_t(1) << 28;

// One image descriptor, with the transparent index and disposal from the graphic control extension
// before it, or the defaults when there was none.
struct Frame
{
    uint32_t left = 0, top = 0, width = 0, height = 0;
    bool interlace = false;
    int transparent = NO_TRANSPARENT_COLOR;
    int disposal = DISPOSAL_UNSPECIFIED;
};

// The read cursor over the input bytes that giflib gets as UserData.
struct Stream
{
    const unsigned char* data;
    size_t size;
    size_t pos;
};

// giflib's input callback: copies at most what remains, so at the end it returns a short count
// that giflib sees as missing data; pos can never pass size.
int readBytes(GifFileType* gif, GifByteType* out, int n)
{
    auto* s = static_cast<Stream*>(gif->UserData);
    if (n <= 0)
        return 0;
    const size_t count = std::min(size_t(n), s->size - s->pos);
    std::memcpy(out, s->data + s->pos, count);
    s->pos += count;
    return int(count);
}

struct GifCloser
{
    // Any close error is dropped, because the handle is being discarded anyway.
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

// One pass over the records up to the next image: its description (with the
// graphic control of the extensions before it). 1 a frame, 0 the end, -1 damage.
int nextFrame(GifFileType* gif, Frame& frame)
{
    // Cleared so a graphic control from an earlier frame cannot carry over to this one.
    frame = Frame();
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return -1;
        if (type == TERMINATE_RECORD_TYPE)
            return 0;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                return -1;
            // block[0] is the sub-block length, and a GCE needs 4 data bytes; a later GCE before
            // the same image overrides an earlier one.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) {
                    frame.transparent = gcb.TransparentColor;
                    frame.disposal = gcb.DisposalMode;
                }
            }
            // The remaining sub-blocks must be consumed so the next record type is read from the
            // right place.
            while (block)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return -1;
            continue;
        }
        // Any record type other than extension, image or terminator counts as damage.
        if (type != IMAGE_DESC_RECORD_TYPE)
            return -1;
        if (DGifGetImageDesc(gif) == GIF_ERROR)
            return -1;
        const GifImageDesc& d = gif->Image;
        if (d.Width <= 0 || d.Height <= 0 || d.Left < 0 || d.Top < 0)
            return -1;
        frame.left = uint32_t(d.Left);
        frame.top = uint32_t(d.Top);
        frame.width = uint32_t(d.Width);
        frame.height = uint32_t(d.Height);
        frame.interlace = d.Interlace;
        return 1;
    }
}

// Reads the compressed sub-blocks of the current image without decoding them, so open can walk
// every frame cheaply.
bool skipPixels(GifFileType* gif)
{
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR)
        return false;
    while (block)
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR)
            return false;
    return true;
}

struct Rect
{
    uint32_t x0, y0, x1, y1; // clipped to the screen, exclusive ends
};

// open reads every frame's description once and then closes its handle; loadPage opens the stream
// again and composes frames in order on an RGBA canvas that is kept between calls.
class GifDecoder : public ImageDecoder
{
public:
    explicit GifDecoder(Input input) : m_input(std::move(input)) {}

    int open()
    {
        GifPtr gif;
        int rc = openStream(gif);
        if (rc != XM_OK)
            return rc;
        m_width = uint32_t(gif->SWidth);
        m_height = uint32_t(gif->SHeight);
        Frame f;
        int more = 0;
        while (m_frames.size() < kMaxFrames && (more = nextFrame(gif.get(), f)) == 1) {
            // A screen given as zero wide or high takes the extent of the first frame instead.
            if (m_frames.empty() && (m_width == 0 || m_height == 0)) {
                m_width = f.left + f.width;
                m_height = f.top + f.height;
            }
            // Frames far larger than the screen only cost decoding time.
            if (uint64_t(f.width) * f.height >
                    4 * uint64_t(std::max(m_width, 1u)) * std::max(m_height, 1u) ||
                !skipPixels(gif.get())) {
                more = -1;
                break;
            }
            m_frames.push_back(f);
        }
        // Frames cut off or garbled: the ones before stay readable, but the
        // file says it is damaged rather than show fewer pages in silence.
        if (more == -1)
            m_countResult = XM_FILE_DAMAGED;
        // With no frame read at all, nothing can be shown, so even a damage flag becomes a data
        // error.
        if (m_frames.empty())
            return XM_FILE_DATA_ERROR;
        // A screen size refused by pixelsAcceptable reads as lack of memory; an implausible one
        // reads as bad data.
        if (!pixelsAcceptable(m_width, m_height))
            return XM_OUT_OF_MEMORY;
        if (!screenPlausible())
            return XM_FILE_DATA_ERROR;
        // Fixed for all pages here, and copyCanvas follows it.
        m_type = mayShowThrough() ? XM_IMAGE_RGBA : XM_IMAGE_RGB;
        return XM_OK;
    }

    uint32_t format() const override { return XM_FMT_GIF; }
    int pageCount(uint32_t& count) override
    {
        // The count covers the frames read before any damage, and the damage code comes with it.
        count = uint32_t(m_frames.size());
        return m_countResult;
    }
    int pageInfo(uint32_t page, XMImgFmtPageInfo& info) override
    {
        if (page >= m_frames.size())
            return pastTheEnd();
        // Every page has the screen's size; the two resolution fields are 0.
        info = {m_width, m_height, m_type, 0, 0, XM_FMT_GIF};
        return XM_OK;
    }
    int loadPage(uint32_t page, xm::ImagePtr& image) override
    {
        if (page >= m_frames.size())
            return pastTheEnd();
        int rc = XM_OK;
        // Reopens when there is no handle or when the page lies before the last one drawn. After
        // page 3 is drawn, m_next is 4: page 3 again draws nothing, page 5 draws frames 4 and 5,
        // and page 2 reopens and draws frames 0 to 2.
        if (!m_gif || m_next > page + 1 || m_next == 0)
            rc = restart();
        while (rc == XM_OK && m_next <= page)
            rc = drawNext();
        if (rc != XM_OK) {
            // Dropping the handle makes the next load start again from frame 0 rather than
            // continue a broken state.
            m_gif.reset();
            return rc;
        }
        return copyCanvas(image);
    }

private:
    // A page after the damage may have been there: no mere wrong number.
    int pastTheEnd() const
    {
        // Past the end of a count cut short by damage reads as bad data; past the end of a whole
        // count reads as a bad argument.
        return m_countResult == XM_FILE_DAMAGED ? XM_FILE_DATA_ERROR : XM_INVALID_ARG;
    }

    int openStream(GifPtr& gif)
    {
        // Rewinds to the start on every open. The handle keeps a pointer to m_stream, so the
        // member must outlive it, and restart closes the old handle before the rewind.
        m_stream = Stream{m_input.data, m_input.size, 0};
        int error = 0;
        gif.reset(DGifOpen(&m_stream, readBytes, &error));
        if (!gif)
            return error == D_GIF_ERR_NOT_ENOUGH_MEM ? XM_OUT_OF_MEMORY : XM_FILE_DATA_ERROR;
        return XM_OK;
    }

    bool screenPlausible() const
    {
        const uint64_t screen = uint64_t(m_width) * m_height;
        if (screen <= kScreenPixelsAlways)
            return true;
        if (screen > kMaxScreenPixels)
            return false;
        // Builds the bounding box of all clipped frames, starting from the first frame.
        Rect painted = clip(m_frames.front());
        for (const Frame& f : m_frames) {
            const Rect r = clip(f);
            painted = {std::min(painted.x0, r.x0), std::min(painted.y0, r.y0),
                       std::max(painted.x1, r.x1), std::max(painted.y1, r.y1)};
        }
        // For example, one 4096 x 4096 frame on an 8192 x 8192 screen covers exactly a quarter and
        // passes.
        const uint64_t covered = uint64_t(painted.x1 - painted.x0) * (painted.y1 - painted.y0);
        return covered * kScreenCoverage >= screen;
    }

    // Pixels of the screen no frame paints stay transparent: when the first
    // frame leaves holes, or any frame clears to the background.
    bool mayShowThrough() const
    {
        // RGB is chosen only when the first frame is opaque and covers the whole screen and no
        // frame clears to the background. Transparency in later frames leaves earlier pixels in
        // place, so it cannot show through.
        const Frame& first = m_frames.front();
        if (first.transparent != NO_TRANSPARENT_COLOR || first.left > 0 || first.top > 0 ||
            first.left + first.width < m_width || first.top + first.height < m_height)
            return true;
        for (const Frame& f : m_frames)
            if (f.disposal == DISPOSE_BACKGROUND)
                return true;
        return false;
    }

    int restart()
    {
        m_gif.reset();
        m_canvas.reset();
        m_next = 0;
        // Cleared so a disposal left over from the previous run is never applied to the new
        // canvas.
        m_pendingDisposal = DISPOSAL_UNSPECIFIED;
        int rc = openStream(m_gif);
        if (rc != XM_OK)
            return rc;
        XMImageInfo ii{};
        // The canvas is always RGBA at the screen's size; copyCanvas derives the returned type
        // from it.
        rc = createImageToFill(m_width, m_height, XM_IMAGE_RGBA, m_canvas, ii, m_pixels);
        if (rc != XM_OK)
            return rc;
        m_stride = ii.widthStep;
        return XM_OK;
    }

    Rect clip(const Frame& f) const
    {
        Rect r;
        r.x0 = std::min(f.left, m_width);
        r.y0 = std::min(f.top, m_height);
        // A frame wholly off the screen yields an empty rect (x0 == x1 or y0 == y1), which the
        // loops skip.
        r.x1 = uint32_t(std::min<uint64_t>(uint64_t(f.left) + f.width, m_width));
        r.y1 = uint32_t(std::min<uint64_t>(uint64_t(f.top) + f.height, m_height));
        return r;
    }

    // The disposal of the previous frame: background clears its clipped rect to zero, which is
    // transparent black, and previous restores the rows saved before it was drawn. Either way it
    // runs once, then the pending state is cleared.
    void applyDisposal()
    {
        const Rect& r = m_pendingRect;
        const size_t rowBytes = size_t(r.x1 - r.x0) * 4;
        if (m_pendingDisposal == DISPOSE_BACKGROUND) {
            for (uint32_t y = r.y0; y < r.y1; ++y)
                std::memset(m_pixels + size_t(y) * m_stride + size_t(r.x0) * 4, 0, rowBytes);
        } else if (m_pendingDisposal == DISPOSE_PREVIOUS && !m_saved.empty()) {
            for (uint32_t y = r.y0; y < r.y1; ++y)
                std::memcpy(m_pixels + size_t(y) * m_stride + size_t(r.x0) * 4,
                            m_saved.data() + size_t(y - r.y0) * rowBytes, rowBytes);
        }
        m_pendingDisposal = DISPOSAL_UNSPECIFIED;
        m_saved.clear();
    }

    int drawNext()
    {
        // Runs before the next frame is read, so the canvas returned for the previous page still
        // showed that frame undisposed.
        applyDisposal();
        Frame f;
        if (nextFrame(m_gif.get(), f) != 1)
            return XM_FILE_DATA_ERROR;
        // A frame's local colour map takes precedence over the global one; with neither, the frame
        // cannot be coloured.
        const ColorMapObject* map =
            m_gif->Image.ColorMap ? m_gif->Image.ColorMap : m_gif->SColorMap;
        if (!map || !map->Colors)
            return XM_FILE_DATA_ERROR;
        const Rect r = clip(f);
        // A frame clipped away entirely has nothing to save.
        if (f.disposal == DISPOSE_PREVIOUS && r.x1 > r.x0 && r.y1 > r.y0) {
            const size_t rowBytes = size_t(r.x1 - r.x0) * 4;
            m_saved.resize(rowBytes * (r.y1 - r.y0));
            for (uint32_t y = r.y0; y < r.y1; ++y)
                std::memcpy(m_saved.data() + size_t(y - r.y0) * rowBytes,
                            m_pixels + size_t(y) * m_stride + size_t(r.x0) * 4, rowBytes);
        }
        // Sized to the full frame width, because giflib delivers whole lines, including any parts
        // that fall outside the screen.
        std::vector<GifPixelType> line(f.width);
        // The interlaced row order: for a height of 10, pass 0 gives rows 0 and 8, pass 1 row 4,
        // pass 2 rows 2 and 6, and pass 3 rows 1, 3, 5, 7 and 9.
        static const uint32_t start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        const int passes = f.interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const uint32_t first = f.interlace ? start[pass] : 0;
            const uint32_t stride = f.interlace ? step[pass] : 1;
            for (uint32_t row = first; row < f.height; row += stride) {
                if (DGifGetLine(m_gif.get(), line.data(), int(f.width)) == GIF_ERROR)
                    return XM_FILE_DATA_ERROR;
                // Rows outside the screen are still read, because the stream must advance past
                // them.
                putLine(f, r, map, row, line.data());
            }
        }
        // Deferred to the next drawNext, so this frame stays visible in the canvas that is
        // returned for its page.
        m_pendingDisposal = f.disposal;
        m_pendingRect = r;
        ++m_next;
        return XM_OK;
    }

    void putLine(const Frame& f, const Rect& r, const ColorMapObject* map, uint32_t row,
                 const GifPixelType* line)
    {
        const uint32_t y = f.top + row;
        // Skips rows below the screen; x starts at r.x0 >= f.left, so the index into line is never
        // negative.
        if (y < r.y0 || y >= r.y1)
            return;
        unsigned char* out = m_pixels + size_t(y) * m_stride;
        for (uint32_t x = r.x0; x < r.x1; ++x) {
            const int index = line[x - f.left];
            // A transparent index leaves the canvas pixel as it was; an index past the map's
            // colour count paints opaque black.
            if (index == f.transparent)
                continue;
            unsigned char* p = out + size_t(x) * 4;
            if (index < map->ColorCount) {
                const GifColorType& c = map->Colors[index];
                p[0] = c.Red;
                p[1] = c.Green;
                p[2] = c.Blue;
            } else {
                p[0] = p[1] = p[2] = 0;
            }
            p[3] = 255;
        }
    }

    // The canvas must stay intact for later pages, so RGBA pages get a clone and RGB pages get a
    // new image with alpha dropped.
    int copyCanvas(xm::ImagePtr& image)
    {
        if (m_type == XM_IMAGE_RGBA) {
            XMImage copy = nullptr;
            if (XMBase_CloneImage(m_canvas.get(), 0, 1, &copy) != XM_OK)
                return XM_OUT_OF_MEMORY;
            image.reset(copy);
            return XM_OK;
        }
        XMImageInfo ii{};
        unsigned char* out = nullptr;
        const int rc = createImageToFill(m_width, m_height, XM_IMAGE_RGB, image, ii, out);
        if (rc != XM_OK)
            return rc;
        for (uint32_t y = 0; y < m_height; ++y) {
            const unsigned char* in = m_pixels + size_t(y) * m_stride;
            unsigned char* o = out + size_t(y) * ii.widthStep;
            for (uint32_t x = 0; x < m_width; ++x)
                std::memcpy(o + size_t(x) * 3, in + size_t(x) * 4, 3);
        }
        return XM_OK;
    }

    Input m_input;
    Stream m_stream{};
    std::vector<Frame> m_frames;
    int m_countResult = XM_OK;
    uint32_t m_width = 0, m_height = 0, m_type = XM_IMAGE_RGB;
    // The composing state, kept between pages.
    GifPtr m_gif;
    // Frames 0 to m_next - 1 are composed on the canvas.
    uint32_t m_next = 0;
    xm::ImagePtr m_canvas;
    // m_pixels and m_stride point into m_canvas and are valid only while it is alive.
    unsigned char* m_pixels = nullptr;
    uint32_t m_stride = 0;
    int m_pendingDisposal = DISPOSAL_UNSPECIFIED;
    Rect m_pendingRect{0, 0, 0, 0};
    // Rows under the last drawn frame, saved only for DISPOSE_PREVIOUS.
    std::vector<unsigned char> m_saved;
};

} // namespace

int makeGifDecoder(Input input, std::unique_ptr<ImageDecoder>& decoder)
{
    // The decoder is handed out only when open returns XM_OK.
    return makeStartedDecoder(std::move(input), decoder, &GifDecoder::open);
}

} // namespace imgfmt

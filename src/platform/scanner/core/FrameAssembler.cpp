/*
 * Builds one page image from the frames a scanner sends. beginFrame checks each frame and picks a
 * route: a single grey or RGB frame of known height gets its XMImage at once (a recycled one of
 * equal size and type when there is one), and commit converts each whole line into it as it
 * arrives. Colour planes and frames of unknown height are stored raw in their Frame and converted
 * only in takeImage. endFrame decides when the page is complete, and takeImage hands the image
 * over and resets, while m_stage and m_spare keep their memory for the next page.
 */
#include "FrameAssembler.h"

#include <algorithm>
#include <cstring>

namespace xmscan {

namespace {

bool isPlane(FrameFormat format)
{
    return format == FrameFormat::Red || format == FrameFormat::Green ||
           format == FrameFormat::Blue;
}

// 3 samples for interleaved RGB; 1 for grey and for each single colour plane.
int samplesPerPixel(FrameFormat format)
{
    return format == FrameFormat::Rgb ? 3 : 1;
}

// Byte offset of a plane inside an RGB pixel: Red takes the default 0, Green 1, Blue 2.
int channelOf(FrameFormat format)
{
    switch (format) {
    case FrameFormat::Green:
        return 1;
    case FrameFormat::Blue:
        return 2;
    default:
        return 0;
    }
}

// Bytes one line needs for its pixels, without the device's padding.
size_t neededBytes(const FrameParameters& p)
{
    // Example: 1-bit grey of 1000 pixels needs 125 bytes and 1001 pixels need 126; 8-bit RGB of
    // 100 pixels needs 2400 bits, so 300 bytes.
    const size_t bits = size_t(p.pixelsPerLine) * samplesPerPixel(p.format) * p.depth;
    return (bits + 7) / 8;
}

// One line of a grey or interleaved colour frame into an image row.
void convertLine(const FrameParameters& p, const uint8_t* src, uint8_t* dst)
{
    const int samples = p.pixelsPerLine * samplesPerPixel(p.format);
    if (p.depth == 8) {
        // At 8 bits a sample is one byte on both sides, so a line is a straight copy.
        std::memcpy(dst, src, size_t(samples));
    } else if (p.depth == 1 && p.format == FrameFormat::Gray) {
        // Both sides use 1 = black, so the bits are copied as they are; the
        // bits past the last pixel are cleared (white).
        const size_t bytes = (size_t(samples) + 7) / 8;
        std::memcpy(dst, src, bytes);
        // With 10 samples, 2 bits are used in the last byte: 0xFF00 >> 2 is 0x3FC0, which as a
        // byte is 0xC0 and keeps only those two bits.
        if (samples % 8)
            dst[bytes - 1] &= uint8_t(0xFF00 >> (samples % 8));
    } else {
        // 1-bit colour (a set bit is full intensity) and 16-bit samples.
        for (int x = 0; x < samples; ++x)
            dst[x] = sampleAt(src, p.depth, x);
    }
}

} // namespace

// 1-bit samples run from the high bit down: x = 10 tests byte 1 with mask 0x20. A 16-bit sample is
// read with memcpy so the line need not be aligned, and 0xABCD gives 0xAB.
uint8_t sampleAt(const uint8_t* line, int depth, int x)
{
    switch (depth) {
    case 1:
        return (line[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    case 16: {
        uint16_t sample;
        std::memcpy(&sample, line + 2 * size_t(x), 2);
        return uint8_t(sample >> 8);
    }
    default:
        return line[x];
    }
}

// Returns to the gathered route with no frames; m_stage and m_spare are not touched, so their
// memory carries over to the next page.
void FrameAssembler::reset()
{
    m_frames.clear();
    m_done = false;
    m_direct = false;
    m_image.reset();
    m_pixels = nullptr;
    m_row = 0;
    m_partial = 0;
}

int FrameAssembler::beginFrame(const FrameParameters& p)
{
    // The first frame after a finished page starts a new one, so callers need not reset between
    // pages.
    if (m_done)
        reset();
    // Zero or negative lines means the height is not known yet; only a known height is checked
    // against XM_IMAGE_MAX_SIDE.
    if ((p.depth != 1 && p.depth != 8 && p.depth != 16) || p.pixelsPerLine <= 0 ||
        p.bytesPerLine <= 0 || size_t(p.bytesPerLine) < neededBytes(p) ||
        uint32_t(p.pixelsPerLine) > XM_IMAGE_MAX_SIDE || p.lines > int(XM_IMAGE_MAX_SIDE))
        return XM_INVALID_ARG;
    if (!m_frames.empty()) {
        // Only the planes of a three-pass page follow one another, each of
        // the same size and depth and each colour once.
        const FrameParameters& first = m_frames.front().parameters;
        if (!isPlane(p.format) || !isPlane(first.format) || p.depth != first.depth ||
            p.pixelsPerLine != first.pixelsPerLine || m_frames.size() >= 3)
            return XM_INVALID_ARG;
        // Each colour may come only once: a second red plane is refused.
        for (const Frame& f : m_frames) {
            if (f.parameters.format == p.format)
                return XM_INVALID_ARG;
        }
    }
    Frame frame;
    frame.parameters = p;
    // Only a frame of known height can have its image made now, so that each line can go straight
    // to its row.
    if (!isPlane(p.format) && p.lines > 0) {
        // Multiplied in 64 bits so the product cannot overflow before it is compared.
        if (uint64_t(p.pixelsPerLine) * uint64_t(p.lines) > XM_IMAGE_MAX_PIXELS)
            return XM_OUT_OF_MEMORY;
        const uint32_t type = p.format == FrameFormat::Gray && p.depth == 1 ? XM_IMAGE_BW
                              : p.format == FrameFormat::Gray               ? XM_IMAGE_GRAY
                                                                            : XM_IMAGE_RGB;
        XMImageInfo spare{};
        // The spare is reused only when width, height and type all match; otherwise it is dropped
        // rather than held on to.
        if (m_spare && XMBase_GetImageInfo(m_spare.get(), &spare) == XM_OK &&
            spare.width == uint32_t(p.pixelsPerLine) && spare.height == uint32_t(p.lines) &&
            spare.type == type) {
            // Every row is written again; the padding after each row stays
            // as the first page left it (zero).
            m_image = std::move(m_spare);
            XMBase_SetImageDpi(m_image.get(), 0, 0);
        } else {
            m_spare.reset();
            XMImage image = nullptr;
            const int rc =
                XMBase_CreateImage(uint32_t(p.pixelsPerLine), uint32_t(p.lines), type, 1, &image);
            if (rc != XM_OK)
                return rc;
            m_image.reset(image);
        }
        XMImage image = m_image.get();
        XMImageInfo info{};
        XMBase_GetImageInfo(image, &info);
        // m_pixels points into m_image's buffer and is valid only while m_image holds it;
        // m_widthStep is the row stride in bytes.
        XMBase_GetImageData(image, &m_pixels);
        m_widthStep = info.widthStep;
        m_direct = true;
        m_row = 0;
        m_partial = 0;
    } else if (p.lines > 0) {
        // A plane of known height is sized at once; one of unknown height starts empty and grows
        // in reserve.
        frame.data.resize(size_t(p.lines) * size_t(p.bytesPerLine));
    }
    m_frames.push_back(std::move(frame));
    return XM_OK;
}

uint8_t* FrameAssembler::reserve(size_t length)
{
    // On the direct route bytes land in m_stage right after the part of a line still waiting
    // there.
    if (m_direct) {
        if (m_stage.size() < m_partial + length)
            m_stage.resize(m_partial + length);
        return m_stage.data() + m_partial;
    }
    Frame& frame = m_frames.back();
    // Grows to at least double: 1000 bytes used of 1000, reserving 10, gives 2000.
    if (frame.data.size() < frame.used + length)
        frame.data.resize(std::max(frame.used + length, frame.data.size() * 2));
    return frame.data.data() + frame.used;
}

// length must be no more than the last reserve() offered. Example: bytesPerLine 300, 100 bytes
// waiting and 650 arriving make 750; the lines at 0 and 300 are converted, and the last 150 bytes
// move to the start of m_stage.
void FrameAssembler::commit(size_t length)
{
    if (!m_direct) {
        m_frames.back().used += length;
        return;
    }
    const FrameParameters& p = m_frames.back().parameters;
    const size_t lineBytes = size_t(p.bytesPerLine);
    const size_t total = m_partial + length;
    size_t at = 0;
    for (; at + lineBytes <= total; at += lineBytes) {
        // Lines past the announced height are dropped.
        if (m_row < p.lines)
            convertLine(p, m_stage.data() + at, m_pixels + size_t(m_row) * m_widthStep);
        // m_row counts on past the height, so linesReceived clamps it.
        ++m_row;
    }
    m_partial = total - at;
    if (m_partial && at)
        std::memmove(m_stage.data(), m_stage.data() + at, m_partial);
}

void FrameAssembler::addData(const uint8_t* data, size_t length)
{
    // Data before any beginFrame, or none at all, is ignored.
    if (m_frames.empty() || length == 0)
        return;
    std::memcpy(reserve(length), data, length);
    commit(length);
}

int FrameAssembler::linesReceived() const
{
    if (m_frames.empty())
        return 0;
    if (m_direct)
        return std::min(m_row, m_frames.back().parameters.lines);
    const Frame& frame = m_frames.back();
    int lines = int(frame.used / size_t(frame.parameters.bytesPerLine));
    if (frame.parameters.lines > 0)
        lines = std::min(lines, frame.parameters.lines);
    return lines;
}

int FrameAssembler::endFrame()
{
    if (m_frames.empty())
        return XM_INVALID_ARG;
    const FrameParameters& p = m_frames.back().parameters;
    // A page ends after a single frame, after the third plane, or at a frame the device marks as
    // its last.
    if (!isPlane(p.format) || m_frames.size() == 3 || p.lastFrame)
        m_done = true;
    return XM_OK;
}

// Takes the shortest frame, so every row has all three colours: planes of 100, 98 and 100 lines
// give 98.
int FrameAssembler::imageHeight() const
{
    int height = -1;
    for (const Frame& f : m_frames) {
        int lines = int(f.used / size_t(f.parameters.bytesPerLine));
        if (f.parameters.lines > 0)
            lines = std::min(lines, f.parameters.lines);
        height = height < 0 ? lines : std::min(height, lines);
    }
    return std::min(height, int(XM_IMAGE_MAX_SIDE));
}

uint32_t FrameAssembler::imageType() const
{
    // The type comes from the first frame; a page of planes is colour.
    const FrameParameters& p = m_frames.front().parameters;
    if (p.format != FrameFormat::Gray)
        return XM_IMAGE_RGB;
    return p.depth == 1 ? XM_IMAGE_BW : XM_IMAGE_GRAY;
}

int FrameAssembler::takeImage(XMImage* image)
{
    *image = nullptr;
    // Only a finished page can be taken; on any failure *image stays null.
    if (!m_done || m_frames.empty())
        return XM_INVALID_ARG;
    if (m_direct)
        return takeDirectImage(image);
    const int height = imageHeight();
    // Fewer bytes than one whole line came.
    if (height <= 0)
        return XM_FILE_DATA_ERROR;
    const uint32_t width = uint32_t(m_frames.front().parameters.pixelsPerLine);
    if (uint64_t(width) * uint64_t(height) > XM_IMAGE_MAX_PIXELS)
        return XM_OUT_OF_MEMORY;
    XMImage out = nullptr;
    int rc = XMBase_CreateImage(width, uint32_t(height), imageType(), 1, &out);
    if (rc != XM_OK)
        return rc;
    XMImageInfo info{};
    unsigned char* pixels = nullptr;
    XMBase_GetImageInfo(out, &info);
    XMBase_GetImageData(out, &pixels);
    if (isPlane(m_frames.front().parameters.format))
        convertPlanes(pixels, info.widthStep, height);
    else
        convertSingle(m_frames.front(), pixels, info.widthStep, height);
    // The raw frames have been converted, so their buffers go.
    reset();
    *image = out;
    return XM_OK;
}

int FrameAssembler::takeDirectImage(XMImage* image)
{
    const int lines = linesReceived();
    if (lines <= 0) {
        reset();
        return XM_FILE_DATA_ERROR;
    }
    // A full page hands over the image made in beginFrame as it is.
    if (lines == m_frames.back().parameters.lines) {
        *image = m_image.release();
        reset();
        return XM_OK;
    }
    // Cut short (the feeder lost the sheet): what came is kept.
    XMImageInfo info{};
    XMBase_GetImageInfo(m_image.get(), &info);
    // The description keeps the row stride and now names only the rows received; the image is made
    // from m_pixels with it before reset releases m_image.
    info.height = uint32_t(lines);
    const int rc = XMBase_CreateImageWithData(m_pixels, &info, image);
    reset();
    return rc;
}

void FrameAssembler::convertSingle(const Frame& frame, uint8_t* pixels, uint32_t widthStep,
                                   int height) const
{
    const FrameParameters& p = frame.parameters;
    for (int y = 0; y < height; ++y)
        convertLine(p, frame.data.data() + size_t(y) * size_t(p.bytesPerLine),
                    pixels + size_t(y) * widthStep);
}

// Each plane writes its own channel of every third byte: Blue pixel 5 lands at byte 17 of the row.
void FrameAssembler::convertPlanes(uint8_t* pixels, uint32_t widthStep, int height) const
{
    for (const Frame& frame : m_frames) {
        const FrameParameters& p = frame.parameters;
        const int channel = channelOf(p.format);
        for (int y = 0; y < height; ++y) {
            const uint8_t* src = frame.data.data() + size_t(y) * size_t(p.bytesPerLine);
            uint8_t* dst = pixels + size_t(y) * widthStep + channel;
            for (int x = 0; x < p.pixelsPerLine; ++x)
                dst[3 * x] = sampleAt(src, p.depth, x);
        }
    }
}

} // namespace xmscan

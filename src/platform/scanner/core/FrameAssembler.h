// Turns the raw frames of one scanned page into an XMImage.
//
// A page arrives as one frame (grey or interleaved RGB) or as three frames
// (red, green, blue, in any order); samples are 1, 8 or 16 bits, 16-bit ones
// in host byte order; lines may be padded beyond the pixels they hold, and the
// number of lines may be unknown until the frame ends. The result is type 1
// for one-bit grey (1 = black, as in the base layer), type 2 for other grey
// and type 4 for colour, with 16-bit samples cut to their high byte.
//
// Pure and single-threaded: feed beginFrame(), addData()..., endFrame() per
// frame, then takeImage(). A page of one frame with a known number of lines
// (the usual case) goes straight into the image line by line; three-pass
// pages and pages of unknown length are gathered first. One assembler may
// serve a whole batch, keeping its buffers from page to page.
#ifndef TALOMA_SCANNER_FRAMEASSEMBLER_H
#define TALOMA_SCANNER_FRAMEASSEMBLER_H

#include "ScanDevice.h"
#include "XMBase.h"
#include "XMHandles.h"

#include <cstdint>
#include <vector>

namespace xmscan {

class FrameAssembler
{
public:
    // XM_INVALID_ARG for parameters no image can be made of (bad depth, a
    // line shorter than its pixels, a frame that does not match the first).
    int beginFrame(const FrameParameters& parameters);
    void addData(const uint8_t* data, size_t length);
    // Room for `length` more bytes at the end of the current frame, to read
    // into directly; commit() then tells how many arrived.
    uint8_t* reserve(size_t length);
    void commit(size_t length);
    int endFrame();
    // A last frame (or the third colour plane) has ended.
    bool pageComplete() const { return m_done; }
    // The page, once a last frame has ended. XM_FILE_DATA_ERROR when no whole
    // line came.
    int takeImage(XMImage* image);
    void reset();
    // An image handed on earlier and no longer in use, for the next page of
    // the same size and type to be drawn into instead of a fresh allocation.
    void recycle(xm::ImagePtr image) { m_spare = std::move(image); }

    // Lines (whole) received in the current or last frame.
    int linesReceived() const;

private:
    struct Frame
    {
        FrameParameters parameters;
        std::vector<uint8_t> data;
        size_t used = 0;
    };

    int imageHeight() const;
    uint32_t imageType() const;
    void convertSingle(const Frame& frame, uint8_t* pixels, uint32_t widthStep, int height) const;
    void convertPlanes(uint8_t* pixels, uint32_t widthStep, int height) const;
    int takeDirectImage(XMImage* image);

    std::vector<Frame> m_frames;
    bool m_done = false;

    // Straight into the image: whole lines are converted as they arrive; a
    // line cut between two reads waits at the start of m_stage.
    bool m_direct = false;
    xm::ImagePtr m_image;
    uint8_t* m_pixels = nullptr;
    uint32_t m_widthStep = 0;
    int m_row = 0;
    std::vector<uint8_t> m_stage;
    size_t m_partial = 0;
    xm::ImagePtr m_spare;
};

// Sample x of a line of the given depth, as 8 bits (1-bit: 0 or 255, no
// polarity change; 16-bit: the high byte of a host-order sample).
uint8_t sampleAt(const uint8_t* line, int depth, int x);

} // namespace xmscan

#endif

// Where decoders put their rows: straight into a full-size image, or through
// a box filter that shrinks the page on the fly for thumbnails, so a
// thumbnail never holds the full page in memory.
//
// Usage: begin(w, h, type); for y = 0..h-1 in order: fill rowBuffer(y) with
// w pixels of the type, then commitRow(y); finish(image).
#ifndef TALOMA_ROWSINK_H
#define TALOMA_ROWSINK_H

#include "XMHandles.h"

#include <cstdint>
#include <vector>

namespace imgfmt {

class RowSink
{
public:
    virtual ~RowSink() = default;
    // 0, or 2 when the image cannot be allocated / 3 for a bad size or type.
    virtual int begin(uint32_t width, uint32_t height, uint32_t type) = 0;
    virtual unsigned char* rowBuffer(uint32_t y) = 0;
    virtual void commitRow(uint32_t y) = 0;
    virtual int finish(xm::ImagePtr& image) = 0;
};

// Rows land in the image itself; commitRow does nothing.
class ImageSink : public RowSink
{
public:
    int begin(uint32_t width, uint32_t height, uint32_t type) override;
    unsigned char* rowBuffer(uint32_t y) override;
    void commitRow(uint32_t) override {}
    int finish(xm::ImagePtr& image) override;

private:
    xm::ImagePtr m_image;
    unsigned char* m_pixels = nullptr;
    uint32_t m_stride = 0;
};

// Averages factor x factor boxes. One-bit input becomes grey (black 0) when
// the factor is above 1; the other types keep theirs.
class ScaledSink : public RowSink
{
public:
    explicit ScaledSink(uint32_t factor) : m_factor(factor ? factor : 1) {}
    int begin(uint32_t width, uint32_t height, uint32_t type) override;
    unsigned char* rowBuffer(uint32_t y) override;
    void commitRow(uint32_t y) override;
    int finish(xm::ImagePtr& image) override;

private:
    void emitRow(uint32_t rowsInBox);
    uint32_t m_factor;
    uint32_t m_width = 0, m_height = 0, m_type = 0, m_channels = 1;
    uint32_t m_outWidth = 0, m_outY = 0;
    std::vector<unsigned char> m_row;
    std::vector<uint32_t> m_sums;
    ImageSink m_out;
    bool m_direct = false; // factor 1: rows go straight to the output
};

// The largest whole factor that keeps the long side at least minLongSide.
uint32_t thumbnailFactor(uint32_t width, uint32_t height, uint32_t minLongSide);
// A sink for the page: full size, or shrinking when that is a thumbnail.
std::unique_ptr<RowSink> makeSink(uint32_t width, uint32_t height, uint32_t minLongSide);
// Shrinks a decoded page by thumbnailFactor (returns it unchanged at 1).
int shrinkForThumbnail(xm::ImagePtr full, uint32_t minLongSide, xm::ImagePtr& image);

} // namespace imgfmt

#endif

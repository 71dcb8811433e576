// OpenCV views of XMImage buffers for the image-processing layer. Private to
// the layer: nothing here reaches the public XMImgProc.h.
//
// Views share the image's pixels (no copy) and live only as long as the image
// and its buffer; XMBase_ImageAssign replaces the buffer, so take views after it.
#ifndef TALOMA_IMGPROC_IMAGEMAT_H
#define TALOMA_IMGPROC_IMAGEMAT_H

#include "XMHandles.h"

#include <opencv2/core.hpp>

#include <new>

namespace imgproc {

// Information of a valid image of type 1..6 with pixels; false otherwise.
bool readImage(XMImage image, XMImageInfo& info, unsigned char*& data);

// Channels of a type 2..6 pixel (1, 3 or 4); 0 for type 1 and bad types.
int channelsOf(uint32_t type);

// Types 2..6: the pixels as an 8-bit Mat of 1, 3 or 4 channels (no copy).
// Type 1: the packed bytes as a CV_8UC1 Mat of widthStep x height.
cv::Mat matView(XMImage image);

// 8-bit luma of any type; type 1 gives 0 for black and 255 for white.
cv::Mat greyOf(XMImage image);

// Unpacks a 1-bit page (1 = black) to 0 (black) / 255 (white) bytes.
cv::Mat unpackBits(const unsigned char* data, int width, int height, size_t widthStep);

// Packs a mask (non-zero = black) into a 1-bit page; bits past the width are 0.
void packBits(const cv::Mat& black, unsigned char* data, size_t widthStep);

// A new image of the given size and type with src's resolution (or null).
xm::ImagePtr newImageLike(XMImage src, uint32_t width, uint32_t height, uint32_t type);

// Averages factor x factor blocks. The last (width % factor) columns and
// (height % factor) rows are left out: the exact whole-block reduction is
// several times faster than a fractional one. Pictures smaller than one
// block shrink to a pixel.
cv::Mat reduceBy(const cv::Mat& source, int factor);

// Resolution of a page in dots per inch: the stored one when it is plausible,
// otherwise guessed from the width as if the page were A4 portrait.
double pageDpi(XMImage image);

// Runs the body of a C entry point: OpenCV reports failures as exceptions,
// which must not cross into C callers.
template <typename Body> int guarded(Body body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return XM_OUT_OF_MEMORY;
    } catch (...) {
        return XM_IMGPROC_FAILED;
    }
}

} // namespace imgproc

#endif

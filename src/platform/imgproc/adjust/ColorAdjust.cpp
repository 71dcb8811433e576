/*
 * Builds one 256-level table from brightness, contrast and gamma and applies it to an image's
 * pixels. adjustColors checks both images and the arguments, then builds the table with
 * adjustTable. A 1-bit page goes through adjustBits, which turns the level table into a table of
 * packed bytes with bitByteTable; every other type goes through adjustLevels. Every rejection
 * returns before a pixel is written, and dst takes src's resolution only when the two handles
 * differ.
 */
#include "ColorAdjust.h"

#include "ImageMat.h"
#include "XMImgProc.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>

namespace imgproc {

bool adjustArgumentsValid(int32_t brightness, int32_t contrast, float gamma)
{
    // Written so that NaN fails the gamma test.
    return brightness >= -255 && brightness <= 255 && contrast >= -127 && contrast <= 127 &&
           gamma >= 0.01f && gamma <= 5.0f;
}

LevelTable adjustTable(int32_t brightness, int32_t contrast, float gamma)
{
    // Contrast scales around mid-grey; +127 is almost a hard threshold and
    // -127 almost flat grey, symmetric in the sense that c and -c undo each
    // other up to rounding.
    double factor = 1.0;
    // Example: contrast 64 gives factor 128 / 64 = 2, so level 160 becomes (160 - 127.5) * 2 +
    // 127.5 = 192.5; contrast -64 gives factor 0.5 and pulls that level in to 143.75.
    if (contrast > 0)
        factor = 128.0 / (128.0 - contrast);
    else if (contrast < 0)
        factor = (128.0 + contrast) / 128.0;
    const double exponent = 1.0 / double(gamma);
    LevelTable table{};
    for (int i = 0; i < 256; ++i) {
        double v = i + brightness;
        if (contrast != 0)
            v = (v - 127.5) * factor + 127.5;
        // The clamp comes before the power, so pow only sees a base in 0..1; a negative base with
        // a fractional exponent would give NaN.
        v = std::clamp(v, 0.0, 255.0);
        // Example: gamma 2 gives exponent 0.5, so level 64 becomes 255 * sqrt(64 / 255), about
        // 127.75, and the table stores 128.
        if (gamma != 1.0f)
            v = 255.0 * std::pow(v / 255.0, exponent);
        table[size_t(i)] = uint8_t(std::lround(std::clamp(v, 0.0, 255.0)));
    }
    return table;
}

LevelTable bitByteTable(const LevelTable& levels)
{
    // A 1-bit page holds only black (0) and white (255), so all of `levels` collapses into these
    // two answers. Example: brightness 255 makes levels[0] 255, so every black pixel turns white.
    const bool blackStaysBlack = levels[0] < 128;
    const bool whiteTurnsBlack = levels[255] < 128;
    LevelTable table{};
    for (int byte = 0; byte < 256; ++byte) {
        unsigned out = 0;
        // A set bit is black. The bits are walked from high to low and shifted back in the same
        // order, so each pixel keeps its place in the byte.
        for (int bit = 7; bit >= 0; --bit) {
            const bool black = (byte >> bit) & 1;
            out = (out << 1) | unsigned(black ? blackStaysBlack : whiteTurnsBlack);
        }
        table[size_t(byte)] = uint8_t(out);
    }
    return table;
}

namespace {

bool sameShape(const XMImageInfo& a, const XMImageInfo& b)
{
    return a.width == b.width && a.height == b.height && a.type == b.type;
}

void adjustBits(const XMImageInfo& info, const unsigned char* in, size_t inStep, unsigned char* out,
                size_t outStep, const LevelTable& levels)
{
    const LevelTable bytes = bitByteTable(levels);
    // Example: width 10 gives fullBytes 1 and tailBits 2; 0xFF00 >> 2 truncated to a byte is 0xC0,
    // which keeps the two real pixels and clears the padding bits that whiteTurnsBlack could set.
    const uint32_t fullBytes = info.width / 8, tailBits = info.width % 8;
    const uint8_t tailMask = uint8_t(0xFF00u >> tailBits);
    for (uint32_t y = 0; y < info.height; ++y) {
        // Each row uses its own image's stride, so src and dst may have different widthStep
        // values.
        const unsigned char* src = in + size_t(y) * inStep;
        unsigned char* dst = out + size_t(y) * outStep;
        for (uint32_t i = 0; i < fullBytes; ++i)
            dst[i] = bytes[src[i]];
        if (tailBits)
            dst[fullBytes] = bytes[src[fullBytes]] & tailMask;
    }
}

void adjustLevels(XMImage src, XMImage dst, uint32_t type, const LevelTable& levels)
{
    const int channels = channelsOf(type);
    const cv::Mat in = matView(src);
    cv::Mat out = matView(dst);
    // For every type except 4-channel, each byte of a row goes through the same table, so
    // reshape(1) views the rows as one channel for a single LUT call.
    if (channels != 4) {
        // One table for every byte of the row: the single-channel lookup is
        // the fast one.
        const cv::Mat lut(1, 256, CV_8UC1, const_cast<uint8_t*>(levels.data()));
        cv::Mat outBytes = out.reshape(1);
        cv::LUT(in.reshape(1), lut, outBytes);
        return;
    }
    // Alpha is coverage, not colour: it keeps its values.
    const int alpha = 3;
    for (int y = 0; y < in.rows; ++y) {
        const uint8_t* s = in.ptr<uint8_t>(y);
        uint8_t* d = out.ptr<uint8_t>(y);
        for (int x = 0; x < in.cols * 4; x += 4) {
            d[x] = levels[s[x]];
            d[x + 1] = levels[s[x + 1]];
            d[x + 2] = levels[s[x + 2]];
            d[x + alpha] = s[x + alpha];
        }
    }
}

} // namespace
} // namespace imgproc

using namespace imgproc;

namespace {

int adjustColors(XMImage src, XMImage dst, int32_t brightness, int32_t contrast, float gamma)
{
    XMImageInfo srcInfo, dstInfo;
    unsigned char *srcData = nullptr, *dstData = nullptr;
    if (!readImage(src, srcInfo, srcData) || !readImage(dst, dstInfo, dstData))
        return XM_INVALID_ARG;
    if (!sameShape(srcInfo, dstInfo) || !adjustArgumentsValid(brightness, contrast, gamma))
        return XM_INVALID_ARG;
    const LevelTable levels = adjustTable(brightness, contrast, gamma);
    // sameShape has already checked that dst has the same type, so testing src alone is enough.
    if (srcInfo.type == XM_IMAGE_BW)
        adjustBits(srcInfo, srcData, srcInfo.widthStep, dstData, dstInfo.widthStep, levels);
    else
        adjustLevels(src, dst, srcInfo.type, levels);
    // When src and dst are the same handle, the resolution is already in place. The results of the
    // get and set dpi calls are not checked.
    if (src != dst) {
        uint32_t xDpi = 0, yDpi = 0;
        XMBase_GetImageDpi(src, &xDpi, &yDpi);
        XMBase_SetImageDpi(dst, xDpi, yDpi);
    }
    return XM_OK;
}

} // namespace

extern "C" int XMImgProc_ImageAdjustColors(XMImage src, XMImage dst, int32_t brightness,
                                           int32_t contrast, float gamma)
{
    return guarded([&] { return adjustColors(src, dst, brightness, contrast, gamma); });
}

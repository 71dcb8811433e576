/*
 * Turns an RGB32 page into the bytes and parameters of a SANE-style frame, and rescales pages
 * between resolutions. build() chooses one of three layouts from the mode string. It applies a
 * level table for Color and Gray, and a luminance threshold for Lineart. Each frame has the size
 * of its page and is marked as the last frame.
 */
#include "VirtualFrame.h"

#include <algorithm>
#include <array>

namespace xmscan {

namespace {

// Level table for brightness and contrast around mid-grey.
std::array<uint8_t, 256> levelTable(int brightness, int contrast)
{
    std::array<uint8_t, 256> table{};
    // At contrast -100 the gain is 0, so every level becomes mid-grey plus the shift. Brightness
    // 100 shifts by +127.5. For example, v = 200, contrast 50, brightness 0 gives 72.5 * 1.5 +
    // 127.5 + 0.5 = 236.75, stored as 236.
    const double gain = (100.0 + contrast) / 100.0;
    const double shift = brightness * 1.275;
    for (int v = 0; v < 256; ++v)
        table[static_cast<size_t>(v)] =
            static_cast<uint8_t>(std::clamp((v - 127.5) * gain + 127.5 + shift + 0.5, 0.0, 255.0));
    return table;
}

inline int luminance(QRgb c)
{
    // Integer weights 0.299, 0.587 and 0.114, with rounding. White gives (255000 + 500) / 1000 =
    // 255.
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114 + 500) / 1000;
}

} // namespace

VirtualFrame VirtualFrameBuilder::build(const QImage& source, const std::string& mode,
                                        int brightness, int contrast)
{
    const QImage page = source.format() == QImage::Format_RGB32
                            ? source
                            : source.convertToFormat(QImage::Format_RGB32);
    VirtualFrame frame;
    FrameParameters& p = frame.parameters;
    const int width = page.width(), height = page.height();
    p.pixelsPerLine = width;
    p.lines = height;
    p.lastFrame = true;
    if (mode == "Lineart") {
        p.format = FrameFormat::Gray;
        p.depth = 1;
        p.bytesPerLine = (width + 7) / 8;
        // Brightness 0 gives 128, 50 gives 128 - 63 = 65, and 100 gives 1, so only pixels of
        // luminance 0 turn black. Brightness -100 gives 255.
        const int threshold = std::clamp(128 - brightness * 127 / 100, 1, 255);
        // Zeroed first, so only black pixels need setting. The pad bits at the end of each row
        // stay 0, which is white.
        frame.bytes.assign(static_cast<size_t>(p.bytesPerLine) * height, 0);
        for (int y = 0; y < height; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(page.constScanLine(y));
            uint8_t* out = frame.bytes.data() + static_cast<size_t>(y) * p.bytesPerLine;
            for (int x = 0; x < width; ++x)
                if (luminance(in[x]) < threshold)
                    out[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
        }
        return frame;
    }
    const auto table = levelTable(brightness, contrast);
    const bool colour = mode == "Color";
    p.format = colour ? FrameFormat::Rgb : FrameFormat::Gray;
    p.depth = 8;
    // Gray stores one levelled luminance byte per pixel. Color stores three levelled bytes per
    // pixel in R, G, B order.
    p.bytesPerLine = colour ? width * 3 : width;
    frame.bytes.resize(static_cast<size_t>(p.bytesPerLine) * height);
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        uint8_t* out = frame.bytes.data() + static_cast<size_t>(y) * p.bytesPerLine;
        for (int x = 0; x < width; ++x) {
            if (colour) {
                *out++ = table[static_cast<size_t>(qRed(in[x]))];
                *out++ = table[static_cast<size_t>(qGreen(in[x]))];
                *out++ = table[static_cast<size_t>(qBlue(in[x]))];
            } else {
                *out++ = table[static_cast<size_t>(luminance(in[x]))];
            }
        }
    }
    return frame;
}

QImage VirtualFrameBuilder::rescale(const QImage& page, int fromDpi, int toDpi)
{
    if (fromDpi <= 0 || toDpi <= 0 || fromDpi == toDpi)
        return page;
    // For example, 1000 pixels at 300 dpi scaled to 200 dpi give 1000 * 200 / 300 + 0.5 = 667.17,
    // which becomes 667. Each side is at least 1.
    const int width = std::max(1, static_cast<int>(page.width() * double(toDpi) / fromDpi + 0.5));
    const int height = std::max(1, static_cast<int>(page.height() * double(toDpi) / fromDpi + 0.5));
    return page.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace xmscan

/*
 * Builds test pages and predicts the samples an independent reader should decode from files
 * written from them. page and smoothPage create images through the XMBase calls, page by way of
 * Fixtures::makeImage. expected walks any image row by row, using widthStep and the type held in
 * its info: type 1 packs eight pixels per byte, type 2 has one byte per pixel, other types up to 4
 * have three bytes and higher types four, with types 3 and 5 in B,G,R order. strayFiles and
 * readFile let tests check what a writer left on disk.
 */
#include "WriteFixtures.h"

#include <QDir>
#include <QFile>

namespace WriteFixtures {

xm::ImagePtr page(uint32_t type, uint32_t width, uint32_t height, uint32_t dpi, uint32_t seed)
{
    xm::ImagePtr image = Fixtures::makeImage(type, width, height, seed);
    // A dpi of 0 leaves the resolution unset, and a null image from makeImage is returned as is.
    if (image && dpi)
        XMBase_SetImageDpi(image.get(), dpi, dpi);
    return image;
}

xm::ImagePtr smoothPage(uint32_t type, uint32_t width, uint32_t height)
{
    XMImage raw = nullptr;
    // If creation fails the caller gets an empty pointer rather than a partly built page.
    if (XMBase_CreateImage(width, height, type, 1, &raw) != XM_OK)
        return nullptr;
    // The pointer takes ownership of raw before anything else can return, so the image is freed on
    // every later path.
    xm::ImagePtr image(raw);
    XMImageInfo info;
    unsigned char* data = nullptr;
    XMBase_GetImageInfo(raw, &info);
    XMBase_GetImageData(raw, &data);
    for (uint32_t y = 0; y < height; ++y) {
        // Rows are addressed by widthStep, not by width times channels, so any padding at the end
        // of a row is skipped.
        unsigned char* row = data + size_t(y) * info.widthStep;
        for (uint32_t x = 0; x < width; ++x) {
            // Each value is a ramp from 0 up to below 255; for width 240, x = 120 gives 120 * 255
            // / 240 = 127. The fourth runs from 128 to 254 and becomes alpha in four-channel
            // pages.
            const int values[4] = {int(x * 255 / width), int(y * 255 / height),
                                   int((x + y) * 255 / (width + height)),
                                   int(128 + x * 127 / width)};
            if (type == 1) {
                // 16 x 16 pixel checker blocks; a set bit is read back as black by expected.
                if (((x / 16) + (y / 16)) % 2)
                    row[x / 8] |= uint8_t(0x80u >> (x % 8));
            } else if (type == 2) {
                row[x] = uint8_t(values[2]);
            } else {
                const int n = type <= 4 ? 3 : 4;
                for (int c = 0; c < n; ++c)
                    row[x * n + c] = uint8_t(values[c]);
            }
        }
    }
    return image;
}

QByteArray expected(XMImage image, Seen seen)
{
    XMImageInfo info;
    unsigned char* data = nullptr;
    XMBase_GetImageInfo(image, &info);
    XMBase_GetImageData(image, &data);
    QByteArray out;
    for (uint32_t y = 0; y < info.height; ++y) {
        const unsigned char* row = data + size_t(y) * info.widthStep;
        for (uint32_t x = 0; x < info.width; ++x) {
            int r, g, b, a = 255;
            if (info.type == 1) {
                // A set bit means black (0) and a clear bit white (255), most significant bit
                // first.
                r = g = b = ((row[x / 8] >> (7 - x % 8)) & 1) ? 0 : 255;
            } else if (info.type == 2) {
                r = g = b = row[x];
            } else {
                const int n = info.type <= 4 ? 3 : 4;
                const unsigned char* p = row + x * n;
                const bool bgr = info.type == 3 || info.type == 5;
                r = p[bgr ? 2 : 0];
                g = p[1];
                b = p[bgr ? 0 : 2];
                if (n == 4)
                    a = p[3];
            }
            if (seen == Seen::Rgba) {
                out.append(char(r)).append(char(g)).append(char(b)).append(char(a));
                continue;
            }
            // Lays a sample over white with rounding, e.g. v = 0 at a = 128 gives (0 + 255 * 127 +
            // 127) / 255 = 127.
            auto over = [a](int v) { return (v * a + 255 * (255 - a) + 127) / 255; };
            if (info.type == 2 || info.type == 1) {
                // grey stays grey, whatever alpha handling colour needs
            } else {
                r = over(r);
                g = over(g);
                b = over(b);
            }
            if (seen == Seen::Rgb) {
                out.append(char(r)).append(char(g)).append(char(b));
                continue;
            }
            int grey =
                (info.type == 1 || info.type == 2) ? r : (77 * r + 150 * g + 29 * b + 128) >> 8;
            if (info.type > 4) {
                // luma of the raw colour, then over white (the writers' order)
                const unsigned char* p = row + x * 4;
                const bool bgr = info.type == 5;
                const int lr = p[bgr ? 2 : 0], lg = p[1], lb = p[bgr ? 0 : 2];
                // For four-channel pages this replaces the grey worked out above from the already
                // blended r, g, b, because blending per channel first would round differently.
                grey = over((77 * lr + 150 * lg + 29 * lb + 128) >> 8);
            }
            if (seen == Seen::Bits)
                grey = grey < 128 ? 0 : 255;
            out.append(char(grey));
        }
    }
    return out;
}

QStringList strayFiles(const QString& dir, const QStringList& keep)
{
    QStringList stray;
    // Hidden and system entries are listed too, so dot-named temporary files are reported.
    const auto entries = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : entries)
        if (!keep.contains(name))
            stray << name;
    return stray;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields an empty array, so it never matches expected non-empty
    // contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace WriteFixtures

/*
 * Encodes indexed frames into GIF bytes in memory with giflib; appendToArray routes every byte
 * giflib writes into a QByteArray. The order is the screen descriptor with a global colour map
 * taken from the first frame, the looping extension, then for each frame a graphics control
 * extension and its pixel rows, and finally the close that writes the trailer. The unique_ptr
 * deleters close the file and free the colour map on every early return.
 */
#include "GifWriter.h"

#include <gif_lib.h>

#include <memory>

namespace {

// giflib's output callback: UserData is the QByteArray passed to EGifOpen, and returning `length`
// reports that every byte was taken.
int appendToArray(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// Closes the handle on early returns; the close error is not looked at there.
struct GifCloser
{
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

struct ColorMapDeleter
{
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColorMapHandle = std::unique_ptr<ColorMapObject, ColorMapDeleter>;

// Rounds the table up to a power of two, at least 2: 1 colour gives 2, 3 give 4, 256 stay 256.
// Unused entries are black.
ColorMapHandle makeColorMap(const QVector<QRgb>& table)
{
    int count = 2;
    while (count < table.size())
        count *= 2; // giflib wants a power of two
    QVector<GifColorType> colors(count, GifColorType{0, 0, 0});
    for (int i = 0; i < table.size(); ++i)
        colors[i] = GifColorType{GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])),
                                 GifByteType(qBlue(table[i]))};
    return ColorMapHandle(GifMakeMapObject(count, colors.constData()));
}

bool putLoopForever(GifFileType* gif)
{
    // The identifier is 11 bytes; the trailing NUL of the literal is not written.
    static const GifByteType netscape[] = "NETSCAPE2.0";
    // Sub-block 1 with a little-endian loop count of 0, which means repeat forever.
    static const GifByteType loop[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, netscape) == GIF_OK &&
           EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

// Each frame covers the whole screen from (0, 0) without interlacing or a local map, so the global
// colour map applies. DISPOSE_BACKGROUND clears the frame area before the next one, and the delay
// is in hundredths of a second.
bool putFrame(GifFileType* gif, const QImage& frame, int transparentIndex, int delayCs)
{
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_BACKGROUND;
    control.DelayTime = delayCs;
    control.TransparentColor = transparentIndex < 0 ? NO_TRANSPARENT_COLOR : transparentIndex;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK ||
        EGifPutImageDesc(gif, 0, 0, frame.width(), frame.height(), false, nullptr) != GIF_OK)
        return false;
    // Rows are copied into a writable buffer because EGifPutLine takes a non-const pointer and the
    // frame is const.
    QByteArray row(frame.width(), '\0');
    for (int y = 0; y < frame.height(); ++y) {
        std::copy_n(frame.constScanLine(y), frame.width(), row.begin());
        if (EGifPutLine(gif, reinterpret_cast<GifPixelType*>(row.data()), frame.width()) != GIF_OK)
            return false;
    }
    return true;
}

// Checks that the first frame has 1 to 256 colours and that every frame is Indexed8 and the same
// size. Only the first frame's colour table is used for all frames.
bool framesAgree(const QVector<QImage>& frames)
{
    if (frames.isEmpty() || frames[0].colorCount() < 1 || frames[0].colorCount() > 256)
        return false;
    for (const QImage& frame : frames) {
        if (frame.format() != QImage::Format_Indexed8 || frame.size() != frames[0].size())
            return false;
    }
    return true;
}

} // namespace

QByteArray encodeAnimatedGif(const QVector<QImage>& frames, int transparentIndex, int delayCs)
{
    if (!framesAgree(frames))
        return QByteArray();
    QByteArray out;
    int error = 0;
    GifHandle gif(EGifOpen(&out, appendToArray, &error));
    ColorMapHandle colors = makeColorMap(frames[0].colorTable());
    if (!gif || !colors)
        return QByteArray();
    // Selects GIF89, the version that carries the extension blocks written below.
    EGifSetGifVersion(gif.get(), true);
    const QSize size = frames[0].size();
    // 8 bits of colour resolution and background index 0, with the global map made from the first
    // frame.
    if (EGifPutScreenDesc(gif.get(), size.width(), size.height(), 8, 0, colors.get()) != GIF_OK ||
        !putLoopForever(gif.get()))
        return QByteArray();
    for (const QImage& frame : frames) {
        if (!putFrame(gif.get(), frame, transparentIndex, delayCs))
            return QByteArray();
    }
    // Closing writes the trailer; only a clean close makes a whole file.
    GifFileType* raw = gif.release();
    return EGifCloseFile(raw, &error) == GIF_OK ? out : QByteArray();
}

/*
 * Encodes a page as PNG with libpng, writing to a ByteSink through a custom write callback. Both
 * sink failures and libpng errors end in a longjmp back to encodePng's setjmp, which frees
 * libpng's state and returns the sink's error when one caused the jump. Rows that PNG cannot take
 * as stored, such as 1-bit, BGR and BGRA rows, are converted one at a time into a shared buffer.
 */
#include "PngEncoder.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <vector>

namespace imgfmt::writer {

namespace {

struct PngState
{
    ByteSink* sink;
    int result = XM_OK;
};

// The sink's error is saved before png_error, which does not return, so encodePng can report the
// real cause.
void onWrite(png_structp png, png_bytep data, png_size_t size)
{
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    if (!state->sink->write(data, size)) {
        state->result = state->sink->error();
        png_error(png, "write failed");
    }
}

void onFlush(png_structp) {}

// libpng needs its error handler not to return, so it jumps back to the setjmp point in encodePng.
void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

uint32_t pixelsPerMetre(uint32_t dpi)
{
    // Example: 300 dpi is 300 / 0.0254 = 11811.02, rounded to 11811 pixels per metre.
    return uint32_t(dpi / 0.0254 + 0.5);
}

int colourType(const ImageView& view)
{
    if (view.isBw() || view.isGrey())
        return PNG_COLOR_TYPE_GRAY;
    return view.hasAlpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
}

void writeRows(png_structp png, const ImageView& view, std::vector<unsigned char>& buffer)
{
    for (uint32_t y = 0; y < view.height; ++y) {
        const unsigned char* row = view.row(y);
        if (view.isBw()) {
            // PNG grey 1-bit has 0 = black: the inverse of our bits.
            const size_t bytes = (view.width + 7) / 8;
            // The padding bits are inverted too; PNG readers ignore them.
            for (size_t i = 0; i < bytes; ++i)
                buffer[i] = (unsigned char)~row[i];
            row = buffer.data();
        } else if (view.type == XM_IMAGE_BGR) {
            rowToRgb(view, y, buffer.data());
            row = buffer.data();
        } else if (view.type == XM_IMAGE_BGRA) {
            rowToRgba(view, y, buffer.data());
            row = buffer.data();
        }
        png_write_row(png, const_cast<png_bytep>(row));
    }
}

} // namespace

int encodePng(const ImageView& view, ByteSink& sink)
{
    PngState state{&sink};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!png)
        return XM_OUT_OF_MEMORY;
    png_infop info = png_create_info_struct(png);
    // 4 bytes per pixel fits the largest converted row, RGBA, and also the packed 1-bit rows.
    std::vector<unsigned char> buffer(size_t(view.width) * 4 + 8);
    // Either info allocation failed or a libpng error jumped back here.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return state.result != XM_OK ? state.result : XM_IMGFMT_ERROR;
    }
    png_set_write_fn(png, &state, onWrite, onFlush);
    png_set_IHDR(png, info, view.width, view.height, view.isBw() ? 1 : 8, colourType(view),
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // pHYs is written only when both resolutions are known, so one known axis is not paired with a
    // zero.
    if (view.xDpi && view.yDpi)
        png_set_pHYs(png, info, pixelsPerMetre(view.xDpi), pixelsPerMetre(view.yDpi),
                     PNG_RESOLUTION_METER);
    // Scanned pages are large: a middle zlib level keeps saving quick at a
    // size close to the slowest level's. Bilevel rows compress best unfiltered.
    png_set_compression_level(png, 6);
    if (view.isBw())
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    writeRows(png, view, buffer);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return XM_OK;
}

} // namespace imgfmt::writer

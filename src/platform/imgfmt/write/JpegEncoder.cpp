/*
 * Encodes an ImageView as JPEG through libjpeg and streams the compressed bytes into a ByteSink.
 * encodeJpeg installs an error manager whose error_exit longjmps back to its setjmp, and a
 * destination manager that fills a 64 KiB buffer and passes each full buffer to the sink. It then
 * calls compress, which sets the parameters and feeds one row at a time. Failures from libjpeg and
 * from the sink both return to that setjmp, with err.result carrying the code. Grey, BGR and RGB
 * rows go to libjpeg straight from the view; other types are first converted into a row buffer.
 */
#include "JpegEncoder.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <memory>

namespace imgfmt::writer {

namespace {

// base must stay the first member, because libjpeg only knows cinfo->err and onError casts it back
// to the whole struct; result carries the XM code past the longjmp.
struct ErrorManager
{
    jpeg_error_mgr base;
    jmp_buf jump;
    int result;
};

// Replaces libjpeg's default error_exit, which would end the process. A code already stored by the
// destination callbacks is kept; otherwise the failure becomes XM_IMGFMT_ERROR.
void onError(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (err->result == XM_OK)
        err->result = XM_IMGFMT_ERROR;
    longjmp(err->jump, 1);
}

// Warnings and trace messages are dropped instead of being printed.
void onMessage(j_common_ptr, int) {}

constexpr size_t kOutBuffer = 64 * 1024;

// As with ErrorManager, base comes first so that cinfo->dest casts back. The 64 KiB buffer is
// inline, which is why encodeJpeg allocates the struct on the heap.
struct Destination
{
    jpeg_destination_mgr base;
    ByteSink* sink;
    ErrorManager* err;
    JOCTET buffer[kOutBuffer];
};

void initDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    dest->base.next_output_byte = dest->buffer;
    dest->base.free_in_buffer = kOutBuffer;
}

// libjpeg calls this only once free_in_buffer has reached zero, so the whole buffer is written.
// Returning TRUE tells libjpeg the data was taken, not suspended.
boolean emptyBuffer(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    if (!dest->sink->write(dest->buffer, kOutBuffer)) {
        dest->err->result = dest->sink->error();
        longjmp(dest->err->jump, 1);
    }
    dest->base.next_output_byte = dest->buffer;
    dest->base.free_in_buffer = kOutBuffer;
    return TRUE;
}

// Called from jpeg_finish_compress. Only the filled part of the last buffer is written: when
// free_in_buffer is 64536, that is 1000 bytes.
void termDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    const size_t used = kOutBuffer - dest->base.free_in_buffer;
    if (used && !dest->sink->write(dest->buffer, used)) {
        dest->err->result = dest->sink->error();
        longjmp(dest->err->jump, 1);
    }
}

// Bitonal and grey views become one component. BGR uses libjpeg-turbo's JCS_EXT_BGR, so its rows
// need no conversion. Every other type is declared as three-component RGB.
J_COLOR_SPACE inputSpace(const ImageView& view, int* components)
{
    *components = 3;
    switch (view.type) {
    case XM_IMAGE_BW:
    case XM_IMAGE_GRAY:
        *components = 1;
        return JCS_GRAYSCALE;
    case XM_IMAGE_BGR:
        return JCS_EXT_BGR;
    default:
        return JCS_RGB; // RGB as is; alpha types are converted row by row
    }
}

// The compression proper; everything it allocates is released by the caller's
// jpeg_destroy_compress, so a longjmp out of it leaks nothing.
void compress(jpeg_compress_struct* cinfo, const ImageView& view, const JpegOptions& options,
              std::vector<unsigned char>& rowBuffer)
{
    int components = 0;
    cinfo->image_width = view.width;
    cinfo->image_height = view.height;
    cinfo->in_color_space = inputSpace(view, &components);
    cinfo->input_components = components;
    jpeg_set_defaults(cinfo);
    // Out-of-range settings are pulled into range: 0 becomes 1 and 120 becomes 100.
    const int quality = std::clamp(options.quality, 1, 100);
    jpeg_set_quality(cinfo, quality, TRUE);
    cinfo->dct_method = quality >= 90 ? JDCT_ISLOW : JDCT_IFAST;
    cinfo->optimize_coding = FALSE;
    cinfo->smoothing_factor = 0;
    // Density is written only when both resolutions are known. Unit 1 means dots per inch, and
    // each value is capped at 65535 to fit the 16-bit field.
    if (options.writeDensity && view.xDpi && view.yDpi) {
        cinfo->density_unit = 1;
        cinfo->X_density = UINT16(std::min<uint32_t>(view.xDpi, 65535));
        cinfo->Y_density = UINT16(std::min<uint32_t>(view.yDpi, 65535));
    }
    jpeg_start_compress(cinfo, TRUE);
    // The APP1 segment must come after jpeg_start_compress, which writes the JFIF header, and
    // before the first scanline.
    if (options.app1 && !options.app1->empty())
        jpeg_write_marker(cinfo, JPEG_APP0 + 1, options.app1->data(),
                          unsigned(options.app1->size()));
    const bool direct = view.isGrey() || view.type == XM_IMAGE_BGR || view.type == XM_IMAGE_RGB;
    while (cinfo->next_scanline < cinfo->image_height) {
        const uint32_t y = cinfo->next_scanline;
        JSAMPROW row;
        if (direct) {
            // libjpeg's row type is non-const, hence the cast.
            row = const_cast<JSAMPROW>(view.row(y));
        } else {
            // The row is converted into rowBuffer as grey or as RGB, to match the component count
            // that inputSpace chose.
            if (components == 1)
                rowToGrey(view, y, rowBuffer.data());
            else
                rowToRgb(view, y, rowBuffer.data());
            row = rowBuffer.data();
        }
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
}

} // namespace

int encodeJpeg(const ImageView& view, const JpegOptions& options, ByteSink& sink)
{
    // Larger images would be rejected inside libjpeg, so they are refused before anything is
    // allocated.
    if (view.width > JPEG_MAX_DIMENSION || view.height > JPEG_MAX_DIMENSION)
        return XM_INVALID_ARG;
    // Three bytes per pixel is enough for both the grey and the RGB conversion.
    std::vector<unsigned char> rowBuffer(size_t(view.width) * 3);
    jpeg_compress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    err.base.emit_message = onMessage;
    err.result = XM_OK;
    auto dest = std::make_unique<Destination>();
    // A longjmp from onError or from the destination callbacks comes back here with a nonzero
    // value. jpeg_destroy_compress then frees libjpeg's memory, and err.result holds the code.
    // jpeg_create_compress comes after this point so that its own errors land here too.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return err.result;
    }
    jpeg_create_compress(&cinfo);
    dest->base.init_destination = initDestination;
    dest->base.empty_output_buffer = emptyBuffer;
    dest->base.term_destination = termDestination;
    dest->sink = &sink;
    dest->err = &err;
    cinfo.dest = &dest->base;
    compress(&cinfo, view, options, rowBuffer);
    jpeg_destroy_compress(&cinfo);
    return XM_OK;
}

} // namespace imgfmt::writer

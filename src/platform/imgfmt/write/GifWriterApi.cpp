// XMImgFmt_OpenGifWriter and friends: an animated GIF, one frame per page.
// See GifEncoder.h for the delay and transparency arguments.
#include "GifEncoder.h"
#include "OutputFile.h"
#include "XMImgFmt.h"

#include <unistd.h>

#include <cerrno>
#include <new>

struct XMGifWriterStruct
{
    imgfmt::writer::AtomicFile file;
    std::unique_ptr<imgfmt::writer::FdSink> sink;
    imgfmt::writer::GifAnimation gif;
    uint64_t goodEnd = 0; // file length after the last whole frame, on disk
    bool broken = false;
};

namespace {

// A frame that failed half-way is cut off, and the trailer written after the
// last whole frame, so the frames before it stay a valid GIF.
int closeBroken(XMGifWriterStruct& w)
{
    const int fd = w.file.fd();
    if (::ftruncate(fd, off_t(w.goodEnd)) != 0)
        return imgfmt::writer::resultFromErrno(errno);
    const unsigned char trailer = ';';
    if (::pwrite(fd, &trailer, 1, off_t(w.goodEnd)) != 1)
        return imgfmt::writer::resultFromErrno(errno);
    return XM_OK;
}

} // namespace

extern "C" {

int XMImgFmt_OpenGifWriter(const char* file, const XMGifCanvas* canvas, XMGifWriter* writer)
{
    if (!file || !canvas || !writer)
        return XM_INVALID_ARG;
    *writer = nullptr;
    try {
        auto handle = std::make_unique<XMGifWriterStruct>();
        int result = handle->file.open(file);
        if (result != XM_OK)
            return result;
        handle->sink = std::make_unique<imgfmt::writer::FdSink>(handle->file.fd());
        result = handle->gif.open(*handle->sink, canvas->width, canvas->height, true);
        if (result != XM_OK)
            return result;
        if (!handle->sink->flush())
            return handle->sink->error();
        handle->goodEnd = handle->sink->position();
        *writer = handle.release();
        return XM_OK;
    } catch (const std::bad_alloc&) {
        return XM_OUT_OF_MEMORY;
    }
}

int XMImgFmt_SaveImageToGifWriter(XMGifWriter writer, uint32_t delay, uint32_t transparent,
                                  XMImage image)
{
    imgfmt::writer::ImageView view;
    if (!writer || writer->broken || imgfmt::writer::viewImage(image, &view) != XM_OK)
        return XM_INVALID_ARG;
    int result;
    try {
        result = writer->gif.addFrame(view, delay, transparent);
    } catch (const std::bad_alloc&) {
        result = XM_OUT_OF_MEMORY;
    }
    // Each whole frame goes to disk before it counts, so that a later failure
    // can cut back to it.
    if (result == XM_OK && !writer->sink->flush())
        result = writer->sink->error();
    if (result == XM_OK)
        writer->goodEnd = writer->sink->position();
    else
        writer->broken = true;
    return result;
}

int XMImgFmt_CloseGifWriter(XMGifWriter writer)
{
    if (!writer)
        return XM_INVALID_ARG;
    std::unique_ptr<XMGifWriterStruct> owned(writer);
    if (owned->gif.frameCount() == 0)
        return XM_FAILED;
    int result;
    if (owned->broken) {
        owned->gif.abandon();
        result = closeBroken(*owned);
    } else {
        result = owned->gif.close();
        if (result == XM_OK && !owned->sink->flush())
            result = owned->sink->error();
    }
    return result == XM_OK ? owned->file.commit() : result;
}

} // extern "C"

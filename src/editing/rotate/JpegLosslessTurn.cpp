/*
 * Runs TurboJPEG's lossless transform on a whole JPEG in memory, refusing files whose EXIF
 * orientation is not upright, then unlinks the EXIF preview in the turned copy.
 */
#include "JpegLosslessTurn.h"

#include "JpegExif.h"

#include <turbojpeg.h>

#include <memory>

namespace jpeglossless {
namespace {

struct TjHandleDeleter
{
    void operator()(void* handle) const { tjDestroy(handle); }
};
struct TjBufferDeleter
{
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

int operationFor(PageTurn turn)
{
    switch (turn) {
    case PageTurn::Clockwise:
        return TJXOP_ROT90;
    case PageTurn::Half:
        return TJXOP_ROT180;
    case PageTurn::Anticlockwise:
        return TJXOP_ROT270;
    }
    return TJXOP_NONE;
}

} // namespace

bool turn(const std::vector<uint8_t>& jpeg, PageTurn pageTurn, std::vector<uint8_t>* out)
{
    // Cleared first, so every false return leaves out empty.
    out->clear();
    if (jpeg.empty())
        return false;
    const int orientation = jpegexif::orientation(jpeg.data(), jpeg.size());
    // 0 (no tag) and 1 (upright) both pass.
    if (orientation > 1)
        return false;
    std::unique_ptr<void, TjHandleDeleter> handle(tjInitTransform());
    if (!handle)
        return false;
    tjtransform transform{};
    transform.op = operationFor(pageTurn);
    // Markers are copied (no TJXOPT_COPYNONE); partial blocks refuse.
    transform.options = TJXOPT_PERFECT;
    unsigned char* raw = nullptr;
    unsigned long rawSize = 0;
    const int rc =
        tjTransform(handle.get(), jpeg.data(), jpeg.size(), 1, &raw, &rawSize, &transform, 0);
    // Takes ownership of the library's buffer before rc is checked, so the buffer is freed on
    // failure too.
    std::unique_ptr<unsigned char, TjBufferDeleter> result(raw);
    if (rc != 0 || !raw || rawSize == 0)
        return false;
    out->assign(raw, raw + rawSize);
    // A file with no linked preview still counts as turned, so the result is ignored.
    jpegexif::unlinkThumbnail(out->data(), out->size());
    return true;
}

} // namespace jpeglossless

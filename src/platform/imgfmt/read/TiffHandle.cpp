// A libtiff handle over the file's bytes in memory. Errors and warnings go to handlers on
// this handle only, so other users of libtiff in the process keep theirs.
#include "TiffSupport.h"

#include <tiffio.h>

#include <cstring>

namespace imgfmt {

namespace {

// libtiff's own buffers (codec state, raw strips of unmapped files).
constexpr tmsize_t kMaxLibtiffAlloc = tmsize_t(256) << 20;

TiffHandle* handleOf(thandle_t h)
{
    return static_cast<TiffHandle*>(h);
}

tmsize_t readProc(thandle_t h, void* buf, tmsize_t n)
{
    TiffHandle* s = handleOf(h);
    if (n <= 0 || s->pos >= s->size)
        return 0;
    const uint64_t count = std::min<uint64_t>(uint64_t(n), s->size - s->pos);
    std::memcpy(buf, s->data + s->pos, size_t(count));
    s->pos += count;
    return tmsize_t(count);
}

tmsize_t writeProc(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t seekProc(thandle_t h, toff_t off, int whence)
{
    TiffHandle* s = handleOf(h);
    uint64_t base = whence == SEEK_CUR ? s->pos : whence == SEEK_END ? s->size : 0;
    s->pos = base + off;
    return s->pos;
}

int closeProc(thandle_t)
{
    return 0;
}
toff_t sizeProc(thandle_t h)
{
    return handleOf(h)->size;
}

int mapProc(thandle_t h, void** base, toff_t* size)
{
    TiffHandle* s = handleOf(h);
    *base = const_cast<unsigned char*>(s->data);
    *size = s->size;
    return 1;
}

void unmapProc(thandle_t, void*, toff_t) {}

int onError(TIFF*, void* user, const char*, const char*, va_list)
{
    static_cast<TiffHandle*>(user)->m_failed = true;
    return 1;
}

int onWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

} // namespace

TiffHandle::~TiffHandle()
{
    if (m_tif)
        TIFFClose(m_tif);
}

int TiffHandle::open(const unsigned char* bytes, size_t length)
{
    data = bytes;
    size = length;
    pos = 0;
    m_failed = false;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return XM_OUT_OF_MEMORY;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxLibtiffAlloc);
    TIFFOpenOptionsSetErrorHandlerExtR(options, onError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, this);
    // "D": strip offsets are loaded when a page is decoded, not for counting.
    m_tif = TIFFClientOpenExt("taloma", "rD", this, readProc, writeProc, seekProc, closeProc,
                              sizeProc, mapProc, unmapProc, options);
    TIFFOpenOptionsFree(options);
    return m_tif ? XM_OK : XM_FILE_DATA_ERROR;
}

} // namespace imgfmt

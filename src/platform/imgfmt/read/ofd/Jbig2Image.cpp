// jbig2dec behind a capped allocator (see Jbig2Image.h).
#include "Jbig2Image.h"

#include "ImageDecoder.h"
#include "ImgFmtCommon.h"
#include "XMBase.h"

extern "C" {
#include <jbig2.h>
}

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace imgfmt {

namespace {

// Hostile files can ask for huge region buffers; the cap turns that into a
// decoding error. Each block carries its size in front so frees balance.
constexpr size_t kMaxJbig2Bytes = size_t(512) << 20;
// The header is 16 bytes, wider than the size_t stored in its first bytes, and the block handed
// out starts after it.
constexpr size_t kHeader = 16; // keeps blocks aligned for any type

// This is the allocator passed to jbig2dec. The library sees only base, and the callbacks cast
// that pointer back to reach used, the running total of bytes currently handed out.
struct CappedAllocator
{
    Jbig2Allocator base; // first, so a Jbig2Allocator* is this object
    size_t used = 0;
};

void* capAlloc(Jbig2Allocator* a, size_t size)
{
    auto* self = reinterpret_cast<CappedAllocator*>(a);
    // The test is written as a subtraction so that size + used cannot overflow. used never exceeds
    // the cap, so the right side never wraps. A request that would take the total past 512 MiB
    // gets nullptr.
    if (size > kMaxJbig2Bytes - self->used)
        return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block)
        return nullptr;
    // The requested size is stored at the front of the header, where capFree and capRealloc read
    // it back to keep used exact.
    std::memcpy(block, &size, sizeof size);
    self->used += size;
    return block + kHeader;
}

void capFree(Jbig2Allocator* a, void* p)
{
    // A null pointer frees nothing and leaves used unchanged.
    if (!p)
        return;
    auto* self = reinterpret_cast<CappedAllocator*>(a);
    unsigned char* block = static_cast<unsigned char*>(p) - kHeader;
    size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    self->used -= size;
    std::free(block);
}

void* capRealloc(Jbig2Allocator* a, void* p, size_t size)
{
    if (!p)
        return capAlloc(a, size);
    auto* self = reinterpret_cast<CappedAllocator*>(a);
    unsigned char* block = static_cast<unsigned char*>(p) - kHeader;
    size_t old = 0;
    std::memcpy(&old, block, sizeof old);
    // Only growth is checked against the cap. Growing a 1000-byte block to 3000 bytes needs 2000
    // bytes of headroom, while shrinking always passes.
    if (size > old && size - old > kMaxJbig2Bytes - self->used)
        return nullptr;
    auto* grown = static_cast<unsigned char*>(std::realloc(block, size + kHeader));
    // When realloc fails, the old block stays allocated and its header and used are untouched.
    if (!grown)
        return nullptr;
    std::memcpy(grown, &size, sizeof size);
    // used already includes old, so subtracting old first cannot wrap.
    self->used = self->used - old + size;
    return grown + kHeader;
}

void onError(void*, const char* message, Jbig2Severity severity, uint32_t)
{
    // Only fatal messages are logged; all lesser severities are dropped.
    if (severity == JBIG2_SEVERITY_FATAL)
        XMBase_WriteInfo(2, "JBIG2: %s", message);
}

struct ContextFree
{
    void operator()(Jbig2Ctx* ctx) const { jbig2_ctx_free(ctx); }
};

int copyPage(const Jbig2Image& page, xm::ImagePtr& image)
{
    // A zero-sized page, or one that pixelsAcceptable rejects, counts as damaged data before any
    // image is created.
    if (page.width == 0 || page.height == 0 || !pixelsAcceptable(page.width, page.height))
        return XM_FILE_DATA_ERROR;
    XMImageInfo info{};
    unsigned char* out = nullptr;
    const int rc = createImageToFill(page.width, page.height, XM_IMAGE_BW, image, info, out);
    if (rc != XM_OK)
        return rc;
    // This is the number of bytes in one row of 1-bit pixels, rounded up: a width of 10 needs 2.
    // Rows are copied one by one because the page stride and the output widthStep may differ.
    const size_t rowBytes = (size_t(page.width) + 7) / 8;
    for (uint32_t y = 0; y < page.height; ++y)
        std::memcpy(out + size_t(y) * info.widthStep, page.data + size_t(y) * page.stride,
                    rowBytes);
    return XM_OK;
}

} // namespace

bool hasJbig2FileHeader(const unsigned char* data, size_t size)
{
    static const unsigned char id[8] = {0x97, 0x4A, 0x42, 0x32, 0x0D, 0x0A, 0x1A, 0x0A};
    // A buffer shorter than the 8-byte ID string never matches.
    return size >= sizeof id && std::memcmp(data, id, sizeof id) == 0;
}

int decodeJbig2(const unsigned char* data, size_t size, xm::ImagePtr& image)
{
    // The output is emptied first, so every error return leaves no image.
    image.reset();
    if (!data || size == 0)
        return XM_FILE_DATA_ERROR;
    CappedAllocator allocator;
    allocator.base = {capAlloc, capFree, capRealloc};
    // Data with the ID string is read in the standalone file form; data without it is read as a
    // bare embedded stream.
    const Jbig2Options options =
        hasJbig2FileHeader(data, size) ? Jbig2Options(0) : JBIG2_OPTIONS_EMBEDDED;
    // ctx is declared after allocator, so it is freed first on every return, while the allocator
    // it uses is still alive.
    std::unique_ptr<Jbig2Ctx, ContextFree> ctx(
        jbig2_ctx_new(&allocator.base, options, nullptr, onError, nullptr));
    if (!ctx)
        return XM_OUT_OF_MEMORY;
    if (jbig2_data_in(ctx.get(), data, size) < 0)
        return XM_FILE_DATA_ERROR;
    jbig2_complete_page(ctx.get());
    // Only the first page the context yields is used.
    Jbig2Image* page = jbig2_page_out(ctx.get());
    if (!page)
        return XM_FILE_DATA_ERROR;
    const int rc = copyPage(*page, image);
    // The page is released back to the context after the copy and before ctx is freed.
    jbig2_release_page(ctx.get(), page);
    return rc;
}

} // namespace imgfmt

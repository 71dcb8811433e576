/*
 * Builds a new ZIP archive with libzip, writing straight to a caller's descriptor through
 * targetCallback. Entries are either copied strings, compressed with Deflate, or byte ranges of a
 * SpillFile, stored uncompressed and read through rangeCallback. libzip calls the entry sources
 * only during close(). The strings, the ranges and the SpillFile must therefore all stay valid
 * until then. State keeps the first two in lists so that their addresses never move.
 */
#include "ZipPackage.h"

#include "XMBase.h"

#include <zip.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <list>

namespace imgfmt::writer {

namespace {

// The archive file: libzip writes, seeks and tells through this.
struct FdTarget
{
    int fd = -1;
    // The write position and high-water size are tracked here, because pwrite leaves the
    // descriptor's offset alone.
    uint64_t position = 0;
    uint64_t size = 0;
    // The errno-based failure that close() reports in place of libzip's generic error.
    int result = XM_OK;
    zip_error_t error;
};

zip_int64_t targetCallback(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto* t = static_cast<FdTarget*>(userdata);
    switch (cmd) {
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &t->error);
        if (!st)
            return -1;
        zip_stat_init(st);
        st->size = t->size;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&t->error, data, len);
    // Commit and rollback have nothing to do, since each write has already landed in the file.
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
    case ZIP_SOURCE_COMMIT_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:
        return 0;
    case ZIP_SOURCE_READ:
    case ZIP_SOURCE_TELL:
        // Opening with ZIP_TRUNCATE starts an empty archive, so libzip is never given existing
        // content to read.
        return 0; // a new archive has nothing to read
    case ZIP_SOURCE_SEEK:
        return 0;
    case ZIP_SOURCE_BEGIN_WRITE:
    case ZIP_SOURCE_REMOVE:
        // Writing starts by emptying the file. REMOVE empties it the same way.
        if (::ftruncate(t->fd, 0) != 0) {
            t->result = resultFromErrno(errno);
            zip_error_set(&t->error, ZIP_ER_WRITE, errno);
            return -1;
        }
        t->position = t->size = 0;
        return 0;
    case ZIP_SOURCE_WRITE: {
        const auto* bytes = static_cast<const unsigned char*>(data);
        zip_uint64_t done = 0;
        // Partial pwrites continue from where they stopped, and EINTR retries the same chunk. A
        // write of 0 bytes counts as ENOSPC.
        while (done < len) {
            const ssize_t n =
                ::pwrite(t->fd, bytes + done, size_t(len - done), off_t(t->position + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                const int err = n < 0 ? errno : ENOSPC;
                t->result = resultFromErrno(err);
                zip_error_set(&t->error, ZIP_ER_WRITE, err);
                return -1;
            }
            done += zip_uint64_t(n);
        }
        t->position += len;
        // The size only grows. Seeking back to patch headers and rewriting them leaves the end
        // where it was.
        t->size = std::max(t->size, t->position);
        return zip_int64_t(len);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
        // libzip computes the new offset from SEEK_SET, SEEK_CUR or SEEK_END against the tracked
        // position and size.
        const zip_int64_t offset =
            zip_source_seek_compute_offset(t->position, t->size, data, len, &t->error);
        if (offset < 0)
            return -1;
        t->position = zip_uint64_t(offset);
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
        return zip_int64_t(t->position);
    default:
        zip_error_set(&t->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// One entry's data: a range of the scratch file.
struct SpillRange
{
    // Not owned. The SpillFile must outlive zip_close.
    const SpillFile* spill;
    uint64_t offset, length, position;
    zip_error_t error;
};

zip_int64_t rangeCallback(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto* r = static_cast<SpillRange*>(userdata);
    switch (cmd) {
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_READABLE;
    case ZIP_SOURCE_OPEN:
        // Each open restarts at the range's first byte.
        r->position = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // The read is clamped to what remains. With a length of 10000 at position 8192, a request
        // for 8192 reads 1808, and the next read gives 0, which ends the entry.
        const zip_uint64_t n = std::min<zip_uint64_t>(len, r->length - r->position);
        if (n && !r->spill->read(r->offset + r->position, data, size_t(n))) {
            zip_error_set(&r->error, ZIP_ER_READ, EIO);
            return -1;
        }
        r->position += n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &r->error);
        if (!st)
            return -1;
        zip_stat_init(st);
        st->size = r->length;
        // The entry's timestamp is the moment libzip asks for it.
        st->mtime = std::time(nullptr);
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&r->error, data, len);
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    default:
        zip_error_set(&r->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// Adds a source (null when it could not be made) under `name`; frees the
// source when the archive does not take it.
int addSource(zip_t* archive, const std::string& name, zip_source_t* source, zip_int32_t method,
              zip_uint32_t level)
{
    if (!source)
        return XM_OUT_OF_MEMORY;
    const zip_int64_t index =
        zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        return XM_IMGFMT_ERROR;
    }
    zip_set_file_compression(archive, zip_uint64_t(index), method, level);
    return XM_OK;
}

} // namespace

struct ZipPackage::State
{
    FdTarget target;
    zip_t* archive = nullptr;
    std::list<SpillRange> ranges; // stable addresses for the callbacks
    // zip_source_buffer is given the string's bytes without a free flag. The list keeps each copy
    // at a fixed address until the archive is closed.
    std::list<std::string> texts;
};

ZipPackage::ZipPackage() : m_state(std::make_unique<State>())
{
    zip_error_init(&m_state->target.error);
}

ZipPackage::~ZipPackage()
{
    // An archive that was never closed is discarded first, since its sources still point into
    // target and ranges.
    if (m_state->archive)
        zip_discard(m_state->archive);
    for (SpillRange& r : m_state->ranges)
        zip_error_fini(&r.error);
    zip_error_fini(&m_state->target.error);
}

int ZipPackage::open(int fd)
{
    State& s = *m_state;
    s.target.fd = fd;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(targetCallback, &s.target, &error);
    if (source)
        s.archive = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error);
    // The source is freed here when the archive could not be opened on it.
    if (source && !s.archive)
        zip_source_free(source);
    zip_error_fini(&error);
    return s.archive ? XM_OK : XM_IMGFMT_ERROR;
}

int ZipPackage::addText(const std::string& name, const std::string& text)
{
    State& s = *m_state;
    s.texts.push_back(text);
    const std::string& kept = s.texts.back();
    // Must follow a successful open(). The entry's data is the kept copy, not the caller's string.
    zip_source_t* source = zip_source_buffer(s.archive, kept.data(), kept.size(), 0);
    return addSource(s.archive, name, source, ZIP_CM_DEFLATE, 6);
}

int ZipPackage::addSpillRange(const std::string& name, const SpillFile& spill, uint64_t offset,
                              uint64_t length)
{
    State& s = *m_state;
    s.ranges.push_back(SpillRange{&spill, offset, length, 0, {}});
    SpillRange& range = s.ranges.back();
    zip_error_init(&range.error);
    zip_source_t* source = zip_source_function(s.archive, rangeCallback, &range);
    // Nothing is read from the spill file yet. rangeCallback runs only inside zip_close.
    return addSource(s.archive, name, source, ZIP_CM_STORE, 0);
}

int ZipPackage::close()
{
    State& s = *m_state;
    if (!s.archive)
        return XM_INVALID_ARG;
    // zip_close reads every entry source and writes the archive. On failure, the descriptor error
    // kept in target is returned if there is one.
    if (zip_close(s.archive) != 0) {
        zip_discard(s.archive);
        s.archive = nullptr;
        return s.target.result != XM_OK ? s.target.result : XM_IMGFMT_ERROR;
    }
    // Cleared after both outcomes, so the destructor does not discard again and a second close()
    // gives XM_INVALID_ARG.
    s.archive = nullptr;
    return XM_OK;
}

} // namespace imgfmt::writer

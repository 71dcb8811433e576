// Files as the writers produce them: never in place.
//
// AtomicFile creates an anonymous file in the target's folder (O_TMPFILE) and
// gives it the target's name only in commit(), after fsync of the data, by linking it
// under a unique hidden name and renaming that over the target. A process that
// dies before commit() leaves nothing behind; a failed write leaves an existing
// target untouched. Where the file system has no anonymous files (or /proc is
// missing) it falls back to a hidden named file ".name.XXXXXX.tmp" that every
// failure path removes.
//
// SpillFile is scratch space for data a writer assembles later (page images of
// a PDF or OFD). It lives beside the target, so it uses the disk the result
// will use, never RAM-backed /tmp, and it is unlinked from the start.
//
// One object is used by one thread at a time.
#ifndef TALOMA_IMGFMT_OUTPUTFILE_H
#define TALOMA_IMGFMT_OUTPUTFILE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace imgfmt::writer {

// errno of a failed call as an XMResult: EACCES/EPERM/EROFS 4, ENOENT/ENOTDIR
// 9, ENOMEM 2, anything else (full disk, I/O error) XM_FAILED.
int resultFromErrno(int err);

// Destination of encoded bytes. write() returns false after the first
// failure; error() then gives the result code.
class ByteSink
{
public:
    virtual ~ByteSink() = default;
    virtual bool write(const void* data, size_t size) = 0;
    virtual int error() const = 0;
};

// Buffered writes to a file descriptor it does not own, counting the bytes.
// With writeBehind, data already written is handed to the disk every few
// megabytes while encoding goes on (sync_file_range), so that the fsync of
// the commit finds little left to wait for.
class FdSink : public ByteSink
{
public:
    explicit FdSink(int fd, size_t bufferSize = 256 * 1024, bool writeBehind = false);
    ~FdSink() override;
    FdSink(const FdSink&) = delete;
    FdSink& operator=(const FdSink&) = delete;

    bool write(const void* data, size_t size) override;
    int error() const override { return m_error; }
    bool flush();
    // Bytes accepted so far (flushed or still buffered).
    uint64_t position() const { return m_position; }

private:
    bool writeAll(const unsigned char* data, size_t size);

    int m_fd;
    std::vector<unsigned char> m_buffer;
    size_t m_used = 0;
    uint64_t m_position = 0;
    uint64_t m_written = 0; // bytes handed to write()
    uint64_t m_kicked = 0;  // bytes whose write-back has been started
    bool m_writeBehind;
    int m_error = 0;
};

// Collects bytes in memory (small encoded pieces such as a thumbnail).
class MemorySink : public ByteSink
{
public:
    bool write(const void* data, size_t size) override;
    int error() const override { return m_error; }
    std::vector<unsigned char>& bytes() { return m_bytes; }

private:
    std::vector<unsigned char> m_bytes;
    int m_error = 0;
};

// Splits "dir/name" into its folder ("." when there is none) and name.
bool splitPath(const std::string& path, std::string* dir, std::string* name);

class AtomicFile;
class SpillFile;

// Opens the target and a scratch file beside it; on failure the target is
// abandoned. `name` (may be null) receives the target's file name.
int openTargetWithSpill(AtomicFile& file, SpillFile& spill, const char* target, std::string* name);

class AtomicFile
{
public:
    AtomicFile() = default;
    ~AtomicFile(); // abandons an uncommitted file
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    int open(const char* target);
    int fd() const { return m_fd; }
    // Tests use this to run the named-file fallback on file systems that
    // have anonymous files. Affects files opened afterwards, in all threads.
    static void allowAnonymousFiles(bool allow);
    // fsync, then move into place. The descriptor is closed either way.
    int commit();
    void abandon();

private:
    int openAnonymous();
    int openNamed();
    int linkAnonymous(std::string* linkedName);

    std::string m_target, m_dir, m_name, m_tempPath;
    int m_fd = -1;
    int m_mode = -1; // the replaced file's permissions, kept
    bool m_anonymous = false;
};

// Scratch file beside a target, deleted from the start; written through a
// sink, read back with pread.
class SpillFile
{
public:
    SpillFile() = default;
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    int open(const std::string& dir);
    ByteSink& sink() { return *m_sink; }
    // Flushes and returns the end offset (the size written so far).
    int flush(uint64_t* end);
    int fd() const { return m_fd; }
    // Reads size bytes at offset into out; false on a short read.
    bool read(uint64_t offset, void* out, size_t size) const;

private:
    int m_fd = -1;
    std::unique_ptr<FdSink> m_sink;
};

} // namespace imgfmt::writer

#endif

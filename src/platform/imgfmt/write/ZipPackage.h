// A zip archive written by libzip into a file descriptor we own (the
// AtomicFile of the target), with entries whose data come from memory or from
// ranges of a scratch file. libzip reads the entries only in close(), one at a
// time, so memory stays small however large the archive.
#ifndef TALOMA_IMGFMT_ZIPPACKAGE_H
#define TALOMA_IMGFMT_ZIPPACKAGE_H

#include "OutputFile.h"

#include <memory>
#include <string>

namespace imgfmt::writer {

class ZipPackage
{
public:
    ZipPackage();
    ~ZipPackage(); // discards an unfinished archive
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    // fd: an empty file open for reading and writing, left open.
    int open(int fd);
    // Deflated text entry (the string is copied).
    int addText(const std::string& name, const std::string& text);
    // Stored entry (already compressed data such as JPEG or PNG).
    int addSpillRange(const std::string& name, const SpillFile& spill, uint64_t offset,
                      uint64_t length);
    int close();

    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace imgfmt::writer

#endif

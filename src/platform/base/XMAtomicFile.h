// Replacing a file whole, for the platform layers' own sources (not part of
// the C API).
#ifndef TALOMA_XMATOMICFILE_H
#define TALOMA_XMATOMICFILE_H

#include <string>
#include <sys/types.h>

namespace xmbase {

// Writes data to a temporary file of a fresh name beside path
// (".<name>.XXXXXX.tmp", created exclusively, so nothing planted at any name
// is opened or written through), flushes it to disk and renames it over
// path: a crash or a kill at any moment leaves either the old or the new
// complete file, and a failure leaves the old one untouched and no temporary
// behind. An existing file keeps its permission bits; a new one gets
// newFileMode. Returns an XMResult code.
int replaceFileAtomically(const std::string& path, const std::string& data, mode_t newFileMode);

// Writes all of data to fd, going on after interrupted writes.
bool writeAll(int fd, const std::string& data);

// Flushes the folder entry of a created or renamed file (folder "" is ".").
void syncFolder(const std::string& dir);
void syncFolderOf(const std::string& path);

} // namespace xmbase

#endif

// Hidden temporary files the writers of the platform layers leave only when
// the process is killed between creating and renaming one:
// ".<name>.<6 letters or digits>.tmp" beside the file being replaced. Not
// part of the C API.
#ifndef TALOMA_XMSTALETEMPORARIES_H
#define TALOMA_XMSTALETEMPORARIES_H

#include <string>

namespace xmbase {

// Whether a file name has the form of such a temporary file.
bool isOwnTemporaryName(const std::string& name);

// Removes, from `dir`, regular files of that form which belong to this user
// and were last written more than a minute ago (no writer still at work keeps
// one that long without writing). Each folder is looked through once per
// process, on its first write, so that saving many pages stays cheap.
void removeStaleTemporaries(const std::string& dir);

} // namespace xmbase

#endif

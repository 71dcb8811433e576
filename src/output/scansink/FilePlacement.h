// Putting a finished file under its final name without ever showing a
// half-written file there and without replacing a file someone else put
// there first. Files are written under a hidden name beside their target
// (same folder, so the move is a rename on one file system) and moved with
// a rename that refuses to replace.
#ifndef TALOMA_FILEPLACEMENT_H
#define TALOMA_FILEPLACEMENT_H

#include <QString>

#include <cstdint>

namespace FilePlacement {

// ".~<name>.taloma-<pid>-<random>.<suffix>" beside target: hidden, never a
// name the batch naming produces, and ending in the target's suffix so the
// writers pick the same format.
QString tempNameFor(const QString& target);

enum class Placed
{
    Done,  // temp is now target
    Taken, // target exists; temp is untouched
    Failed // errno says why; temp is untouched
};
// Moves temp to target unless target exists.
Placed placeNoReplace(const QString& temp, const QString& target, int* error);

// True when a name is taken by anything, a dangling link included.
bool nameTaken(const QString& path);

// True when a write that failed with error (errno captured right after it)
// failed for want of space: ENOSPC, EFBIG, EDQUOT, or the folder's disk
// having less room left than twice the page's raw size (at least 8 MiB).
bool diskFull(const QString& folder, int error, uint64_t pageBytes);

// Removes hidden files of tempNameFor() left in folder by processes that
// are gone (killed between writing and the move).
void sweepStaleTemps(const QString& folder);

// errno of a failed call as a base-layer result code.
int resultFromErrno(int error);

} // namespace FilePlacement

#endif

// What the cache dialog shows about a folder, and how a chosen folder
// becomes a cache path. Pure rules, no widgets.
#ifndef TALOMA_CACHEUSAGE_H
#define TALOMA_CACHEUSAGE_H

#include <QString>

namespace CacheUsage {

struct Usage
{
    qint64 bytes = 0;
    int files = 0;
};

// All files of the folder and, recursively, its sub-folders. Links are
// counted as the files they are, never followed into other folders.
Usage measure(const QString& folder);

// The size in the largest unit it exceeds, with two decimals: 1023 gives
// {"1023.00", "B"}, 1025 {"1.00", "KB"}, 1048576 {"1024.00", "KB"}. Beyond
// gigabytes the unit is "TB", where the division stops.
struct ShownSize
{
    QString value;
    QString unit;
};
ShownSize shownSize(qint64 bytes);

// "(1,234,567 Byte)": the exact count, digits grouped by three.
QString exactBytes(qint64 bytes);

// A folder the operator chose, as a cache path: ends with "/", and with
// "Cache/" unless it already does (in any case).
QString cachePathFor(const QString& chosen);

} // namespace CacheUsage

#endif

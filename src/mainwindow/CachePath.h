// The cache folder of scanned pages that are not yet saved anywhere else.
// Read afresh wherever it is needed, because the administrator may move it.
#ifndef TALOMA_CACHEPATH_H
#define TALOMA_CACHEPATH_H

#include <QString>
#include <QStringList>

// The setting "save"/"cachePath"; by default the documents folder, the
// process name and "/Cache/", standardised. Ends with a separator.
QString getCachePath();

namespace CachePath {

// The default cache folder, before any setting.
QString defaultPath();

// Only a folder whose path ends in "Cache/" (or "Cache\") may be removed
// with everything in it: a misconfigured path must never take a user's
// documents with it.
bool isRemovable(const QString& folder);

// Removes the folder recursively when isRemovable() allows it and it
// exists. True when the folder is gone afterwards.
bool removeFolder(const QString& folder);

// The first of files that lies in the cache folder (an unsaved scan), or -1.
// An empty cache path matches nothing.
int firstCachedItem(const QStringList& files, const QString& cachePath);

} // namespace CachePath

#endif

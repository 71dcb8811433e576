// The cache folder of scanned pages that are not yet saved anywhere else,
// and the one rule for "this file is a cached scan". Shared by the main
// window, the thumbnail bar and every module that lists pages.
#ifndef TALOMA_CACHEPATH_H
#define TALOMA_CACHEPATH_H

#include <QObject>
#include <QString>
#include <QStringList>

// The setting "save"/"cachePath"; by default the documents folder, the
// process name and "/Cache/", standardised. Ends with a separator. Read
// from the settings on each call; painting code keeps a copy instead and
// follows CachePathNotifier.
QString getCachePath();

// Stores a new cache folder in the settings and tells every listener.
// The one way the program changes the setting.
void setCachePath(const QString& folder);

// A file of the cache folder: a scanned page not yet saved anywhere else.
// An empty cache path matches nothing.
bool isCachedScan(const QString& fileName, const QString& cachePath);
// The same against the cache folder in force.
bool isCachedScan(const QString& fileName);

// Announces a changed cache folder (setCachePath) on the user-interface
// thread, so widgets that show cached scans need not read the settings
// while painting.
class CachePathNotifier : public QObject
{
    Q_OBJECT
public:
    static CachePathNotifier* instance();

signals:
    void changed(const QString& folder);

private:
    CachePathNotifier() = default;
};

namespace CachePath {

// The default cache folder, before any setting.
QString defaultPath();

// Only a folder whose path ends in "Cache/" (or "Cache\") may be removed
// with everything in it: a misconfigured path must never take a user's
// documents with it.
bool isRemovable(const QString& folder);

// The file the program leaves in a cache folder it created itself.
QString markerName();
// Creates the folder (with missing parents) for cached scans. A folder that
// did not exist yet gets the marker, which is what later allows removing
// it; an existing folder is used as it is. A base-layer result code.
int makeFolder(const QString& folder);
// The program made this folder (its marker is there).
bool isProgramMade(const QString& folder);

// Removes the folder recursively when isRemovable() allows it and the
// program made it, so a folder of the operator's own that merely ends in
// "Cache" is never emptied. The marker goes last: after a partial failure
// the folder can still be cleared later. True when the folder is gone
// afterwards (or never existed); false when refused or incomplete.
bool removeFolder(const QString& folder);

// The first of files that lies in the cache folder (an unsaved scan), or -1.
// An empty cache path matches nothing.
int firstCachedItem(const QStringList& files, const QString& cachePath);

} // namespace CachePath

#endif

// Whether a file given to the image list can be read at all, and if not,
// why, in words for the operator: missing, unreadable, empty, not an image
// or document this program reads, or damaged so that its first page cannot
// be decoded. Reads only the first page, as a thumbnail, so a long document
// costs little. Pure apart from the file itself; thread-safe.
#ifndef TALOMA_FILEPROBE_H
#define TALOMA_FILEPROBE_H

#include <QString>
#include <QStringList>

namespace FileProbe {

// "" when the file can be opened, else the reason it cannot.
QString problem(const QString& path);

// The files that can be opened; the others go to refused as
// "name: reason" lines.
QStringList readable(const QStringList& paths, QStringList* refused);

} // namespace FileProbe

#endif

// The log files of one folder: listing, copying out and deleting them, each
// telling exactly which files did not make it. No widgets.
#ifndef TALOMA_LOGFILES_H
#define TALOMA_LOGFILES_H

#include <QString>
#include <QStringList>

namespace LogFiles {

// The names of the folder's files matching "*." + extension, in the order
// the folder gives them.
QStringList list(const QString& folder, const QString& extension);

struct Failure
{
    QString name;
    bool targetExists = false; // an existing file of that name was left alone
};

// Copies each named file of folder into target, never over an existing
// file. The files that were not copied.
QList<Failure> copyOut(const QString& folder, const QStringList& names, const QString& target);

// Deletes every file of the folder matching "*." + extension, with the
// program's own logging paused meanwhile. The names that are still there.
QStringList removeAll(const QString& folder, const QString& extension);

} // namespace LogFiles

#endif

// The files named on the command line, as a file manager or the desktop
// entry ("Exec=TalomaScan %F") passes them: every argument that is not an
// option, and every argument after "--". Relative paths are taken from the
// working folder; file:// addresses become local paths, other addresses are
// left out.
#ifndef TALOMA_COMMANDLINEFILES_H
#define TALOMA_COMMANDLINEFILES_H

#include <QString>
#include <QStringList>

namespace CommandLineFiles {

// arguments: the whole command line, the program name first (it is skipped).
// workingFolder: where relative paths start.
QStringList files(const QStringList& arguments, const QString& workingFolder);

} // namespace CommandLineFiles

#endif

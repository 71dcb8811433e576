// The base layer's path answers as QString, with buffers sized to the answer,
// so a long path is never cut or turned into "". Texts are UTF-8. Any thread.
#ifndef TALOMA_BASEPATHS_H
#define TALOMA_BASEPATHS_H

#include <QString>

namespace BasePaths {

// The base layer's textual clean-up of a path ("\\" to "/", repeated "/",
// "." and ".." parts); no file-system access.
QString standardised(const QString& fileName);

// The XDG documents folder, ending with "/".
QString documentsFolder();

// The base name of the running executable.
QString processName();

} // namespace BasePaths

#endif

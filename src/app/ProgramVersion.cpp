#include "ProgramVersion.h"

// TALOMA_VERSION comes from the project's version in the top CMakeLists.txt,
// given to this one file only so a new version rebuilds nothing else.
QString programVersion()
{
    return QStringLiteral(TALOMA_VERSION);
}

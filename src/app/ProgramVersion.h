// The program's version, the one defined by the build (project version).
#ifndef TALOMA_PROGRAMVERSION_H
#define TALOMA_PROGRAMVERSION_H

#include <QString>

// For example "1.0.0".
QString programVersion();

#endif

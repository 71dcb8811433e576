// Helpers shared by the base layer's source files. Not for callers.
#ifndef TALOMA_XMBASEINTERNAL_H
#define TALOMA_XMBASEINTERNAL_H

#include "XMBase.h"

#include <string>

namespace xmbase {

// Copies text and its terminating zero into a caller buffer. A buffer that is
// too small gets an empty string (never a part of a path) and the call says so.
int copyOut(const std::string& text, char* buffer, size_t size);

// The base layer's result code for an errno value.
int resultFromErrno(int error);

// The value of an environment variable when it is set to an absolute path.
std::string absoluteEnv(const char* name);

// $HOME, or the password database's home folder when HOME is unset.
std::string homeFolder();

// mkdir -p; XM_OK when the folder exists afterwards.
int makeDirs(const std::string& dir);

// The folder for information logs (ends with "/").
std::string logFolder();

// Makes the alternate signal stack of the calling thread when a crash
// function is registered (threads started by XMBase_OpenThread call it).
void prepareThreadForCrashes();

} // namespace xmbase

#endif

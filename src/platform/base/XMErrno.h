// Errno to result code, for the platform layers' own sources (not part of
// the C API). Each layer reads a few values its own way (a long name, a loop
// of links) and passes its fallback for the rest.
#ifndef TALOMA_XMERRNO_H
#define TALOMA_XMERRNO_H

#include "XMBase.h"

#include <cerrno>

namespace xmbase {

// A missing file, refused access or no memory reads the same in every layer;
// any other value gives `otherwise`.
inline int resultFromCommonErrno(int error, int otherwise)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return XM_FILE_NOT_EXIST;
    case EACCES:
    case EPERM:
    case EROFS:
        return XM_ACCESS_DENIED;
    case ENOMEM:
        return XM_OUT_OF_MEMORY;
    default:
        return otherwise;
    }
}

} // namespace xmbase

#endif

#include "XMFailPoint.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

extern "C" void XMBase_FailPoint(const char* step)
{
    // Read on every call, not cached: a test sets it in a forked child, after
    // the parent has written files itself.
    const char* const wanted = std::getenv("TALOMA_FAIL_POINT");
    if (wanted && step && std::strcmp(wanted, step) == 0)
        std::raise(SIGSTOP);
}

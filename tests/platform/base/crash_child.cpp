// Helper for the crash tests: registers a crash function, then crashes.
//   crash_child MODE REPORT
// MODE: segv, fpe, ill, abort, bus, overflow, thread, twice (the crash
// function itself crashes). The crash function writes REPORT and prints
// "crash function ran" on stderr, with async-signal-safe calls only.
#include "XMBase.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

const char* g_report = nullptr;
bool g_crashInFunc = false;
volatile bool g_deeper = true;
volatile int* volatile g_badAddress = reinterpret_cast<int*>(uintptr_t(16));

void onCrash(void* info, void*)
{
    static const char ran[] = "crash function ran\n";
    (void)!::write(2, ran, sizeof ran - 1);
    XMBase_MakeCrashFile(g_report);
    if (static_cast<XMCrashInfo*>(info)->signal != 0 && g_crashInFunc)
        *g_badAddress = 2;
}

int recurse(int depth)
{
    volatile char pad[1024];
    pad[0] = char(depth);
    return (g_deeper ? recurse(depth + 1) : 0) + pad[0];
}

// The division by zero is the point: the undefined-behaviour checker must
// let the processor's trap through rather than report and exit.
__attribute__((no_sanitize_undefined)) void crashNow(const char* mode)
{
    if (!std::strcmp(mode, "segv") || !std::strcmp(mode, "twice"))
        *g_badAddress = 1;
    if (!std::strcmp(mode, "fpe")) {
        volatile int zero = 0;
        std::exit(10 / zero);
    }
    if (!std::strcmp(mode, "ill"))
        __builtin_trap();
    if (!std::strcmp(mode, "abort"))
        std::abort();
    if (!std::strcmp(mode, "bus"))
        ::raise(SIGBUS);
    if (!std::strcmp(mode, "overflow"))
        std::exit(recurse(0));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3)
        return 2;
    g_report = argv[2];
    g_crashInFunc = !std::strcmp(argv[1], "twice");
    XMBase_RegisterCrashFunc(onCrash, nullptr);
    if (!std::strcmp(argv[1], "thread")) {
        XMThread t = nullptr;
        XMBase_OpenThread([](void*) { crashNow("overflow"); }, nullptr, &t);
        XMBase_CloseThread(t);
    } else {
        crashNow(argv[1]);
    }
    return 0; // not reached
}

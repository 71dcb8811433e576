// The crash handler.
//
// XMBase_RegisterCrashFunc installs one handler for SIGSEGV, SIGBUS, SIGFPE,
// SIGILL and SIGABRT. It runs on an alternate signal stack (so a stack
// overflow is caught too) for the registering thread and every thread started
// by XMBase_OpenThread afterwards. The registered function runs once, on the
// crashing thread; a second crash on another thread waits for the first to
// finish, a crash inside the function ends the process. Afterwards the signal
// is raised again with its default action, so the process still ends as it
// would have (exit status, core file).
//
// Everything on the handler's path is async-signal-safe: no allocation, only
// open/write/close and backtrace (loaded once at registration, because its
// first call may allocate).
#include "XMBase.h"
#include "XMBaseInternal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kAltStackSize = 256 * 1024;

std::atomic<XMCrashFunc> g_func{nullptr};
std::atomic<void*> g_param{nullptr};
std::atomic<long> g_handlingThread{0};
XMCrashInfo g_info;
bool g_haveCrash = false;

long currentThreadId()
{
    return long(::syscall(SYS_gettid));
}

// The alternate stack of one thread, released when the thread ends.
struct AltStack
{
    void* memory = nullptr;
    ~AltStack()
    {
        if (!memory)
            return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
        ::munmap(memory, kAltStackSize);
    }
};

// ---- async-signal-safe text output ----
class SafeWriter
{
public:
    explicit SafeWriter(int fd) : m_fd(fd) {}
    SafeWriter& text(const char* s)
    {
        size_t n = std::strlen(s);
        while (n > 0) {
            const ssize_t w = ::write(m_fd, s, n);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                break;
            s += w;
            n -= size_t(w);
        }
        return *this;
    }
    SafeWriter& number(unsigned long long value, unsigned base = 10)
    {
        char buf[32];
        char* p = buf + sizeof buf;
        *--p = '\0';
        do {
            *--p = "0123456789abcdef"[value % base];
            value /= base;
        } while (value);
        return text(p);
    }
    SafeWriter& signedNumber(long long value)
    {
        if (value < 0)
            text("-");
        return number(value < 0 ? 0ull - (unsigned long long)(value) : (unsigned long long)value);
    }
    SafeWriter& pointer(const void* p) { return text("0x").number(uintptr_t(p), 16); }

private:
    int m_fd;
};

const char* signalName(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV (invalid memory access)";
    case SIGBUS:
        return "SIGBUS (bus error)";
    case SIGFPE:
        return "SIGFPE (arithmetic error)";
    case SIGILL:
        return "SIGILL (illegal instruction)";
    case SIGABRT:
        return "SIGABRT (abort)";
    default:
        return "other";
    }
}

void onFatalSignal(int sig, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    const long self = currentThreadId();
    long expected = 0;
    if (!g_handlingThread.compare_exchange_strong(expected, self)) {
        if (expected != self) {
            for (;;)
                ::pause(); // the first crash ends the process
        }
        // A crash inside the crash function: give up at once.
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        return;
    }
    g_info.signal = sig;
    g_info.code = info ? info->si_code : 0;
    g_info.address = info ? info->si_addr : nullptr;
    g_info.threadId = self;
    g_info.context = context;
    g_haveCrash = true;
    if (XMCrashFunc func = g_func.load())
        func(&g_info, g_param.load());
    // The default action ends the process once this handler returns.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    errno = savedErrno;
}

void installHandlers()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals)
        ::sigaction(sig, &action, nullptr);
}

} // namespace

namespace xmbase {

void prepareThreadForCrashes()
{
    thread_local AltStack stack;
    if (!g_func.load() || stack.memory)
        return;
    void* memory =
        ::mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t alt{};
    alt.ss_sp = memory;
    alt.ss_size = kAltStackSize;
    if (::sigaltstack(&alt, nullptr) != 0) {
        ::munmap(memory, kAltStackSize);
        return;
    }
    stack.memory = memory;
}

} // namespace xmbase

extern "C" {

int XMBase_RegisterCrashFunc(XMCrashFunc func, void* param)
{
    if (!func)
        return XM_INVALID_ARG;
    // backtrace() loads its unwinder on first use, which allocates: do it now.
    void* warmUp[4];
    ::backtrace(warmUp, 4);
    g_param = param;
    g_func = func;
    xmbase::prepareThreadForCrashes();
    installHandlers();
    return XM_OK;
}

int XMBase_MakeCrashFile(const char* path)
{
    if (!path || !path[0])
        return XM_INVALID_ARG;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return xmbase::resultFromErrno(errno);
    SafeWriter out(fd);
    char exe[1024];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    exe[n > 0 ? n : 0] = '\0';
    out.text("TalomaScan crash report\nprogram: ").text(exe);
    out.text("\nprocess: ").number(unsigned(::getpid()));
    out.text("\ntime: ").signedNumber(::time(nullptr)).text(" (seconds since 1970, UTC)\n");
    if (g_haveCrash) {
        out.text("signal: ")
            .number(unsigned(g_info.signal))
            .text(" ")
            .text(signalName(g_info.signal));
        out.text("\nsignal code: ").signedNumber(g_info.code);
        out.text("\nfaulting address: ").pointer(g_info.address);
        out.text("\nthread: ").signedNumber(g_info.threadId).text("\n");
    } else {
        out.text("no crash is being handled; stack of thread ")
            .signedNumber(currentThreadId())
            .text("\n");
    }
    out.text("backtrace:\n");
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);
    out.text("end of report\n");
    ::fsync(fd);
    ::close(fd);
    return XM_OK;
}

} // extern "C"

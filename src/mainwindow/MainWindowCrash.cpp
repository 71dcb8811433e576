// The crash handler: a dump beside the logs, then a crash report through the
// service library. It runs inside a signal handler, so it only formats into
// fixed buffers and makes no allocation of its own.
#include "MainWindow.h"

#include "ServiceLibrary.h"
#include "XMBase.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>

namespace {

std::atomic<MainWindow*> g_crashWindow{nullptr};

} // namespace

void MainWindow::registerCrashHandler()
{
    g_crashWindow.store(this);
    XMBase_RegisterCrashFunc(&MainWindow::crashHandler, this);
}

void MainWindow::unregisterCrashHandler()
{
    MainWindow* expected = this;
    g_crashWindow.compare_exchange_strong(expected, nullptr);
}

void MainWindow::crashHandler(void* crashInfo, void* param)
{
    char folder[256] = {};
    if (XMBase_GetLogFilePath(folder, sizeof folder) != XM_OK)
        return;
    char dump[300] = {};
    std::snprintf(dump, sizeof dump, "%scrash.dmp", folder);
    if (XMBase_MakeCrashFile(dump) != XM_OK)
        return;
    auto* window = static_cast<MainWindow*>(param);
    if (!window || g_crashWindow.load() != window || !window->m_service)
        return;
    // "0x" and sixteen hexadecimal digits, the same on every platform.
    char info[32] = {};
    std::snprintf(info, sizeof info, "0x%016" PRIxPTR, reinterpret_cast<uintptr_t>(crashInfo));
    window->m_service->postCrashInfo(appName(), brandName(), "crash", dump, info);
}

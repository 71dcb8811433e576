/*
 * Loads the service library from the folder named by TALOMA_BIN_DIR, binds each entry point into
 * the struct's function pointers and creates one version manager, whose presence isLoaded()
 * reports. The destructor releases the manager before unloading the library. The static helpers
 * work on the config folder reported by the base library: its outbox subfolder and the [service]
 * section of config.ini.
 */
#include "ServiceApi.h"

#include <QFile>

#include <cstring>

namespace {

// Looks up name in the loaded library and stores it in *function; a lookup error or a null address
// returns false and leaves *function untouched. The void* bits are copied with memcpy because
// standard C++ has no plain cast from an object pointer to a function pointer.
template <typename F> bool bind(XMDll dll, const char* name, F* function)
{
    void* proc = nullptr;
    if (XMBase_GetDllProcAddress(dll, name, &proc) != XM_OK || !proc)
        return false;
    std::memcpy(function, &proc, sizeof proc);
    return true;
}

} // namespace

QString ServiceApi::binFolder()
{
    return QString::fromLocal8Bit(qgetenv("TALOMA_BIN_DIR")) + QLatin1Char('/');
}

ServiceApi::ServiceApi()
{
    const QByteArray path = QFile::encodeName(binFolder() + QStringLiteral("libZTVersion.so"));
    if (XMBase_CreateDll(path.constData(), &m_dll) != XM_OK || !m_dll)
        return;
    // The && chain stops at the first missing symbol, so every later pointer stays null and no
    // manager is created.
    const bool bound = bind(m_dll, "XMVersion_CreateMgr", &createMgr) &&
                       bind(m_dll, "XMVersion_DestroyMgr", &destroyMgr) &&
                       bind(m_dll, "XMVersion_PostCrashInfo", &postCrashInfo) &&
                       bind(m_dll, "XMVersion_PostUserFeedback", &postUserFeedback) &&
                       bind(m_dll, "XMVersion_GetVersionList", &getVersionList) &&
                       bind(m_dll, "XMVersion_HttpDownload", &httpDownload) &&
                       bind(m_dll, "XMVersion_ReleaseVersionList", &releaseVersionList) &&
                       bind(m_dll, "XMVersion_GetCurrVersion", &getCurrVersion) &&
                       bind(m_dll, "XMVersion_CompareVersion", &compareVersion) &&
                       bind(m_dll, "XMVersion_PostUserLoginInfo", &postUserLoginInfo) &&
                       bind(m_dll, "XMVersion_PostDeviceOpenInfo", &postDeviceOpenInfo) &&
                       bind(m_dll, "XMVersion_GetOutboxPath", &getOutboxPath);
    if (!bound || createMgr(&m_mgr) != XM_OK)
        m_mgr = nullptr;
}

// The manager is released first because destroyMgr is code inside the library that is unloaded
// next.
ServiceApi::~ServiceApi()
{
    if (m_mgr)
        destroyMgr(m_mgr);
    if (m_dll)
        XMBase_DestroyDll(m_dll);
}

QString ServiceApi::outboxPath()
{
    char config[1024] = {};
    XMBase_GetConfigPath(config, sizeof config);
    return QString::fromUtf8(config) + "outbox/";
}

QString ServiceApi::keptReportFolder() const
{
    char buffer[1024] = {};
    if (!getOutboxPath || getOutboxPath(buffer, sizeof buffer) != XM_OK)
        return QString();
    return QString::fromUtf8(buffer);
}

bool ServiceApi::restart()
{
    if (!m_mgr)
        return false;
    destroyMgr(m_mgr);
    m_mgr = nullptr;
    // True only when creation succeeds and yields a non-null manager.
    return createMgr(&m_mgr) == XM_OK && m_mgr;
}

void ServiceApi::setSetting(const char* key, const char* value)
{
    char folder[1024] = {};
    XMBase_GetConfigPath(folder, sizeof folder);
    // The folder is created first so that the profile write has somewhere to put config.ini.
    XMBase_CreateDir(folder);
    const QByteArray file = QByteArray(folder) + "config.ini";
    XMBase_SetProfileString(file.constData(), "service", key, value);
}

void ServiceApi::useShortTimeouts()
{
    setSetting("connect_timeout", "2");
    setSetting("stall_timeout", "1");
    setSetting("request_timeout", "3");
}

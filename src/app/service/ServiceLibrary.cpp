/*
 * Loads the service library at run time, binds its entry points into an Api table and creates one
 * manager; each public call forwards to the table when loaded and returns 1 otherwise. load()
 * finds the folder, opens the library, binds the required entry points and creates the manager,
 * and only then binds the optional one. A failure before that point releases the table and the
 * library again. The destructor destroys the manager before releasing the library.
 */
#include "ServiceLibrary.h"

#include "XMBase.h"

#include <QFile>

#include <array>
#include <cstring>

// One slot per entry point, in the order they are bound. Entry points the
// program never calls are still required: a library without them is not the
// library this program was built for.
struct ServiceLibrary::Api
{
    XMVersion_CreateMgrFunc createMgr = nullptr;
    XMVersion_DestroyMgrFunc destroyMgr = nullptr;
    // Slots typed void* are only checked for presence here and never called.
    void* getServerConfig = nullptr;
    XMVersion_PostCrashInfoFunc postCrashInfo = nullptr;
    XMVersion_PostUserFeedbackFunc postUserFeedback = nullptr;
    XMVersion_GetVersionListFunc getVersionList = nullptr;
    void* getDriverVersionList = nullptr;
    XMVersion_HttpDownloadFunc httpDownload = nullptr;
    XMVersion_ReleaseVersionListFunc releaseVersionList = nullptr;
    XMVersion_GetCurrVersionFunc getCurrVersion = nullptr;
    XMVersion_CompareVersionFunc compareVersion = nullptr;
    void* postDeviceOpenInfo = nullptr;
    void* postDeviceCloseInfo = nullptr;
    void* postDeviceScanCountInfo = nullptr;
    void* postDeviceClearRollerInfo = nullptr;
    void* postDeviceHistroyCountInfo = nullptr;
    void* postDeviceRollerCountInfo = nullptr;
    void* postUserOpenInfo = nullptr;
    void* postDevicePaperJamInfo = nullptr;
    XMVersion_PostEventFunc postUserCloseInfo = nullptr;
    XMVersion_PostEventFunc postUserLoginInfo = nullptr;
    XMVersion_PostEventFunc postUserLogoutInfo = nullptr;
    // Optional, looked up after the required set.
    XMVersion_GetOutboxPathFunc getOutboxPath = nullptr;
};

namespace {

// Pairs an exported name with the address of the Api field that receives it.
struct Binding
{
    const char* name;
    void** slot;
};

// Lets bindAll() treat a typed function-pointer field as a raw slot; bindAll() then copies the
// looked-up address into those bytes with memcpy.
template <typename F> void** slotOf(F& function)
{
    return reinterpret_cast<void**>(&function);
}

QString programFolder()
{
    // Asks XMBase for a module name, then for its folder path. If either call fails the result is
    // empty, and load() then gives up with 1.
    char module[256] = {};
    char folder[256] = {};
    if (XMBase_GetModuleName(nullptr, module, sizeof module) != XM_OK ||
        XMBase_GetFilePath(module, folder, sizeof folder) != XM_OK)
        return QString();
    return QString::fromLocal8Bit(folder);
}

} // namespace

ServiceLibrary::ServiceLibrary(const QString& folder) : m_folder(folder)
{
    // The result is dropped; callers check isLoaded(), or get 1 from each operation.
    load();
}

ServiceLibrary::~ServiceLibrary()
{
    if (isLoaded()) {
        // The manager is destroyed while the library is still mapped, because destroyMgr points
        // into it; unload() releases the library afterwards.
        m_api->destroyMgr(m_mgr);
        m_mgr = nullptr;
        unload();
    }
}

const char* ServiceLibrary::fileName()
{
    return "libZTVersion.so";
}

int ServiceLibrary::load()
{
    if (isLoaded())
        return 1;
    // An explicit folder skips the program lookup. A missing trailing slash is added, so
    // "/opt/app" and "/opt/app/" both give "/opt/app/libZTVersion.so".
    QString folder = m_folder.isEmpty() ? programFolder() : m_folder;
    if (folder.isEmpty())
        return 1;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QByteArray path = QFile::encodeName(folder) + fileName();
    XMDll dll = nullptr;
    if (XMBase_CreateDll(path.constData(), &dll) != XM_OK || !dll)
        return 1;
    m_dll = dll;
    m_api = new Api;
    // Order matters: createMgr is called only after bindAll() has filled it. A manager that
    // reports success but is null still counts as failure.
    if (bindAll() && m_api->createMgr(&m_mgr) == XM_OK && m_mgr) {
        // Its absence never fails the load; the field stays null and getOutboxPath() returns 1.
        bindOptional();
        return 0;
    }
    // m_mgr may hold whatever createMgr wrote before failing; clearing it returns the object to
    // the unloaded state the other calls expect.
    m_mgr = nullptr;
    unload();
    return 1;
}

bool ServiceLibrary::bindAll()
{
    Api& a = *m_api;
    // The count 22 must match the entries. More entries do not compile, and fewer leave null names
    // and slots at the end of the table.
    const std::array<Binding, 22> table{{
        {"XMVersion_CreateMgr", slotOf(a.createMgr)},
        {"XMVersion_DestroyMgr", slotOf(a.destroyMgr)},
        {"XMVersion_GetServerConfig", &a.getServerConfig},
        {"XMVersion_PostCrashInfo", slotOf(a.postCrashInfo)},
        {"XMVersion_PostUserFeedback", slotOf(a.postUserFeedback)},
        {"XMVersion_GetVersionList", slotOf(a.getVersionList)},
        {"XMVersion_GetDriverVersionList", &a.getDriverVersionList},
        {"XMVersion_HttpDownload", slotOf(a.httpDownload)},
        {"XMVersion_ReleaseVersionList", slotOf(a.releaseVersionList)},
        {"XMVersion_GetCurrVersion", slotOf(a.getCurrVersion)},
        {"XMVersion_CompareVersion", slotOf(a.compareVersion)},
        {"XMVersion_PostDeviceOpenInfo", &a.postDeviceOpenInfo},
        {"XMVersion_PostDeviceCloseInfo", &a.postDeviceCloseInfo},
        {"XMVersion_PostDeviceScanCountInfo", &a.postDeviceScanCountInfo},
        {"XMVersion_PostDeviceClearRollerInfo", &a.postDeviceClearRollerInfo},
        {"XMVersion_PostDeviceHistroyCountInfo", &a.postDeviceHistroyCountInfo},
        {"XMVersion_PostDeviceRollerCountInfo", &a.postDeviceRollerCountInfo},
        {"XMVersion_PostUserOpenInfo", &a.postUserOpenInfo},
        {"XMVersion_PostDevicePaperJamInfo", &a.postDevicePaperJamInfo},
        {"XMVersion_PostUserCloseInfo", slotOf(a.postUserCloseInfo)},
        {"XMVersion_PostUserLoginInfo", slotOf(a.postUserLoginInfo)},
        {"XMVersion_PostUserLogoutInfo", slotOf(a.postUserLogoutInfo)},
    }};
    for (const Binding& b : table) {
        void* proc = nullptr;
        // The first missing name is logged at level 2 and ends the binding. Slots filled so far
        // are discarded with the table by unload().
        if (XMBase_GetDllProcAddress(m_dll, b.name, &proc) != XM_OK || !proc) {
            XMBase_WriteInfo(2, "service library lacks %s", b.name);
            return false;
        }
        // Function and object pointers have the same size on every platform
        // this program runs on (POSIX requires it for dlsym).
        std::memcpy(b.slot, &proc, sizeof proc);
    }
    return true;
}

void ServiceLibrary::bindOptional()
{
    void* proc = nullptr;
    if (XMBase_GetDllProcAddress(m_dll, "XMVersion_GetOutboxPath", &proc) == XM_OK && proc)
        std::memcpy(&m_api->getOutboxPath, &proc, sizeof proc);
}

void ServiceLibrary::unload()
{
    // Deleting the table first drops every bound pointer before the library that holds their code
    // goes away.
    delete m_api;
    m_api = nullptr;
    XMBase_DestroyDll(m_dll);
    m_dll = nullptr;
}

int ServiceLibrary::postCrashInfo(const char* app, const char* brand, const char* type,
                                  const char* crashFile, const char* crashInfo)
{
    if (!isLoaded())
        return 1;
    // The forwarding calls pass the manager created in load(); only releaseVersionList,
    // getCurrVersion and compareVersion are called without it.
    return m_api->postCrashInfo(m_mgr, app, brand, type, crashFile, crashInfo);
}

int ServiceLibrary::postUserFeedback(const char* app, const char* brand, const char* type,
                                     const char* comments, const char* contact)
{
    if (!isLoaded())
        return 1;
    return m_api->postUserFeedback(m_mgr, app, brand, type, comments, contact);
}

int ServiceLibrary::getVersionList(const char* app, const char* brand, XMVersionInfo** list,
                                   uint32_t* count)
{
    if (!isLoaded())
        return 1;
    return m_api->getVersionList(m_mgr, app, brand, list, count);
}

int ServiceLibrary::httpDownload(const char* url, const char* path, XMVersionProgressFunc progress,
                                 void* param)
{
    if (!isLoaded())
        return 1;
    return m_api->httpDownload(m_mgr, url, path, progress, param);
}

int ServiceLibrary::releaseVersionList(XMVersionInfo* list, uint32_t count)
{
    if (!isLoaded())
        return 1;
    return m_api->releaseVersionList(list, count);
}

int ServiceLibrary::getCurrVersion(const char* app, const char* brand, char* buffer, uint32_t size)
{
    if (!isLoaded())
        return 1;
    return m_api->getCurrVersion(app, brand, buffer, size);
}

int ServiceLibrary::compareVersion(const char* versionA, const char* versionB, int32_t* result)
{
    if (!isLoaded())
        return 1;
    return m_api->compareVersion(versionA, versionB, result);
}

int ServiceLibrary::postUserCloseInfo(const char* app, const char* brand)
{
    if (!isLoaded())
        return 1;
    return m_api->postUserCloseInfo(m_mgr, app, brand);
}

int ServiceLibrary::postUserLoginInfo(const char* app, const char* brand)
{
    if (!isLoaded())
        return 1;
    return m_api->postUserLoginInfo(m_mgr, app, brand);
}

int ServiceLibrary::postUserLogoutInfo(const char* app, const char* brand)
{
    if (!isLoaded())
        return 1;
    return m_api->postUserLogoutInfo(m_mgr, app, brand);
}

int ServiceLibrary::getOutboxPath(char* buffer, uint32_t size)
{
    // Besides the loaded check, a missing optional entry point, a null buffer or a zero size each
    // return 1 without calling the library.
    if (!isLoaded() || !m_api->getOutboxPath || !buffer || size == 0)
        return 1;
    // The buffer starts empty, so a library that returns without writing leaves no stale text in
    // it.
    buffer[0] = '\0';
    return m_api->getOutboxPath(buffer, size);
}

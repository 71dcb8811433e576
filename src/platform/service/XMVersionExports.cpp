// The exported entry points of libZTVersion.so. Everything else in the
// library is hidden; these check their arguments and hand over to the
// manager.
#include "XMVersionApi.h"

#include "ReportBodies.h"
#include "ServiceManager.h"
#include "ServiceSettings.h"
#include "VersionFeed.h"
#include "VersionNumber.h"
#include "XMBase.h"

#include <cstring>
#include <new>

// extern "C" keeps the names unmangled and default visibility exports them, so they can be looked
// up by name in the library.
#define XMVERSION_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int postEvent(XMVersionMgr mgr, const char* app, const char* brand, const char* event)
{
    // A null manager gives XM_INVALID_ARG; app and brand go to postUsage as given, null included.
    return mgr ? mgr->postUsage(app, brand, event) : XM_INVALID_ARG;
}

} // namespace

XMVERSION_EXPORT int XMVersion_CreateMgr(XMVersionMgr* mgr)
{
    if (!mgr)
        return XM_INVALID_ARG;
    *mgr = new (std::nothrow) XMVersionMgrStruct;
    return *mgr ? XM_OK : XM_OUT_OF_MEMORY;
}

XMVERSION_EXPORT int XMVersion_DestroyMgr(XMVersionMgr mgr)
{
    // Deleting null does nothing, so destroying a null manager still returns XM_OK.
    delete mgr;
    return XM_OK;
}

XMVERSION_EXPORT int XMVersion_GetServerConfig(XMVersionMgr mgr)
{
    if (!mgr)
        return XM_INVALID_ARG;
    // The settings are read again on every call; an empty service address means offline and gives
    // XM_FAILED.
    return ServiceSettings::read().address.empty() ? XM_FAILED : XM_OK;
}

XMVERSION_EXPORT int XMVersion_PostCrashInfo(XMVersionMgr mgr, const char* app, const char* brand,
                                             const char* type, const char* crashFile,
                                             const char* crashInfo)
{
    if (!mgr)
        return XM_INVALID_ARG;
    // Called from the program's crash handler, inside a signal handler.
    return mgr->postCrash(app, brand, type, crashFile, crashInfo);
}

XMVERSION_EXPORT int XMVersion_PostUserFeedback(XMVersionMgr mgr, const char* app,
                                                const char* brand, const char* type,
                                                const char* comments, const char* contact)
{
    if (!mgr)
        return XM_INVALID_ARG;
    // The body is built here from the five texts and posted as a "feedback" report.
    return mgr->postReport("feedback", feedbackBody(app, brand, type, comments, contact));
}

XMVERSION_EXPORT int XMVersion_GetVersionList(XMVersionMgr mgr, const char* app, const char* brand,
                                              XMVersionInfo** list, uint32_t* count)
{
    if (!mgr || !list || !count)
        return XM_INVALID_ARG;
    // A null app or brand becomes an empty string, but the list and count pointers must be given.
    return mgr->versionList(app ? app : "", brand ? brand : "", list, count);
}

XMVERSION_EXPORT int XMVersion_GetDriverVersionList(XMVersionMgr mgr, const char*, const char*,
                                                    XMVersionInfo** list, uint32_t* count)
{
    if (!mgr || !list || !count)
        return XM_INVALID_ARG;
    *list = nullptr; // the scanner drivers come with the system, not from this service
    *count = 0;
    return XM_OK;
}

XMVERSION_EXPORT int XMVersion_HttpDownload(XMVersionMgr mgr, const char* url, const char* path,
                                            XMVersionProgressFunc progress, void* param)
{
    // An empty path is refused along with the null arguments.
    if (!mgr || !url || !path || !*path)
        return XM_INVALID_ARG;
    return mgr->download(url, path, progress, param);
}

XMVERSION_EXPORT int XMVersion_ReleaseVersionList(XMVersionInfo* list, uint32_t count)
{
    // This returns XM_OK whatever the list; it is handed to freeVersionList as given.
    freeVersionList(list, count);
    return XM_OK;
}

XMVERSION_EXPORT int XMVersion_GetCurrVersion(const char*, const char*, char* buffer, uint32_t size)
{
    static const char version[] = TALOMA_VERSION;
    if (!buffer || size == 0)
        return XM_INVALID_ARG;
    // sizeof version counts the terminating NUL, so the buffer must hold the whole text plus one
    // byte: a five-character version needs size 6. A short buffer gets an empty string and
    // XM_BUFFER_TOO_SMALL, never a truncated version.
    if (size < sizeof version) {
        buffer[0] = '\0';
        return XM_BUFFER_TOO_SMALL;
    }
    std::memcpy(buffer, version, sizeof version);
    return XM_OK;
}

XMVERSION_EXPORT int XMVersion_CompareVersion(const char* versionA, const char* versionB,
                                              int32_t* result)
{
    if (!versionA || !versionB || !result)
        return XM_INVALID_ARG;
    *result = compareVersionTexts(versionA, versionB);
    return XM_OK;
}

XMVERSION_EXPORT int XMVersion_GetOutboxPath(char* buffer, uint32_t size)
{
    const std::string folder = ServiceSettings::outboxFolder();
    if (!buffer || size == 0)
        return XM_INVALID_ARG;
    // A folder that does not fit decides the result: XM_BUFFER_TOO_SMALL even when no report was
    // kept. Otherwise the result is XM_FAILED when the last report was sent or no folder is known.
    // size must exceed the folder's length to leave room for the NUL.
    if (!XMVersionMgrStruct::lastReportKept() || folder.empty() || folder.size() >= size) {
        buffer[0] = '\0';
        return folder.size() >= size ? XM_BUFFER_TOO_SMALL : XM_FAILED;
    }
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return XM_OK;
}

// The user and device events. Device events may carry more arguments; the
// service only records that they happened.
#define XMVERSION_EVENT(Name, event)                                                               \
    XMVERSION_EXPORT int Name(XMVersionMgr mgr, const char* app, const char* brand)                \
    {                                                                                              \
        return postEvent(mgr, app, brand, event);                                                  \
    }

// Each line defines one exported function that takes the manager, application and brand and posts
// the given event name through postEvent.
XMVERSION_EVENT(XMVersion_PostDeviceOpenInfo, "device_open")
XMVERSION_EVENT(XMVersion_PostDeviceCloseInfo, "device_close")
XMVERSION_EVENT(XMVersion_PostDeviceScanCountInfo, "device_scan_count")
XMVERSION_EVENT(XMVersion_PostDeviceClearRollerInfo, "device_clear_roller")
XMVERSION_EVENT(XMVersion_PostDeviceHistroyCountInfo, "device_history_count")
XMVERSION_EVENT(XMVersion_PostDeviceRollerCountInfo, "device_roller_count")
XMVERSION_EVENT(XMVersion_PostUserOpenInfo, "user_open")
XMVERSION_EVENT(XMVersion_PostDevicePaperJamInfo, "device_paper_jam")
XMVERSION_EVENT(XMVersion_PostUserCloseInfo, "user_close")
XMVERSION_EVENT(XMVersion_PostUserLoginInfo, "user_login")
XMVERSION_EVENT(XMVersion_PostUserLogoutInfo, "user_logout")

// The real libZTVersion.so from the program's output folder, loaded the way
// the program loads it, with every entry point the tests call, and the
// [service] settings it reads.
#ifndef TALOMA_SERVICEAPI_H
#define TALOMA_SERVICEAPI_H

#include "XMBase.h"
#include "XMVersionApi.h"

#include <QByteArray>
#include <QString>

struct ServiceApi
{
    XMVersion_CreateMgrFunc createMgr = nullptr;
    XMVersion_DestroyMgrFunc destroyMgr = nullptr;
    XMVersion_PostCrashInfoFunc postCrashInfo = nullptr;
    XMVersion_PostUserFeedbackFunc postUserFeedback = nullptr;
    XMVersion_GetVersionListFunc getVersionList = nullptr;
    XMVersion_HttpDownloadFunc httpDownload = nullptr;
    XMVersion_ReleaseVersionListFunc releaseVersionList = nullptr;
    XMVersion_GetCurrVersionFunc getCurrVersion = nullptr;
    XMVersion_CompareVersionFunc compareVersion = nullptr;
    XMVersion_PostEventFunc postUserLoginInfo = nullptr;
    XMVersion_PostEventFunc postDeviceOpenInfo = nullptr;
    XMVersion_GetOutboxPathFunc getOutboxPath = nullptr;

    ServiceApi();
    ~ServiceApi();
    ServiceApi(const ServiceApi&) = delete;
    ServiceApi& operator=(const ServiceApi&) = delete;

    bool isLoaded() const { return m_mgr != nullptr; }
    XMVersionMgr mgr() const { return m_mgr; }
    static QString outboxPath();
    // The outbox folder when the library says the last report waits there.
    QString keptReportFolder() const;
    // A new manager, as at the program's next start.
    bool restart();

    // The folder of the program and its service library.
    static QString binFolder();
    // Writes key=value into [service] of config.ini (null value: removes it).
    static void setSetting(const char* key, const char* value);
    // Short time-outs, so failure cases finish in seconds.
    static void useShortTimeouts();

private:
    XMDll m_dll = nullptr;
    XMVersionMgr m_mgr = nullptr;
};

#endif

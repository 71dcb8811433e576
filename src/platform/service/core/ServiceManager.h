// The manager behind XMVersionMgr: reports, the version list and downloads,
// with the settings read afresh for every call.
//
// Reports go to <address>/feedback, /crash or /usage as JSON. With no address,
// or when the service cannot take them, they wait in the outbox; waiting
// reports are sent, oldest first, after the next request the service answers.
// Usage events leave the program, or wait, only with the user's consent.
#ifndef TALOMA_SERVICEMANAGER_H
#define TALOMA_SERVICEMANAGER_H

#include "CrashMarker.h"
#include "XMVersionApi.h"

#include <mutex>
#include <string>

struct ServiceSettings;

struct XMVersionMgrStruct
{
    // Turns crash markers of earlier runs into crash reports.
    XMVersionMgrStruct();

    // XM_OK when sent or safely kept in the outbox.
    int postReport(const std::string& endpoint, const std::string& body);
    int postUsage(const char* app, const char* brand, const char* event);
    // Safe inside a signal handler: only leaves a marker (see CrashMarker).
    int postCrash(const char* app, const char* brand, const char* type, const char* crashFile,
                  const char* crashInfo) const;
    int versionList(const char* app, const char* brand, XMVersionInfo** list, uint32_t* count);
    int download(const char* url, const char* path, XMVersionProgressFunc progress, void* param);

    // Whether the last report of this process waits in the outbox rather
    // than having been sent (so a dialog can say where it is).
    static bool lastReportKept();

private:
    void sendOutbox(const ServiceSettings& settings);

    // One outbox flush at a time; a second caller skips (the first sends all).
    std::mutex m_flushing;
    CrashMarker m_crash;
};

#endif

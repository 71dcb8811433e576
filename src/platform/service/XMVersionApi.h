// The entry points of the run-time loaded service library (libZTVersion.so).
//
// The program never links this library: ServiceLibrary looks every entry
// point up by name. A replacement library must export all of them with
// exactly these C signatures; every text is a NUL-terminated 8-bit string
// and every call returns 0 on success. Failures use the base layer's result
// codes (XMBase.h) or the XMVERSION_* codes below.
#ifndef TALOMA_XMVERSIONAPI_H
#define TALOMA_XMVERSIONAPI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct XMVersionMgrStruct* XMVersionMgr;

// Failures of the service library beyond the base layer's codes.
enum XMVersionResult
{
    XMVERSION_REFUSED = 20481, // address not allowed (plain http off this machine, other schemes)
    XMVERSION_STOPPED = 20482, // the progress callback asked to stop
    XMVERSION_NETWORK = 20483, // no answer, time-out, TLS failure
    XMVERSION_SERVER = 20484,  // the service answered with an error status or a bad document
    XMVERSION_DISK = 20485     // the download could not be written
};

// One entry of the version list, 48 bytes on a 64-bit system. Entry 0 is the
// version on offer; unused fields may be null.
typedef struct XMVersionInfo
{
    const char* version;
    const char* description;
    const char* reserved1; // lower-case hexadecimal SHA-256 of the package, or null
    const char* url;
    const char* reserved2;
    const char* md5; // lower-case hexadecimal digest of the package
} XMVersionInfo;

// Download progress: a non-zero return asks the library to stop.
typedef int (*XMVersionProgressFunc)(uint64_t total, uint64_t done, void* param);

typedef int (*XMVersion_CreateMgrFunc)(XMVersionMgr* mgr);
typedef int (*XMVersion_DestroyMgrFunc)(XMVersionMgr mgr);
typedef int (*XMVersion_PostCrashInfoFunc)(XMVersionMgr mgr, const char* app, const char* brand,
                                           const char* type, const char* crashFile,
                                           const char* crashInfo);
typedef int (*XMVersion_PostUserFeedbackFunc)(XMVersionMgr mgr, const char* app, const char* brand,
                                              const char* type, const char* comments,
                                              const char* contact);
typedef int (*XMVersion_GetVersionListFunc)(XMVersionMgr mgr, const char* app, const char* brand,
                                            XMVersionInfo** list, uint32_t* count);
typedef int (*XMVersion_HttpDownloadFunc)(XMVersionMgr mgr, const char* url, const char* path,
                                          XMVersionProgressFunc progress, void* param);
typedef int (*XMVersion_ReleaseVersionListFunc)(XMVersionInfo* list, uint32_t count);
typedef int (*XMVersion_GetCurrVersionFunc)(const char* app, const char* brand, char* buffer,
                                            uint32_t size);
typedef int (*XMVersion_CompareVersionFunc)(const char* versionA, const char* versionB,
                                            int32_t* result);
// The user and device events: the manager, the application and brand names.
typedef int (*XMVersion_PostEventFunc)(XMVersionMgr mgr, const char* app, const char* brand);
// The driver list has the version list's form (this program's service offers
// no driver packages, so it is empty).
typedef XMVersion_GetVersionListFunc XMVersion_GetDriverVersionListFunc;
// 0 when a service address is configured, 1 when the library works offline.
typedef int (*XMVersion_GetServerConfigFunc)(XMVersionMgr mgr);
// The outbox folder (ending with "/") where reports wait while the service
// cannot be reached or no address is set: 0 with the folder in buffer when
// the last report of this process was kept there rather than sent, non-zero
// otherwise. Optional: older libraries lack it.
typedef int (*XMVersion_GetOutboxPathFunc)(char* buffer, uint32_t size);

#ifdef __cplusplus
}
#endif

#endif

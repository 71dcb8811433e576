// The entry points of the run-time loaded service library (libZTVersion.so).
//
// The program never links this library: ServiceLibrary looks every entry
// point up by name. A replacement library must export all of them with
// exactly these C signatures; every text is a NUL-terminated 8-bit string
// and every call returns 0 on success.
#ifndef TALOMA_XMVERSIONAPI_H
#define TALOMA_XMVERSIONAPI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct XMVersionMgrStruct* XMVersionMgr;

// One entry of the version list, 48 bytes on a 64-bit system. Entry 0 is the
// version on offer; unused fields may be null.
typedef struct XMVersionInfo
{
    const char* version;
    const char* description;
    const char* reserved1; // SHA-256 of the package as hexadecimal text, when given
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
// Optional: 0 when reports are kept in the library's outbox (it has no service
// address), with the outbox folder in buffer; non-zero when reports go out.
typedef int (*XMVersion_GetOutboxPathFunc)(char* buffer, uint32_t size);

#ifdef __cplusplus
}
#endif

#endif

/* A stand-in for the service library, built three ways by the tests:
 *   complete      every entry point; each call is appended as one line to the
 *                 file named by TALOMA_SERVICE_RECORD
 *   NO_MANAGER    XMVersion_CreateMgr succeeds but hands back no manager
 *   OMIT_LOGOUT   XMVersion_PostUserLogoutInfo (the last one bound) is missing */
#include "XMVersionApi.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Exports the entry points with default visibility so the loader can find them by name. */
#define EXPORT __attribute__((visibility("default")))

/* Managers are allocated here and carry a magic value, which lets validMgr tell one from a null or
   other pointer; each recorded line prints that test as 1 or 0. */
struct XMVersionMgrStruct
{
    int magic;
};

/* The format attribute lets the compiler check each record call's arguments against its format
   string. */
static void record(const char* format, ...) __attribute__((format(printf, 1, 2)));

/* Appends one line per call to the file named by TALOMA_SERVICE_RECORD; with the variable unset or
   empty, or the file not openable, nothing is written. Opening and closing on each call keeps
   every finished line on disk. */
static void record(const char* format, ...)
{
    const char* path = getenv("TALOMA_SERVICE_RECORD");
    if (!path || !*path)
        return;
    FILE* f = fopen(path, "a");
    if (!f)
        return;
    va_list args;
    va_start(args, format);
    vfprintf(f, format, args);
    va_end(args);
    fputc('\n', f);
    fclose(f);
}

static int validMgr(XMVersionMgr mgr)
{
    /* The value compared is the one CreateMgr stores in each manager it allocates. */
    return mgr && mgr->magic == 0x5eed;
}

EXPORT int XMVersion_CreateMgr(XMVersionMgr* mgr)
{
    /* Recording comes first, so the nomanager build still logs CreateMgr though it hands back no
       manager. */
    record("CreateMgr");
#ifdef NO_MANAGER
    *mgr = NULL;
#else
    *mgr = (XMVersionMgr)calloc(1, sizeof(struct XMVersionMgrStruct));
    (*mgr)->magic = 0x5eed;
#endif
    /* Status 0 is returned even when no manager was made, so a caller can only tell by the
       pointer. */
    return 0;
}

EXPORT int XMVersion_DestroyMgr(XMVersionMgr mgr)
{
    /* The line shows whether the manager was one of this file's; free accepts NULL as well. */
    record("DestroyMgr %d", validMgr(mgr));
    free(mgr);
    return 0;
}

EXPORT int XMVersion_PostCrashInfo(XMVersionMgr mgr, const char* app, const char* brand,
                                   const char* type, const char* file, const char* info)
{
    record("PostCrashInfo %d %s %s %s %s %s", validMgr(mgr), app, brand, type, file, info);
    return 0;
}

EXPORT int XMVersion_PostUserFeedback(XMVersionMgr mgr, const char* app, const char* brand,
                                      const char* type, const char* comments, const char* contact)
{
    record("PostUserFeedback %d %s %s %s %s %s", validMgr(mgr), app, brand, type, comments,
           contact);
    return 0;
}

/* The only version offered; the loader test expects its md5 field to be 32 characters. */
static const XMVersionInfo kVersions[1] = {{"2.0.1", "Faster scanning", NULL,
                                            "http://example.invalid/TalomaScan-2.0.1.deb", NULL,
                                            "d41d8cd98f00b204e9800998ecf8427e"}};

EXPORT int XMVersion_GetVersionList(XMVersionMgr mgr, const char* app, const char* brand,
                                    XMVersionInfo** list, uint32_t* count)
{
    /* The caller gets a heap copy of the table and one entry, and must return it through
       ReleaseVersionList, which frees it; its strings still point at the static table. */
    record("GetVersionList %d %s %s", validMgr(mgr), app, brand);
    *list = (XMVersionInfo*)malloc(sizeof kVersions);
    memcpy(*list, kVersions, sizeof kVersions);
    *count = 1;
    return 0;
}

EXPORT int XMVersion_ReleaseVersionList(XMVersionInfo* list, uint32_t count)
{
    record("ReleaseVersionList %u", count);
    free(list);
    return 0;
}

EXPORT int XMVersion_HttpDownload(XMVersionMgr mgr, const char* url, const char* path,
                                  XMVersionProgressFunc progress, void* param)
{
    record("HttpDownload %d %s %s", validMgr(mgr), url, path);
    /* Progress is reported five times, done 0 to 4 of a total of 4; a nonzero answer from the
       callback stops with status 7 before any file is written. */
    for (uint64_t done = 0; done <= 4; ++done)
        if (progress(4, done, param))
            return 7;
    /* A path that cannot be opened returns 4; otherwise the file gets the three bytes pkg. */
    FILE* f = fopen(path, "wb");
    if (!f)
        return 4;
    fputs("pkg", f);
    fclose(f);
    return 0;
}

EXPORT int XMVersion_GetCurrVersion(const char* app, const char* brand, char* buffer, uint32_t size)
{
    record("GetCurrVersion %s %s %u", app, brand, size);
    /* snprintf cuts the text to fit size and terminates it; size itself is recorded. */
    snprintf(buffer, size, "%s", "1.0.0");
    return 0;
}

/* strcmp orders the strings by their bytes, so "1.0.0" against "2.0.1" gives a negative result. */
EXPORT int XMVersion_CompareVersion(const char* a, const char* b, int32_t* result)
{
    record("CompareVersion %s %s", a, b);
    *result = strcmp(a, b);
    return 0;
}

/* Defines an exported event taking manager, app and brand that records its own name, the manager
   test and both strings, then returns 0. */
#define EVENT(name)                                                                                \
    EXPORT int XMVersion_##name(XMVersionMgr mgr, const char* app, const char* brand)              \
    {                                                                                              \
        record(#name " %d %s %s", validMgr(mgr), app, brand);                                      \
        return 0;                                                                                  \
    }

/* The OMIT_LOGOUT build leaves out PostUserLogoutInfo, so the loader cannot bind it. */
EVENT(PostUserCloseInfo)
EVENT(PostUserLoginInfo)
#ifndef OMIT_LOGOUT
EVENT(PostUserLogoutInfo)
#endif

/* Bound but never called by the program. */
EXPORT int XMVersion_GetServerConfig(void)
{
    /* Like each bound-only function below, it takes no arguments and returns 0 without recording
       anything. */
    return 0;
}
EXPORT int XMVersion_GetDriverVersionList(void)
{
    return 0;
}
EXPORT int XMVersion_PostDeviceOpenInfo(void)
{
    return 0;
}
EXPORT int XMVersion_PostDeviceCloseInfo(void)
{
    return 0;
}
EXPORT int XMVersion_PostDeviceScanCountInfo(void)
{
    return 0;
}
EXPORT int XMVersion_PostDeviceClearRollerInfo(void)
{
    return 0;
}
EXPORT int XMVersion_PostDeviceHistroyCountInfo(void)
{
    return 0;
}
EXPORT int XMVersion_PostDeviceRollerCountInfo(void)
{
    return 0;
}
EXPORT int XMVersion_PostUserOpenInfo(void)
{
    return 0;
}
EXPORT int XMVersion_PostDevicePaperJamInfo(void)
{
    return 0;
}

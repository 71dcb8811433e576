/* A stand-in for the service library whose answers each test chooses through
 * environment variables, read at every call:
 *   TALOMA_STUB_RECORD           file every call is appended to, one line each
 *   TALOMA_STUB_FEEDBACK_RESULT  result of the feedback post (default 0)
 *   TALOMA_STUB_DELAY_MS         the feedback post takes this long
 *   TALOMA_STUB_OUTBOX           when set, the outbox folder reported
 *   TALOMA_STUB_CURRENT          the current version (default "1.0.0")
 *   TALOMA_STUB_VERSIONS         the version list: entries split by ';', fields
 *                                by '|': version|description|url|md5|sha256
 *   TALOMA_STUB_DOWNLOAD_FROM    the file a download delivers
 *   TALOMA_STUB_DOWNLOAD_RESULT  forces a download result (written half way)
 *   TALOMA_STUB_STEP_MS          the pause between the download's 10 steps */
#include "XMVersionApi.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Marks each entry point as exported even where symbols are hidden by default. */
#define EXPORT __attribute__((visibility("default")))

/* The handle's only field is set at creation and read by no function in this file. */
struct XMVersionMgrStruct
{
    int magic;
};

static void record(const char* format, ...) __attribute__((format(printf, 1, 2)));

static void record(const char* format, ...)
{
    /* Recording is off when the variable is unset or empty; the file is opened and closed per
       call, so each line is written out before the call returns, in call order. */
    const char* path = getenv("TALOMA_STUB_RECORD");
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

static int envInt(const char* name, int fallback)
{
    const char* text = getenv(name);
    /* Unset or empty gives the fallback; text atoi cannot read gives 0, e.g. "abc" becomes 0. */
    return text && *text ? atoi(text) : fallback;
}

static void pause(int ms)
{
    if (ms <= 0)
        return;
    /* Splits milliseconds into seconds and nanoseconds, e.g. 1500 becomes 1 s and 500000000 ns. */
    struct timespec t = {ms / 1000, (long)(ms % 1000) * 1000000L};
    nanosleep(&t, NULL);
}

static char* copyText(const char* from, size_t length)
{
    /* The source need not be terminated; the copy always is. */
    char* text = (char*)malloc(length + 1);
    memcpy(text, from, length);
    text[length] = '\0';
    return text;
}

/* Hands out a zeroed handle that DestroyMgr frees. */
EXPORT int XMVersion_CreateMgr(XMVersionMgr* mgr)
{
    *mgr = (XMVersionMgr)calloc(1, sizeof(struct XMVersionMgrStruct));
    (*mgr)->magic = 0x5eed;
    return 0;
}

EXPORT int XMVersion_DestroyMgr(XMVersionMgr mgr)
{
    free(mgr);
    return 0;
}

/* Neither recorded nor affected by any variable; always returns 0. */
EXPORT int XMVersion_PostCrashInfo(XMVersionMgr mgr, const char* app, const char* brand,
                                   const char* type, const char* file, const char* info)
{
    (void)mgr, (void)app, (void)brand, (void)type, (void)file, (void)info;
    return 0;
}

EXPORT int XMVersion_PostUserFeedback(XMVersionMgr mgr, const char* app, const char* brand,
                                      const char* type, const char* comments, const char* contact)
{
    (void)mgr;
    /* The delay comes before recording, so the record line appears only after the post's full
       duration. */
    pause(envInt("TALOMA_STUB_DELAY_MS", 0));
    record("PostUserFeedback %s %s %s [%s] [%s]", app, brand, type, comments, contact);
    return envInt("TALOMA_STUB_FEEDBACK_RESULT", 0);
}

EXPORT int XMVersion_GetOutboxPath(char* buffer, uint32_t size)
{
    const char* outbox = getenv("TALOMA_STUB_OUTBOX");
    /* Unset gives 1 and leaves the buffer untouched; otherwise the value is copied, truncated to
       size - 1 characters. */
    if (!outbox)
        return 1;
    snprintf(buffer, size, "%s", outbox);
    return 0;
}

/* One field of an entry: null when empty, as the real library may give. */
static const char* field(char** fields, int count, int index)
{
    /* Also NULL for a field the entry lacks, e.g. "x|y" has no url. */
    return index < count && fields[index][0] ? fields[index] : NULL;
}

EXPORT int XMVersion_GetVersionList(XMVersionMgr mgr, const char* app, const char* brand,
                                    XMVersionInfo** list, uint32_t* count)
{
    (void)mgr;
    record("GetVersionList %s %s", app, brand);
    *list = NULL;
    *count = 0;
    const char* spec = getenv("TALOMA_STUB_VERSIONS");
    if (!spec || !*spec)
        return 0;
    /* One entry per ';' plus one, e.g. "a;b" gives 2; a trailing ';' adds a last entry whose
       fields are all NULL. */
    uint32_t entries = 1;
    for (const char* c = spec; *c; ++c)
        entries += *c == ';';
    XMVersionInfo* out = (XMVersionInfo*)calloc(entries, sizeof(XMVersionInfo));
    const char* entry = spec;
    for (uint32_t i = 0; i < entries; ++i) {
        const char* end = strchr(entry, ';');
        size_t length = end ? (size_t)(end - entry) : strlen(entry);
        char* fields[5];
        int n = 0;
        const char* start = entry;
        /* At most five fields are cut, and memchr is limited to this entry so a '|' in a later
           entry is never seen; text after a fifth '|' is dropped, e.g. "v|d|u|m|s|extra" keeps
           "s". */
        while (n < 5) {
            const char* bar = memchr(start, '|', length - (size_t)(start - entry));
            size_t part = bar ? (size_t)(bar - start) : length - (size_t)(start - entry);
            fields[n++] = copyText(start, part);
            if (!bar)
                break;
            start = bar + 1;
        }
        out[i].version = field(fields, n, 0);
        out[i].description = field(fields, n, 1);
        out[i].url = field(fields, n, 2);
        out[i].md5 = field(fields, n, 3);
        /* The fifth field is stored in reserved1. */
        out[i].reserved1 = field(fields, n, 4);
        /* Frees only the copies not handed out, which are the empty fields that became NULL; the
           rest are freed by ReleaseVersionList. */
        for (int f = 0; f < n; ++f)
            if (fields[f] != out[i].version && fields[f] != out[i].description &&
                fields[f] != out[i].url && fields[f] != out[i].md5 && fields[f] != out[i].reserved1)
                free(fields[f]);
        /* After the last entry this points at the terminator, and the loop ends by count. */
        entry = end ? end + 1 : entry + length;
    }
    *list = out;
    *count = entries;
    return 0;
}

EXPORT int XMVersion_ReleaseVersionList(XMVersionInfo* list, uint32_t count)
{
    record("ReleaseVersionList %u", count);
    for (uint32_t i = 0; i < count; ++i) {
        /* Empty fields were stored as NULL, and free(NULL) does nothing. */
        free((void*)list[i].version);
        free((void*)list[i].description);
        free((void*)list[i].url);
        free((void*)list[i].md5);
        free((void*)list[i].reserved1);
    }
    free(list);
    return 0;
}

EXPORT int XMVersion_HttpDownload(XMVersionMgr mgr, const char* url, const char* path,
                                  XMVersionProgressFunc progress, void* param)
{
    (void)mgr;
    record("HttpDownload %s", url);
    /* Without a source variable the file is /dev/null, so the download delivers zero bytes in ten
       steps. */
    FILE* in = fopen(getenv("TALOMA_STUB_DOWNLOAD_FROM") ? getenv("TALOMA_STUB_DOWNLOAD_FROM")
                                                         : "/dev/null",
                     "rb");
    /* Distinct results tell which file failed to open: 5 for the source, 4 for the destination. */
    if (!in)
        return 5;
    fseek(in, 0, SEEK_END);
    long size = ftell(in);
    fseek(in, 0, SEEK_SET);
    FILE* out = fopen(path, "wb");
    if (!out) {
        fclose(in);
        return 4;
    }
    const int forced = envInt("TALOMA_STUB_DOWNLOAD_RESULT", 0);
    int rc = 0;
    char buffer[4096];
    for (int step = 1; step <= 10 && rc == 0; ++step) {
        pause(envInt("TALOMA_STUB_STEP_MS", 0));
        /* Each step tops the output up to step tenths of the source, e.g. for 1000 bytes step 3
           aims at 300 and copies 300 minus what is already written. */
        long want = size * step / 10 - ftell(out);
        while (want > 0) {
            size_t got =
                fread(buffer, 1, want < (long)sizeof buffer ? (size_t)want : sizeof buffer, in);
            if (got == 0)
                break;
            fwrite(buffer, 1, got, out);
            want -= (long)got;
        }
        fflush(out);
        /* A nonzero return from progress cancels with 7; otherwise a forced result ends the loop
           after step 5, so the output then holds half the file. */
        if (progress((uint64_t)size, (uint64_t)ftell(out), param))
            rc = 7;
        else if (forced && step == 5)
            rc = forced;
    }
    fclose(out);
    fclose(in);
    record("HttpDownload result %d", rc);
    return rc;
}

EXPORT int XMVersion_GetCurrVersion(const char* app, const char* brand, char* buffer, uint32_t size)
{
    (void)app, (void)brand;
    const char* current = getenv("TALOMA_STUB_CURRENT");
    /* "1.0.0" when the variable is unset. */
    snprintf(buffer, size, "%s", current ? current : "1.0.0");
    return 0;
}

/* Dotted numbers compared part by part. */
EXPORT int XMVersion_CompareVersion(const char* a, const char* b, int32_t* result)
{
    /* Missing parts count as 0, so "1.0" equals "1"; parts compare as numbers, so "1.2" is below
       "1.10". Scanning stops at any other character, so "1.x" equals "1.y". */
    while (*a || *b) {
        long x = strtol(a, (char**)&a, 10);
        long y = strtol(b, (char**)&b, 10);
        if (x != y) {
            *result = x < y ? -1 : 1;
            return 0;
        }
        if (*a == '.')
            ++a;
        if (*b == '.')
            ++b;
        if ((*a && (*a < '0' || *a > '9')) || (*b && (*b < '0' || *b > '9')))
            break;
    }
    *result = 0;
    return 0;
}

/* Each event export ignores its arguments and returns 0 without recording. */
#define EVENT(name)                                                                                \
    EXPORT int XMVersion_##name(XMVersionMgr mgr, const char* app, const char* brand)              \
    {                                                                                              \
        (void)mgr, (void)app, (void)brand;                                                         \
        return 0;                                                                                  \
    }

/* The close, login and logout posts leave no record line, so a test cannot observe them. */
EVENT(PostUserCloseInfo)
EVENT(PostUserLoginInfo)
EVENT(PostUserLogoutInfo)

#define UNUSED_ENTRY(name)                                                                         \
    EXPORT int XMVersion_##name(void)                                                              \
    {                                                                                              \
        return 0;                                                                                  \
    }

UNUSED_ENTRY(GetServerConfig)
UNUSED_ENTRY(GetDriverVersionList)
UNUSED_ENTRY(PostDeviceOpenInfo)
UNUSED_ENTRY(PostDeviceCloseInfo)
UNUSED_ENTRY(PostDeviceScanCountInfo)
UNUSED_ENTRY(PostDeviceClearRollerInfo)
UNUSED_ENTRY(PostDeviceHistroyCountInfo)
UNUSED_ENTRY(PostDeviceRollerCountInfo)
UNUSED_ENTRY(PostUserOpenInfo)
UNUSED_ENTRY(PostDevicePaperJamInfo)

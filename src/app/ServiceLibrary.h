// The loader of the online service library (libZTVersion.so): upgrade
// information, downloads, usage, feedback and crash reports.
//
// The constructor loads the library from the program's folder (or the folder
// given, for tests) and binds every entry point; the destructor releases it.
// When the library is missing, lacks an entry point or gives no manager, the
// object stays unloaded and every operation returns 1, so the program runs on
// without the service.
//
// Use from the user-interface thread; download() may run on a worker (its
// progress callback then runs on that worker). Not copyable.
#ifndef TALOMA_SERVICELIBRARY_H
#define TALOMA_SERVICELIBRARY_H

#include "XMBase.h"
#include "XMVersionApi.h"

#include <QString>

#include <stdint.h>

class ServiceLibrary
{
public:
    // folder: where to look for the library, ending with "/"; empty means the
    // folder of the running program.
    explicit ServiceLibrary(const QString& folder = QString());
    ~ServiceLibrary();
    ServiceLibrary(const ServiceLibrary&) = delete;
    ServiceLibrary& operator=(const ServiceLibrary&) = delete;

    // The library's file name on this platform.
    static const char* fileName();

    // 0 when loaded now; 1 when already loaded or when loading failed.
    int load();
    bool isLoaded() const { return m_dll != nullptr; }

    int postCrashInfo(const char* app, const char* brand, const char* type, const char* crashFile,
                      const char* crashInfo);
    int postUserFeedback(const char* app, const char* brand, const char* type, const char* comments,
                         const char* contact);
    int getVersionList(const char* app, const char* brand, XMVersionInfo** list, uint32_t* count);
    int httpDownload(const char* url, const char* path, XMVersionProgressFunc progress,
                     void* param);
    int releaseVersionList(XMVersionInfo* list, uint32_t count);
    // buffer receives the NUL-terminated current version (size is usually 64).
    int getCurrVersion(const char* app, const char* brand, char* buffer, uint32_t size);
    // result < 0 when versionA is older than versionB.
    int compareVersion(const char* versionA, const char* versionB, int32_t* result);
    int postUserCloseInfo(const char* app, const char* brand);
    int postUserLoginInfo(const char* app, const char* brand);
    int postUserLogoutInfo(const char* app, const char* brand);
    // Where reports wait while the library has no service address: 0 with
    // the folder in buffer; 1 when reports go out or the library cannot say
    // (the entry point is optional, older libraries lack it).
    int getOutboxPath(char* buffer, uint32_t size);

private:
    struct Api;
    bool bindAll();
    void bindOptional();
    void unload();

    QString m_folder;
    XMDll m_dll = nullptr;
    XMVersionMgr m_mgr = nullptr;
    Api* m_api = nullptr;
};

#endif

// Dynamic libraries through dlopen. A library that cannot be loaded (missing,
// wrong architecture, unresolved symbols) gives XM_LOAD_DLL_FAILED and the
// loader's reason goes to the information log.
#include "XMBase.h"

#include <dlfcn.h>
#include <new>

struct XMDllStruct
{
    void* handle = nullptr;
};

extern "C" {

int XMBase_CreateDll(const char* path, XMDll* dll)
{
    if (!path || !path[0] || !dll)
        return XM_INVALID_ARG;
    *dll = nullptr;
    void* handle = ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        XMBase_WriteInfo(2, "XMBase_CreateDll(%s) failed: %s", path, reason ? reason : "?");
        return XM_LOAD_DLL_FAILED;
    }
    auto* d = new (std::nothrow) XMDllStruct;
    if (!d) {
        ::dlclose(handle);
        return XM_OUT_OF_MEMORY;
    }
    d->handle = handle;
    *dll = d;
    return XM_OK;
}

int XMBase_GetDllProcAddress(XMDll dll, const char* name, void** proc)
{
    if (!dll || !name || !proc)
        return XM_INVALID_ARG;
    ::dlerror();
    *proc = ::dlsym(dll->handle, name);
    return *proc ? XM_OK : XM_FAILED;
}

int XMBase_DestroyDll(XMDll dll)
{
    if (!dll)
        return XM_INVALID_ARG;
    ::dlclose(dll->handle);
    delete dll;
    return XM_OK;
}

} // extern "C"

// RAII owners for the base layer's handles, for C++ callers.
//   XMImagePtr img(rawHandle);   // XMBase_DestroyImage runs when img goes
#ifndef TALOMA_XMHANDLES_H
#define TALOMA_XMHANDLES_H

#include "XMBase.h"

#include <memory>

namespace xm {

struct ImageDeleter
{
    void operator()(XMImageStruct* p) const { XMBase_DestroyImage(p); }
};
struct LockDeleter
{
    void operator()(XMLockStruct* p) const { XMBase_DestroyLock(p); }
};
struct EventDeleter
{
    void operator()(XMEventStruct* p) const { XMBase_DestroyEvent(p); }
};
struct DllDeleter
{
    void operator()(XMDllStruct* p) const { XMBase_DestroyDll(p); }
};
struct MsgPumpDeleter
{
    void operator()(XMMsgPumpStruct* p) const { XMBase_DestroyMsgPump(p); }
};

using ImagePtr = std::unique_ptr<XMImageStruct, ImageDeleter>;
using LockPtr = std::unique_ptr<XMLockStruct, LockDeleter>;
using EventPtr = std::unique_ptr<XMEventStruct, EventDeleter>;
using DllPtr = std::unique_ptr<XMDllStruct, DllDeleter>;
using MsgPumpPtr = std::unique_ptr<XMMsgPumpStruct, MsgPumpDeleter>;

// Holds a lock for a scope.
class LockGuard
{
public:
    explicit LockGuard(XMLock lock) : m_lock(lock) { XMBase_EnterLock(m_lock); }
    ~LockGuard() { XMBase_LeaveLock(m_lock); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    XMLock m_lock;
};

} // namespace xm

#endif

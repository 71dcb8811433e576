// Worker threads, recursive locks and events over the standard library.
#include "XMBase.h"
#include "XMBaseInternal.h"

#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

// Heap wrapper that lets the C handle own a std::thread.
struct XMThreadStruct
{
    std::thread thread;
};

// A recursive lock that knows its owner, so a leave by a thread that does not
// hold it is refused instead of corrupting the lock.
struct XMLockStruct
{
    std::mutex mutex;
    std::condition_variable released;
    // Meaningful only while depth is above zero; LeaveLock resets it to the empty id.
    std::thread::id owner;
    // Count of nested enters by the owner; zero means the lock is free.
    unsigned depth = 0;
};

// With manualReset, set stays true until ResetEvent and releases every waiter; otherwise a
// successful wait clears it, so each set lets one waiter through.
struct XMEventStruct
{
    std::mutex mutex;
    std::condition_variable changed;
    bool manualReset = false;
    bool set = false;
};

extern "C" {

int XMBase_OpenThread(XMThreadFunc func, void* param, XMThread* thread)
{
    if (!func || !thread)
        return XM_INVALID_ARG;
    auto* t = new (std::nothrow) XMThreadStruct;
    if (!t)
        return XM_OUT_OF_MEMORY;
    try {
        // The std::thread constructor throws when no thread can be started, which the catch turns
        // into XM_FAILED; the new thread runs prepareThreadForCrashes before func.
        t->thread = std::thread([func, param] {
            xmbase::prepareThreadForCrashes();
            func(param);
        });
    } catch (...) {
        delete t;
        return XM_FAILED;
    }
    *thread = t;
    return XM_OK;
}

int XMBase_CloseThread(XMThread thread)
{
    if (!thread)
        return XM_INVALID_ARG;
    // A thread cannot wait for itself; it is let go instead of deadlocking.
    if (thread->thread.get_id() == std::this_thread::get_id())
        thread->thread.detach();
    else if (thread->thread.joinable())
        thread->thread.join();
    // After a join or detach the std::thread is not joinable, so its destructor does not terminate
    // the process.
    delete thread;
    return XM_OK;
}

int XMBase_CreateLock(XMLock* lock)
{
    if (!lock)
        return XM_INVALID_ARG;
    *lock = new (std::nothrow) XMLockStruct;
    return *lock ? XM_OK : XM_OUT_OF_MEMORY;
}

int XMBase_EnterLock(XMLock lock)
{
    if (!lock)
        return XM_INVALID_ARG;
    const auto self = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(lock->mutex);
    // A re-entry by the owner only raises the count, so n enters need n leaves.
    if (lock->depth > 0 && lock->owner == self) {
        ++lock->depth;
        return XM_OK;
    }
    // The predicate guards against spurious wake-ups; other threads wait here until depth is back
    // to zero.
    lock->released.wait(guard, [lock] { return lock->depth == 0; });
    lock->owner = self;
    lock->depth = 1;
    return XM_OK;
}

int XMBase_LeaveLock(XMLock lock)
{
    if (!lock)
        return XM_INVALID_ARG;
    std::lock_guard<std::mutex> guard(lock->mutex);
    // A thread that does not hold the lock gets XM_FAILED, and the count stays as it was.
    if (lock->depth == 0 || lock->owner != std::this_thread::get_id())
        return XM_FAILED;
    if (--lock->depth == 0) {
        lock->owner = std::thread::id();
        // One waiter is woken because only one can take the lock.
        lock->released.notify_one();
    }
    return XM_OK;
}

int XMBase_DestroyLock(XMLock lock)
{
    // Deleting a null handle does nothing.
    delete lock;
    return XM_OK;
}

int XMBase_CreateEvent(int manualReset, int initialState, XMEvent* event)
{
    if (!event)
        return XM_INVALID_ARG;
    auto* e = new (std::nothrow) XMEventStruct;
    if (!e)
        return XM_OUT_OF_MEMORY;
    e->manualReset = manualReset != 0;
    e->set = initialState != 0;
    *event = e;
    return XM_OK;
}

int XMBase_SetEvent(XMEvent event)
{
    if (!event)
        return XM_INVALID_ARG;
    std::lock_guard<std::mutex> guard(event->mutex);
    event->set = true;
    // A manual-reset event frees every waiter; with auto-reset only one can pass, so only one is
    // woken.
    if (event->manualReset)
        event->changed.notify_all();
    else
        event->changed.notify_one();
    return XM_OK;
}

int XMBase_ResetEvent(XMEvent event)
{
    if (!event)
        return XM_INVALID_ARG;
    std::lock_guard<std::mutex> guard(event->mutex);
    // Waiters are not woken; they keep waiting for the next set.
    event->set = false;
    return XM_OK;
}

int XMBase_WaitEventTimeout(XMEvent event, uint32_t milliseconds)
{
    if (!event)
        return XM_INVALID_ARG;
    std::unique_lock<std::mutex> guard(event->mutex);
    // Because of the predicate, an event that is already set returns at once without waiting.
    const auto isSet = [event] { return event->set; };
    if (milliseconds == XM_INFINITE)
        event->changed.wait(guard, isSet);
    else if (!event->changed.wait_for(guard, std::chrono::milliseconds(milliseconds), isSet))
        return XM_TIMEOUT;
    // The flag is cleared while the mutex is still held, so one set satisfies exactly one
    // auto-reset waiter.
    if (!event->manualReset)
        event->set = false;
    return XM_OK;
}

int XMBase_WaitEvent(XMEvent event)
{
    return XMBase_WaitEventTimeout(event, XM_INFINITE);
}

int XMBase_DestroyEvent(XMEvent event)
{
    delete event;
    return XM_OK;
}

} // extern "C"

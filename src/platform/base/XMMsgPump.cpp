// The message pump: a queue of copied records and one thread that runs it.
#include "XMBase.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>

struct XMMsgPumpStruct
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<XMPumpMessage> queue;
    bool exiting = false;
};

extern "C" {

int XMBase_CreateMsgPump(XMMsgPump* pump)
{
    if (!pump)
        return XM_INVALID_ARG;
    *pump = new (std::nothrow) XMMsgPumpStruct;
    return *pump ? XM_OK : XM_OUT_OF_MEMORY;
}

int XMBase_RunMsgPump(XMMsgPump pump, XMPumpHandler handler, void* param)
{
    if (!pump || !handler)
        return XM_INVALID_ARG;
    for (;;) {
        XMPumpMessage message;
        {
            std::unique_lock<std::mutex> guard(pump->mutex);
            pump->changed.wait(guard, [pump] { return pump->exiting || !pump->queue.empty(); });
            // What was posted before the exit is still handled.
            if (pump->queue.empty())
                return XM_OK;
            message = pump->queue.front();
            pump->queue.pop_front();
        }
        // Without the lock, so the handler may post to its own pump.
        handler(pump, &message, param);
    }
}

int XMBase_PostPumpMessage(XMMsgPump pump, const XMPumpMessage* message)
{
    if (!pump || !message)
        return XM_INVALID_ARG;
    std::lock_guard<std::mutex> guard(pump->mutex);
    if (pump->exiting)
        return XM_FAILED;
    try {
        pump->queue.push_back(*message);
    } catch (const std::bad_alloc&) {
        return XM_OUT_OF_MEMORY;
    }
    pump->changed.notify_all();
    return XM_OK;
}

int XMBase_ExitMsgPump(XMMsgPump pump)
{
    if (!pump)
        return XM_INVALID_ARG;
    std::lock_guard<std::mutex> guard(pump->mutex);
    pump->exiting = true;
    pump->changed.notify_all();
    return XM_OK;
}

int XMBase_DestroyMsgPump(XMMsgPump pump)
{
    delete pump;
    return XM_OK;
}

} // extern "C"

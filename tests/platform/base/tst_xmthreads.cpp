// Threads, recursive locks, events, the message pump, and time.
#include "TestMain.h"
#include "XMHandles.h"

#include <QElapsedTimer>

#include <atomic>
#include <vector>

namespace {

// Shared by every thread in threadsShareALock; value is only changed while lock is held, so the
// final count shows whether any increment was lost.
struct Counter
{
    XMLock lock = nullptr;
    long value = 0;
};

// Thread body that does 20000 increments, each with the lock entered twice and left twice. Four
// threads give 80000 only if no update is lost, and the test relies on the holder being able to
// enter the lock again.
void addMany(void* param)
{
    auto* c = static_cast<Counter*>(param);
    for (int i = 0; i < 20000; ++i) {
        XMBase_EnterLock(c->lock);
        XMBase_EnterLock(c->lock); // recursive
        ++c->value;
        XMBase_LeaveLock(c->lock);
        XMBase_LeaveLock(c->lock);
    }
}

// The handler pushes to ids and data together, so both vectors keep one entry per handled message,
// in the order handled.
struct PumpLog
{
    std::vector<uint32_t> ids;
    std::vector<void*> data;
    XMMsgPump pump = nullptr;
};

// Handler for XMBase_RunMsgPump, whose last argument arrives here as param. Ids 2000 and 2001
// drive handlerMayPostAndExit; other ids are only recorded.
void recordMessage(XMMsgPump pump, XMPumpMessage* message, void* param)
{
    auto* log = static_cast<PumpLog*>(param);
    log->ids.push_back(message->id);
    log->data.push_back(message->data);
    // A handler may post to its own pump and end it.
    if (message->id == 2000) {
        // The record lives on this stack frame only; pumpCopiesTheRecord shows that posting takes
        // a copy.
        XMPumpMessage again{2001, nullptr};
        XMBase_PostPumpMessage(pump, &again);
    } else if (message->id == 2001) {
        XMBase_ExitMsgPump(pump);
    }
}

// Blocks in the pump until it is told to exit, so closing this thread waits for the pump to end.
void runPump(void* param)
{
    auto* log = static_cast<PumpLog*>(param);
    XMBase_RunMsgPump(log->pump, recordMessage, log);
}

struct Waiter
{
    XMEvent event = nullptr;
    // Atomic because waiter threads increment it while the main thread polls it with QTRY_COMPARE.
    std::atomic<int> woken{0};
};

void waitOnce(void* param)
{
    auto* w = static_cast<Waiter*>(param);
    XMBase_WaitEvent(w->event);
    ++w->woken;
}

} // namespace

class TestXMThreads : public QObject
{
    Q_OBJECT

private slots:
    void threadsShareALock();
    void lockRefusesStrangers();
    void autoResetEventWakesOne();
    void manualResetEventStaysSet();
    void pumpHandlesInOrderUntilExit();
    void pumpCopiesTheRecord();
    void postAfterExitIsRefused();
    void handlerMayPostAndExit();
    void ticksAndIntervals();
    void badArguments();
};

// The total is read only after CloseThread on each thread, which the test expects to wait for that
// thread's end.
void TestXMThreads::threadsShareALock()
{
    Counter c;
    QCOMPARE(XMBase_CreateLock(&c.lock), int(XM_OK));
    xm::LockPtr owner(c.lock);
    std::vector<XMThread> threads(4);
    for (XMThread& t : threads)
        QCOMPARE(XMBase_OpenThread(addMany, &c, &t), int(XM_OK));
    for (XMThread t : threads)
        QCOMPARE(XMBase_CloseThread(t), int(XM_OK));
    QCOMPARE(c.value, 4 * 20000L);
}

// Leaving fails when the lock is not held or is held by another thread, and succeeds for its
// holder.
void TestXMThreads::lockRefusesStrangers()
{
    XMLock raw = nullptr;
    XMBase_CreateLock(&raw);
    xm::LockPtr lock(raw);
    QCOMPARE(XMBase_LeaveLock(raw), int(XM_FAILED)); // not held
    XMBase_EnterLock(raw);
    struct Try
    {
        XMLock lock;
        int rc = -1;
    } attempt{raw};
    XMThread t = nullptr;
    // A captureless lambda converts to a plain function pointer, so it can serve as the thread
    // body.
    XMBase_OpenThread(
        [](void* p) {
            auto* a = static_cast<Try*>(p);
            a->rc = XMBase_LeaveLock(a->lock);
        },
        &attempt, &t);
    XMBase_CloseThread(t);
    QCOMPARE(attempt.rc, int(XM_FAILED));
    QCOMPARE(XMBase_LeaveLock(raw), int(XM_OK));
}

void TestXMThreads::autoResetEventWakesOne()
{
    Waiter w;
    QCOMPARE(XMBase_CreateEvent(0, 0, &w.event), int(XM_OK));
    xm::EventPtr owner(w.event);
    XMThread a = nullptr, b = nullptr;
    XMBase_OpenThread(waitOnce, &w, &a);
    XMBase_OpenThread(waitOnce, &w, &b);
    XMBase_SetEvent(w.event);
    // One waiter wakes even if the set comes before either thread waits, because a set with no
    // waiter stays pending, as the end of this test shows.
    QTRY_COMPARE(w.woken.load(), 1);
    // Each set wakes exactly one waiter.
    XMBase_SetEvent(w.event);
    QTRY_COMPARE(w.woken.load(), 2);
    XMBase_CloseThread(a);
    XMBase_CloseThread(b);
    // Both sets were consumed by the two waiters, so the event is clear and a 10 ms wait times
    // out.
    QCOMPARE(XMBase_WaitEventTimeout(w.event, 10), int(XM_TIMEOUT));
    XMBase_SetEvent(w.event);
    XMBase_SetEvent(w.event); // two sets before a wait count once
    // A zero timeout polls without blocking: the first poll takes the pending set, and the second
    // finds none.
    QCOMPARE(XMBase_WaitEventTimeout(w.event, 0), int(XM_OK));
    QCOMPARE(XMBase_WaitEventTimeout(w.event, 0), int(XM_TIMEOUT));
}

void TestXMThreads::manualResetEventStaysSet()
{
    XMEvent raw = nullptr;
    // This event is created already set. Waits do not clear it; only XMBase_ResetEvent does.
    QCOMPARE(XMBase_CreateEvent(1, 1, &raw), int(XM_OK));
    xm::EventPtr event(raw);
    QCOMPARE(XMBase_WaitEvent(raw), int(XM_OK));
    QCOMPARE(XMBase_WaitEvent(raw), int(XM_OK));
    XMBase_ResetEvent(raw);
    QCOMPARE(XMBase_WaitEventTimeout(raw, 0), int(XM_TIMEOUT));
}

void TestXMThreads::pumpHandlesInOrderUntilExit()
{
    PumpLog log;
    QCOMPARE(XMBase_CreateMsgPump(&log.pump), int(XM_OK));
    xm::MsgPumpPtr owner(log.pump);
    XMThread t = nullptr;
    XMBase_OpenThread(runPump, &log, &t);
    // Message i carries i * 8 as its data, for example 24 for message 3. The pointer is only
    // compared, never dereferenced.
    for (uint32_t i = 1; i <= 500; ++i) {
        XMPumpMessage m{i, reinterpret_cast<void*>(uintptr_t(i * 8))};
        QCOMPARE(XMBase_PostPumpMessage(log.pump, &m), int(XM_OK));
    }
    XMPumpMessage last{1000, nullptr};
    XMBase_PostPumpMessage(log.pump, &last);
    // Exit is requested after id 1000 is queued, yet all 501 messages are handled, so exit lets
    // queued messages run first.
    XMBase_ExitMsgPump(log.pump);
    QCOMPARE(XMBase_CloseThread(t), int(XM_OK)); // returns: the pump ended
    QCOMPARE(log.ids.size(), size_t(501));
    for (uint32_t i = 1; i <= 500; ++i) {
        QCOMPARE(log.ids[i - 1], i);
        QCOMPARE(log.data[i - 1], reinterpret_cast<void*>(uintptr_t(i * 8)));
    }
    QCOMPARE(log.ids[500], 1000u);
}

// The id is changed to 99 after posting and the record leaves scope, yet 7 is what gets handled.
// The pump runs on this thread.
void TestXMThreads::pumpCopiesTheRecord()
{
    PumpLog log;
    XMBase_CreateMsgPump(&log.pump);
    xm::MsgPumpPtr owner(log.pump);
    {
        XMPumpMessage temporary{7, &log};
        XMBase_PostPumpMessage(log.pump, &temporary);
        temporary.id = 99; // the caller's record may change or go at once
    }
    // Exit before the pump even runs: what was posted is still handled.
    XMBase_ExitMsgPump(log.pump);
    QCOMPARE(XMBase_RunMsgPump(log.pump, recordMessage, &log), int(XM_OK));
    QCOMPARE(log.ids, std::vector<uint32_t>{7});
}

void TestXMThreads::postAfterExitIsRefused()
{
    XMMsgPump raw = nullptr;
    XMBase_CreateMsgPump(&raw);
    xm::MsgPumpPtr pump(raw);
    // Once exit has been requested, further posts fail.
    XMBase_ExitMsgPump(raw);
    XMPumpMessage m{1, nullptr};
    QCOMPARE(XMBase_PostPumpMessage(raw, &m), int(XM_FAILED));
}

void TestXMThreads::handlerMayPostAndExit()
{
    PumpLog log;
    XMBase_CreateMsgPump(&log.pump);
    xm::MsgPumpPtr owner(log.pump);
    XMPumpMessage first{2000, nullptr};
    XMBase_PostPumpMessage(log.pump, &first);
    // The pump runs on this thread and returns XM_OK after the handler's own post and exit.
    QCOMPARE(XMBase_RunMsgPump(log.pump, recordMessage, &log), int(XM_OK));
    QCOMPARE(log.ids, (std::vector<uint32_t>{2000, 2001}));
}

void TestXMThreads::ticksAndIntervals()
{
    uint64_t a = 0, b = 0;
    QCOMPARE(XMBase_GetTickCount(&a), int(XM_OK));
    QElapsedTimer timer;
    timer.start();
    // Busy-waits 20 ms; the check allows 0.019 s for rounding and caps the interval at 5 s.
    while (timer.elapsed() < 20) {
    }
    XMBase_GetTickCount(&b);
    double seconds = 0;
    QCOMPARE(XMBase_GetIntervalSeconds(a, b, &seconds), int(XM_OK));
    QVERIFY2(seconds >= 0.019 && seconds < 5.0, qPrintable(QString::number(seconds)));
    // (1000000 - 2500000) gives -1.5 s, so an end before the start yields a negative interval at
    // 1000000 ticks per second.
    XMBase_GetIntervalSeconds(2500000, 1000000, &seconds);
    QCOMPARE(seconds, -1.5);
}

// A null function, lock, event, pump or output pointer each gives XM_INVALID_ARG.
void TestXMThreads::badArguments()
{
    XMThread t = nullptr;
    QCOMPARE(XMBase_OpenThread(nullptr, nullptr, &t), int(XM_INVALID_ARG));
    QCOMPARE(XMBase_EnterLock(nullptr), int(XM_INVALID_ARG));
    QCOMPARE(XMBase_SetEvent(nullptr), int(XM_INVALID_ARG));
    QCOMPARE(XMBase_PostPumpMessage(nullptr, nullptr), int(XM_INVALID_ARG));
    QCOMPARE(XMBase_GetTickCount(nullptr), int(XM_INVALID_ARG));
}

TALOMA_TEST_GUILESS_MAIN(TestXMThreads)
#include "tst_xmthreads.moc"

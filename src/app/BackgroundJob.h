// One piece of long work (an export, a multi-page rotation, a download) on
// a thread of its own, driven from the user-interface thread.
//
// The work is a function run on the worker thread. It asks stopRequested()
// between steps and reports progress through its Control; both are safe
// from the worker. Progress and the result reach the owner as signals on the
// thread the job object lives on (the user-interface thread), in order:
// every progress() before finished(). Progress coalesces: a worker that
// reports faster than the owner takes it delivers the latest value only.
//
// The worker thread is joined on every path: before finished() is emitted,
// in wait(), and in the destructor, which asks the work to stop first. So a
// finished() handler may read whatever the work wrote into its own state.
// A job destroyed while running emits nothing more.
#ifndef TALOMA_BACKGROUNDJOB_H
#define TALOMA_BACKGROUNDJOB_H

#include "XMBase.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

class BackgroundJob : public QObject
{
    Q_OBJECT
public:
    // What the work sees of its job, on the worker thread.
    class Control
    {
    public:
        bool stopRequested() const;
        // done of total steps; note is shown beside the figure (may be empty).
        void progress(int done, int total, const QString& note = QString());

    private:
        friend class BackgroundJob;
        explicit Control(BackgroundJob* job) : m_job(job) {}
        BackgroundJob* m_job;
    };
    // Returns the job's result code (the owner's convention, e.g. XM_OK).
    using Work = std::function<int(Control&)>;

    explicit BackgroundJob(QObject* parent = nullptr);
    ~BackgroundJob() override;
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Starts the work; false when a work is still running (or not yet
    // reported) or the thread could not be made.
    bool start(Work work);
    // Asks the work to stop at its next check. Any thread; idempotent.
    void requestStop();
    bool stopRequested() const;
    // True from start() until finished() has been emitted.
    bool isRunning() const { return m_running; }
    // Waits for the worker thread to end (finished() still comes as a
    // queued signal). User-interface thread only.
    void wait();

signals:
    void progress(int done, int total, const QString& note);
    // stopped: the work ended after requestStop().
    void finished(int result, bool stopped);

private:
    static void threadMain(void* self);
    void run();
    void postProgress(int done, int total, const QString& note);
    void deliverProgress();
    void deliverFinished(int result);
    void join();

    Work m_work;
    XMThread m_thread = nullptr;
    bool m_running = false; // user-interface thread only
    std::atomic<bool> m_stop{false};

    // The latest progress the worker reported, waiting for delivery.
    std::mutex m_progressLock;
    bool m_progressPosted = false;
    int m_done = 0;
    int m_total = 0;
    QString m_note;
};

#endif

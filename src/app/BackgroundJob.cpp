#include "BackgroundJob.h"

#include <QMetaObject>

bool BackgroundJob::Control::stopRequested() const
{
    return m_job->stopRequested();
}

void BackgroundJob::Control::progress(int done, int total, const QString& note)
{
    m_job->postProgress(done, total, note);
}

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob()
{
    // Events already posted for this object die with it, so nothing more is
    // emitted; the work only has to notice the request and end.
    requestStop();
    join();
}

bool BackgroundJob::start(Work work)
{
    if (m_running || !work)
        return false;
    join(); // a finished worker not yet reaped
    m_work = std::move(work);
    m_stop = false;
    {
        std::lock_guard<std::mutex> guard(m_progressLock);
        m_progressPosted = false;
    }
    if (XMBase_OpenThread(&BackgroundJob::threadMain, this, &m_thread) != XM_OK) {
        m_thread = nullptr;
        m_work = nullptr;
        return false;
    }
    m_running = true;
    return true;
}

void BackgroundJob::requestStop()
{
    m_stop = true;
}

bool BackgroundJob::stopRequested() const
{
    return m_stop;
}

void BackgroundJob::wait()
{
    join();
}

void BackgroundJob::join()
{
    if (!m_thread)
        return;
    XMBase_CloseThread(m_thread);
    m_thread = nullptr;
}

void BackgroundJob::threadMain(void* self)
{
    static_cast<BackgroundJob*>(self)->run();
}

void BackgroundJob::run()
{
    Control control(this);
    const int result = m_work(control);
    // Posted after every progress post of this worker, so it arrives last.
    QMetaObject::invokeMethod(
        this, [this, result] { deliverFinished(result); }, Qt::QueuedConnection);
}

void BackgroundJob::postProgress(int done, int total, const QString& note)
{
    std::lock_guard<std::mutex> guard(m_progressLock);
    m_done = done;
    m_total = total;
    m_note = note;
    if (m_progressPosted)
        return; // the pending delivery picks up the newer figures
    m_progressPosted = true;
    QMetaObject::invokeMethod(
        this, [this] { deliverProgress(); }, Qt::QueuedConnection);
}

void BackgroundJob::deliverProgress()
{
    int done, total;
    QString note;
    {
        std::lock_guard<std::mutex> guard(m_progressLock);
        m_progressPosted = false;
        done = m_done;
        total = m_total;
        note = m_note;
    }
    emit progress(done, total, note);
}

void BackgroundJob::deliverFinished(int result)
{
    join();
    m_work = nullptr;
    m_running = false;
    emit finished(result, m_stop);
}

// The background-job helper: order and thread of its reports, stopping, and
// destruction while the work runs.
#include "BackgroundJob.h"
#include "TestMain.h"

#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// Work that runs until asked to stop, noting that it began and ended.
struct EndlessWork
{
    // The counter is shared through a pointer, so the test sees it change while the job's copy of
    // the work runs: 0 before the loop, 1 while looping, 2 after it ends.
    std::shared_ptr<std::atomic<int>> state = std::make_shared<std::atomic<int>>(0);

    BackgroundJob::Work work() const
    {
        // The lambda captures a copy of the shared pointer, not this, so it does not depend on the
        // EndlessWork object itself.
        auto s = state;
        return [s](BackgroundJob::Control& control) {
            *s = 1;
            int step = 0;
            while (!control.stopRequested()) {
                // A total of 0 is passed because the work has no known end.
                control.progress(++step, 0);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            *s = 2;
            // Returning 9 after a stop lets stopsMidWay check that a stopped run still delivers
            // its result.
            return 9;
        };
    }
};

} // namespace

class TestBackgroundJob : public QObject
{
    Q_OBJECT

private slots:
    void reportsArriveInOrderOnTheOwnersThread();
    void stopsMidWay();
    void destroyedWhileRunningJoinsAndEmitsNothing();
    void secondStartRefusedUntilReported();
};

void TestBackgroundJob::reportsArriveInOrderOnTheOwnersThread()
{
    BackgroundJob job;
    QThread* owner = QThread::currentThread();
    QList<int> seen;
    bool offThread = false;
    int resultSeen = -1;
    int progressAfterResult = 0;
    // A failing QCOMPARE inside this lambda returns only from the lambda, but QtTest still records
    // the failure.
    connect(&job, &BackgroundJob::progress, this, [&](int done, int total, const QString& note) {
        offThread |= QThread::currentThread() != owner;
        QCOMPARE(total, 500);
        QCOMPARE(note, QStringLiteral("page %1").arg(done));
        // Counts progress reports that arrive after finished, which must be none.
        if (resultSeen != -1)
            ++progressAfterResult;
        seen << done;
    });
    connect(&job, &BackgroundJob::finished, this, [&](int result, bool stopped) {
        offThread |= QThread::currentThread() != owner;
        QVERIFY(!stopped);
        resultSeen = result;
    });
    QSignalSpy finished(&job, &BackgroundJob::finished);
    QVERIFY(job.start([](BackgroundJob::Control& control) {
        for (int i = 1; i <= 500; ++i)
            control.progress(i, 500, QStringLiteral("page %1").arg(i));
        return 42;
    }));
    QVERIFY(job.isRunning());
    // The spy's wait runs the event loop, and that loop delivers the queued progress and finished
    // signals to this thread.
    QVERIFY(finished.wait(10000));
    QCOMPARE(resultSeen, 42);
    QVERIFY(!offThread);
    QCOMPARE(progressAfterResult, 0);
    // Coalesced, yet never out of order and always ending on the last step.
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.last(), 500);
    // Progress reports may be merged into fewer signals, but each value delivered must be larger
    // than the one before.
    for (int i = 1; i < seen.size(); ++i)
        QVERIFY(seen.at(i) > seen.at(i - 1));
    QVERIFY(!job.isRunning());
}

void TestBackgroundJob::stopsMidWay()
{
    BackgroundJob job;
    EndlessWork endless;
    QSignalSpy finished(&job, &BackgroundJob::finished);
    QSignalSpy progress(&job, &BackgroundJob::progress);
    QVERIFY(job.start(endless.work()));
    // The stop is requested only after the loop is known to be running, so the stop path is what
    // gets tested.
    QTRY_VERIFY(progress.count() > 0);
    job.requestStop();
    QVERIFY(finished.wait(10000));
    QCOMPARE(*endless.state, 2);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 9);
    // The second argument of finished says the run ended because a stop was requested.
    QCOMPARE(finished.at(0).at(1).toBool(), true);
}

void TestBackgroundJob::destroyedWhileRunningJoinsAndEmitsNothing()
{
    auto job = std::make_unique<BackgroundJob>();
    EndlessWork endless;
    int reports = 0;
    QObject receiver;
    connect(job.get(), &BackgroundJob::finished, &receiver, [&] { ++reports; });
    QVERIFY(job->start(endless.work()));
    // The job is destroyed only once the work is inside its loop, so the destructor must stop it
    // and wait for it.
    QTRY_COMPARE(int(*endless.state), 1);
    // Progress is pending in the event queue when the job goes.
    connect(job.get(), &BackgroundJob::progress, &receiver, [&] { ++reports; });
    job.reset();
    // The destructor returned only after the work ended.
    QCOMPARE(int(*endless.state), 2);
    QCoreApplication::processEvents();
    QTest::qWait(50);
    // After the event loop has run, neither the finished nor the queued progress signal reached
    // the receiver.
    QCOMPARE(reports, 0);
}

void TestBackgroundJob::secondStartRefusedUntilReported()
{
    BackgroundJob job;
    EndlessWork endless;
    QSignalSpy finished(&job, &BackgroundJob::finished);
    QVERIFY(job.start(endless.work()));
    // A start is refused while work runs, and the first work keeps running.
    QVERIFY(!job.start([](BackgroundJob::Control&) { return 0; }));
    job.requestStop();
    // wait returns once the work function has returned, before finished has been delivered through
    // the event loop.
    job.wait();
    QCOMPARE(int(*endless.state), 2);
    // Ended, but finished() not yet delivered: still refused.
    QVERIFY(!job.start([](BackgroundJob::Control&) { return 0; }));
    QVERIFY(finished.wait(10000));
    // This work returns 5 only if the stop request from the earlier run was cleared for the new
    // one.
    QVERIFY(
        job.start([](BackgroundJob::Control& control) { return control.stopRequested() ? 1 : 5; }));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.last().at(0).toInt(), 5);
    QCOMPARE(finished.last().at(1).toBool(), false);
}

TALOMA_TEST_GUILESS_MAIN(TestBackgroundJob)
#include "tst_backgroundjob.moc"

// The text-recognition hand-off of a batch scan into a searchable format:
// a message pump of the base layer on a thread of its own, whose handler
// starts the recognition program once per saved file
// ("<program> -filePath=<file>", detached, not waited for).
//
// The main window owns one for the duration of such a scan:
//   start()       when the scan starts working
//   post(file)    for every file the scan has saved and listed
//   requestEnd()  when the scan has finished; the pump handles what was
//                 posted, then its thread calls the threadEnded callback
//                 (on that thread: the window emits the waiting dialog's
//                 ocrFinish() from it, delivered queued)
//   join()        after the waiting dialog has closed: waits for the thread
//                 and destroys the pump.
// The destructor does requestEnd() and join() when they are still due, so
// the thread is joined on every path.
#ifndef TALOMA_OCRHANDOFF_H
#define TALOMA_OCRHANDOFF_H

#include "XMBase.h"

#include <QString>

#include <functional>

class OcrHandOff
{
public:
    // Runs on the pump thread when a program could not be started.
    using StartFailed = std::function<void(const QString& program, const QString& file)>;
    using ThreadEnded = std::function<void()>;

    // program: the recognition program; defaultProgram() in production.
    explicit OcrHandOff(QString program = defaultProgram());
    ~OcrHandOff();
    OcrHandOff(const OcrHandOff&) = delete;
    OcrHandOff& operator=(const OcrHandOff&) = delete;

    // Set before start().
    void setStartFailed(StartFailed callback) { m_startFailed = std::move(callback); }
    void setThreadEnded(ThreadEnded callback) { m_threadEnded = std::move(callback); }

    // Creates the pump and its thread; XM_OK or the base layer's code (then
    // nothing is left open).
    int start();
    bool isRunning() const { return m_thread != nullptr; }
    // Posts {1, copy of file}; on failure the copy is freed here.
    int post(const QString& file);
    // Asks the pump to end once everything posted is handled.
    void requestEnd();
    // Waits for the pump thread and destroys the pump (after requestEnd()).
    void join();

    QString program() const { return m_program; }
    // "RiDOD" in the folder of the running executable.
    static QString defaultProgram();
    // The message id a saved file travels under.
    static constexpr uint32_t kFileMessage = 1;

private:
    static void threadMain(void* param);
    static void handleMessage(XMMsgPump pump, XMPumpMessage* message, void* param);
    void startProgram(const QString& file);

    QString m_program;
    StartFailed m_startFailed;
    ThreadEnded m_threadEnded;
    XMMsgPump m_pump = nullptr;
    XMThread m_thread = nullptr;
    bool m_endRequested = false;
};

#endif

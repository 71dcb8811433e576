#include "OcrHandOff.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

OcrHandOff::OcrHandOff(QString program) : m_program(std::move(program)) {}

OcrHandOff::~OcrHandOff()
{
    if (m_pump) {
        requestEnd();
        join();
    }
}

QString OcrHandOff::defaultProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/RiDOD");
}

int OcrHandOff::start()
{
    // A second start while a pump exists does nothing and reports success.
    if (m_pump)
        return XM_OK;
    if (const int rc = XMBase_CreateMsgPump(&m_pump); rc != XM_OK) {
        m_pump = nullptr;
        return rc;
    }
    // Cleared before the thread opens, so post accepts files as soon as start returns.
    m_endRequested = false;
    // When the thread cannot open, the pump is destroyed too, so a later start begins from
    // scratch.
    if (const int rc = XMBase_OpenThread(&OcrHandOff::threadMain, this, &m_thread); rc != XM_OK) {
        m_thread = nullptr;
        XMBase_DestroyMsgPump(m_pump);
        m_pump = nullptr;
        return rc;
    }
    return XM_OK;
}

int OcrHandOff::post(const QString& file)
{
    // Files are refused before start and after requestEnd, until join resets the state.
    if (!m_pump || m_endRequested)
        return XM_INVALID_ARG;
    auto* copy = new QString(file);
    const XMPumpMessage message{kFileMessage, copy};
    const int rc = XMBase_PostPumpMessage(m_pump, &message);
    // Ownership of the copy passes to handleMessage only when posting succeeds; otherwise it is
    // freed here.
    if (rc != XM_OK)
        delete copy;
    return rc;
}

void OcrHandOff::requestEnd()
{
    if (!m_pump || m_endRequested)
        return;
    m_endRequested = true;
    XMBase_ExitMsgPump(m_pump);
}

void OcrHandOff::join()
{
    // join is the only place that resets m_endRequested, so after requestEnd the hand-off can
    // start again only once join has run.
    if (m_thread) {
        XMBase_CloseThread(m_thread);
        m_thread = nullptr;
    }
    if (m_pump) {
        XMBase_DestroyMsgPump(m_pump);
        m_pump = nullptr;
    }
    m_endRequested = false;
}

void OcrHandOff::threadMain(void* param)
{
    auto* self = static_cast<OcrHandOff*>(param);
    XMBase_RunMsgPump(self->m_pump, &OcrHandOff::handleMessage, self);
    // Runs once the pump has returned from RunMsgPump, still on the pump thread.
    if (self->m_threadEnded)
        self->m_threadEnded();
}

void OcrHandOff::handleMessage(XMMsgPump, XMPumpMessage* message, void* param)
{
    if (message->id != kFileMessage)
        return;
    auto* file = static_cast<QString*>(message->data);
    static_cast<OcrHandOff*>(param)->startProgram(*file);
    delete file;
}

void OcrHandOff::startProgram(const QString& file)
{
    const QString argument = QStringLiteral("-filePath=%1").arg(file);
    // A detached start forks before it executes, so on some systems it reports
    // success for a program that is not there; ask the file system first.
    if (QFileInfo(m_program).isExecutable() && QProcess::startDetached(m_program, {argument}))
        return;
    XMBase_WriteInfo(2, "the recognition program %s could not be started for %s",
                     m_program.toUtf8().constData(), file.toUtf8().constData());
    // Called on the pump thread for each file whose program did not start; the next posted file is
    // tried again.
    if (m_startFailed)
        m_startFailed(m_program, file);
}

#include "DeviceUserMgr.h"

#include "DeviceUser.h"

#include <QWidget>

DeviceUserMgr::DeviceUserMgr(const QString& password, QWidget* mainWindow)
    : m_mainWindow(mainWindow), m_password(password)
{
    qRegisterMetaType<DeviceUser*>();
    XMTwain_CreateDSM(mainWindow ? uintptr_t(mainWindow->winId()) : 0, &m_dsm);
}

DeviceUserMgr::~DeviceUserMgr()
{
    joinWorker();
    // A device found after the last delivery was queued has nobody to own it.
    if (m_foundDs)
        XMTwain_CloseDS(m_foundDs);
    if (m_dsm)
        XMTwain_DestroyDSM(m_dsm);
}

DeviceUser* DeviceUserMgr::wrap(XMTwainDS ds)
{
    return ds ? new DeviceUser(m_mainWindow, ds, m_password) : nullptr;
}

DeviceUser* DeviceUserMgr::openDefaultDevice()
{
    XMTwainDS ds = nullptr;
    if (m_dsm)
        XMTwain_OpenDefaultDS(m_dsm, &ds);
    return wrap(ds);
}

DeviceUser* DeviceUserMgr::openSelectedDevice()
{
    XMTwainDS ds = nullptr;
    if (m_dsm)
        XMTwain_OpenSelectedDSEx(m_dsm, &ds);
    return wrap(ds);
}

DeviceUser* DeviceUserMgr::openDeviceByName(const QString& name)
{
    XMTwainDS ds = nullptr;
    if (m_dsm)
        XMTwain_OpenDSByName(m_dsm, name.toUtf8().constData(), &ds);
    return wrap(ds);
}

bool DeviceUserMgr::isSearching() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_searching;
}

void DeviceUserMgr::openDefaultDeviceAsync()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_searching)
            return;
        m_searching = true;
    }
    joinWorker(); // the previous search has delivered; its thread is ending
    m_worker = std::thread(&DeviceUserMgr::searchDefault, this);
}

// Worker thread. The manager outlives it (the destructor joins), so the
// queued call below either runs on a live manager or is dropped with it;
// the found handle waits in m_foundDs either way, and the destructor closes
// it if it was never delivered.
void DeviceUserMgr::searchDefault()
{
    XMTwainDS ds = nullptr;
    if (m_dsm)
        XMTwain_OpenDefaultDS(m_dsm, &ds);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_foundDs = ds;
    }
    QMetaObject::invokeMethod(this, &DeviceUserMgr::deliverDefault, Qt::QueuedConnection);
}

void DeviceUserMgr::deliverDefault()
{
    XMTwainDS ds = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ds = m_foundDs;
        m_foundDs = nullptr;
        m_searching = false;
    }
    joinWorker();
    DeviceUser* device = wrap(ds);
    if (device && receivers(SIGNAL(defaultDeviceOpened(DeviceUser*))) == 0) {
        delete device;
        device = nullptr;
    }
    emit defaultDeviceOpened(device);
}

void DeviceUserMgr::joinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

// The connection to the scanner layer's device manager: opens devices and
// wraps each in a DeviceUser (owned by the caller).
//
// Used on the user-interface thread. Finding the default device can take
// seconds (network back-ends), so openDefaultDeviceAsync() runs it on a
// worker thread and hands the result back through the event loop.
//
// The worker is a std::thread joined on every path: when the result has been
// delivered, when another search starts, and in the destructor. The layer
// offers no way to interrupt a device search, so a manager destroyed while
// one runs waits for it; the main window is destroyed only after it has
// closed (and is off the screen), so the operator never sees that wait.
// Detaching instead would let the search outlive the manager's device
// manager handle and the process's shutdown, which is worse than waiting.
#ifndef TALOMA_DEVICEUSERMGR_H
#define TALOMA_DEVICEUSERMGR_H

#include "XMTwain.h"

#include <QObject>
#include <QString>

#include <mutex>
#include <thread>

class DeviceUser;
class QWidget;

class DeviceUserMgr : public QObject
{
    Q_OBJECT

public:
    DeviceUserMgr(const QString& password, QWidget* mainWindow);
    ~DeviceUserMgr() override;
    DeviceUserMgr(const DeviceUserMgr&) = delete;
    DeviceUserMgr& operator=(const DeviceUserMgr&) = delete;

    // Null when no device opens. Blocks while the layer searches.
    DeviceUser* openDefaultDevice();
    // Shows the layer's device chooser (modal); null when cancelled or when
    // the chosen device does not open.
    DeviceUser* openSelectedDevice();
    // By the layer's device name ("virtual:TalomaScan", "test:0"); null when
    // it does not open.
    DeviceUser* openDeviceByName(const QString& name);

    // Starts the default-device search on a worker thread and returns at
    // once; defaultDeviceOpened() follows through the event loop. A search
    // already running is left to finish and this call does nothing.
    void openDefaultDeviceAsync();
    bool isSearching() const;

signals:
    // On the user-interface thread, always once per openDefaultDeviceAsync()
    // that started a search: the opened device (the receiver owns it) or null
    // when none opened. With no receiver connected the device is closed.
    void defaultDeviceOpened(DeviceUser* device);

private:
    DeviceUser* wrap(XMTwainDS ds);
    void searchDefault();
    void deliverDefault();
    void joinWorker();

    QWidget* m_mainWindow;
    XMTwainDSM m_dsm = nullptr;
    QString m_password;

    mutable std::mutex m_mutex; // guards the two fields below
    bool m_searching = false;
    XMTwainDS m_foundDs = nullptr; // found by the worker, not yet delivered
    std::thread m_worker;
};

#endif

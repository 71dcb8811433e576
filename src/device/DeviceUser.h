// One open scanner: starts and stops scans, shows the device's settings,
// signs the administrator in and out on the device and exports its logs.
//
// Created on the user-interface thread by DeviceUserMgr and owned by the
// caller, who deletes it to close the device (a running scan is cancelled and
// waited for by the scanner layer).
//
// Threads: the scanner layer calls back on a thread of its own. newImage() is
// emitted there; a receiver connected directly runs on that thread while the
// layer waits, which keeps the XMImage valid (it belongs to the layer: copy
// or save it, never destroy it). scanWorkingEvent(), scanProblem() and
// scanFinishEvent() are emitted on that thread too and are meant to be
// received queued, so they arrive behind anything a direct receiver of
// newImage() posted. stopScan() may be called from any thread.
#ifndef TALOMA_DEVICEUSER_H
#define TALOMA_DEVICEUSER_H

#include "XMTwain.h"

#include <QObject>
#include <QString>

class QWidget;

class DeviceUser : public QObject
{
    Q_OBJECT

public:
    DeviceUser(QWidget* mainWindow, XMTwainDS ds, const QString& password);
    ~DeviceUser() override;
    DeviceUser(const DeviceUser&) = delete;
    DeviceUser& operator=(const DeviceUser&) = delete;

    QString name() const;
    int customInfo(XMTwainDeviceCustomInfo* info) const;
    int login(const QString& password);
    int logout();
    int clearRollerCount();
    // Ask for a target file, then write the log there. The chosen path, or
    // "Fail" when the device could not write it, or "" when the operator
    // cancelled the file dialog (nothing is written then).
    QString exportDeviceLog();
    QString exportDriverLog();

    // The device's own settings dialog, without scanning (modal).
    void showSettings();
    // Return at once; the scan runs on the layer's thread. The layer's
    // result: non-zero when the scan could not start (no events follow then).
    int startScan();
    int startSingleScan();
    // Cancels a running scan: pages already delivered stay delivered and
    // scanFinishEvent() follows. Harmless when idle.
    void stopScan();

    XMTwainDS handle() const { return m_ds; }
    QString password() const { return m_password; }

    // True for the results the operator must hear about: the device, not
    // the operator, ended the scan. A feeder that was empty from the start
    // counts; one that ran empty after pages is the normal end.
    static bool isDeviceProblem(int result, int pagesDelivered);

signals:
    void newImage(void* image);
    void scanFinishEvent();
    void scanWorkingEvent();
    // The scan ended with a device problem (an XMTWAIN_* code); emitted on
    // the layer's thread just before scanFinishEvent().
    void scanProblem(int code);

private:
    using LogWriter = int (*)(XMTwainDS, const char*);
    QString exportLog(LogWriter writer);
    uintptr_t windowId() const;

    static void eventCallback(XMTwainDS ds, int32_t event, void* param);
    static void imageCallback(XMTwainDS ds, XMImage image, void* param);

    QWidget* m_mainWindow;
    XMTwainDS m_ds;
    QString m_password;
};

#endif

// The scanner: the device manager, the default device opened in the
// background at start, selecting a device, its settings, stopping a scan and
// the device's problems told to the operator.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "DeviceUser.h"
#include "DeviceUserMgr.h"
#include "Dialog_WaitingOcr.h"
#include "OcrHandOff.h"
#include "ResultText.h"
#include "ScanPageSink.h"
#include "ServiceLibrary.h"
#include "Widget_StatusBar.h"
#include "XMBase.h"

#include <QMessageBox>

// The search for the default device may take seconds (network back-ends);
// the window shows at once and the device joins when it is found.
void MainWindow::createDeviceManager()
{
    // Devices get no password: the driver is signed in only when the
    // administrator signs in, with the password typed then.
    m_deviceMgr = new DeviceUserMgr(QString(), this);
    connect(m_deviceMgr, &DeviceUserMgr::defaultDeviceOpened, this,
            &MainWindow::on_defaultDeviceOpened);
    m_awaitingDefaultDevice = true;
    m_deviceMgr->openDefaultDeviceAsync();
}

void MainWindow::on_defaultDeviceOpened(DeviceUser* device)
{
    const bool wanted = m_awaitingDefaultDevice && !m_device;
    m_awaitingDefaultDevice = false;
    if (!device)
        return;
    if (!wanted) {
        delete device; // the operator chose meanwhile
        return;
    }
    // Whatever the status bar said since the start (a failed save...) is
    // newer news than a device found in the background.
    const bool announce = m_statusBar->statusText() == selectDevicePrompt();
    setDevice(device, announce);
}

QString MainWindow::selectDevicePrompt() const
{
    return tr("Please go to 'Menu Bar ->Scan' to select a device");
}

void MainWindow::setDevice(DeviceUser* device, bool announce)
{
    m_device = device;
    const QString name = device->name();
    XMBase_WriteInfo(2, "device open: %s", name.toUtf8().constData());
    if (announce)
        m_statusBar->setStatusInfo(tr("Device %1 is open").arg(name), false);
    connect(device, &DeviceUser::newImage, this, &MainWindow::on_newImage, Qt::DirectConnection);
    connect(device, &DeviceUser::scanWorkingEvent, this, &MainWindow::on_scanWorkingEvent,
            Qt::QueuedConnection);
    connect(device, &DeviceUser::scanFinishEvent, this, &MainWindow::on_scanFinishEvent,
            Qt::QueuedConnection);
    connect(device, &DeviceUser::scanProblem, this, &MainWindow::on_scanProblem,
            Qt::QueuedConnection);
    on_itemSelectingChanged();
}

void MainWindow::releaseDevice()
{
    if (!m_device)
        return;
    m_device->disconnect(this);
    delete m_device;
    m_device = nullptr;
}

void MainWindow::on_act_selectDevice_triggered()
{
    if (m_scanning)
        return;
    if (m_signedIn) {
        m_signedIn = false;
        m_service->postUserLogoutInfo(appName(), brandName());
    }
    m_awaitingDefaultDevice = false;
    if (m_device) {
        m_device->logout();
        releaseDevice();
        m_statusBar->setStatusInfo(tr("Please go to 'Menu Bar ->Scan' to select a device"), false);
        on_itemSelectingChanged();
    }
    if (DeviceUser* device = m_deviceMgr->openSelectedDevice())
        setDevice(device, true);
    else
        on_itemSelectingChanged(); // signed out, perhaps without a device to close
}

void MainWindow::on_act_scannerSettings_triggered()
{
    if (m_device && !m_scanning)
        m_device->showSettings();
}

void MainWindow::on_act_stopScan_triggered()
{
    if (!m_device || !m_scanning)
        return;
    XMBase_WriteInfo(2, "scan stopped by the operator");
    m_statusBar->setStatusInfo(tr("Stopping the scan..."), false);
    m_device->stopScan();
}

void MainWindow::on_scanProblem(int code)
{
    m_scanProgress.deviceProblem(code);
    const QString text = tr("The scanner stopped: %1").arg(resultCodeText(code));
    XMBase_WriteInfo(2, "scan ended by a device problem: code=%d", code);
    m_statusBar->setStatusInfo(text, true);
}

// Constructor step: the page sink, the scan signals, the scheme box and the
// device manager with the background search for the default device.
void MainWindow::wireScanning()
{
    m_pageSink = std::make_unique<ScanPageSink>();
    // Called on the device's thread for pages and on this thread when a
    // scan's last multi-page file closes; the connection queues as needed.
    m_pageSink->setFileReady([this](const QString& file) { emit post_new_image(file); });
    connect(this, &MainWindow::post_new_image, this, &MainWindow::on_post_new_image);
    connect(this, &MainWindow::scanPageHandled, this, &MainWindow::on_scanPageHandled,
            Qt::QueuedConnection);
    connect(this, &MainWindow::ocrStartFailed, this, &MainWindow::on_ocrStartFailed,
            Qt::QueuedConnection);
    connect(m_actAcquireIntoTool, &QAction::triggered, this, &MainWindow::on_AcquireInto2);
    loadSchemeBox(false);
    createDeviceManager();
}

// Destructor step: the device goes first (a running scan is cancelled and
// waited for, its pages no longer reach this window), then what the scan
// used, then the manager.
void MainWindow::releaseScanning()
{
    releaseDevice();
    m_ocrHandOff.reset();
    delete m_waitingOcr;
    m_waitingOcr = nullptr;
    if (m_pageSink) {
        m_pageSink->setFileReady({}); // an open multi-page file is still closed
        m_pageSink.reset();
    }
    delete m_deviceMgr;
    m_deviceMgr = nullptr;
}

// The log manager and the scanner's maintenance: its device and driver logs
// and its roller counter.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "DeviceUser.h"
#include "Dialog_LogManager.h"
#include "ResultText.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

void MainWindow::on_act_log_triggered()
{
    // The log manager opens only for a signed-in user.
    if (!m_signedIn)
        return;
    Dialog_LogManager dialog(this);
    // The flags leave a title bar with a close button only.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    dialog.exec();
}

void MainWindow::on_act_device_log_triggered()
{
    // The device log is refused during a scan; the driver log below is not.
    if (m_signedIn && !m_scanning)
        showScannerLog(&DeviceUser::exportDeviceLog);
}

void MainWindow::on_act_driver_log_triggered()
{
    if (m_signedIn)
        showScannerLog(&DeviceUser::exportDriverLog);
}

// exportLog is the DeviceUser member that writes the log. An empty result means cancelled, the
// literal "Fail" means unsupported, and any other result is a path opened in the desktop's default
// viewer.
void MainWindow::showScannerLog(QString (DeviceUser::*exportLog)())
{
    if (!m_device)
        return;
    const QString file = (m_device->*exportLog)();
    if (file.isEmpty())
        return; // the operator cancelled
    if (file == QLatin1String("Fail")) {
        QMessageBox::information(this, tr("tips"), tr("The device does not support this operation"),
                                 QMessageBox::Ok);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void MainWindow::on_act_clearRoller_triggered()
{
    if (!m_signedIn)
        return;
    const auto answer = QMessageBox::question(this, tr("confirm operation"),
                                              tr("are you sure to clear the roller count?"),
                                              QMessageBox::Yes | QMessageBox::No);
    // The question is asked before the device is checked, so with no device the operator confirms
    // and nothing happens.
    if (answer != QMessageBox::Yes || !m_device)
        return;
    const int rc = m_device->clearRollerCount();
    // Zero means the count was cleared; any other code is shown through resultCodeText.
    if (rc == 0)
        QMessageBox::information(this, tr("tips"), tr("Roller scanned count has been set to 0."),
                                 QMessageBox::Ok);
    else
        QMessageBox::information(this, tr("tips"),
                                 tr("Roller scanned count reset failed.") + QLatin1Char('\n') +
                                     resultCodeText(rc),
                                 QMessageBox::Ok);
}

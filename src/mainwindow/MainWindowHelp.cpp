// The help menu's feedback form, help manual and about box.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "AboutText.h"
#include "DeviceUser.h"
#include "Dialog_Feedback.h"
#include "Dialog_ServiceSettings.h"
#include "ProgramVersion.h"
#include "ServiceLibrary.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include <cstring>

void MainWindow::on_act_feedback_triggered()
{
    Dialog_Feedback dialog(m_service.get(), this);
    dialog.exec();
}

void MainWindow::on_act_help_triggered()
{
    const QString manual = AboutText::helpManual(QCoreApplication::applicationDirPath(),
                                                 m_language == QLatin1String("chinese"));
    if (manual.isEmpty()) {
        QMessageBox::warning(this, tr("Error"),
                             tr("Document missing! It would be deleted or renamed."));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(manual));
}

// Those looking for the program's version find it here, with or without a
// scanner; the driver's details follow when one is open.
void MainWindow::on_act_about_triggered()
{
    const QString program = tr("TalomaScan");
    XMTwainDeviceCustomInfo info;
    std::memset(&info, 0, sizeof info);
    const bool haveDriver = m_device && m_device->customInfo(&info) == XM_OK;
    if (m_device && !haveDriver)
        XMBase_WriteInfo(2, "about: no driver information");
    QMessageBox::about(this, tr("about %1").arg(program),
                       AboutText::build(program, programVersion(), haveDriver ? &info : nullptr));
}

// The service library reads its settings when it starts; it is started
// afresh so a new address or consent takes effect at once.
void MainWindow::on_act_onlineService_triggered()
{
    Dialog_ServiceSettings dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_service.reset();
    m_service = std::make_unique<ServiceLibrary>(m_serviceFolder);
}

// The administrator account: signing in and out, and changing the password.
// The password typed is checked against the stored hash and handed to the
// scanner's driver once; it is never logged or shown.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "AdminPassword.h"
#include "DeviceUser.h"
#include "Dialog_Admin.h"
#include "Dialog_PasswordChange.h"
#include "ResultText.h"
#include "ServiceLibrary.h"
#include "Widget_StatusBar.h"
#include "XMBase.h"

#include <QMessageBox>

void MainWindow::on_act_signIn_triggered()
{
    if (m_signedIn)
        return;
    // A password still in the old reversible form is replaced by its hash
    // by the check itself, at the first sign-in that matches it.
    Dialog_Admin dialog(&AdminPassword::signIn, this);
    m_signedIn = dialog.exec() == QDialog::Accepted;
    on_itemSelectingChanged();
    if (!m_signedIn)
        return;
    XMBase_WriteInfo(2, "administrator signed in");
    if (m_device) {
        const int rc = m_device->login(dialog.password());
        if (rc != XM_OK)
            m_statusBar->setStatusInfo(tr("Scanner sign-in: %1").arg(resultCodeText(rc)), true);
    }
    m_service->postUserLoginInfo(appName(), brandName());
}

void MainWindow::on_act_signOut_triggered()
{
    if (!m_signedIn)
        return;
    const auto answer = QMessageBox::question(nullptr, tr("Question"),
                                              tr("Sure to sign out administrator account?"),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Only now: answering No keeps the administrator and the driver signed
    // in together.
    if (m_device)
        m_device->logout();
    m_signedIn = false;
    XMBase_WriteInfo(2, "administrator signed out");
    on_itemSelectingChanged();
    m_service->postUserLogoutInfo(appName(), brandName());
}

void MainWindow::on_act_passwordChange_triggered()
{
    if (!m_signedIn)
        return;
    Dialog_PasswordChange dialog(&AdminPassword::matches, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!AdminPassword::store(dialog.newPassword())) {
        XMBase_WriteInfo(2, "administrator password not stored");
        QMessageBox::warning(this, tr("Warning"),
                             tr("The new password could not be stored. The old password is "
                                "still in force."),
                             QMessageBox::Ok);
        return;
    }
    XMBase_WriteInfo(2, "administrator password changed");
    m_statusBar->setStatusInfo(tr("Password changed."), false);
}

/*
 * Runs the administrator sign-in dialog. The typed text goes to the check given at construction,
 * and the dialog accepts only when that check exists and returns true. Otherwise it warns and
 * stays open for another try.
 */
#include "Dialog_Admin.h"
#include "ui_Dialog_Admin.h"

#include <QMessageBox>
#include <QPixmap>

Dialog_Admin::Dialog_Admin(PasswordCheck check, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_Admin), m_check(std::move(check))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    ui->lineEdit->setPlaceholderText(tr("Type password"));
    const QPixmap icon(QStringLiteral(":images/image_rsc/statusbar/statusBar_admin.png"));
    if (!icon.isNull())
        ui->lab_adminIcon->setPixmap(icon.scaled(ui->lab_adminIcon->maximumSize(),
                                                 Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

Dialog_Admin::~Dialog_Admin()
{
    delete ui;
}

QString Dialog_Admin::password() const
{
    return ui->lineEdit->text();
}

void Dialog_Admin::on_btn_signIn_clicked()
{
    // A missing check refuses every password instead of accepting it.
    if (m_check && m_check(ui->lineEdit->text())) {
        accept();
        return;
    }
    QMessageBox::warning(this, tr("Warning"), tr("Password incorrect. Please try again."),
                         QMessageBox::Ok);
}

void Dialog_Admin::on_btn_cancel_clicked()
{
    reject();
}

void Dialog_Admin::on_cbtn_showPassword_toggled(bool checked)
{
    ui->lineEdit->setEchoMode(checked ? QLineEdit::Normal : QLineEdit::Password);
}

void Dialog_Admin::on_lineEdit_textChanged(const QString& text)
{
    // Emptying the field disables the button, so after an edit an empty password never reaches the
    // check.
    ui->btn_signIn->setEnabled(!text.isEmpty());
}

/*
 * Runs the password-change dialog. Each of the three fields is capped at kMaximumLength characters
 * and filtered by a validator built from allowedPattern(). OK is enabled by length alone. Clicking
 * it checks the old password with the given check, then checks that the new and confirm fields
 * agree, and only then stores the new password for newPassword() and accepts. A keystroke the
 * validator refuses shows a tooltip under its field.
 */
#include "Dialog_PasswordChange.h"
#include "ui_Dialog_PasswordChange.h"

#include <QMessageBox>
#include <QRegExpValidator>
#include <QToolTip>

Dialog_PasswordChange::Dialog_PasswordChange(PasswordCheck checkOld, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_PasswordChange), m_checkOld(std::move(checkOld))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    ui->lineEdit_oldPassword->setPlaceholderText(tr("Type old password"));
    ui->lineEdit_newPassword->setPlaceholderText(tr("Type new password"));
    ui->lineEdit_confirmPassword->setPlaceholderText(tr("Retype new password"));
    m_fields = {ui->lineEdit_oldPassword, ui->lineEdit_newPassword, ui->lineEdit_confirmPassword};
    const QRegExp allowed(allowedPattern(), Qt::CaseSensitive);
    for (QLineEdit* field : m_fields) {
        field->setMaxLength(kMaximumLength);
        // Each validator is parented to its field, which deletes it. A refused keystroke emits
        // inputRejected, which the matching slot turns into showRefusal.
        field->setValidator(new QRegExpValidator(allowed, field));
    }
}

Dialog_PasswordChange::~Dialog_PasswordChange()
{
    delete ui;
}

QString Dialog_PasswordChange::allowedPattern()
{
    return QStringLiteral("[a-zA-Z0-9!@#%^&*()_]+$");
}

void Dialog_PasswordChange::on_btn_ok_clicked()
{
    // The old password is checked first. Without a check, no change is ever accepted.
    if (!m_checkOld || !m_checkOld(ui->lineEdit_oldPassword->text())) {
        QMessageBox::warning(this, tr("Warning"), tr("Old password incorrect.\nPlease try again."),
                             QMessageBox::Ok);
        return;
    }
    if (ui->lineEdit_newPassword->text() != ui->lineEdit_confirmPassword->text()) {
        QMessageBox::warning(this, tr("Warning"),
                             tr("New password and confirm password are not matched.\nPlease "
                                "make sure the two passwords are the same."),
                             QMessageBox::Ok);
        return;
    }
    // Set only after both checks pass, so newPassword() stays empty after a refusal or a cancel.
    m_newPassword = ui->lineEdit_newPassword->text();
    accept();
}

void Dialog_PasswordChange::on_btn_cancel_clicked()
{
    reject();
}

void Dialog_PasswordChange::on_cbtn_showPassword_toggled(bool checked)
{
    // PasswordEchoOnEdit shows the characters only while a field is being edited, unlike the
    // Password mode of the sign-in dialog.
    for (QLineEdit* field : m_fields)
        field->setEchoMode(checked ? QLineEdit::Normal : QLineEdit::PasswordEchoOnEdit);
}

void Dialog_PasswordChange::on_lineEdit_oldPassword_textChanged(const QString& text)
{
    updateOk(text);
}

void Dialog_PasswordChange::on_lineEdit_newPassword_textChanged(const QString& text)
{
    updateOk(text);
}

void Dialog_PasswordChange::on_lineEdit_confirmPassword_textChanged(const QString& text)
{
    updateOk(text);
}

void Dialog_PasswordChange::on_lineEdit_oldPassword_inputRejected()
{
    showRefusal(ui->lineEdit_oldPassword);
}

void Dialog_PasswordChange::on_lineEdit_newPassword_inputRejected()
{
    showRefusal(ui->lineEdit_newPassword);
}

void Dialog_PasswordChange::on_lineEdit_confirmPassword_inputRejected()
{
    showRefusal(ui->lineEdit_confirmPassword);
}

void Dialog_PasswordChange::updateOk(const QString& changed)
{
    // The field just edited is tested along with the new and confirm fields. The old field's
    // length counts only when it is the one edited. For example, typing an 8-character new
    // password after a 3-character old one enables OK if the confirm field already holds 8 or
    // more.
    ui->btn_ok->setEnabled(changed.size() >= kMinimumLength &&
                           ui->lineEdit_newPassword->text().size() >= kMinimumLength &&
                           ui->lineEdit_confirmPassword->text().size() >= kMinimumLength);
}

void Dialog_PasswordChange::showRefusal(QLineEdit* field)
{
    // The tooltip is placed at the field's lower left corner, mapped to screen coordinates.
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())),
                       tr("Password only allowed to use numbers, English and special characters."),
                       field);
}

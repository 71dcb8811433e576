// Changes the administrator password: the old one (checked with the given
// check), the new one twice. Built on the caller's stack, run with exec();
// accepted only when the old password is right and both new fields agree,
// then newPassword() is the new password. Writes no settings itself.
// User-interface thread.
#ifndef TALOMA_DIALOG_PASSWORDCHANGE_H
#define TALOMA_DIALOG_PASSWORDCHANGE_H

#include <QDialog>

#include <functional>

class QLineEdit;

namespace Ui {
class Dialog_PasswordChange;
}

class Dialog_PasswordChange : public QDialog
{
    Q_OBJECT

public:
    using PasswordCheck = std::function<bool(const QString& typed)>;

    explicit Dialog_PasswordChange(PasswordCheck checkOld, QWidget* parent = nullptr);
    ~Dialog_PasswordChange() override;

    QString newPassword() const { return m_newPassword; }

    // The characters a password may hold, and the length it needs.
    static QString allowedPattern();
    static constexpr int kMinimumLength = 8;
    static constexpr int kMaximumLength = 20;

private slots:
    void on_btn_ok_clicked();
    void on_btn_cancel_clicked();
    void on_cbtn_showPassword_toggled(bool checked);
    void on_lineEdit_oldPassword_textChanged(const QString& text);
    void on_lineEdit_newPassword_textChanged(const QString& text);
    void on_lineEdit_confirmPassword_textChanged(const QString& text);
    void on_lineEdit_oldPassword_inputRejected();
    void on_lineEdit_newPassword_inputRejected();
    void on_lineEdit_confirmPassword_inputRejected();

private:
    void updateOk(const QString& changed);
    void showRefusal(QLineEdit* field);

    Ui::Dialog_PasswordChange* ui;
    PasswordCheck m_checkOld;
    QString m_newPassword;
    QList<QLineEdit*> m_fields;
};

#endif

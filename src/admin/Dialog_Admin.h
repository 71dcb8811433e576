// Signs the administrator in: asks for the password and checks it with the
// given check (which knows how the password is stored), so the dialog never
// holds the password in force. Built on the caller's stack, run with exec();
// accepted only with the right password. User-interface thread.
#ifndef TALOMA_DIALOG_ADMIN_H
#define TALOMA_DIALOG_ADMIN_H

#include <QDialog>

#include <functional>

namespace Ui {
class Dialog_Admin;
}

class Dialog_Admin : public QDialog
{
    Q_OBJECT

public:
    using PasswordCheck = std::function<bool(const QString& typed)>;

    explicit Dialog_Admin(PasswordCheck check, QWidget* parent = nullptr);
    ~Dialog_Admin() override;

    // What was typed; after acceptance the right password, which signs the
    // scanner's driver in too. Not kept anywhere else.
    QString password() const;

private slots:
    void on_btn_signIn_clicked();
    void on_btn_cancel_clicked();
    void on_cbtn_showPassword_toggled(bool checked);
    void on_lineEdit_textChanged(const QString& text);

private:
    Ui::Dialog_Admin* ui;
    PasswordCheck m_check;
};

#endif

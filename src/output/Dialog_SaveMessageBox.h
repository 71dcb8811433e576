// Asks whether the modified page is to be saved before another one is shown.
// Built on the main window's stack and run with exec(); then getChoice():
//   0 "Yes" (accepted), 1 save and do not ask again (accepted),
//   2 "No" (rejected) - also when the box is closed without a button.
// User-interface thread.
#ifndef TALOMA_DIALOG_SAVEMESSAGEBOX_H
#define TALOMA_DIALOG_SAVEMESSAGEBOX_H

#include <QDialog>

namespace Ui {
class Dialog_SaveMessageBox;
}

class Dialog_SaveMessageBox : public QDialog
{
    Q_OBJECT

public:
    enum Choice
    {
        Save = 0,
        SaveAndStopAsking = 1,
        DoNotSave = 2
    };

    explicit Dialog_SaveMessageBox(QWidget* parent = nullptr);
    ~Dialog_SaveMessageBox() override;

    int getChoice() const { return m_choice; }

private slots:
    void on_pbtn_yes_clicked();
    void on_pbtn_yesToAll_clicked();
    void on_pbtn_No_clicked();

private:
    Ui::Dialog_SaveMessageBox* ui;
    int m_choice = DoNotSave;
};

#endif

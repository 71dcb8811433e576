// Asks for one non-empty text (a scheme name). The text is returned exactly
// as typed, spaces included. Built on the caller's stack and run with exec();
// user-interface thread.
#ifndef TALOMA_DIALOG_INPUT_H
#define TALOMA_DIALOG_INPUT_H

#include <QDialog>

namespace Ui {
class Dialog_Input;
}

class Dialog_Input : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog_Input(QWidget* parent = nullptr);
    ~Dialog_Input() override;

    // Puts text in the field, selected, so typing replaces it.
    void setText(const QString& text);
    QString text() const;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    Ui::Dialog_Input* ui;
};

#endif

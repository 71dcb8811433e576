/*
 * The OK button accepts only a non-empty text; otherwise it shows a notice and keeps the dialog
 * open. The other button rejects.
 */
#include "Dialog_Input.h"
#include "ui_Dialog_Input.h"

#include <QMessageBox>

Dialog_Input::Dialog_Input(QWidget* parent) : QDialog(parent), ui(new Ui::Dialog_Input)
{
    ui->setupUi(this);
    // Replaces the default flags, so the title bar asks only for a close button.
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("configuration scheme name change"));
}

Dialog_Input::~Dialog_Input()
{
    delete ui;
}

void Dialog_Input::setText(const QString& text)
{
    ui->lineEdit->setText(text);
    ui->lineEdit->selectAll();
}

QString Dialog_Input::text() const
{
    return ui->lineEdit->text();
}

void Dialog_Input::on_pushButton_clicked()
{
    // The text is not trimmed, so a field holding only spaces passes.
    if (ui->lineEdit->text().isEmpty()) {
        QMessageBox::information(this, tr("tips"), tr("The content can not be empty"),
                                 QMessageBox::Ok);
        return;
    }
    accept();
}

void Dialog_Input::on_pushButton_2_clicked()
{
    reject();
}

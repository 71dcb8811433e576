/*
 * A three-answer question dialog: both yes buttons accept it, and the no button rejects it.
 * Callers read m_choice to tell Save from SaveAndStopAsking, because both give Accepted.
 */
#include "Dialog_SaveMessageBox.h"
#include "ui_Dialog_SaveMessageBox.h"

Dialog_SaveMessageBox::Dialog_SaveMessageBox(QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_SaveMessageBox)
{
    ui->setupUi(this);
    // Leaves only a title bar with its close button; the customise hint drops the other title-bar
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
}

Dialog_SaveMessageBox::~Dialog_SaveMessageBox()
{
    delete ui;
}

void Dialog_SaveMessageBox::on_pbtn_yes_clicked()
{
    m_choice = Save;
    accept();
}

void Dialog_SaveMessageBox::on_pbtn_yesToAll_clicked()
{
    m_choice = SaveAndStopAsking;
    accept();
}

void Dialog_SaveMessageBox::on_pbtn_No_clicked()
{
    m_choice = DoNotSave;
    reject();
}

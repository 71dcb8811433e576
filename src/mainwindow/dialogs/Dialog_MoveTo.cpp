/*
 * Shows a 0-based position as 1-based in a spin box limited to 1..count, and converts the choice
 * back.
 */
#include "Dialog_MoveTo.h"
#include "ui_Dialog_MoveTo.h"

Dialog_MoveTo::Dialog_MoveTo(int count, int index, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_MoveTo)
{
    ui->setupUi(this);
    ui->spinBox->setRange(1, count);
    ui->spinBox->setValue(index + 1);
}

Dialog_MoveTo::~Dialog_MoveTo()
{
    delete ui;
}

int Dialog_MoveTo::index() const
{
    return ui->spinBox->value() - 1;
}

/*
 * Offers a 1-based spin box over count items, starting at index + 1, and returns the choice
 * 0-based.
 */
#include "Dialog_OpenImageIndex.h"
#include "ui_Dialog_OpenImageIndex.h"

#include <QPushButton>

Dialog_OpenImageIndex::Dialog_OpenImageIndex(int count, int index, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_OpenImageIndex)
{
    ui->setupUi(this);
    // Replaces all window flags, so the title bar keeps only the close button.
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("ok"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("cancel"));
    ui->spinBox->setRange(1, count);
    ui->spinBox->setValue(index + 1);
}

Dialog_OpenImageIndex::~Dialog_OpenImageIndex()
{
    delete ui;
}

int Dialog_OpenImageIndex::index() const
{
    return ui->spinBox->value() - 1;
}

/*
 * A dialog for choosing a rotation and a set of pages. Two button groups give each radio button an
 * id, and clicks store that id in m_rotation or m_pageChoice.
 */
#include "Dialog_MultiRotate.h"
#include "ui_Dialog_MultiRotate.h"

#include <QButtonGroup>
#include <QPushButton>

Dialog_MultiRotate::Dialog_MultiRotate(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint), ui(new Ui::Dialog_MultiRotate),
      m_rotationGroup(new QButtonGroup(this)), m_pageGroup(new QButtonGroup(this))
{
    ui->setupUi(this);
    // Rotation ids are 0 clockwise, 1 180 degrees and 2 anticlockwise.
    m_rotationGroup->addButton(ui->rbtn_clockwise, 0);
    m_rotationGroup->addButton(ui->rbtn_180degree, 1);
    m_rotationGroup->addButton(ui->rbtn_anticlockwise, 2);
    // The odd/even object names are the other way round from their texts;
    // the ids follow the texts (2 odd positions, 3 even positions).
    m_pageGroup->addButton(ui->rbtn_currPage, 0);
    m_pageGroup->addButton(ui->rbtn_selectedPage, 1);
    m_pageGroup->addButton(ui->rbtn_evenPage, 2);
    m_pageGroup->addButton(ui->rbtn_oddPage, 3);
    m_pageGroup->addButton(ui->rbtn_allPage, 4);
    // idClicked fires only on a user click. A button checked in the form but never clicked leaves
    // its member unchanged.
    connect(m_rotationGroup, &QButtonGroup::idClicked, this,
            &Dialog_MultiRotate::on_rotation_rbtn_clicked);
    connect(m_pageGroup, &QButtonGroup::idClicked, this, &Dialog_MultiRotate::on_page_rbtn_clicked);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("ok"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("cancel"));
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

Dialog_MultiRotate::~Dialog_MultiRotate()
{
    delete ui;
}

void Dialog_MultiRotate::on_rotation_rbtn_clicked(int id)
{
    m_rotation = id;
}

void Dialog_MultiRotate::on_page_rbtn_clicked(int id)
{
    m_pageChoice = id;
}

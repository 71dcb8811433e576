#include "Dialog_InsertIndex.h"
#include "ui_Dialog_InsertIndex.h"

#include "ConfigStore.h"

#include <QButtonGroup>
#include <QPushButton>

Dialog_InsertIndex::Dialog_InsertIndex(QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_InsertIndex), m_group(new QButtonGroup(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("ok"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("cancel"));

    m_group->addButton(ui->rbtn_first, BeforeFirst);
    m_group->addButton(ui->rbtn_beforeCurr, BeforeCurrent);
    m_group->addButton(ui->rbtn_afterCurr, AfterCurrent);
    m_group->addButton(ui->rbtn_last, AfterLast);
    connect(m_group, &QButtonGroup::idClicked, this, &Dialog_InsertIndex::on_rbtn_clicked);

    // An unknown stored value shows "After last page" but is kept as read, so
    // a value from a newer version survives a visit to this dialog.
    m_insertType = getConfigInt("insertScan", "insertType", AfterLast);
    QAbstractButton* button = m_group->button(m_insertType);
    (button ? button : ui->rbtn_last)->setChecked(true);
}

Dialog_InsertIndex::~Dialog_InsertIndex()
{
    delete ui;
}

void Dialog_InsertIndex::on_rbtn_clicked(int id)
{
    m_insertType = id;
}

void Dialog_InsertIndex::on_buttonBox_accepted()
{
    setConfigInt("insertScan", "insertType", m_insertType);
}

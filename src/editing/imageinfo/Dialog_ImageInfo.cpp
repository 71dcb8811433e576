/*
 * A read-only dialog that shows two lists of name/value pairs as a two-level tree, a File group
 * and an Image group, both expanded. It closes through OK or the window's close button.
 */
#include "Dialog_ImageInfo.h"
#include "ui_Dialog_ImageInfo.h"

#include <QPushButton>

Dialog_ImageInfo::Dialog_ImageInfo(const QStringList& fileNames, const QStringList& fileValues,
                                   const QStringList& imageNames, const QStringList& imageValues,
                                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint), ui(new Ui::Dialog_ImageInfo),
      m_fileNames(fileNames), m_fileValues(fileValues), m_imageNames(imageNames),
      m_imageValues(imageValues)
{
    ui->setupUi(this);
    resize(600, 400);
    ui->treeWidget->setColumnWidth(0, 180);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("ok"));
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    addGroup(tr("File"), m_fileNames, m_fileValues);
    addGroup(tr("Image"), m_imageNames, m_imageValues);
    ui->treeWidget->expandAll();
    ui->treeWidget->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

Dialog_ImageInfo::~Dialog_ImageInfo()
{
    delete ui;
}

void Dialog_ImageInfo::addGroup(const QString& title, const QStringList& names,
                                const QStringList& values)
{
    auto* group = new QTreeWidgetItem(ui->treeWidget, QStringList{title});
    // The names decide the row count. values.value(i) yields an empty string when the values list
    // is shorter, so a missing value shows blank.
    for (int i = 0; i < names.size(); ++i)
        new QTreeWidgetItem(group, QStringList{names.at(i), values.value(i)});
}

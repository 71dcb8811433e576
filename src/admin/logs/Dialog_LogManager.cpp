/*
 * Dialog for the program's log files: it lists the files in the log folder the base layer reports,
 * opens one on double-click, exports selected ones to a chosen folder and deletes them all. The
 * folder is read once, at construction. showFiles fills the list and enables Export only when
 * there is something to export. File work goes through LogFiles, whose failure lists become the
 * warning texts.
 */
#include "Dialog_LogManager.h"
#include "ui_Dialog_LogManager.h"

#include "LogFiles.h"
#include "XMBase.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace {

QString logFolder()
{
    char buffer[4096] = {};
    // If the base layer gives no path, the folder stays empty and LogFiles::list shows no files.
    if (XMBase_GetLogFilePath(buffer, sizeof buffer) != XM_OK)
        return QString();
    QString folder = QString::fromLocal8Bit(buffer);
    // Names are joined with "/" below.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

Dialog_LogManager::Dialog_LogManager(QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_LogManager), m_logFolder(logFolder())
{
    ui->setupUi(this);
    ui->lineEdit_directory->setText(m_logFolder);
    // Entry 6 of the file type box is relabelled from m_extension and selected; an extension of
    // "log" would read "log(*.log)".
    const int logType = 6;
    ui->cbox_fileType->setItemText(logType, m_extension + QStringLiteral("(*.") + m_extension +
                                                QStringLiteral(")"));
    ui->cbox_fileType->setCurrentIndex(logType);
    showFiles(LogFiles::list(m_logFolder, m_extension));
}

Dialog_LogManager::~Dialog_LogManager()
{
    delete ui;
}

void Dialog_LogManager::showFiles(const QStringList& names)
{
    ui->listWidget->clear();
    ui->listWidget->addItems(names);
    ui->btn_export->setEnabled(!names.isEmpty());
}

void Dialog_LogManager::on_listWidget_itemDoubleClicked(QListWidgetItem* item)
{
    // The file opens in the desktop's default handler for its type.
    if (item)
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(m_logFolder + QLatin1Char('/') + item->text()));
}

void Dialog_LogManager::on_btn_export_clicked()
{
    const QList<QListWidgetItem*> selected = ui->listWidget->selectedItems();
    if (selected.isEmpty()) {
        QMessageBox::warning(this, tr("Warning"), tr("Please select file in the list."),
                             QMessageBox::Ok);
        return;
    }
    // The folder dialog has no parent window. Cancelling it returns an empty path, which ends the
    // export.
    const QString target = QFileDialog::getExistingDirectory(nullptr, tr("Choose saving path"),
                                                             QString(), QFileDialog::ShowDirsOnly);
    if (target.isEmpty())
        return;
    QStringList names;
    for (const QListWidgetItem* item : selected)
        names << item->text();
    const QList<LogFiles::Failure> failed = LogFiles::copyOut(m_logFolder, names, target);
    // Files copied before a failure stay copied; only the names that failed are reported.
    if (failed.isEmpty()) {
        QMessageBox::information(this, tr("Information"), tr("Log files export finished."),
                                 QMessageBox::Ok);
        return;
    }
    QStringList lines;
    // A name already present in the target is reported with that reason; any other copy failure
    // shows the name alone.
    for (const LogFiles::Failure& failure : failed)
        lines << (failure.targetExists
                      ? tr("%1 (a file of this name is already there)").arg(failure.name)
                      : failure.name);
    QMessageBox::warning(this, tr("Warning"),
                         tr("These log files were not exported:\n%1").arg(lines.join('\n')),
                         QMessageBox::Ok);
}

void Dialog_LogManager::on_btn_clear_clicked()
{
    const auto answer = QMessageBox::question(
        this, tr("Question"), tr("All log files will be cleared.\nContinue to clear?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    const QStringList kept = LogFiles::removeAll(m_logFolder, m_extension);
    // The files that could not be deleted stay listed, so they can still be
    // exported or opened.
    showFiles(kept);
    // An empty list means every matching file is gone.
    if (kept.isEmpty())
        QMessageBox::information(this, tr("Information"), tr("All log files cleared."),
                                 QMessageBox::Ok);
    else
        QMessageBox::warning(this, tr("Warning"),
                             tr("These log files could not be deleted:\n%1").arg(kept.join('\n')),
                             QMessageBox::Ok);
}

void Dialog_LogManager::on_btn_cancel_clicked()
{
    reject();
}

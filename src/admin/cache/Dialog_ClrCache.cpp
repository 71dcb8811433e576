/*
 * Cache dialog that shows the size and file count of the stored cache folder, clears that folder
 * on request and lets the operator pick a new one. m_cachePath is read from the stored setting
 * once, at construction. Browsing only changes the line edit; only OK turns that text into a
 * created folder and the stored setting. refresh() recomputes the labels from m_cachePath through
 * CacheUsage, once at construction and again after every clear attempt.
 */
#include "Dialog_ClrCache.h"
#include "ui_Dialog_ClrCache.h"

#include "BasePaths.h"
#include "CachePath.h"
#include "CacheUsage.h"
#include "ResultText.h"
#include "XMBase.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

Dialog_ClrCache::Dialog_ClrCache(QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_ClrCache), m_cachePath(getCachePath())
{
    ui->setupUi(this);
    // The field is disabled, so the path changes only through the browse button, which applies
    // cachePathFor.
    ui->lineEdit->setEnabled(false);
    ui->pbtn_ok->setText(tr("ok"));
    ui->pbtn_cancel->setText(tr("cancel"));
    ui->lineEdit->setText(m_cachePath);
    refresh();
}

Dialog_ClrCache::~Dialog_ClrCache()
{
    delete ui;
}

void Dialog_ClrCache::refresh()
{
    // This measures the stored path, not the line edit, so a newly browsed folder is not reflected
    // here.
    const CacheUsage::Usage usage = CacheUsage::measure(m_cachePath);
    const CacheUsage::ShownSize shown = CacheUsage::shownSize(usage.bytes);
    ui->lab_size->setText(shown.value);
    ui->lab_unit->setText(shown.unit);
    ui->lab_sizeByB->setText(CacheUsage::exactBytes(usage.bytes));
    ui->lab_num->setText(QString::number(usage.files));
}

void Dialog_ClrCache::on_btn_clr_clicked()
{
    // The check comes before the question, so a missing folder gets a plain notice instead of a
    // confirmation.
    if (!QDir(m_cachePath).exists()) {
        QMessageBox::information(this, tr("Information"), tr("No cached file is available"),
                                 QMessageBox::Ok);
        return;
    }
    const auto answer = QMessageBox::question(
        this, tr("Question"),
        tr("Main window contains temporary files, clear cache would remove all of them.\n "
           "Continue to clear?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Refused for a folder the program did not make or whose name does not
    // end in "Cache": the operator's own files are never deleted.
    if (CachePath::removeFolder(m_cachePath)) {
        XMBase_WriteInfo(2, "cache cleared: %s", m_cachePath.toUtf8().constData());
        // The signal is emitted only on success, so receivers hear of it only when removeFolder
        // reported the folder gone.
        emit clearCache();
        QMessageBox::information(this, tr("Information"), tr("Cache clear successfully."),
                                 QMessageBox::Ok);
    } else {
        XMBase_WriteInfo(2, "cache not cleared (refused or incomplete): %s",
                         m_cachePath.toUtf8().constData());
        QMessageBox::warning(this, tr("Warning"), tr("Cache clear failed or incompletely clear."),
                             QMessageBox::Ok);
    }
    // This runs after success and failure alike, so after a partial clear the labels show what
    // remains.
    refresh();
}

void Dialog_ClrCache::on_btn_directory_clicked()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Browse directory"),
                                                             QString(), QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return;
    const QString path = CacheUsage::cachePathFor(chosen);
    const QString standard = BasePaths::standardised(path);
    // An empty standardised form falls back to the raw path, so a completed choice never leaves
    // the field empty.
    ui->lineEdit->setText(standard.isEmpty() ? path : standard);
}

void Dialog_ClrCache::on_pbtn_ok_clicked()
{
    const QString path = ui->lineEdit->text();
    if (path.isEmpty()) {
        QMessageBox::information(this, tr("tips"), tr("directory can not be empty"),
                                 QMessageBox::Ok);
        return;
    }
    // The folder must exist or be creatable before it is stored; on failure the result code is
    // shown as text.
    const int rc = CachePath::makeFolder(path);
    if (rc != XM_OK) {
        QMessageBox::information(this, tr("tips"),
                                 tr("create cachePath failed: ") + resultCodeText(rc),
                                 QMessageBox::Ok);
        return;
    }
    const QString standard = BasePaths::standardised(path);
    const QString stored = standard.isEmpty() ? path : standard;
    // The setting is written only when the value differs from the stored one.
    if (stored != getCachePath())
        setCachePath(stored);
    accept();
}

void Dialog_ClrCache::on_pbtn_cancel_clicked()
{
    reject();
}

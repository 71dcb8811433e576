// Saving the shown page: "Save" back into its own file, or, for a scanned
// page that lives only in the cache folder, into a place chosen once and
// remembered; "Save as" a copy anywhere; and the auto-save switch. Every
// write replaces its target atomically, so a failed save leaves the old file
// whole and the page still marked as modified.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "CachePath.h"
#include "ConfigStore.h"
#include "Dialog_SaveAs.h"
#include "ListNavigation.h"
#include "PageSave.h"
#include "ResultText.h"
#include "SaveInfoRule.h"
#include "Widget_StatusBar.h"
#include "XMImgThumb.h"
#include "XMImgView.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

void MainWindow::on_act_save_triggered()
{
    // Re-encoding an unchanged page could only lose quality (JPEG) or
    // metadata, so a page that holds no edit stays as it is on disk. A
    // scanned page without auto save still goes through the dialog: that
    // save puts it somewhere new.
    const bool writesElsewhere = isCachedScan(m_currFileName) && !m_autoSave;
    if (!m_modified && !writesElsewhere && shownImage() && m_pageCount == 1) {
        m_statusBar->setStatusInfo(tr("The page has not changed; there was nothing to save."),
                                   false);
        return;
    }
    saveShownPage();
}

bool MainWindow::saveShownPage()
{
    const XMImage image = shownImage();
    if (!image || m_currIndex == -1 || m_pageCount != 1)
        return true;
    if (isCachedScan(m_currFileName))
        return saveCachePage(image);
    return saveOwnFile(image);
}

bool MainWindow::saveCachePage(XMImage image)
{
    // With auto save on, a scanned page is rewritten into its cache file as
    // it is (never as a recognised document).
    QString target = m_autoSave ? m_currFileName : m_rememberedSavePath;
    bool ocr = m_autoSave ? false : m_rememberedOcr;
    if (!m_autoSave || m_rememberedSavePath.isEmpty()) {
        Dialog_SaveAs dialog(false, this);
        const QString folder = ListNavigation::saveDialogFolder(target);
        if (!folder.isEmpty())
            dialog.setDirectory(folder);
        dialog.setListedFileCheck([this](const QString& path) { return isListed(path); });
        if (!m_autoSave) {
            if (dialog.exec() != QDialog::Accepted)
                return false;
            target = m_rememberedSavePath = dialog.getSavePath();
            ocr = m_rememberedOcr = dialog.isOcr();
        }
        m_rememberedWrite = dialog.getWriteSettings();
    }
    if (m_autoSave && m_savingOnSwitch)
        m_thumb->clearHover();
    if (!m_autoSave && refuseListedTarget(target))
        return false;
    const int rc = writeToTarget(image, saveInfoForImage(image, m_rememberedWrite), ocr, target);
    if (rc != XM_OK) {
        reportSaveFailure(rc);
        return false;
    }
    const int shownIndex = indexOfShownItem();
    if (m_autoSave)
        m_thumb->refreshItem(shownIndex);
    else if (m_thumb->setItemFileName(shownIndex, target) != XM_OK)
        renameItemLater(m_currFileName, target);
    m_currFileName = target;
    m_modified = false;
    on_itemSelectingChanged();
    reportSaveSuccess(target);
    return true;
}

bool MainWindow::saveOwnFile(XMImage image)
{
    const int rc = PageSave::rewriteOwnFile(image, m_currFileName);
    if (rc != XM_OK) {
        reportSaveFailure(rc);
        return false;
    }
    if (m_autoSave && m_savingOnSwitch)
        m_thumb->clearHover();
    m_thumb->refreshItem(m_currFileName);
    m_modified = false;
    on_itemSelectingChanged();
    reportSaveSuccess(m_currFileName);
    return true;
}

void MainWindow::on_act_saveAs_triggered()
{
    const XMImage image = shownImage();
    if (!image)
        return;
    Dialog_SaveAs dialog(true, this);
    dialog.setListedFileCheck([this](const QString& path) { return isListed(path); });
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString target = dialog.getSavePath();
    if (refuseListedTarget(target))
        return;
    const ImageSaveInfo info = saveInfoForImage(image, dialog.getWriteSettings());
    const int rc = writeToTarget(image, info, dialog.isOcr(), target);
    if (rc != XM_OK)
        reportSaveFailure(rc);
    else
        reportSaveSuccess(target);
}

void MainWindow::on_act_autoSave_triggered()
{
    m_autoSave = ui->act_autoSave->isChecked();
    m_statusBar->setStatusInfo(
        m_autoSave ? tr("enabling automatic saving") : tr("cancel auto save"), false);
    setConfigBool("save", "autoSave", m_autoSave);
}

int MainWindow::writeToTarget(XMImage image, const ImageSaveInfo& info, bool ocr,
                              const QString& target)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int rc = PageSave::writeToTarget(image, info, ocr, target);
    QApplication::restoreOverrideCursor();
    return rc;
}

bool MainWindow::isListed(const QString& fileName) const
{
    return itemFiles().contains(fileName);
}

// The save dialog already refuses listed files; this second look covers a
// target that joined the list while the dialog was open.
bool MainWindow::refuseListedTarget(const QString& target)
{
    if (!isListed(target))
        return false;
    QMessageBox::information(this, tr("tips"), tr("find savePath in thumbnail"));
    return true;
}

// The item of the page being saved. During a switch the thumbnail bar may
// already have moved items (a drop inserts before the old current item), so
// the index is checked against the shown file's name.
int MainWindow::indexOfShownItem() const
{
    QString name;
    if (m_thumb->getItemFileName(m_currIndex, &name) == XM_OK && name == m_currFileName)
        return m_currIndex;
    return itemFiles().indexOf(m_currFileName);
}

void MainWindow::reportSaveFailure(int code)
{
    const QString text = tr("save image doc failed: ") + resultCodeText(code);
    m_statusBar->setStatusInfo(text, true);
    QMessageBox::critical(this, tr("tips"), text);
}

// The status bar says what was saved where, which also replaces an error
// of an earlier attempt. A save on switching pages keeps the message that
// explains the automatic save instead.
void MainWindow::reportSaveSuccess(const QString& target)
{
    if (!m_savingOnSwitch)
        m_statusBar->setStatusInfo(tr("Saved: %1").arg(QDir::toNativeSeparators(target)), false);
    if (!m_autoSave)
        QMessageBox::information(this, tr("tips"), tr("save succeed"));
}

// A save started from inside a drop finds the thumbnail bar still busy with
// it; the item is renamed as soon as control is back in the event loop, so
// the list never keeps naming the cache file of a page saved elsewhere.
void MainWindow::renameItemLater(const QString& from, const QString& to)
{
    QTimer::singleShot(0, this, [this, from, to] {
        const int index = itemFiles().indexOf(from);
        if (index >= 0)
            m_thumb->setItemFileName(index, to);
    });
}

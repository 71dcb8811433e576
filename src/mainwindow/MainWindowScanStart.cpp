// The five ways to start a scan, with their checks: the target folder can
// take files, the disk is not nearly full, the list may be cleared first,
// and an edited page is offered for saving before pages arrive.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "CachePath.h"
#include "DeviceUser.h"
#include "Dialog_AquireInto.h"
#include "Dialog_InsertIndex.h"
#include "ResultText.h"
#include "ScanPageSink.h"
#include "ScanStartRules.h"
#include "Widget_StatusBar.h"
#include "XMBase.h"
#include "XMImgThumb.h"

#include <QMessageBox>
#include <QPushButton>

void MainWindow::on_act_acquire_triggered()
{
    const QString cache = getCachePath();
    if (!probeFolder(cache, true) || !confirmDiskSpace(cache) || m_scanning || !runClearPrompt())
        return;
    m_pageSink->beginListScan(cache);
    m_singleScan = false;
    m_insertPosition = -1;
    if (askToSaveShownPage())
        callScan(ScanCall::Feeder);
}

void MainWindow::on_act_acquireSingle_triggered()
{
    const QString cache = getCachePath();
    if (!probeFolder(cache, true) || m_scanning || !runClearPrompt())
        return;
    m_pageSink->beginListScan(cache);
    m_singleScan = true;
    m_insertPosition = -1;
    if (askToSaveShownPage())
        callScan(ScanCall::Single);
}

void MainWindow::on_act_insertFromScanner_triggered()
{
    const QString cache = getCachePath();
    if (!probeFolder(cache, true) || m_scanning)
        return;
    Dialog_InsertIndex dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_pageSink->beginListScan(cache);
    m_singleScan = false;
    m_insertPosition =
        ScanStartRules::insertPosition(dialog.insertType(), m_currIndex, itemCount());
    if (askToSaveShownPage())
        callScan(ScanCall::Feeder);
}

void MainWindow::on_act_acquireInto_triggered()
{
    if (m_scanning || !runClearPrompt())
        return;
    Dialog_AquireInto dialog(this);
    connect(&dialog, &Dialog_AquireInto::reloadAcquireIntoCfg, this,
            &MainWindow::on_reloadAcquireIntoCfg);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (beginBatchScan(dialog.getAquireIntoParam(), false) && askToSaveShownPage())
        callScan(ScanCall::Feeder);
}

void MainWindow::on_AcquireInto2()
{
    if (m_scanning || !runClearPrompt())
        return;
    AquireIntoParam param;
    {
        Dialog_AquireInto stored(this);
        param = stored.getAquireIntoParam();
    }
    if (beginBatchScan(param, true) && askToSaveShownPage())
        callScan(ScanCall::Feeder);
}

bool MainWindow::beginBatchScan(const AquireIntoParam& param, bool checkDisk)
{
    m_pageSink->beginBatch(param, ColourFolderNames{tr("binary"), tr("gray"), tr("rgb")});
    m_singleScan = false;
    const QString target = m_pageSink->batchParam().aquireIntoPath;
    return probeFolder(target, false) && (!checkDisk || confirmDiskSpace(target));
}

bool MainWindow::probeFolder(const QString& folder, bool cache)
{
    // The cache folder is made here, marked as the program's own, before
    // the probe would create it unmarked; only a marked folder is ever
    // removed with its contents.
    if (cache)
        CachePath::makeFolder(folder);
    if (ScanStartRules::probeFolder(folder))
        return true;
    const QString text = cache ? tr("cache path folder limit:%1").arg(folder)
                               : tr("aquireinto folder limit:%1").arg(folder);
    XMBase_WriteInfo(2, "scan target not writable: %s", folder.toUtf8().constData());
    m_statusBar->setStatusInfo(text, true);
    QMessageBox::critical(this, tr("error"), text);
    return false;
}

bool MainWindow::confirmDiskSpace(const QString& folder)
{
    if (!ScanStartRules::isDiskLow(folder))
        return true;
    XMBase_WriteInfo(2, "disk space is unsufficient!");
    QMessageBox box(QMessageBox::Warning, tr("tips"),
                    tr("Detected that there is less than 1GB of disk space. Do you want to "
                       "continue?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    return box.exec() == QMessageBox::Yes;
}

// True when the start goes on.
bool MainWindow::runClearPrompt()
{
    if (itemCount() == 0)
        return true;
    QMessageBox box(QMessageBox::Question, tr("Question"),
                    tr("Already exist images in image list.\nDo you want to clear?"),
                    QMessageBox::Cancel, this);
    QPushButton* clear = box.addButton(tr("Clear, then start scan"), QMessageBox::ActionRole);
    box.addButton(tr("Do NOT clear, then start scan"), QMessageBox::ActionRole);
    box.button(QMessageBox::Cancel)->setText(tr("cancel"));
    box.exec();
    if (box.clickedButton() == box.button(QMessageBox::Cancel) || !box.clickedButton())
        return false;
    if (box.clickedButton() == clear && !m_scanning) {
        m_rememberedSavePath.clear();
        if (!askToSaveShownPage())
            return false; // the operator wanted the edits kept and the save failed
        m_thumb->removeAllItems(0);
    }
    return true;
}

// The scan call of every start path; without an open device the start ends
// after its checks.
void MainWindow::callScan(ScanCall call)
{
    if (!m_device)
        return;
    m_scanProgress.begin();
    const int result =
        call == ScanCall::Single ? m_device->startSingleScan() : m_device->startScan();
    if (result != XM_OK) {
        const QString text = tr("The scan could not start: %1").arg(resultCodeText(result));
        XMBase_WriteInfo(2, "scan start failed: code=%d", result);
        m_statusBar->setStatusInfo(text, true);
    }
}

// The running scan: each page is written on the device's thread by the page
// sink, its file joins the list on the user-interface thread, the status bar
// counts pages, lost pages and device problems are reported, and the end of
// the scan closes open files, ends the text-recognition hand-off and offers
// to go on scanning.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "DeviceUser.h"
#include "Dialog_WaitingOcr.h"
#include "OcrHandOff.h"
#include "ResultText.h"
#include "ScanPageSink.h"
#include "Widget_StatusBar.h"
#include "XMBase.h"
#include "XMImgThumb.h"

#include <QDir>
#include <QMessageBox>

// Device thread. Touches the sink, the file system and atomics only; what
// happened travels on by queued signals (the sink's file-ready callback
// emits post_new_image).
void MainWindow::on_newImage(void* image)
{
    // The two tick readings bracket the sink's write, so the log shows how long each page held the
    // device thread; m_currScanCount is only read here, and it is raised on the user-interface
    // thread in on_post_new_image.
    XMBase_WriteInfo(1, "on_newImage start, m_currScanCount=%d", m_currScanCount.load());
    uint64_t begin = 0, end = 0;
    XMBase_GetTickCount(&begin);
    // addPage reports in one PageOutcome whether the page was written or lost, with the result
    // code, the file, the number of pages lost and whether the scan must stop.
    const PageOutcome outcome = m_pageSink->addPage(static_cast<XMImage>(image));
    if (outcome.kind == PageOutcome::Lost)
        XMBase_WriteInfo(2, "scanned page not written: code=%d, file=%s", outcome.code,
                         outcome.file.toUtf8().constData());
    // m_device is checked first because the stop needs an open device; the outcome is still passed
    // on when there is none.
    if (outcome.stopScan && m_device) {
        XMBase_WriteInfo(2, "disk full, scan cancelled");
        m_device->stopScan(); // further pages could not be written either
    }
    // The kind travels as an int and is compared back against PageOutcome values in
    // on_scanPageHandled.
    emit scanPageHandled(int(outcome.kind), outcome.code, outcome.file, outcome.lostPages,
                         outcome.stopScan);
    XMBase_GetTickCount(&end);
    double seconds = 0;
    XMBase_GetIntervalSeconds(begin, end, &seconds);
    XMBase_WriteInfo(1, "on_newImage end, m_currScanCount=%d, seconds=%f", m_currScanCount.load(),
                     seconds);
}

// Every handled page counts as received, a lost one included. A full disk returns before the
// progress text, and a lost page skips it, so an error written just before is not replaced by
// "Scanning: n page(s) received".
void MainWindow::on_scanPageHandled(int kind, int code, QString file, int lostPages, bool diskFull)
{
    m_scanProgress.pageReceived();
    if (kind == PageOutcome::Lost)
        reportLostPages(code, file, lostPages);
    if (diskFull) {
        m_scanProgress.diskFull();
        m_statusBar->setStatusInfo(tr("The disk is full; scanning was stopped."), true);
        return;
    }
    if (kind != PageOutcome::Lost)
        m_statusBar->setStatusInfo(
            tr("Scanning: %1 page(s) received").arg(m_scanProgress.received()), false);
}

// Serves both a page lost while scanning and one lost when the sink closes at the end; the lost
// count kept here is what askToContinue later names.
void MainWindow::reportLostPages(int code, const QString& file, int pages)
{
    m_scanProgress.pagesLost(pages);
    const QString text = tr("A scanned page could not be written to %1: %2")
                             .arg(QDir::toNativeSeparators(file), resultCodeText(code));
    XMBase_WriteInfo(2, "%d scanned page(s) lost: code=%d, file=%s", pages, code,
                     file.toUtf8().constData());
    m_statusBar->setStatusInfo(text, true);
}

// The list only grows on this thread. In list mode with an insert position, each page goes after
// the one before: a position of 3 puts three pages at 3, 4 and 5. Other modes except NoScan append
// the page.
void MainWindow::on_post_new_image(QString fileName)
{
    XMBase_WriteInfo(2, "on_post_new_image start, m_currScanCount=%d", m_currScanCount.load());
    uint64_t begin = 0, end = 0;
    XMBase_GetTickCount(&begin);
    if (m_pageSink->mode() == ScanPageSink::IntoList && m_insertPosition != -1)
        m_thumb->insertItem(fileName, m_insertPosition++, false);
    else if (m_pageSink->mode() != ScanPageSink::NoScan)
        m_thumb->addItem(fileName, false);
    XMBase_GetTickCount(&end);
    double seconds = 0;
    XMBase_GetIntervalSeconds(begin, end, &seconds);
    XMBase_WriteInfo(2, "on_post_new_image end, m_currScanCount=%d, seconds=%f",
                     m_currScanCount.load(), seconds);
    // The count is raised after the end log, so that line still shows the count from before this
    // page.
    ++m_currScanCount;
    // A page goes to text recognition only while the pump runs; pages that arrive before it starts
    // or after it ends are not posted.
    if (m_ocrHandOff && m_ocrHandOff->isRunning())
        m_ocrHandOff->post(fileName);
}

// Marks the window as scanning and refreshes what depends on it. A text-recognition pump is set up
// only for a batch scan with recognition switched on.
void MainWindow::on_scanWorkingEvent()
{
    m_scanning = true;
    on_itemSelectingChanged();
    m_statusBar->setStatusInfo(tr("Scanning: %1 page(s) received").arg(m_scanProgress.received()),
                               false);
    if (m_pageSink->mode() != ScanPageSink::Batch || !m_pageSink->batchParam().isOcr)
        return;
    if (m_ocrHandOff && m_ocrHandOff->isRunning())
        return; // a continued scan keeps handing over to the same pump
    m_waitingOcr = new Dialog_WaitingOcr(this);
    m_ocrHandOff = std::make_unique<OcrHandOff>();
    // The dialog is deleted only after the hand-off thread has been joined.
    Dialog_WaitingOcr* waiting = m_waitingOcr;
    // The callback holds the dialog pointer it was made with, not the member, which
    // finishOcrHandOff clears.
    m_ocrHandOff->setThreadEnded([waiting]() { emit waiting->ocrFinish(); });
    // A program that cannot be started is reported through ocrStartFailed, which on_ocrStartFailed
    // turns into a status-bar error.
    m_ocrHandOff->setStartFailed([this](const QString& program, const QString& file) {
        emit ocrStartFailed(program, file);
    });
    const int result = m_ocrHandOff->start();
    // On a failed start the error is noted in the progress, and the pump and the dialog are
    // dropped, so finishOcrHandOff returns at once and a later scan builds both afresh.
    if (result != XM_OK) {
        XMBase_WriteInfo(2, "text recognition hand-off not started: code=%d", result);
        m_scanProgress.errorShown();
        m_statusBar->setStatusInfo(
            tr("Text recognition could not be started: %1").arg(resultCodeText(result)), true);
        m_ocrHandOff.reset();
        delete m_waitingOcr;
        m_waitingOcr = nullptr;
    }
}

void MainWindow::on_ocrStartFailed(QString program, QString file)
{
    const QString text =
        tr("The text recognition program %1 could not be started for %2")
            .arg(QDir::toNativeSeparators(program), QDir::toNativeSeparators(file));
    XMBase_WriteInfo(2, "recognition program not started: %s for %s", program.toUtf8().constData(),
                     file.toUtf8().constData());
    m_statusBar->setStatusInfo(text, true);
}

// Order matters: the end is requested first, then the waiting dialog runs modally while the pump
// finishes, and only after the join are the pump and the dialog freed.
void MainWindow::finishOcrHandOff()
{
    if (!m_ocrHandOff)
        return;
    m_ocrHandOff->requestEnd();
    if (m_waitingOcr)
        m_waitingOcr->exec();
    m_ocrHandOff->join();
    m_ocrHandOff.reset();
    delete m_waitingOcr;
    m_waitingOcr = nullptr;
}

// Scanning is cleared before anything else, and the sink closes its open files, which can still
// lose a page. A device problem gets an error box; otherwise the finished text is written only
// when no error was shown, so an earlier error stays visible.
void MainWindow::on_scanFinishEvent()
{
    m_scanning = false;
    on_itemSelectingChanged();
    const PageOutcome closing = m_pageSink->finish();
    if (closing.kind == PageOutcome::Lost)
        reportLostPages(closing.code, closing.file, closing.lostPages);
    finishOcrHandOff();
    XMBase_WriteInfo(2, "scan finished: %d page(s) received, %d lost", m_scanProgress.received(),
                     m_scanProgress.lost());
    if (m_scanProgress.problem() != 0)
        QMessageBox::critical(
            this, tr("error"),
            tr("The scanner stopped: %1").arg(resultCodeText(m_scanProgress.problem())));
    else if (!m_scanProgress.hadError())
        m_statusBar->setStatusInfo(
            tr("Scan finished: %1 page(s) received").arg(m_scanProgress.received()), false);
    // A continued scan repeats the same kind of call, single or feeder, and only while a device is
    // open; with 2 pages lost the question names those 2 pages.
    if (askToContinue(m_scanProgress.lost()) && m_device)
        callScan(m_singleScan ? ScanCall::Single : ScanCall::Feeder);
}

// Any answer other than Yes, closing the box included, ends the scanning.
bool MainWindow::askToContinue(int lostPages)
{
    const QString text =
        lostPages > 0 ? tr("This scan is complete, but %1 page(s) could not be written. Do you "
                           "want to continue scanning?")
                            .arg(lostPages)
                      : tr("This scan is complete. Do you want to continue scanning?");
    QMessageBox box(QMessageBox::Information, tr("Prompt"), text,
                    QMessageBox::Yes | QMessageBox::No, this);
    return box.exec() == QMessageBox::Yes;
}

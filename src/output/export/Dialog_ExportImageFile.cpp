/*
 * Drives one export run and shows its progress. The constructor packs the arguments into an
 * ExportRequest, hands it to an ExportWorker and starts the worker's run on a BackgroundJob; the
 * job's progress and finished signals move the bar and end in on_finish. on_finish builds the
 * result text, closes the window and shows a message. The stop button and closing the window only
 * request a stop, so the window stays open until the worker reports. Afterwards the caller can ask
 * whether the run was stopped and how many files were written.
 */
#include "Dialog_ExportImageFile.h"
#include "ui_Dialog_ExportImageFile.h"

#include "BackgroundJob.h"
#include "ExportWorker.h"
#include "ResultText.h"

#include <QCloseEvent>
#include <QMessageBox>

Dialog_ExportImageFile::Dialog_ExportImageFile(const QString& dir, const QString& name,
                                               const QString& suffix, bool saveAsMulti,
                                               unsigned jpegQuality, unsigned tiffCompBW,
                                               unsigned tiffCompClr, unsigned tiffQuality, bool ocr,
                                               const QStringList& files, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_ExportImageFile), m_fileCount(files.size()),
      m_job(new BackgroundJob(this))
{
    ui->setupUi(this);
    // The bar counts source files, not pages.
    ui->progressBar->setRange(0, m_fileCount);
    ui->progressBar->setValue(0);

    ExportRequest request;
    request.dir = dir;
    request.name = name;
    request.suffix = suffix;
    request.multiPage = saveAsMulti;
    request.ocr = ocr;
    request.settings.jpegQuality = int(jpegQuality);
    request.settings.tiffCompBW = int(tiffCompBW);
    request.settings.tiffCompClr = int(tiffCompClr);
    request.settings.tiffQuality = int(tiffQuality);
    request.files = files;
    m_worker = std::make_unique<ExportWorker>(std::move(request));

    connect(m_job, &BackgroundJob::progress, this,
            [this](int done, int, const QString&) { on_updateProgress(done); });
    connect(m_job, &BackgroundJob::finished, this, [this](int ret, bool) { on_finish(ret); });
    ExportWorker* worker = m_worker.get();
    const int total = m_fileCount;
    // The worker pointer and the file count are captured by value, so the job's code never touches
    // this dialog.
    const bool started = m_job->start([worker, total](BackgroundJob::Control& control) {
        ExportWorker::Hooks hooks;
        hooks.stopRequested = [&control] { return control.stopRequested(); };
        // Reports the index of the file about to start, which equals the number of files before
        // it: the first file shows 0.
        hooks.fileStarted = [&control, total](int index) { control.progress(index, total); };
        return worker->run(hooks);
    });
    if (!started)
        QMetaObject::invokeMethod(this, "on_finish", Qt::QueuedConnection, Q_ARG(int, XM_FAILED));
}

// The job joins its thread when it goes, before the worker it runs.
Dialog_ExportImageFile::~Dialog_ExportImageFile()
{
    delete m_job;
    delete ui;
}

bool Dialog_ExportImageFile::wasStopped() const
{
    return m_worker->stopped();
}

int Dialog_ExportImageFile::filesWritten() const
{
    return m_worker->filesWritten();
}

void Dialog_ExportImageFile::on_updateProgress(int value)
{
    ui->progressBar->setValue(value);
}

void Dialog_ExportImageFile::on_finish(int ret)
{
    m_result = ret;
    // There are three outcomes: a failure code, a stop with counts ("3 of 10 files exported, 3
    // written"), or success.
    if (ret != XM_OK)
        m_resultText = tr("export failed: ") + resultCodeText(ret);
    else if (m_worker->stopped())
        m_resultText = tr("export stopped: %1 of %2 files exported, %3 written")
                           .arg(m_worker->filesDone())
                           .arg(m_fileCount)
                           .arg(m_worker->filesWritten());
    else
        m_resultText = tr("export succeed");
    // The bar ends at the files fully done, which after a stop stays below its maximum.
    ui->progressBar->setValue(m_worker->filesDone());
    QMessageBox box(QMessageBox::Information, tr("tip"), m_resultText, QMessageBox::Ok, this);
    // The window is closed first; the message box, parented to this dialog, is then shown modally.
    close();
    box.exec();
}

// The worker ends after the page in hand and reports through on_finish(),
// which closes the window; until then it stays open, so the report is
// never lost.
void Dialog_ExportImageFile::on_pushButton_clicked()
{
    m_job->requestStop();
    // Disabling the button sends the request only once; the dialog then waits for finished.
    ui->pushButton->setEnabled(false);
}

void Dialog_ExportImageFile::closeEvent(QCloseEvent* event)
{
    // While the job runs, closing only requests a stop and the close is ignored; on_finish closes
    // the window later.
    if (m_job->isRunning()) {
        on_pushButton_clicked();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

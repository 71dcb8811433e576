/*
 * Rotates a list of image files on a background job while showing progress. run() works on the
 * job's thread and reports through queued signals, so the progress bar, the rotated count and
 * refreshImageFile are handled on the dialog's thread. When the job ends, on_finish records the
 * result, closes the dialog and shows a message. A close request before then only stops the job
 * and waits.
 */
#include "Dialog_MultiRotateImageFile.h"
#include "ui_Dialog_MultiRotateImageFile.h"

#include "ImageFileRotation.h"
#include "ResultText.h"

#include <QMessageBox>

Dialog_MultiRotateImageFile::Dialog_MultiRotateImageFile(const QStringList& files, int rotation,
                                                         QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_MultiRotateImageFile), m_files(files), m_rotation(rotation)
{
    ui->setupUi(this);
    ui->progressBar->setRange(0, int(m_files.size()));
    ui->progressBar->setValue(0);
    connect(this, &Dialog_MultiRotateImageFile::updateProgress, this,
            &Dialog_MultiRotateImageFile::on_updateProgress, Qt::QueuedConnection);
    connect(this, &Dialog_MultiRotateImageFile::updateImageFile, this,
            &Dialog_MultiRotateImageFile::on_updateImageFile, Qt::QueuedConnection);
    connect(this, &Dialog_MultiRotateImageFile::finish, this,
            &Dialog_MultiRotateImageFile::on_finish, Qt::QueuedConnection);
    connect(&m_job, &BackgroundJob::progress, this,
            [this](int done, int, const QString&) { emit updateProgress(done); });
    connect(&m_job, &BackgroundJob::finished, this,
            [this](int result, bool) { emit finish(result); });
    // If the job cannot start, finish is emitted here. Because the connection is queued, on_finish
    // runs later from the event loop.
    if (!m_job.start([this](BackgroundJob::Control& control) { return run(control); }))
        emit finish(XM_FAILED);
}

Dialog_MultiRotateImageFile::~Dialog_MultiRotateImageFile()
{
    // The job is stopped and waited for before ui is deleted, since its lambdas capture this.
    m_job.requestStop();
    m_job.wait();
    delete ui;
}

// On the job's thread: reads only the dialog's constant copies of the list
// and the choice; everything else goes out through queued signals.
int Dialog_MultiRotateImageFile::run(BackgroundJob::Control& control)
{
    PageTurn turn = PageTurn::Clockwise;
    if (m_files.isEmpty())
        return XM_FAILED;
    if (!pageTurnFromInt(m_rotation, &turn))
        return XM_INVALID_ARG;
    for (int i = 0; i < m_files.size(); ++i) {
        // A stop request leaves the loop with XM_OK; files already rotated stay rotated.
        if (control.stopRequested())
            break;
        control.progress(i, int(m_files.size()));
        const FileRotation done = rotateImageFile(m_files.at(i), turn);
        // The first failure ends the whole run with that file's code. Skipped files are not
        // counted as rotated.
        if (done.outcome == FileRotation::Failed)
            return done.code;
        if (done.outcome != FileRotation::Skipped)
            emit updateImageFile(m_files.at(i));
    }
    return XM_OK;
}

void Dialog_MultiRotateImageFile::on_updateProgress(int value)
{
    ui->progressBar->setValue(value);
}

void Dialog_MultiRotateImageFile::on_updateImageFile(QString fileName)
{
    ++m_rotated;
    emit refreshImageFile(fileName);
}

void Dialog_MultiRotateImageFile::on_finish(int ret)
{
    m_finished = true;
    m_result = ret;
    const QString text = ret == XM_OK ? tr("operation success")
                                      : tr("multirotate operation failed: ") + resultCodeText(ret);
    close();
    QMessageBox::information(this, tr("tip"), text, QMessageBox::Ok);
}

void Dialog_MultiRotateImageFile::on_pushButton_clicked()
{
    stopAndWait();
}

bool Dialog_MultiRotateImageFile::stopAndWait()
{
    if (m_finished)
        return false;
    m_job.requestStop();
    m_job.wait();
    return true;
}

// Catches every close path, including Escape, the close button, accept and reject. While the job
// runs, this stops it, waits and keeps the dialog open; the dialog really closes only after
// on_finish has set m_finished.
void Dialog_MultiRotateImageFile::done(int r)
{
    if (!stopAndWait())
        QDialog::done(r);
}

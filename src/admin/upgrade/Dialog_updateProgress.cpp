/*
 * Progress dialog that downloads an upgrade package through the service library on a background
 * job. The download writes to a ".part" file beside the target. That file is renamed into place
 * only when the library succeeded and no stop was requested. Progress reaches the bar as whole
 * percents, and the job's result is kept in m_result. The finished job accepts the dialog unless
 * it was stopped; reject and closing request that stop.
 */
#include "Dialog_updateProgress.h"
#include "ui_Dialog_updateProgress.h"

#include "BackgroundJob.h"
#include "ServiceLibrary.h"
#include "XMBase.h"

#include <QCloseEvent>
#include <QFile>

namespace {

// The result when the operator stopped a download the library finished.
const int kStopped = 7;

// The library's progress callback, on the worker: asks it to stop once the
// operator did, and passes whole percents on.
int reportProgress(uint64_t total, uint64_t done, void* param)
{
    auto* control = static_cast<BackgroundJob::Control*>(param);
    if (control->stopRequested())
        return 1;
    // With an unknown total, nothing is reported but the download goes on.
    if (total == 0)
        return 0;
    // The value is clamped at 100; 512 of 2048 bytes gives 25.
    const uint64_t percent = done >= total ? 100 : done * 100 / total;
    control->progress(static_cast<int>(percent), 100);
    return 0;
}

int download(ServiceLibrary* service, const QByteArray& url, const QString& target,
             BackgroundJob::Control& control)
{
    const QString part = Dialog_updateProgress::partialFile(target);
    // A partial file left over from an earlier attempt is removed first.
    QFile::remove(part);
    int rc = service ? service->httpDownload(url.constData(), QFile::encodeName(part).constData(),
                                             reportProgress, &control)
                     : 1;
    // A stop that came too late for the library still counts as not done, so the package is not
    // put in place.
    if (rc == 0 && control.stopRequested())
        rc = kStopped;
    if (rc == 0) {
        // An older package of the same name failed its check; this one
        // takes its place whole.
        QFile::remove(target);
        if (!QFile::rename(part, target))
            rc = XM_FAILED;
    }
    if (rc != 0) {
        QFile::remove(part);
        XMBase_WriteInfo(2, "UpgradeHttpDownload:%u", static_cast<unsigned>(rc));
    }
    return rc;
}

} // namespace

Dialog_updateProgress::Dialog_updateProgress(ServiceLibrary* service, const QString& url,
                                             const QString& filePath, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_updateProgress), m_job(new BackgroundJob(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    ui->progressBar->setRange(0, 100);
    ui->progressBar->setValue(0);
    connect(m_job, &BackgroundJob::progress, this,
            [this](int done, int, const QString&) { on_updateProgress(done); });
    connect(m_job, &BackgroundJob::finished, this, &Dialog_updateProgress::on_finish);
    const QByteArray address = url.toUtf8();
    if (!m_job->start([service, address, filePath](BackgroundJob::Control& control) {
            return download(service, address, filePath, control);
        })) {
        // The accept is queued, so it runs once the dialog's event loop is going rather than
        // inside the constructor.
        m_result = XM_FAILED;
        QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
    }
}

Dialog_updateProgress::~Dialog_updateProgress()
{
    // The job's destructor stops and joins the worker, which removes what
    // it had written.
    delete m_job;
    delete ui;
}

QString Dialog_updateProgress::partialFile(const QString& filePath)
{
    // For example, "/tmp/a.deb" gives "/tmp/a.deb.part".
    return filePath + QStringLiteral(".part");
}

void Dialog_updateProgress::reject()
{
    m_job->requestStop();
    QDialog::reject();
}

void Dialog_updateProgress::closeEvent(QCloseEvent* event)
{
    m_job->requestStop();
    QDialog::closeEvent(event);
}

void Dialog_updateProgress::on_pushButton_clicked()
{
    close();
}

void Dialog_updateProgress::on_updateProgress(int percent)
{
    ui->progressBar->setValue(percent);
}

void Dialog_updateProgress::on_finish(int result, bool stopped)
{
    m_result = result;
    // After a stop the dialog has already been rejected, so only a finish without a stop accepts
    // it.
    if (!stopped)
        accept();
}

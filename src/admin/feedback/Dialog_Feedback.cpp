/*
 * Feedback dialog that sends the operator's comments and contact through the service library on a
 * background job. Submit checks both fields, copies them as UTF-8 into the job and locks the
 * inputs. The job's finished signal leads to onPosted, which reports the result and closes the
 * dialog. While the job runs, reject() refuses to close, so neither Cancel nor the window's close
 * button has any effect.
 */
#include "Dialog_Feedback.h"
#include "ui_Dialog_Feedback.h"

#include "BackgroundJob.h"
#include "ServiceLibrary.h"

#include <QMessageBox>

namespace {

const char* const kApp = "Scanner";
const char* const kBrand = "Taloma";

} // namespace

Dialog_Feedback::Dialog_Feedback(ServiceLibrary* service, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_Feedback), m_service(service),
      m_job(new BackgroundJob(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(tr("feedback"));
    // Only the result code is used; the signal's second argument is ignored.
    connect(m_job, &BackgroundJob::finished, this, [this](int result, bool) { onPosted(result); });
}

Dialog_Feedback::~Dialog_Feedback()
{
    delete ui;
}

bool Dialog_Feedback::isSending() const
{
    return m_job->isRunning();
}

void Dialog_Feedback::reject()
{
    // Closing while the post is under way would leave its answer untold.
    if (!isSending())
        QDialog::reject();
}

void Dialog_Feedback::on_pbtn_submit_clicked()
{
    if (isSending())
        return;
    const QString comments = ui->textEdit->toPlainText();
    const QString contact = ui->lineEdit->text();
    if (comments.trimmed().isEmpty()) {
        QMessageBox::critical(this, tr("error"), tr("Comments and suggestions cannot be empty."));
        return;
    }
    if (contact.trimmed().isEmpty()) {
        QMessageBox::critical(this, tr("error"),
                              tr("The contact information column cannot be empty."));
        return;
    }
    // The job gets copies of the pointer and of the text, so it reads nothing from the widgets
    // while it runs.
    ServiceLibrary* service = m_service;
    const QByteArray commentsText = comments.toUtf8();
    const QByteArray contactText = contact.toUtf8();
    const bool started =
        m_job->start([service, commentsText, contactText](BackgroundJob::Control&) {
            if (!service)
                return 1;
            return service->postUserFeedback(kApp, kBrand, "feedback", commentsText.constData(),
                                             contactText.constData());
        });
    if (!started) {
        // A job that could not start is reported as a failed post, which also closes the dialog.
        onPosted(1);
        return;
    }
    ui->pbtn_submit->setEnabled(false);
    ui->pbtn_cancel->setEnabled(false);
    ui->textEdit->setReadOnly(true);
    ui->lineEdit->setReadOnly(true);
}

void Dialog_Feedback::on_pbtn_cancel_clicked()
{
    reject();
}

void Dialog_Feedback::onPosted(int result)
{
    if (result != 0)
        QMessageBox::critical(this, tr("error"), tr("submit failed."));
    else
        QMessageBox::information(this, tr("tip"), tr("submit succeed.") + outboxNote());
    // This calls the base reject directly, bypassing the override's isSending() check.
    QDialog::reject();
}

// Without a service address, or while the service cannot be reached, the
// library keeps reports in its outbox; the operator should know the feedback
// has not left the workstation yet.
QString Dialog_Feedback::outboxNote() const
{
    // The note is empty when there is no service, when the lookup fails or when the path comes
    // back empty. It is only ever added to the success message.
    char folder[1024] = {};
    if (!m_service || m_service->getOutboxPath(folder, sizeof folder) != 0 || !folder[0])
        return QString();
    return QLatin1Char('\n') + tr("It has not been sent yet: it was kept in %1 and will be sent "
                                  "when the service can be reached.")
                                   .arg(QString::fromLocal8Bit(folder));
}

// The feedback form: the operator's comments and contact, posted through the
// service library. The post runs on a worker so the window stays responsive
// while the library talks to the service (it has its own time-outs); the
// form cannot be closed meanwhile.
//
// Built on the caller's stack and run with exec(); the service library is the
// caller's and must outlive the dialog. User-interface thread.
#ifndef TALOMA_DIALOG_FEEDBACK_H
#define TALOMA_DIALOG_FEEDBACK_H

#include <QDialog>

class BackgroundJob;
class ServiceLibrary;

namespace Ui {
class Dialog_Feedback;
}

class Dialog_Feedback : public QDialog
{
    Q_OBJECT

public:
    Dialog_Feedback(ServiceLibrary* service, QWidget* parent = nullptr);
    ~Dialog_Feedback() override;

    bool isSending() const;

public slots:
    void reject() override;

private slots:
    void on_pbtn_submit_clicked();
    void on_pbtn_cancel_clicked();

private:
    void onPosted(int result);
    QString outboxNote() const;

    Ui::Dialog_Feedback* ui;
    ServiceLibrary* m_service;
    BackgroundJob* m_job;
};

#endif

// Downloads an upgrade package through the service library on a worker and
// shows its progress. The package is written beside the target first
// ("<target>.part") and renamed into place only when the download is
// complete, so a failed or stopped download leaves no package file behind.
//
// Built on the caller's stack and run with exec(): accepted when the
// download ended by itself (result() says how), rejected when the operator
// stopped it. The destructor waits for the worker. The service library is
// the caller's and must outlive the dialog. User-interface thread.
#ifndef TALOMA_DIALOG_UPDATEPROGRESS_H
#define TALOMA_DIALOG_UPDATEPROGRESS_H

#include <QDialog>

class BackgroundJob;
class ServiceLibrary;

namespace Ui {
class Dialog_updateProgress;
}

class Dialog_updateProgress : public QDialog
{
    Q_OBJECT

public:
    Dialog_updateProgress(ServiceLibrary* service, const QString& url, const QString& filePath,
                          QWidget* parent = nullptr);
    ~Dialog_updateProgress() override;

    // The download's result once accepted: 0 when the package is in place.
    int result() const { return m_result; }
    // Where the package is written while it downloads.
    static QString partialFile(const QString& filePath);

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void on_pushButton_clicked();
    void on_updateProgress(int percent);
    void on_finish(int result, bool stopped);

private:
    Ui::Dialog_updateProgress* ui;
    BackgroundJob* m_job;
    int m_result = -1;
};

#endif

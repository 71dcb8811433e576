// The progress dialog of an export: starts the export worker at once (on a
// background job), shows how many source files it has started, stops it on
// "stop" or when the window is closed, and tells the result: success, a
// stop with how far it got, or the failure's reason.
//
// Built on the caller's stack and run with exec(); the worker has ended
// before exec() returns. User-interface thread.
#ifndef TALOMA_DIALOG_EXPORTIMAGEFILE_H
#define TALOMA_DIALOG_EXPORTIMAGEFILE_H

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class Dialog_ExportImageFile;
}
class BackgroundJob;
class ExportWorker;

class Dialog_ExportImageFile : public QDialog
{
    Q_OBJECT

public:
    // dir ends with a separator; name has no suffix; suffix has its dot.
    Dialog_ExportImageFile(const QString& dir, const QString& name, const QString& suffix,
                           bool saveAsMulti, unsigned jpegQuality, unsigned tiffCompBW,
                           unsigned tiffCompClr, unsigned tiffQuality, bool ocr,
                           const QStringList& files, QWidget* parent = nullptr);
    ~Dialog_ExportImageFile() override;

    // After exec(): the export's result code, whether it was stopped, and
    // the number of files it wrote.
    int result() const { return m_result; }
    bool wasStopped() const;
    int filesWritten() const;
    // The text shown at the end.
    QString resultText() const { return m_resultText; }

public slots:
    void on_updateProgress(int value);
    void on_finish(int ret);
    void on_pushButton_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Ui::Dialog_ExportImageFile* ui;
    int m_fileCount;
    std::unique_ptr<ExportWorker> m_worker;
    BackgroundJob* m_job;
    int m_result = -1;
    QString m_resultText;
};

#endif

// The progress of a multiple rotation: turns the given files one by one on
// a background job (started by the constructor), shows how far it got,
// tells its owner after each file it rewrote (refreshImageFile), and at the
// end closes itself and says how it went.
//
// The stop button, the window's close button and Escape all ask the job to
// stop after the file in hand and wait for it; the result is then reported
// as for a run that ended by itself. Built on the caller's stack and run
// with exec(); user-interface thread. The job never outlives the dialog.
#ifndef TALOMA_DIALOG_MULTIROTATEIMAGEFILE_H
#define TALOMA_DIALOG_MULTIROTATEIMAGEFILE_H

#include "BackgroundJob.h"

#include <QDialog>
#include <QStringList>

namespace Ui {
class Dialog_MultiRotateImageFile;
}

class Dialog_MultiRotateImageFile : public QDialog
{
    Q_OBJECT

public:
    // rotation: a PageTurn value (0 clockwise, 1 half, 2 anticlockwise).
    Dialog_MultiRotateImageFile(const QStringList& files, int rotation, QWidget* parent = nullptr);
    ~Dialog_MultiRotateImageFile() override;

    // The result of the run once finish() came (-1 before).
    int result() const { return m_result; }
    // Files rewritten so far.
    int rotatedCount() const { return m_rotated; }

signals:
    // From the job: files started so far; one file rewritten; the end.
    void updateProgress(int value);
    void updateImageFile(QString fileName);
    void finish(int ret);
    // On the user-interface thread, for every file rewritten.
    void refreshImageFile(QString fileName);

public slots:
    // Every way of closing (stop, the close button, Escape, accept) ends
    // here: while files are being turned it stops after the file in hand
    // and waits; on_finish() then closes the dialog with the result.
    void done(int r) override;

private slots:
    void on_updateProgress(int value);
    void on_updateImageFile(QString fileName);
    void on_finish(int ret);
    void on_pushButton_clicked();

private:
    int run(BackgroundJob::Control& control);
    // Asks the job to stop and waits; true while its result is still to come.
    bool stopAndWait();

    Ui::Dialog_MultiRotateImageFile* ui;
    const QStringList m_files;
    const int m_rotation;
    BackgroundJob m_job;
    int m_result = -1;
    int m_rotated = 0;
    bool m_finished = false;
};

#endif

// Shown at the end of a batch scan into a searchable format while the
// text-recognition hand-off finishes handing files over; closes by itself
// when ocrFinish() arrives (emitted on the hand-off thread, delivered queued).
#ifndef TALOMA_DIALOG_WAITINGOCR_H
#define TALOMA_DIALOG_WAITINGOCR_H

#include <QDialog>

namespace Ui {
class Dialog_WaitingOcr;
}
class QMovie;

class Dialog_WaitingOcr : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog_WaitingOcr(QWidget* parent = nullptr);
    ~Dialog_WaitingOcr() override;

signals:
    void ocrFinish();

private:
    // A plain member, not a slot, so connecting slots by name finds nothing to warn about.
    void on_ocrFinish();

    Ui::Dialog_WaitingOcr* ui;
    QMovie* m_movie;
};

#endif

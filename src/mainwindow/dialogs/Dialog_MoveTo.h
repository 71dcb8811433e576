// The target position of "Move To...": a 1-based position among count items.
// Built on the caller's stack and run with exec(); user-interface thread.
#ifndef TALOMA_DIALOG_MOVETO_H
#define TALOMA_DIALOG_MOVETO_H

#include <QDialog>

namespace Ui {
class Dialog_MoveTo;
}

class Dialog_MoveTo : public QDialog
{
    Q_OBJECT

public:
    // index: the 0-based position to start at (0 when there is none).
    Dialog_MoveTo(int count, int index, QWidget* parent = nullptr);
    ~Dialog_MoveTo() override;

    // The chosen position, 0-based.
    int index() const;

private:
    Ui::Dialog_MoveTo* ui;
};

#endif

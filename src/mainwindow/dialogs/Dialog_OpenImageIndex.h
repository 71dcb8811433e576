// The item to jump to ("Jump to..."): a 1-based position among count items.
// Built on the caller's stack and run with exec(); user-interface thread.
#ifndef TALOMA_DIALOG_OPENIMAGEINDEX_H
#define TALOMA_DIALOG_OPENIMAGEINDEX_H

#include <QDialog>

namespace Ui {
class Dialog_OpenImageIndex;
}

class Dialog_OpenImageIndex : public QDialog
{
    Q_OBJECT

public:
    // index: the 0-based position to start at (0 when there is none).
    Dialog_OpenImageIndex(int count, int index, QWidget* parent = nullptr);
    ~Dialog_OpenImageIndex() override;

    // The chosen item, 0-based.
    int index() const;

private:
    Ui::Dialog_OpenImageIndex* ui;
};

#endif

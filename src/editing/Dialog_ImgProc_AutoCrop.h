// Chooses the automatic corrections for the shown page: crop to the
// document, straighten it, fill the black frame around it, with the fill's
// shape and colour and three advanced values. Small example pictures show
// what the option under the pointer does. The choices are remembered on OK;
// options() is valid after an accepted exec(). User-interface thread.
#ifndef TALOMA_DIALOG_IMGPROC_AUTOCROP_H
#define TALOMA_DIALOG_IMGPROC_AUTOCROP_H

#include "ImageEdits.h"

#include <QDialog>

class QAbstractButton;
class QButtonGroup;

namespace Ui {
class Dialog_ImgProc_AutoCrop;
}

class Dialog_ImgProc_AutoCrop : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog_ImgProc_AutoCrop(QWidget* parent = nullptr);
    ~Dialog_ImgProc_AutoCrop() override;

    const AutoCropOptions& options() const { return m_options; }
    // The example pair on show (-1 before the first), for tests.
    int examplePair() const { return m_examplePair; }
    // Which example pair the pointer at pos (dialog coordinates) asks for,
    // or -1 when it asks for no change.
    int examplePairAt(const QPoint& pos) const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private slots:
    void on_buttonBox_accepted();
    void on_buttonBox_clicked(QAbstractButton* button);

private:
    void readSettings();
    void showExamplePair(int pair);
    bool under(const QWidget* widget, const QPoint& pos) const;

    Ui::Dialog_ImgProc_AutoCrop* ui;
    AutoCropOptions m_options;
    int m_examplePair = -1;
    QButtonGroup* m_shapeGroup = nullptr;
    QButtonGroup* m_colorGroup = nullptr;
};

#endif

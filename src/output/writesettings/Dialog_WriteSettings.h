// Edits the write (compression) settings for one output format. Callers
// build it on their stack with the index of the chosen format in the common
// format order (OutputFormat.h), run exec() and read nothing back: Ok stores
// all four values in the settings store, where the writers pick them up.
// User-interface thread.
#ifndef TALOMA_DIALOG_WRITESETTINGS_H
#define TALOMA_DIALOG_WRITESETTINGS_H

#include <QDialog>

namespace Ui {
class Dialog_WriteSettings;
}

class Dialog_WriteSettings : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog_WriteSettings(int formatIndex, QWidget* parent = nullptr);
    ~Dialog_WriteSettings() override;

private slots:
    void on_cbox_tif_color_currentIndexChanged(int index);
    void on_slider_jpg_quality_valueChanged(int value);
    void on_spin_jpg_quality_valueChanged(int value);
    void on_buttonBox_accepted();

private:
    void showControlsFor(int formatIndex);
    void loadSettings();

    Ui::Dialog_WriteSettings* ui;
};

#endif

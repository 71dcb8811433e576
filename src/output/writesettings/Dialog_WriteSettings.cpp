/*
 * Dialog for the JPEG quality and TIFF compression settings. The constructor shows only the
 * controls that apply to the given format and fills all of them from WriteSettings; Ok writes all
 * four values back. The JPEG slider and spin box mirror each other, and the TIFF quality box is
 * enabled only while the colour compression is TiffG4OrJpeg.
 */
#include "Dialog_WriteSettings.h"
#include "ui_Dialog_WriteSettings.h"

#include "OutputFormat.h"
#include "WriteSettings.h"

Dialog_WriteSettings::Dialog_WriteSettings(int formatIndex, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_WriteSettings)
{
    ui->setupUi(this);
    showControlsFor(formatIndex);
    loadSettings();
}

Dialog_WriteSettings::~Dialog_WriteSettings()
{
    delete ui;
}

// Hidden controls keep the values loaded from the settings, so Ok rewrites
// the settings of the other formats unchanged.
void Dialog_WriteSettings::showControlsFor(int formatIndex)
{
    const QList<QWidget*> tiffControls{ui->lab_tif_bw,
                                       ui->cbox_tif_bw,
                                       ui->lab_tif_color,
                                       ui->cbox_tif_color,
                                       ui->lab_spin_tif_jpgQuality,
                                       ui->spin_tif_quality};
    const QList<QWidget*> jpegControls{ui->lab_slider_jpg_low, ui->slider_jpg_quality,
                                       ui->lab_slider_jpg_high, ui->lab_spin_jpgQuality,
                                       ui->spin_jpg_quality};
    // Visibility only; hidden controls still take part in loading and storing.
    for (QWidget* w : tiffControls)
        w->setVisible(OutputFormat::usesTiffCompression(formatIndex));
    for (QWidget* w : jpegControls)
        w->setVisible(OutputFormat::usesJpegQuality(formatIndex));
}

// Qualities outside 0..100 are clamped by the controls; a compression code
// outside the box leaves it without a selection (stored back as -1, which the
// save-info rule reads as no compression).
void Dialog_WriteSettings::loadSettings()
{
    const WriteSettings s = WriteSettings::load();
    ui->spin_jpg_quality->setValue(s.jpegQuality);
    // The slider copies the spin box's value, already clamped to its range, so both start equal.
    ui->slider_jpg_quality->setValue(ui->spin_jpg_quality->value());
    ui->cbox_tif_bw->setCurrentIndex(s.tiffCompBW);
    ui->cbox_tif_color->setCurrentIndex(s.tiffCompClr);
    ui->spin_tif_quality->setValue(s.tiffQuality);
    // setCurrentIndex emits no change signal when the index is already the loaded one, so the
    // enabled state is set here directly.
    ui->spin_tif_quality->setEnabled(ui->cbox_tif_color->currentIndex() ==
                                     WriteSettings::TiffG4OrJpeg);
}

void Dialog_WriteSettings::on_cbox_tif_color_currentIndexChanged(int index)
{
    ui->spin_tif_quality->setEnabled(index == WriteSettings::TiffG4OrJpeg);
}

void Dialog_WriteSettings::on_slider_jpg_quality_valueChanged(int value)
{
    // QSlider and QSpinBox emit valueChanged only on a real change, so these two handlers stop
    // after one round trip.
    ui->spin_jpg_quality->setValue(value);
}

void Dialog_WriteSettings::on_spin_jpg_quality_valueChanged(int value)
{
    ui->slider_jpg_quality->setValue(value);
}

void Dialog_WriteSettings::on_buttonBox_accepted()
{
    // Every field is filled from the controls, so the settings of formats whose controls are
    // hidden are stored again as loaded.
    WriteSettings s;
    s.jpegQuality = ui->spin_jpg_quality->value();
    s.tiffCompBW = ui->cbox_tif_bw->currentIndex();
    s.tiffCompClr = ui->cbox_tif_color->currentIndex();
    s.tiffQuality = ui->spin_tif_quality->value();
    s.store();
}

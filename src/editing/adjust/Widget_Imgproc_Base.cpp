/*
 * Couples each slider with its spin box in both directions and forwards only spin-box changes as
 * signals. Brightness and contrast sliders drive their spin boxes by connection. Gamma maps a
 * slider position p to p / 100 and maps back through gammaSliderPosition.
 */
#include "Widget_Imgproc_Base.h"
#include "ui_Widget_Imgproc_Base.h"

#include "ImageEdits.h"

Widget_Imgproc_Base::Widget_Imgproc_Base(QWidget* parent)
    : QWidget(parent), ui(new Ui::Widget_Imgproc_Base)
{
    ui->setupUi(this);
    // The spin box's slot sets the slider back to the same value, which changes nothing, so the
    // pair does not loop.
    connect(ui->slider_brightness, &QSlider::valueChanged, ui->spin_brightness,
            &QSpinBox::setValue);
    connect(ui->slider_contrast, &QSlider::valueChanged, ui->spin_contrast, &QSpinBox::setValue);
}

Widget_Imgproc_Base::~Widget_Imgproc_Base()
{
    delete ui;
}

void Widget_Imgproc_Base::setBrightness(int brightness)
{
    ui->spin_brightness->setValue(brightness);
}

void Widget_Imgproc_Base::setContrast(int contrast)
{
    ui->spin_contrast->setValue(contrast);
}

void Widget_Imgproc_Base::setGamma(double gamma)
{
    ui->dspin_gamma->setValue(gamma);
}

void Widget_Imgproc_Base::restoreDefaults()
{
    setBrightness(0);
    setContrast(0);
    setGamma(1.0);
}

int Widget_Imgproc_Base::brightness() const
{
    return ui->spin_brightness->value();
}

int Widget_Imgproc_Base::contrast() const
{
    return ui->spin_contrast->value();
}

double Widget_Imgproc_Base::gamma() const
{
    return ui->dspin_gamma->value();
}

void Widget_Imgproc_Base::on_spin_brightness_valueChanged(int value)
{
    ui->slider_brightness->setValue(value);
    emit brightness_change(value);
}

void Widget_Imgproc_Base::on_spin_contrast_valueChanged(int value)
{
    ui->slider_contrast->setValue(value);
    emit contrast_change(value);
}

void Widget_Imgproc_Base::on_slider_gamma_valueChanged(int position)
{
    // Position 29 gives 0.29, and the spin box then sets the slider to gammaSliderPosition(0.29),
    // which is 29 again, so the round trip settles.
    ui->dspin_gamma->setValue(position / 100.0);
}

void Widget_Imgproc_Base::on_dspin_gamma_valueChanged(double value)
{
    ui->slider_gamma->setValue(ImageEdits::gammaSliderPosition(value));
    // Emitted here and not from the slider, so a slider move reaches the owner once, through the
    // spin box.
    emit gamma_change(value);
}

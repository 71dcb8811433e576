// The brightness, contrast and gamma controls, each a slider coupled with a
// spin box. Only the spin boxes emit, so each change reaches the owner once.
// The widgets are the state; user-interface thread.
#ifndef TALOMA_WIDGET_IMGPROC_BASE_H
#define TALOMA_WIDGET_IMGPROC_BASE_H

#include <QWidget>

namespace Ui {
class Widget_Imgproc_Base;
}

class Widget_Imgproc_Base : public QWidget
{
    Q_OBJECT

public:
    explicit Widget_Imgproc_Base(QWidget* parent = nullptr);
    ~Widget_Imgproc_Base() override;

    void setBrightness(int brightness);
    void setContrast(int contrast);
    void setGamma(double gamma);
    void restoreDefaults();

    int brightness() const;
    int contrast() const;
    double gamma() const;

signals:
    void brightness_change(int brightness);
    void contrast_change(int contrast);
    void gamma_change(double gamma);

private slots:
    void on_spin_brightness_valueChanged(int value);
    void on_spin_contrast_valueChanged(int value);
    void on_slider_gamma_valueChanged(int position);
    void on_dspin_gamma_valueChanged(double value);

private:
    Ui::Widget_Imgproc_Base* ui;
};

#endif

#include "Widget_Imgproc_SideBar.h"
#include "ui_Widget_Imgproc_SideBar.h"

#include <QPainter>

Widget_Imgproc_SideBar::Widget_Imgproc_SideBar(QWidget* parent)
    : QWidget(parent), ui(new Ui::Widget_Imgproc_SideBar)
{
    ui->setupUi(this);
    connect(ui->slider_brightness, &QSlider::valueChanged, ui->spin_brightness,
            &QSpinBox::setValue);
    connect(ui->slider_contrast, &QSlider::valueChanged, ui->spin_contrast, &QSpinBox::setValue);
}

Widget_Imgproc_SideBar::~Widget_Imgproc_SideBar()
{
    delete ui;
}

void Widget_Imgproc_SideBar::setImage(XMImage image)
{
    holdImage(image);
    // A new page starts unadjusted; the resets have nothing to show.
    m_resetting = true;
    resetControls();
    m_resetting = false;
}

void Widget_Imgproc_SideBar::holdImage(XMImage image)
{
    // Cloned before the old copy goes, so the held image may be given back.
    XMImage raw = nullptr;
    if (!image || XMBase_CloneImage(image, 0, 1, &raw) != XM_OK)
        raw = nullptr;
    m_held.reset(raw);
    // The preview copy is made when the operator first moves a control: a
    // page shown while nobody adjusts it must not pay for the reduction.
    m_preview.reset();
    m_previewMade = false;
}

void Widget_Imgproc_SideBar::enableOk(bool enable)
{
    ui->pbtn_ok->setEnabled(enable);
}

ColorAdjustment Widget_Imgproc_SideBar::adjustment() const
{
    ColorAdjustment adjustment;
    adjustment.brightness = ui->spin_brightness->value();
    adjustment.contrast = ui->spin_contrast->value();
    adjustment.gamma = ui->dspin_gamma->value();
    adjustment.enhanceText = ui->checkBox_enhanceText->isChecked();
    return adjustment;
}

void Widget_Imgproc_SideBar::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), QColor(240, 240, 240));
    painter.setPen(QColor(QStringLiteral("gray")));
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void Widget_Imgproc_SideBar::resetControls()
{
    ui->spin_brightness->setValue(0);
    ui->spin_contrast->setValue(0);
    ui->dspin_gamma->setValue(1.0);
    ui->checkBox_enhanceText->setChecked(false);
}

void Widget_Imgproc_SideBar::emitApply()
{
    if (m_resetting)
        return;
    if (!m_held)
        emit imageWanted();
    if (!m_held)
        return;
    if (!m_previewMade) {
        m_previewMade = true;
        // Without a preview copy the full page serves, only slower.
        if (ImageEdits::previewCopy(m_held.get(), ImageEdits::previewBound(), &m_preview) != XM_OK)
            m_preview.reset();
    }
    const XMImage image = m_preview ? m_preview.get() : m_held.get();
    const ColorAdjustment values = adjustment();
    emit applyToImage(image, values.brightness, values.contrast, values.gamma, values.enhanceText);
}

void Widget_Imgproc_SideBar::on_spin_brightness_valueChanged(int value)
{
    ui->slider_brightness->setValue(value);
    emitApply();
}

void Widget_Imgproc_SideBar::on_spin_contrast_valueChanged(int value)
{
    ui->slider_contrast->setValue(value);
    emitApply();
}

void Widget_Imgproc_SideBar::on_dspin_gamma_valueChanged(double value)
{
    ui->slider_gamma->setValue(ImageEdits::gammaSliderPosition(value));
    emitApply();
}

// A step that changes the spin box has been applied by its handler already;
// applying it again would only double the work of every slider step.
void Widget_Imgproc_SideBar::on_slider_gamma_valueChanged(int value)
{
    const double before = ui->dspin_gamma->value();
    ui->dspin_gamma->setValue(value / 100.0);
    if (ui->dspin_gamma->value() == before)
        emitApply();
}

void Widget_Imgproc_SideBar::on_checkBox_enhanceText_toggled(bool checked)
{
    Q_UNUSED(checked);
    emitApply();
}

void Widget_Imgproc_SideBar::on_pbtn_restoreDefault_clicked()
{
    resetControls();
}

void Widget_Imgproc_SideBar::on_pbtn_ok_clicked()
{
    emit finish(true);
}

void Widget_Imgproc_SideBar::on_pbtn_cancel_clicked()
{
    resetControls();
    emit finish(false);
}

/*
 * Runs the brightness, contrast and gamma dialog. The constructor clones the page into m_original
 * and gives both views one screen-sized preview copy. Each control change from the base widget
 * updates m_adjustment, and recompute() redraws the after view from the before view's preview,
 * optionally emitting it for the main viewer. On OK the settings are saved and the full original
 * is adjusted once into m_adjusted, with the result code kept in m_adjustResult.
 */
#include "Dialog_ImgProc_Adjust.h"
#include "ui_Dialog_ImgProc_Adjust.h"

#include "ConfigStore.h"
#include "Widget_Imgproc_Base.h"

#include <QPushButton>

#include <cstdio>

Dialog_ImgProc_Adjust::Dialog_ImgProc_Adjust(XMImage image, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_ImgProc_Adjust)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    m_base = new Widget_Imgproc_Base(this);
    ui->verticalLayout->insertWidget(2, m_base);
    connect(m_base, &Widget_Imgproc_Base::brightness_change, this,
            &Dialog_ImgProc_Adjust::on_brightness_change);
    connect(m_base, &Widget_Imgproc_Base::contrast_change, this,
            &Dialog_ImgProc_Adjust::on_contrast_change);
    connect(m_base, &Widget_Imgproc_Base::gamma_change, this,
            &Dialog_ImgProc_Adjust::on_gamma_change);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The full page is kept for OK; the views get a screen-sized copy.
    XMImage raw = nullptr;
    // With a null image or a failed clone, m_original stays empty: no preview is set, recompute()
    // returns early and OK reports XM_INVALID_ARG.
    if (image && XMBase_CloneImage(image, 0, 1, &raw) == XM_OK)
        m_original.reset(raw);
    xm::ImagePtr preview;
    if (m_original &&
        ImageEdits::previewCopy(m_original.get(), ImageEdits::previewBound(), &preview) == XM_OK) {
        ui->view_before->setImage(preview.get());
        ui->view_after->setImage(preview.get());
    }
    // Runs after the views hold the preview. Each setter that changes a control emits through the
    // base widget, updates m_adjustment and recomputes, so the saved values show at once.
    readSettings();
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("ok"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("cancel"));
    ui->buttonBox->button(QDialogButtonBox::RestoreDefaults)->setText(tr("restore default"));
}

Dialog_ImgProc_Adjust::~Dialog_ImgProc_Adjust()
{
    delete ui;
}

void Dialog_ImgProc_Adjust::readSettings()
{
    m_base->setBrightness(getConfigInt("adjust", "brightness", 0));
    m_base->setContrast(getConfigInt("adjust", "contrast", 0));
    bool ok = false;
    // Gamma is stored as text; an unparsable value falls back to 1.0.
    const double gamma = getConfigString("adjust", "gamma", QStringLiteral("1.0")).toDouble(&ok);
    m_base->setGamma(ok ? gamma : 1.0);
    const bool preview = getConfigBool("adjust", "preview", false);
    ui->cbtn_preview->setChecked(preview);
    on_cbtn_preview_toggled(preview);
    // Not yet connected to anyone: checking it here shows nothing.
    ui->cbtn_applyImg->setChecked(getConfigBool("adjust", "applyImg", false));
}

void Dialog_ImgProc_Adjust::writeSettings()
{
    setConfigBool("adjust", "preview", ui->cbtn_preview->isChecked());
    setConfigBool("adjust", "applyImg", ui->cbtn_applyImg->isChecked());
    // Saves m_adjustment, which the base widget's signals keep equal to what the controls show.
    setConfigInt("adjust", "brightness", m_adjustment.brightness);
    setConfigInt("adjust", "contrast", m_adjustment.contrast);
    char gamma[64];
    std::snprintf(gamma, sizeof gamma, "%f", m_adjustment.gamma);
    setConfigString("adjust", "gamma", QString::fromLatin1(gamma));
}

XMImage Dialog_ImgProc_Adjust::afterImage() const
{
    XMImage image = nullptr;
    ui->view_after->getImage(&image);
    return image;
}

XMImage Dialog_ImgProc_Adjust::beforeImage() const
{
    XMImage image = nullptr;
    ui->view_before->getImage(&image);
    return image;
}

void Dialog_ImgProc_Adjust::on_brightness_change(int brightness)
{
    m_adjustment.brightness = brightness;
    recompute();
}

void Dialog_ImgProc_Adjust::on_contrast_change(int contrast)
{
    m_adjustment.contrast = contrast;
    recompute();
}

void Dialog_ImgProc_Adjust::on_gamma_change(double gamma)
{
    m_adjustment.gamma = gamma;
    recompute();
}

// A failed adjustment leaves the after view as it was and shows nothing new.
void Dialog_ImgProc_Adjust::recompute()
{
    // Always works from the unadjusted preview in the before view, never the last after image, so
    // each change is computed afresh rather than stacked.
    const XMImage before = beforeImage();
    if (!before)
        return;
    xm::ImagePtr after;
    if (ImageEdits::adjust(before, m_adjustment, &after) != XM_OK)
        return;
    ui->view_after->setImage(after.get());
    // afterImage() is the handle the after view holds, so receivers get a lent image.
    if (ui->cbtn_applyImg->isChecked())
        emit applyToImage(afterImage());
}

void Dialog_ImgProc_Adjust::on_cbtn_preview_toggled(bool checked)
{
    // Layout item 1 takes spare height only while the before and after group boxes are shown.
    ui->verticalLayout->setStretch(1, checked ? 1 : 0);
    ui->gbox_before->setVisible(checked);
    ui->gbox_after->setVisible(checked);
}

void Dialog_ImgProc_Adjust::on_cbtn_applyImg_toggled(bool checked)
{
    // Switching off sends the unadjusted preview, so the main viewer drops the adjusted look.
    const XMImage image = checked ? afterImage() : beforeImage();
    if (image)
        emit applyToImage(image);
}

void Dialog_ImgProc_Adjust::on_buttonBox_clicked(QAbstractButton* button)
{
    if (ui->buttonBox->standardButton(button) != QDialogButtonBox::RestoreDefaults)
        return;
    // restoreDefaults() emits only for controls whose value changes. Resetting m_adjustment and
    // recomputing afterwards makes the after view match the defaults even when nothing emitted.
    m_base->restoreDefaults();
    m_adjustment = ColorAdjustment();
    recompute();
}

void Dialog_ImgProc_Adjust::on_buttonBox_accepted()
{
    writeSettings();
    // Cleared first, because ImageEdits hands out a result only on success; a failed adjust then
    // leaves adjustedImage() null.
    m_adjusted.reset();
    m_adjustResult = m_original ? ImageEdits::adjust(m_original.get(), m_adjustment, &m_adjusted)
                                : XM_INVALID_ARG;
    // Accepts even when adjusting failed; the caller tells the two apart by adjustResult().
    accept();
}

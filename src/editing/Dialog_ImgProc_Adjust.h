// Brightness, contrast and gamma of the shown page, with before/after views
// and an optional live preview in the main viewer ("Apply to image").
//
// While a control moves, everything is computed on a screen-sized copy of
// the page so each step stays quick; the full page is adjusted once, on OK.
// After exec(): adjustedImage() holds the adjusted full page when accepted
// and adjustResult() is XM_OK, otherwise the page is to stay as it was
// (originalImage()). User-interface thread.
#ifndef TALOMA_DIALOG_IMGPROC_ADJUST_H
#define TALOMA_DIALOG_IMGPROC_ADJUST_H

#include "ImageEdits.h"
#include "XMHandles.h"

#include <QDialog>

class QAbstractButton;
class Widget_Imgproc_Base;

namespace Ui {
class Dialog_ImgProc_Adjust;
}

class Dialog_ImgProc_Adjust : public QDialog
{
    Q_OBJECT

public:
    // image is copied; the caller keeps its handle.
    explicit Dialog_ImgProc_Adjust(XMImage image, QWidget* parent = nullptr);
    ~Dialog_ImgProc_Adjust() override;

    // The full page adjusted on OK (null before, or when that failed).
    XMImage adjustedImage() const { return m_adjusted.get(); }
    // The page as it came in.
    XMImage originalImage() const { return m_original.get(); }
    // The result of adjusting the full page on OK (XM_OK when it worked).
    int adjustResult() const { return m_adjustResult; }
    // The preview images the two views show (lent).
    XMImage afterImage() const;
    XMImage beforeImage() const;
    ColorAdjustment adjustment() const { return m_adjustment; }
    Widget_Imgproc_Base* baseWidget() const { return m_base; }

signals:
    // A preview of the page to show in the main viewer; lent, the receiver
    // copies it.
    void applyToImage(XMImage img);

private:
    // Connected to the base widget in code (no object carries these names).
    void on_brightness_change(int brightness);
    void on_contrast_change(int contrast);
    void on_gamma_change(double gamma);

private slots:
    void on_cbtn_preview_toggled(bool checked);
    void on_cbtn_applyImg_toggled(bool checked);
    void on_buttonBox_clicked(QAbstractButton* button);
    void on_buttonBox_accepted();

private:
    void readSettings();
    void writeSettings();
    void recompute();

    Ui::Dialog_ImgProc_Adjust* ui;
    Widget_Imgproc_Base* m_base = nullptr;
    xm::ImagePtr m_original;
    xm::ImagePtr m_adjusted;
    int m_adjustResult = XM_FAILED;
    ColorAdjustment m_adjustment;
};

#endif

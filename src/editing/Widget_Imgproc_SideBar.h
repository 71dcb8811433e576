// The panel that slides in from the right edge of the main window with the
// brightness, contrast and gamma controls and the "Enhance Text" switch.
//
// It keeps its own copy of the page as the base of every change, so each
// change is computed afresh from it. What it emits while a control moves is a
// screen-sized copy of that page (quick to adjust and show); the full page
// (heldImage()) is adjusted once, when the operator confirms. User-interface
// thread.
#ifndef TALOMA_WIDGET_IMGPROC_SIDEBAR_H
#define TALOMA_WIDGET_IMGPROC_SIDEBAR_H

#include "ImageEdits.h"
#include "XMHandles.h"

#include <QWidget>

namespace Ui {
class Widget_Imgproc_SideBar;
}

class Widget_Imgproc_SideBar : public QWidget
{
    Q_OBJECT

public:
    explicit Widget_Imgproc_SideBar(QWidget* parent = nullptr);
    ~Widget_Imgproc_SideBar() override;

    // Copies image as the new base and resets the controls (which may emit
    // applyToImage on the way). A null image just drops the held one.
    void setImage(XMImage image);
    // Copies image as the base the controls already set apply to: the
    // answer to imageWanted().
    void holdImage(XMImage image);
    void enableOk(bool enable);

    // The full page (lent) and the preview copy the signals carry (lent).
    XMImage heldImage() const { return m_held.get(); }
    // The preview copy exists from the first adjustment on.
    XMImage previewImage() const { return m_preview.get(); }
    // The values the controls show.
    ColorAdjustment adjustment() const;

signals:
    void applyToImage(XMImage img, int brightness, int contrast, double gamma, bool enhanceText);
    void finish(bool ok);
    // A control moved while no page is held: the owner may give one now
    // (setImage, from a direct connection) instead of with every page shown.
    void imageWanted();

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void on_spin_brightness_valueChanged(int value);
    void on_spin_contrast_valueChanged(int value);
    void on_dspin_gamma_valueChanged(double value);
    void on_slider_gamma_valueChanged(int value);
    void on_checkBox_enhanceText_toggled(bool checked);
    void on_pbtn_restoreDefault_clicked();
    void on_pbtn_ok_clicked();
    void on_pbtn_cancel_clicked();

private:
    void resetControls();
    void emitApply();

    Ui::Widget_Imgproc_SideBar* ui;
    xm::ImagePtr m_held;
    xm::ImagePtr m_preview;
    bool m_previewMade = false;
    bool m_resetting = false;
};

#endif

// Auto crop, deskew and frame fill of the shown page.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "Dialog_ImgProc_AutoCrop.h"
#include "ImageEdits.h"
#include "ResultText.h"
#include "Widget_StatusBar.h"

void MainWindow::on_act_autoCrop_triggered()
{
    if (!shownImage())
        return;
    Dialog_ImgProc_AutoCrop dialog(this);
    if (dialog.exec() != QDialog::Accepted || !dialog.options().anyCorrection())
        return;
    // Taken afresh: the viewer may have been given another page meanwhile.
    const XMImage image = shownImage();
    if (!image)
        return;
    xm::ImagePtr cropped;
    const int rc = ImageEdits::autoCrop(image, dialog.options(), &cropped);
    if (rc != XM_OK) {
        // The page stays as it was and is not marked modified.
        m_statusBar->setStatusInfo(tr("Auto crop failed: ") + resultCodeText(rc), true);
        return;
    }
    commitEditedPage(cropped.get());
}

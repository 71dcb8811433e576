// "Image edit...": the annotation editor on the shown page. The page changes
// only when the editor is accepted, and then as a whole new 24-bit colour
// page of the same size and resolution, marked modified (and saved at once
// with auto save on).
#include "MainWindow.h"

#include "Dialog_ImageEditor.h"
#include "EditablePage.h"
#include "XMImgView.h"

void MainWindow::on_act_imageEdit_triggered()
{
    const XMImage shown = shownImage();
    if (!shown)
        return;
    uint32_t xDpi = 0;
    uint32_t yDpi = 0;
    XMBase_GetImageDpi(shown, &xDpi, &yDpi);
    const QImage page = EditablePage::wrap(shown);
    if (page.isNull())
        return;
    QImage edited;
    {
        Dialog_ImageEditor dialog(this);
        dialog.setImage(page);
        if (dialog.exec() != QDialog::Accepted)
            return;
        edited = dialog.getImage();
    }
    const xm::ImagePtr result = EditablePage::toPage(edited, xDpi, yDpi);
    if (result)
        commitEditedPage(result.get());
}

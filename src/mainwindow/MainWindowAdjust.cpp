// Brightness, contrast and gamma through the adjustment dialog, and the
// common end of every editing command: the new page goes to the viewer and
// the side bar, is marked modified and, with auto save on, saved.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "Dialog_ImgProc_Adjust.h"
#include "ResultText.h"
#include "Widget_StatusBar.h"
#include "XMImgView.h"

#include <QMessageBox>

void MainWindow::on_act_adjust_triggered()
{
    const XMImage image = shownImage();
    if (!image)
        return;
    Dialog_ImgProc_Adjust dialog(image, this);
    connect(&dialog, &Dialog_ImgProc_Adjust::applyToImage, this,
            &MainWindow::on_dialog_adjust_applyToImage);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    dialog.disconnect(this);
    if (accepted && dialog.adjustResult() == XM_OK && dialog.adjustedImage()) {
        commitEditedPage(dialog.adjustedImage());
        return;
    }
    // Cancelled or failed: the page as it was, which also undoes any live
    // preview.
    if (dialog.originalImage()) {
        m_view->setImage(dialog.originalImage());
        giveSideBarPage(dialog.originalImage());
    }
    updateImageSizeDisplay();
    on_itemSelectingChanged();
    if (accepted)
        reportEditFailure(tr("Adjustment failed: "), dialog.adjustResult());
}

// A live preview: shown, not yet a change of the page.
void MainWindow::on_dialog_adjust_applyToImage(XMImage img)
{
    m_view->setImage(img);
}

bool MainWindow::commitEditedPage(XMImage image)
{
    const int rc = m_view->setImage(image);
    if (rc != XM_OK) {
        m_statusBar->setStatusInfo(tr("The edited page could not be shown: ") + resultCodeText(rc),
                                   true);
        return false;
    }
    giveSideBarPage(image);
    m_modified = true;
    updateImageSizeDisplay();
    on_itemSelectingChanged();
    reportPageChanged();
    if (m_autoSave)
        saveShownPage();
    return true;
}

void MainWindow::reportPageChanged()
{
    m_statusBar->setStatusInfo(tr("The page was changed and is not saved yet."), false);
}

void MainWindow::reportEditFailure(const QString& what, int code)
{
    const QString text = what + resultCodeText(code);
    m_statusBar->setStatusInfo(text, true);
    QMessageBox::critical(this, tr("error"), text);
}

// Turning pages: the shown page by a quick rotation (an edit like any
// other: modified, saved at once with auto save), and whole single-page
// files on disk by the multiple rotation.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "Dialog_MultiRotate.h"
#include "Dialog_MultiRotateImageFile.h"
#include "MultiRotatePlan.h"
#include "PageTurn.h"
#include "ResultText.h"
#include "Widget_StatusBar.h"
#include "XMImgThumb.h"
#include "XMImgView.h"

void MainWindow::on_act_90Left_triggered()
{
    quickRotate(int(PageTurn::Anticlockwise));
}

void MainWindow::on_act_90Right_triggered()
{
    quickRotate(int(PageTurn::Clockwise));
}

void MainWindow::on_act_180_triggered()
{
    quickRotate(int(PageTurn::Half));
}

// The viewer turns its own copy; only a turn that happened marks the page.
// A turn that fails (no memory for the turned copy, the viewer busy with a
// drag) is said in the status bar and leaves page and modified flag alone.
void MainWindow::quickRotate(int rotation)
{
    if (!shownImage())
        return;
    int rc = XM_OK;
    switch (static_cast<PageTurn>(rotation)) {
    case PageTurn::Clockwise:
        rc = m_view->rotateRight();
        break;
    case PageTurn::Half:
        rc = m_view->rotate180();
        break;
    case PageTurn::Anticlockwise:
        rc = m_view->rotateLeft();
        break;
    }
    if (rc != XM_OK) {
        m_statusBar->setStatusInfo(tr("rotate failed: ") + resultCodeText(rc), true);
        return;
    }
    // The side bar works from the turned page, so a change made there after
    // a rotation does not undo it.
    giveSideBarPage(shownImage());
    m_modified = true;
    updateImageSizeDisplay();
    on_itemSelectingChanged();
    reportPageChanged();
    if (m_autoSave)
        saveShownPage();
}

void MainWindow::on_act_multiRotate_triggered()
{
    if (itemCount() == 0)
        return;
    Dialog_MultiRotate choice(this);
    if (choice.exec() != QDialog::Accepted)
        return;
    const QStringList files =
        multiRotateFiles(itemFiles(), selectedIndices(), m_currIndex, choice.pageChoice());
    if (files.isEmpty())
        return;
    Dialog_MultiRotateImageFile progress(files, choice.rotation(), this);
    const auto connection = connect(&progress, &Dialog_MultiRotateImageFile::refreshImageFile, this,
                                    &MainWindow::on_dialog_multirotate_refreshImgFile);
    progress.exec();
    disconnect(connection);
}

// The shown page follows its file when it holds no edit of its own; an
// edited page stays as the operator made it (saving it would write over the
// turned file, as any save of an older state would).
void MainWindow::on_dialog_multirotate_refreshImgFile(const QString& fileName)
{
    m_thumb->refreshItem(fileName);
    if (fileName == m_currFileName && !m_modified && shownImage())
        showCurrentPage();
}

// Showing the current item and page: following the thumbnail bar's current
// item, loading the page afresh from its file, and offering to save an
// edited single-page image before another one replaces it.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "Dialog_SaveMessageBox.h"
#include "ListNavigation.h"
#include "PageFiles.h"
#include "Widget_StatusBar.h"
#include "XMImgThumb.h"
#include "XMImgView.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

void MainWindow::on_currItemChanged(int index)
{
    if (!leaveEditedPage(index))
        return;
    if (index < 0)
        clearShownPage();
    else
        showItem(index);
    m_statusBar->setPageInfo(itemCount(), m_currIndex);
    updateImageSizeDisplay();
    on_itemSelectingChanged();
}

void MainWindow::on_itemCountChanged(int count)
{
    m_statusBar->setPageInfo(count, m_currIndex);
    on_itemSelectingChanged();
    prefetchNeighbours();
}

bool MainWindow::editedSinglePageShown() const
{
    return shownImage() && m_modified && m_currIndex != -1 && m_pageCount == 1;
}

bool MainWindow::leaveEditedPage(int newIndex)
{
    if (!editedSinglePageShown())
        return true;
    QString newName;
    if (newIndex >= 0)
        m_thumb->getItemFileName(newIndex, &newName);
    if (newName == m_currFileName)
        return true;
    if (m_autoSave) {
        m_statusBar->setStatusInfo(
            tr("Automatically save the edited the edited iamge when switching pictures. To "
               "cancel, uncheck the menu item: image-> automatically save"),
            false);
    } else {
        // A click on a thumbnail switches items from inside the bar's mouse
        // press; the box takes the release, so the bar would stay in its
        // press state and refuse every later list operation.
        m_thumb->clearHover();
        Dialog_SaveMessageBox box(this);
        const bool accepted = box.exec() == QDialog::Accepted;
        if (!accepted || box.getChoice() == Dialog_SaveMessageBox::DoNotSave)
            return true;
        if (box.getChoice() == Dialog_SaveMessageBox::SaveAndStopAsking) {
            // For this run only: the stored setting stays as the menu left it.
            m_autoSave = true;
            ui->act_autoSave->setChecked(true);
        }
    }
    m_savingOnSwitch = true;
    const bool saved = saveShownPage();
    m_savingOnSwitch = false;
    return saved || !stayOnShownItem(newIndex);
}

// A save that failed or whose target the operator did not choose must not
// cost the edits: the thumbnail bar goes back to the shown page's item,
// whose own currItemChanged() finds the same file and reloads nothing. When
// that item is gone or the bar refuses, the switch goes on.
bool MainWindow::stayOnShownItem(int newIndex)
{
    const int shown = indexOfShownItem();
    if (newIndex < 0 || shown < 0)
        return false;
    return m_thumb->setCurrItem(shown) == XM_OK;
}

void MainWindow::clearShownPage()
{
    m_currFileName.clear();
    m_currIndex = -1;
    m_pageCount = 0;
    m_currPage = -1;
    m_view->clearImage();
    giveSideBarPage(nullptr);
    m_statusBar->setMousePos(0, 0);
    m_modified = false;
}

void MainWindow::showItem(int index)
{
    m_currIndex = index;
    const QString oldName = m_currFileName;
    QString name;
    m_thumb->getItemFileName(index, &name);
    m_currFileName = name;
    if (name == oldName)
        return;
    m_pageCount = PageFiles::pageCount(name);
    m_currPage = 0;
    showCurrentPage();
    if (!shownImage() && !QFileInfo(name).isFile())
        offerRemovalOfLostFile(index);
}

void MainWindow::offerRemovalOfLostFile(int index)
{
    QString lost;
    m_thumb->getItemFileName(index, &lost);
    // As for the save prompt: the bar must not be left holding a press, or it
    // refuses the removal.
    m_thumb->clearHover();
    const auto answer = QMessageBox::question(this, tr("Question"), tr("file lost, remove it?"),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Scanned pages may have arrived while the question was open, so the
    // item is looked up again by its file.
    const int now = itemFiles().indexOf(lost);
    if (now >= 0)
        m_thumb->removeItem(now, 0);
}

void MainWindow::showCurrentPage()
{
    bool damaged = false;
    xm::ImagePtr page = readShownPage(&damaged);
    if (page) {
        // The viewer keeps the page itself; the side bar asks for its copy
        // when it is first used.
        m_view->setImage(std::move(page));
        giveSideBarPage(nullptr);
        // The error about the page that did not decode is stale now; any
        // other message stays.
        if (!m_pageReadError.isEmpty() && m_statusBar->statusText() == m_pageReadError)
            m_statusBar->setStatusInfo(QString(), false);
        m_pageReadError.clear();
        // Part of a damaged page is worth seeing, but never as if it were whole.
        if (damaged) {
            m_pageReadError = tr("Page %1 of %2 is damaged: only the part shown could be read.")
                                  .arg(m_currPage + 1)
                                  .arg(QDir::toNativeSeparators(m_currFileName));
            m_statusBar->setStatusInfo(m_pageReadError, true);
        }
    } else {
        m_view->clearImage();
        giveSideBarPage(nullptr);
        m_statusBar->setMousePos(0, 0);
        // A lost file has its own question; a file that is there but does
        // not decode must not pass for an empty page.
        if (QFileInfo(m_currFileName).isFile()) {
            m_pageReadError =
                tr("Page %1 of %2 cannot be read: the file is damaged or not a supported image.")
                    .arg(m_currPage + 1)
                    .arg(QDir::toNativeSeparators(m_currFileName));
            m_statusBar->setStatusInfo(m_pageReadError, true);
        }
    }
    m_modified = false;
    updateImageSizeDisplay();
    on_itemSelectingChanged();
    prefetchNeighbours();
}

void MainWindow::updateImageSizeDisplay()
{
    XMImageInfo info{};
    const XMImage shown = shownImage();
    if (!shown || XMBase_GetImageInfo(shown, &info) != XM_OK)
        info = XMImageInfo{};
    m_statusBar->setImageSize(int(info.width), int(info.height),
                              ListNavigation::bitsPerPixelForType(info.type));
}

void MainWindow::setCurrentPage(int page)
{
    if (page < 0)
        return;
    m_currPage = page;
    showCurrentPage();
}

void MainWindow::setModified(bool modified)
{
    m_modified = modified;
    on_itemSelectingChanged();
}

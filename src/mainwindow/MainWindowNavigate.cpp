// Moving between items of the image list and between the pages of the
// current file. Item moves go through the thumbnail bar, whose
// currItemChanged() then shows the new item; page moves show the page here.
// Moving between pages drops an edited page's changes: saving is offered
// for single-page files only.
#include "MainWindow.h"

#include "Dialog_OpenImageIndex.h"
#include "ListNavigation.h"
#include "XMImgThumb.h"
#include "XMLineEdit.h"

void MainWindow::on_act_first_triggered()
{
    const int target = ListNavigation::firstItem(itemCount(), m_currIndex);
    if (target >= 0)
        m_thumb->setCurrItem(target);
}

void MainWindow::on_act_last_triggered()
{
    const int target = ListNavigation::lastItem(itemCount(), m_currIndex);
    if (target >= 0)
        m_thumb->setCurrItem(target);
}

void MainWindow::on_act_next_triggered()
{
    const int target = ListNavigation::nextItem(itemCount(), m_currIndex);
    if (target >= 0)
        m_thumb->setCurrItem(target);
}

void MainWindow::on_act_previous_triggered()
{
    const int target = ListNavigation::previousItem(itemCount(), m_currIndex);
    if (target >= 0)
        m_thumb->setCurrItem(target);
}

void MainWindow::on_act_openPageNum_triggered()
{
    const int count = itemCount();
    if (count <= 0)
        return;
    Dialog_OpenImageIndex dialog(count, m_currIndex >= 0 ? m_currIndex : 0, this);
    if (dialog.exec() == QDialog::Accepted)
        m_thumb->setCurrItem(dialog.index());
}

void MainWindow::on_act_firstPage_triggered()
{
    if (m_currIndex >= 0)
        setCurrentPage(ListNavigation::firstPage(m_pageCount, m_currPage));
}

void MainWindow::on_act_lastPage_triggered()
{
    if (m_currIndex >= 0)
        setCurrentPage(ListNavigation::lastPage(m_pageCount, m_currPage));
}

void MainWindow::on_act_nextPage_triggered()
{
    if (m_currIndex >= 0)
        setCurrentPage(ListNavigation::nextPage(m_pageCount, m_currPage));
}

void MainWindow::on_act_previousPage_triggered()
{
    if (m_currIndex >= 0)
        setCurrentPage(ListNavigation::previousPage(m_pageCount, m_currPage));
}

void MainWindow::on_multiPageLineEditFinished()
{
    if (m_currIndex >= 0 && m_pageCount >= 1) {
        const int page = ListNavigation::pageFromField(m_pageNumEdit->text(), m_pageCount);
        // The field also finishes when it merely loses the focus: the page on
        // screen, perhaps turned or adjusted for "Save as", stays as it is.
        if (page >= 0 && page != m_currPage) {
            setCurrentPage(page);
            return; // showing the page ran the refresh
        }
    }
    // The refresh writes "page/count" back, also over a number out of range.
    on_itemSelectingChanged();
}

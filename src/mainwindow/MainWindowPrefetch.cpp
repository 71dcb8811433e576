// Page switching without waiting for the decoder: the shown page comes from
// the read-ahead cache when it is there, and after each page is shown its
// neighbours are read on a worker.
#include "MainWindow.h"

#include "prefetch/PagePrefetcher.h"
#include "prefetch/PrefetchPlan.h"

void MainWindow::buildPagePrefetch()
{
    m_pagePrefetch = new PagePrefetcher(this);
    m_pagePrefetch->setObjectName(QStringLiteral("pagePrefetcher"));
}

xm::ImagePtr MainWindow::readShownPage(bool* damaged)
{
    return m_pagePrefetch->page(m_currFileName, m_currPage, damaged);
}

void MainWindow::prefetchNeighbours()
{
    if (m_currIndex < 0) {
        m_pagePrefetch->prefetch({});
        return;
    }
    m_pagePrefetch->prefetch(
        PrefetchPlan::neighbours(itemFiles(), m_currIndex, m_currPage, m_pageCount));
}

// Runs with every refresh of the window's state, so no path that edits the
// shown page can forget it.
void MainWindow::notePrefetchEdits()
{
    if (m_modified && !m_currFileName.isEmpty())
        m_pagePrefetch->setEditedPage(m_currFileName, m_currPage);
    else
        m_pagePrefetch->setEditedPage(QString(), -1);
}

// Closing: refused while scanning, confirmed by the operator, then the cache
// of scanned pages is removed and the service hears that the user left.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "CachePath.h"
#include "ServiceLibrary.h"
#include "XMImgThumb.h"

#include <QCloseEvent>
#include <QMessageBox>

// A close during a scan is refused and also turns on m_askBeforeClosing, so the next close asks
// for confirmation even if it would not have before.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_scanning) {
        m_askBeforeClosing = true;
        QMessageBox::warning(this, tr("Warning"),
                             tr("Device is Running!\nPlease finish scanning first."),
                             QMessageBox::Ok);
        event->ignore();
        return;
    }
    const QString cachePath = getCachePath();
    // A non-negative index from firstCachedItem means some listed file still sits in the cache
    // folder, which counts as unsaved.
    const bool unsaved = CachePath::firstCachedItem(itemFiles(), cachePath) >= 0;
    // Without m_askBeforeClosing the window closes with no question at all.
    if (m_askBeforeClosing && !confirmClose(unsaved || m_modified)) {
        event->ignore();
        return;
    }
    // The cache is removed only after the close is settled, so a cancelled close keeps the scanned
    // pages.
    CachePath::removeFolder(cachePath);
    m_service->postUserCloseInfo(appName(), brandName());
    event->accept();
}

bool MainWindow::confirmClose(bool unsaved)
{
    // Unsaved pages default the answer to No; otherwise Yes is the default.
    if (unsaved) {
        const auto answer = QMessageBox::question(
            this, tr("Question"),
            tr("There are pictures that have not been saved.\nAre you sure to close?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        return answer == QMessageBox::Yes;
    }
    const auto answer = QMessageBox::question(this, tr("tips"), tr("Are you sure to close?"),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    return answer == QMessageBox::Yes;
}

// Items whose file name cannot be read are skipped, so the list can be shorter than itemCount()
// and positions need not match item indices.
QStringList MainWindow::itemFiles() const
{
    QStringList files;
    const int count = itemCount();
    for (int i = 0; i < count; ++i) {
        QString file;
        if (m_thumb->getItemFileName(i, &file) == 0)
            files << file;
    }
    return files;
}

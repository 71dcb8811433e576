// The cache of scanned pages: its dialog, and closing the pages a clear
// removed.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "CachePath.h"
#include "Dialog_ClrCache.h"
#include "XMImgThumb.h"

#include <QMessageBox>

void MainWindow::on_act_clrCache_triggered()
{
    if (!m_signedIn)
        return;
    // The scan writes into the cache; clearing it under the scan would lose
    // pages the device already delivered.
    if (m_scanning) {
        QMessageBox::warning(this, tr("Warning"),
                             tr("Device is Running!\nPlease finish scanning first."),
                             QMessageBox::Ok);
        return;
    }
    Dialog_ClrCache dialog(this);
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    connect(&dialog, &Dialog_ClrCache::clearCache, this, &MainWindow::on_clearCache);
    dialog.exec();
    disconnect(&dialog, nullptr, this, nullptr);
}

void MainWindow::on_clearCache()
{
    const QString cache = getCachePath();
    QStringList names;
    for (const QString& file : itemFiles())
        if (isCachedScan(file, cache))
            names << file;
    if (names.isEmpty())
        return;
    // The files are gone: whatever was edited on a cached page is lost with
    // them, so leaving it asks nothing.
    if (isCachedScan(m_currFileName, cache))
        m_modified = false;
    changeList(ui->act_clrCache->text(),
               [this, names] { return m_thumb->removeItems(indicesOfItems(names), 0); });
}

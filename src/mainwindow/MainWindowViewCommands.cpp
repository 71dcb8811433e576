// The view commands: zooming the viewer, showing and hiding the bars, the
// colour readout, the thumbnail layout and full screen. None of them stores
// a setting; the toggles start in their default state at every start.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "Dialog_FullScreen.h"
#include "Widget_StatusBar.h"
#include "XMImgThumb.h"
#include "XMImgView.h"

#include <QStatusBar>
#include <QToolBar>

void MainWindow::on_act_fitWindowSize_triggered()
{
    m_view->fitWindowSize();
}

void MainWindow::on_act_fitWindowWidth_triggered()
{
    m_view->fitWindowWidth();
}

void MainWindow::on_act_realSize_triggered()
{
    m_view->realSize();
}

void MainWindow::on_act_zoomIn_triggered()
{
    m_view->zoomIn(nullptr);
}

void MainWindow::on_act_zoomOut_triggered()
{
    m_view->zoomOut(nullptr);
}

void MainWindow::on_act_toolBar_triggered(bool checked)
{
    ui->toolBar->setVisible(checked);
    m_statusBar->setStatusInfo(checked ? tr("toolBar displayed") : tr("toolBar hidden"), false);
}

void MainWindow::on_act_statusBar_triggered(bool checked)
{
    ui->statusBar->setVisible(checked);
    m_statusBar->setStatusInfo(checked ? tr("statusBar displayed") : tr("statusBar hidden"), false);
}

void MainWindow::on_act_thumbnailBar_triggered(bool checked)
{
    ui->dockWidget->setVisible(checked);
    m_statusBar->setStatusInfo(checked ? tr("thumbnailBar enabled") : tr("thumbnailBar hidden"),
                               false);
}

void MainWindow::on_act_colorInfo_triggered(bool checked)
{
    m_view->showColorInfo(checked);
    m_statusBar->setStatusInfo(checked ? tr("colorInfo enabled") : tr("colorInfo disenabled"),
                               false);
}

// A busy bar (a rubber band being dragged) refuses the new layout; the dock
// is resized all the same. The check mark then follows the layout the bar
// really has, so the menu never claims a grid that is not shown and the
// next click asks for it again.
void MainWindow::on_act_thumbGrid_triggered(bool checked)
{
    m_thumb->setType(checked ? 2 : 1);
    resizeDocks({ui->dockWidget}, {checked ? 300 : 200}, Qt::Horizontal);
    m_actThumbGrid->setChecked(m_thumb->itemType() == 2);
}

void MainWindow::on_act_fullscreen_triggered()
{
    if (m_fullScreen)
        return;
    if (itemCount() == 0 || m_currIndex < 0 || m_currPage < 0)
        return;
    m_fullScreen = new Dialog_FullScreen(this, itemFiles(), m_currIndex, m_currPage);
    connect(m_fullScreen, &Dialog_FullScreen::requestExitFullScreen, this,
            &MainWindow::exitFullScreen);
    m_fullScreen->show();
    hide();
}

// The request comes from inside the dialog's own slots (and from its close
// event when the platform closes it), so it is destroyed only once control
// is back in the event loop.
void MainWindow::exitFullScreen()
{
    show();
    if (m_fullScreen)
        m_fullScreen->deleteLater();
    m_fullScreen = nullptr;
}

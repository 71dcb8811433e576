// The viewer and the thumbnail bar: their settings and what they report.
#include "MainWindow.h"

#include "Widget_StatusBar.h"
#include "XMImgThumb.h"
#include "XMImgView.h"

namespace {

// A Qt resource folder. The thumbnail placeholder image is read from it.
const QString kScrollFolder = QStringLiteral(":images/image_rsc/scroll/");

} // namespace

void MainWindow::configureViewer()
{
    m_view->enableScroll(true);
    m_view->setScrollSize(16);
    m_view->setScrollSliderMinSize(20);
    m_view->setScrollImages(XMScrollImages::fromResources());
}

void MainWindow::configureThumbnails()
{
    m_thumb->setItemSize(120);
    m_thumb->setItemTextHeight(0);
    m_thumb->setScrollSize(16);
    m_thumb->setScrollSliderMinSize(20);
    // Type 1 is the layout that the grid toggle goes back to, and type 2 is its grid.
    m_thumb->setType(1);
    const QImage placeholder(kScrollFolder + QStringLiteral("defItemImage.png"));
    // A missing resource leaves the bar without a placeholder rather than handing it an empty
    // image.
    if (!placeholder.isNull())
        m_thumb->setDefItemImage(&placeholder);
    m_thumb->setScrollImages(XMScrollImages::fromResources());
}

// Only forwards to the status bar.
void MainWindow::on_viewerScale(double scale)
{
    m_statusBar->setScale(scale);
}

void MainWindow::on_viewerMousePos(int x, int y)
{
    m_statusBar->setMousePos(x, y);
}

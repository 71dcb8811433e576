// The parts of the window the constructor builds around the form: tool bar,
// page-number field, centre and dock, status bar, thumbnail context menu and
// the side bar's push button.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "Widget_Imgproc_SideBar.h"
#include "Widget_StatusBar.h"
#include "XMImgThumb.h"
#include "XMImgView.h"
#include "XMLineEdit.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRegExpValidator>
#include <QResizeEvent>
#include <QStatusBar>
#include <QToolBar>

// Items appear in the order they are added, so the scheme box sits between the scan actions and
// the zoom actions.
void MainWindow::buildToolBar()
{
    QToolBar* bar = ui->toolBar;
    bar->addAction(ui->act_scannerSettings);
    bar->addAction(ui->act_acquire);
    m_actAcquireIntoTool =
        new QAction(QIcon(QStringLiteral(":/images/image_rsc/actions/scanInto.png")),
                    tr("act_acquireInto"), this);
    m_actAcquireIntoTool->setObjectName(QString::fromLatin1(ActionState::scanIntoToolAction()));
    bar->addAction(m_actAcquireIntoTool);
    bar->addSeparator();

    m_acquireIntoCfg = new QComboBox(bar);
    m_acquireIntoCfg->setObjectName(QStringLiteral("m_acquireIntoCfg"));
    m_acquireIntoCfg->setFixedWidth(150);
    // This first item is only a placeholder: loadSchemeBox clears the box and puts in the dialog's
    // default scheme name and the stored schemes.
    m_acquireIntoCfg->addItem(tr("default scheme"));
    bar->addWidget(m_acquireIntoCfg);

    bar->addActions({ui->act_fitWindowWidth, ui->act_fitWindowSize, ui->act_zoomIn, ui->act_zoomOut,
                     ui->act_realSize});
    bar->addSeparator();
    bar->addActions({ui->act_90Left, ui->act_90Right, ui->act_imageEdit});
    bar->addSeparator();
    bar->addActions({ui->act_previous, ui->act_next, ui->act_previousPage, ui->act_nextPage,
                     ui->act_sortPages});
    bar->addSeparator();
    bar->addAction(ui->act_help);
    bar->setStyleSheet(QStringLiteral("QToolBar::item{border: 0px}"));
}

void MainWindow::buildCentralAndDock()
{
    m_view = new XMImgView(ui->centralwidget);
    m_view->setObjectName(QStringLiteral("viewer"));
    ui->verticalLayout->addWidget(m_view);
    ui->centralwidget->setMinimumWidth(160);

    m_thumb = new XMImgThumb(ui->dockWidget);
    m_thumb->setObjectName(QStringLiteral("thumbnailBar"));
    // Only the width matters; the height is set too because, without a title
    // bar, the dock's layout would otherwise derive a negative minimum height.
    ui->dockWidget->setMinimumSize(200, 1);
    // The dock starts at 200 pixels wide, the same as its minimum width.
    resizeDocks({ui->dockWidget}, {200}, Qt::Horizontal);
    // The form's placeholder would stay behind as a stray child.
    QWidget* placeholder = ui->dockWidget->widget();
    ui->dockWidget->setWidget(m_thumb);
    delete placeholder;
    // The form's pointer is cleared, so nothing reaches the deleted placeholder through it.
    ui->dockWidgetContents = nullptr;
    // An empty, hidden widget replaces the dock's default title bar, so the dock shows no title.
    auto* noTitle = new QWidget(ui->dockWidget);
    ui->dockWidget->setTitleBarWidget(noTitle);
    noTitle->hide();
}

void MainWindow::buildPageNumberField()
{
    // The validator takes digits, commas and dashes, as in "1-3,5". Inserting the field before
    // act_nextPage places it between the previous-page and next-page buttons.
    m_pageNumEdit = new XMLineEdit(ui->toolBar);
    m_pageNumEdit->setObjectName(QStringLiteral("pageNumberField"));
    m_pageNumEdit->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("[0-9,-]+$"), Qt::CaseSensitive), m_pageNumEdit));
    m_pageNumEdit->setFixedWidth(100);
    m_pageNumEdit->setAlignment(Qt::AlignCenter);
    m_pageNumAction = ui->toolBar->insertWidget(ui->act_nextPage, m_pageNumEdit);
    // editingFinished fires on Return or when the field loses focus.
    connect(m_pageNumEdit, &QLineEdit::editingFinished, this,
            &MainWindow::on_multiPageLineEditFinished);
}

void MainWindow::buildStatusBar()
{
    m_statusBar = new Widget_StatusBar(ui->act_zoomIn, ui->act_zoomOut, ui->statusBar);
    // A stretch of 1 lets the custom status widget take up the bar's free width.
    ui->statusBar->addWidget(m_statusBar, 1);
    ui->statusBar->setStyleSheet(QStringLiteral("QStatusBar::item{border: 0px}"));
    ui->statusBar->setSizeGripEnabled(false);
}

void MainWindow::wireViewAndThumbnails()
{
    connect(m_view, &XMImgView::scaleChanged, this, &MainWindow::on_viewerScale);
    connect(m_view, &XMImgView::mousePos, this, &MainWindow::on_viewerMousePos);
    connect(m_view, &XMImgView::drop, this, &MainWindow::on_viewerDrop);
    connect(m_view, &XMImgView::doubleClicked, this, &MainWindow::on_viewerDblClick);
    connect(m_thumb, &XMImgThumb::itemCountChanged, this, &MainWindow::on_itemCountChanged);
    connect(m_thumb, &XMImgThumb::itemSelectingChanged, this, &MainWindow::on_itemSelectingChanged);
    connect(m_thumb, &XMImgThumb::currItemChanged, this, &MainWindow::on_currItemChanged);
    connect(m_thumb, &XMImgThumb::itemDoubleClicked, this, &MainWindow::on_itemDoubleClicked);
    connect(m_thumb, QOverload<int>::of(&XMImgThumb::contextMenuEvent), this,
            &MainWindow::on_thumbContextMenu);
    connect(m_thumb, &XMImgThumb::drop, this, &MainWindow::on_thumbDrop);
    // Queued: the retry must not run inside the bar's own event handling.
    connect(m_thumb, &XMImgThumb::busyEnded, this, &MainWindow::retryListChanges,
            Qt::QueuedConnection);
    configureViewer();
    configureThumbnails();
}

void MainWindow::buildThumbContextMenu()
{
    // The grid view starts off.
    m_actThumbGrid = new QAction(tr("Grid"), this);
    m_actThumbGrid->setObjectName(QStringLiteral("act_thumbGrid"));
    m_actThumbGrid->setCheckable(true);
    m_actThumbGrid->setChecked(false);
    m_actMoveTo = new QAction(tr("Move To..."), this);
    m_actMoveTo->setObjectName(QString::fromLatin1(ActionState::moveToAction()));
    connect(m_actThumbGrid, &QAction::triggered, this, &MainWindow::on_act_thumbGrid_triggered);
    connect(m_actMoveTo, &QAction::triggered, this, &MainWindow::on_act_moveTo_triggered);

    m_thumbMenu = new QMenu(this);
    m_thumbMenu->addActions(
        {ui->act_deleteFile, ui->act_closeFile, ui->act_closeAll, ui->act_Export});
    m_thumbMenu->addSeparator();
    m_thumbMenu->addAction(m_actMoveTo);
    m_insertMenu = m_thumbMenu->addMenu(tr("Insert files"));
    m_insertMenu->setObjectName(QStringLiteral("menu_insertFiles"));
    m_insertMenu->addActions({ui->act_insert, ui->act_insertFromScanner});
    m_thumbMenu->addSeparator();
    m_thumbMenu->addAction(m_actThumbGrid);
}

void MainWindow::buildSideBarButton()
{
    // The button is made hidden and 25 by 50 pixels; placeSideBar runs straight after buildSideBar
    // so that both start in their resting places.
    m_pbtn_push = new QPushButton(QStringLiteral("<<"), this);
    m_pbtn_push->setObjectName(QStringLiteral("m_pbtn_push"));
    m_pbtn_push->setGeometry(0, 0, 25, 50);
    m_pbtn_push->hide();
    buildSideBar();
    placeSideBar();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first; after it, width() and height() give the new size used for
    // placing.
    QMainWindow::resizeEvent(event);
    placeSideBar();
}

// Without animation: the side bar just outside the right edge (or, when shown,
// against it) and the push button against the side bar, both centred
// vertically.
void MainWindow::placeSideBar()
{
    if (!m_pbtn_push)
        return; // a resize during construction
    const QSize button = m_pbtn_push->size();
    // In a 1000 by 700 window the 25 by 50 button goes to (975, 325), against the right edge.
    m_pbtn_push->move(width() - button.width(), height() / 2 - button.height() / 2);
    if (!m_sideBar)
        return;
    // With a side bar 300 wide and shown, it sits at x 700 and the button moves to x 675; when
    // hidden, the bar starts at x 1000, just past the edge.
    const int sideBarX = m_sideBarShown ? width() - m_sideBar->width() : width();
    m_sideBar->move(sideBarX, height() / 2 - m_sideBar->height() / 2);
    if (m_sideBarShown)
        m_pbtn_push->move(sideBarX - button.width(), m_pbtn_push->y());
}

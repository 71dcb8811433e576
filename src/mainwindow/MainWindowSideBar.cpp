// The adjustment side bar: sliding it in and out, showing its changes on the
// page, and confirming or cancelling them. While a control moves the viewer
// shows a screen-sized preview; the full page is adjusted once, on OK.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "ImageEdits.h"
#include "ResultText.h"
#include "Widget_Imgproc_SideBar.h"
#include "Widget_StatusBar.h"
#include "XMImgView.h"

#include <QPropertyAnimation>
#include <QPushButton>

void MainWindow::buildSideBar()
{
    m_sideBar = new Widget_Imgproc_SideBar(this);
    m_sideBar->setObjectName(QStringLiteral("m_sideBar"));
    m_sideBar->hide();
    m_sideBarAnimation = new QPropertyAnimation(m_sideBar, "geometry", this);
    m_pushAnimation = new QPropertyAnimation(m_pbtn_push, "geometry", this);
    for (QPropertyAnimation* animation : {m_sideBarAnimation, m_pushAnimation}) {
        animation->setDuration(600);
        animation->setEasingCurve(QEasingCurve::InOutSine);
    }
    connect(m_pbtn_push, &QPushButton::clicked, this, &MainWindow::on_m_pbtn_push_clicked);
    connect(m_sideBar, &Widget_Imgproc_SideBar::applyToImage, this,
            &MainWindow::on_dialog_sideBar_applyToImage);
    connect(m_sideBar, &Widget_Imgproc_SideBar::finish, this,
            &MainWindow::on_dialog_sideBar_finish);
    // Pages shown by moving through the list reach the side bar only when
    // it is used: its copy of a large page costs as much as showing it.
    connect(m_sideBar, &Widget_Imgproc_SideBar::imageWanted, this, [this] {
        if (const XMImage shown = shownImage())
            m_sideBar->holdImage(shown);
    });
}

void MainWindow::giveSideBarPage(XMImage image)
{
    if (m_sideBar) {
        m_sideBar->setImage(image);
        m_sideBar->enableOk(false);
    }
    m_sideBarPending = false;
}

void MainWindow::on_m_pbtn_push_clicked()
{
    const int w = width(), h = height();
    const QSize side = m_sideBar->size(), push = m_pbtn_push->size();
    const int sideY = h / 2 - side.height() / 2, pushY = h / 2 - push.height() / 2;
    const int shownX = w - side.width(), hiddenX = w;
    const int sideFrom = m_sideBarShown ? shownX : hiddenX;
    const int sideTo = m_sideBarShown ? hiddenX : shownX;
    m_sideBarAnimation->stop();
    m_pushAnimation->stop();
    m_sideBarAnimation->setStartValue(QRect(QPoint(sideFrom, sideY), side));
    m_sideBarAnimation->setEndValue(QRect(QPoint(sideTo, sideY), side));
    m_pushAnimation->setStartValue(QRect(QPoint(sideFrom - push.width(), pushY), push));
    m_pushAnimation->setEndValue(QRect(QPoint(sideTo - push.width(), pushY), push));
    m_sideBarAnimation->start();
    m_pushAnimation->start();
    m_pbtn_push->setText(m_sideBarShown ? QStringLiteral("<<") : QStringLiteral(">>"));
    m_sideBar->raise();
    m_pbtn_push->raise();
    m_sideBarShown = !m_sideBarShown;
    on_itemSelectingChanged();
}

// img is the side bar's preview copy; a failed adjustment leaves the viewer
// as it was and says so.
void MainWindow::on_dialog_sideBar_applyToImage(XMImage img, int brightness, int contrast,
                                                double gamma, bool enhanceText)
{
    xm::ImagePtr adjusted;
    const int rc = ImageEdits::adjust(img, {brightness, contrast, gamma, enhanceText}, &adjusted);
    if (rc != XM_OK) {
        m_statusBar->setStatusInfo(tr("Adjustment failed: ") + resultCodeText(rc), true);
        return;
    }
    m_view->setImage(adjusted.get());
    m_sideBar->enableOk(m_pageCount == 1);
    m_sideBarPending = true;
    on_itemSelectingChanged();
}

// OK adjusts the full page once; Cancel shows the full unadjusted page again
// and leaves the modified flag as it was, so an earlier edit of the page is
// not forgotten.
void MainWindow::on_dialog_sideBar_finish(bool ok)
{
    const bool wasPending = m_sideBarPending;
    m_sideBarPending = false;
    if (ok && wasPending) {
        xm::ImagePtr adjusted;
        const int rc =
            ImageEdits::adjust(m_sideBar->heldImage(), m_sideBar->adjustment(), &adjusted);
        if (rc == XM_OK) {
            commitEditedPage(adjusted.get());
        } else {
            // The page as it was; the controls keep their values for another
            // try.
            reportEditFailure(tr("Adjustment failed: "), rc);
            m_view->setImage(m_sideBar->heldImage());
            m_sideBar->enableOk(false);
        }
    } else if (wasPending && m_sideBar->heldImage()) {
        m_view->setImage(m_sideBar->heldImage());
    }
    on_itemSelectingChanged();
    if (m_sideBarShown)
        emit m_pbtn_push->clicked();
}

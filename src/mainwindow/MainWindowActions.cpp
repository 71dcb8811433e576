// The action-state refresh: gathers the window's state, asks the rule and
// applies its answer to the actions, menus and tool-bar widgets.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "Widget_Imgproc_SideBar.h"
#include "XMBase.h"
#include "XMImgThumb.h"
#include "XMImgView.h"
#include "XMLineEdit.h"

#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

void MainWindow::on_itemSelectingChanged()
{
    notePrefetchEdits();
    applyActionState(ActionState::compute(actionStateInput()));
    updateWindowTitle();
}

// The shown file's name comes first, so the task bar and the window list
// tell the windows apart; "[*]" becomes "*" while the page has unsaved edits.
void MainWindow::updateWindowTitle()
{
    const QString application = tr("TalomaScan");
    if (m_currFileName.isEmpty()) {
        setWindowTitle(application);
    } else {
        const QString name = QFileInfo(m_currFileName).fileName();
        // "[*]" in the name itself must not be taken for the marker.
        QString escaped = name;
        escaped.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
        setWindowTitle(escaped + QStringLiteral("[*] \u2014 ") + application);
    }
    setWindowModified(!m_currFileName.isEmpty() && m_modified);
}

ActionStateInput MainWindow::actionStateInput() const
{
    ActionStateInput in;
    in.hasImage = shownImage() != nullptr;
    in.itemCount = itemCount();
    in.selectedCount = int(selectedIndices().size());
    in.currentIndex = m_currIndex;
    in.pageCount = m_pageCount;
    in.currentPage = m_currPage;
    in.scanning = m_scanning;
    in.signedIn = m_signedIn;
    in.deviceOpen = m_device != nullptr;
    in.sideBarPending = m_sideBarPending;
    return in;
}

QAction* MainWindow::actionNamed(const QString& objectName) const
{
    if (objectName.startsWith(QLatin1String("menu_"))) {
        auto* menu = findChild<QMenu*>(objectName);
        return menu ? menu->menuAction() : nullptr;
    }
    return findChild<QAction*>(objectName);
}

void MainWindow::applyActionState(const ActionStateOutput& state)
{
    for (auto it = state.enabled.cbegin(); it != state.enabled.cend(); ++it) {
        QAction* action = actionNamed(it.key());
        Q_ASSERT_X(action, "applyActionState", qPrintable(it.key()));
        if (action)
            action->setEnabled(it.value());
    }
    m_thumb->setAcceptDrops(state.thumbAcceptsDrops);
    m_acquireIntoCfg->setEnabled(state.schemeBoxEnabled);
    m_pageNumEdit->setText(state.pageNumberText);
    m_pageNumAction->setVisible(state.pageNumberVisible);
    m_pbtn_push->setVisible(state.sideBarVisible && m_sideBar);
    if (m_sideBar)
        m_sideBar->setVisible(state.sideBarVisible);
}

XMImage MainWindow::shownImage() const
{
    XMImage shown = nullptr;
    return m_view->getImage(&shown) == XM_OK ? shown : nullptr;
}

int MainWindow::itemCount() const
{
    int count = 0;
    m_thumb->getItemCount(&count);
    return count;
}

// The tool bar's scheme box: the stored batch-scan schemes, the current one
// selected, kept in step when the scheme dialog changes them.
#include "MainWindow.h"

#include "ConfigStore.h"
#include "Dialog_AquireInto.h"

#include <QComboBox>

// At construction the box is filled before it is connected, so reading the
// stored choice does not store it again; a reload connects first, so the
// choice it restores is stored (the dialog may have changed the scheme).
void MainWindow::loadSchemeBox(bool reload)
{
    disconnect(m_acquireIntoCfg, &QComboBox::currentTextChanged, this,
               &MainWindow::on_m_acquireIntoCfg_changed);
    m_acquireIntoCfg->clear();
    // The dialog's name for the default scheme, so selectScheme() finds it.
    m_acquireIntoCfg->insertItem(0, Dialog_AquireInto::defaultSchemeName());
    if (reload)
        connect(m_acquireIntoCfg, &QComboBox::currentTextChanged, this,
                &MainWindow::on_m_acquireIntoCfg_changed);
    fillSchemeBox();
    if (!reload)
        connect(m_acquireIntoCfg, &QComboBox::currentTextChanged, this,
                &MainWindow::on_m_acquireIntoCfg_changed);
}

void MainWindow::fillSchemeBox()
{
    QStringList names = getConfigString("aquire", "cfgNameList", QString())
                            .split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (!names.contains(QString())) {
        m_acquireIntoCfg->addItems(names);
        const int current =
            m_acquireIntoCfg->findText(getConfigString("aquire", "currentKeyName", QString()),
                                       Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (current >= 0)
            m_acquireIntoCfg->setCurrentIndex(current);
        return;
    }
    // A damaged list (an empty name in it) is offered as it is, less one gap.
    names.removeOne(QString());
    m_acquireIntoCfg->addItems(names);
    m_acquireIntoCfg->setCurrentIndex(0);
}

void MainWindow::on_reloadAcquireIntoCfg()
{
    loadSchemeBox(true);
}

void MainWindow::on_m_acquireIntoCfg_changed(QString)
{
    Dialog_AquireInto dialog;
    dialog.selectScheme(m_acquireIntoCfg->currentText());
}

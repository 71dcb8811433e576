/*
 * Runs the device chooser. search() starts the discovery function on a worker thread and marks the
 * dialog as searching. The worker posts its list back by a queued call to showDevices on the
 * dialog's thread, which fills the table and selects the remembered device. While searching,
 * chosenName() is empty, so OK stays disabled and a double-click does nothing. runDeviceChooser
 * shows the dialog modally and hands back the chosen name.
 */
#include "DeviceChooserDialog.h"

#include "ScannerDialogs.h"
#include "XMBase.h"
#include "XMTwain.h"
#include "ui_DeviceChooserDialog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidgetItem>

namespace xmscan {

DeviceChooserDialog::DeviceChooserDialog(Discover discover, std::string currentName,
                                         QWidget* parent)
    : QDialog(parent), m_ui(new Ui::DeviceChooserDialog), m_discover(std::move(discover)),
      m_current(std::move(currentName))
{
    m_ui->setupUi(this);
    // Columns are sized to their contents, so long model names are not cut off.
    m_ui->tbl_devices->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(m_ui->tbl_devices, &QTableWidget::itemSelectionChanged, this,
            &DeviceChooserDialog::updateButtons);
    // A double-click accepts only when it yields a name, which is never the case during a search.
    connect(m_ui->tbl_devices, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        if (!chosenName().empty())
            accept();
    });
    // Discovery starts right away, so the list begins to fill as soon as the dialog opens.
    search();
}

DeviceChooserDialog::~DeviceChooserDialog()
{
    // Hidden first, so the dialog disappears at once even while a slow discovery is still running
    // and the join waits for it.
    hide();
    if (m_worker.joinable())
        m_worker.join();
}

void DeviceChooserDialog::search()
{
    // At most one worker at a time. m_searching only becomes false in showDevices, so the join
    // below only ever meets a thread that has already delivered its list.
    if (m_searching)
        return;
    if (m_worker.joinable())
        m_worker.join(); // finished: its list has arrived
    m_searching = true;
    m_ui->pbar_searching->show();
    m_ui->lab_searching->show();
    updateButtons();
    // The worker takes its own copy of the discovery function and never reads m_discover.
    m_worker = std::thread([this, discover = m_discover] {
        std::vector<DeviceInfo> found;
        // Any exception gives an empty list, which still reaches showDevices, so the searching
        // state always ends.
        try {
            found = discover();
        } catch (...) {
            // A failed discovery lists nothing; the operator may search again.
        }
        // The dialog joins this thread before it is destroyed, so it is alive here.
        QMetaObject::invokeMethod(
            this, [this, found = std::move(found)] { showDevices(found); }, Qt::QueuedConnection);
    });
}

void DeviceChooserDialog::showDevices(const std::vector<DeviceInfo>& devices)
{
    // Keep the operator's pick across "Search again".
    const std::string keep = chosenName().empty() ? m_current : chosenName();
    // Cleared only after keep was taken. While searching, chosenName() is empty, so keep comes
    // from m_current, which the search button sets to the previous pick.
    m_searching = false;
    m_devices = devices;
    auto* table = m_ui->tbl_devices;
    table->clearSelection();
    table->setRowCount(static_cast<int>(devices.size()));
    // The first row is selected by default, and a row whose name equals keep takes its place.
    int select = devices.empty() ? -1 : 0;
    for (size_t row = 0; row < devices.size(); ++row) {
        const DeviceInfo& d = devices[row];
        // The four visible columns; the full SANE name appears only as a tooltip.
        const std::string cells[4] = {d.vendor, d.model, d.type, d.connection};
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem(QString::fromStdString(cells[column]));
            item->setToolTip(QString::fromStdString(d.name));
            table->setItem(static_cast<int>(row), column, item);
        }
        if (d.name == keep)
            select = static_cast<int>(row);
    }
    if (select >= 0)
        table->selectRow(select);
    m_ui->pbar_searching->hide();
    // The label stays visible only to say that nothing was found.
    m_ui->lab_searching->setVisible(devices.empty());
    if (devices.empty())
        m_ui->lab_searching->setText(tr("No device was found."));
    updateButtons();
}

void DeviceChooserDialog::updateButtons()
{
    m_ui->pbtn_search->setEnabled(!m_searching);
    if (m_searching)
        m_ui->lab_searching->setText(tr("Searching for devices..."));
    // OK is enabled only while a device is chosen.
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!chosenName().empty());
}

std::string DeviceChooserDialog::chosenName() const
{
    if (m_searching)
        return std::string();
    const auto rows = m_ui->tbl_devices->selectionModel()->selectedRows();
    // A selection beyond m_devices gives no name, which covers a table whose rows no longer match
    // the list.
    if (rows.isEmpty() || rows.first().row() >= static_cast<int>(m_devices.size()))
        return std::string();
    return m_devices[static_cast<size_t>(rows.first().row())].name;
}

void DeviceChooserDialog::on_pbtn_search_clicked()
{
    // The pick is remembered before the table is cleared, so showDevices can select it again.
    if (!chosenName().empty())
        m_current = chosenName(); // chosen again once the new list arrives
    m_ui->tbl_devices->setRowCount(0);
    m_devices.clear();
    search();
}

int runDeviceChooser(const std::function<std::vector<DeviceInfo>()>& discover,
                     const std::string& currentName, QWidget* parent, std::string* chosen)
{
    DeviceChooserDialog dialog(discover, currentName, parent);
    // An accepted dialog with no name counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.chosenName().empty())
        return XMTWAIN_CANCELLED;
    if (chosen)
        *chosen = dialog.chosenName();
    return XM_OK;
}

} // namespace xmscan

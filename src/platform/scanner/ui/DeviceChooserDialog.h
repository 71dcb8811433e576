// The device chooser: the devices discovery finds, in a table. Discovery runs
// on a worker thread (at once and on "Search again") and its list comes back
// by a queued call; meanwhile the dialog shows that it is searching and stays
// responsive. The worker is joined when the dialog is destroyed, after it has
// been hidden, so the discovery function never outlives the caller's call.
// User-interface thread.
#ifndef TALOMA_SCANNER_DEVICECHOOSERDIALOG_H
#define TALOMA_SCANNER_DEVICECHOOSERDIALOG_H

#include "ScanDevice.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Ui {
class DeviceChooserDialog;
}

namespace xmscan {

class DeviceChooserDialog : public QDialog
{
    Q_OBJECT

public:
    using Discover = std::function<std::vector<DeviceInfo>()>;
    DeviceChooserDialog(Discover discover, std::string currentName, QWidget* parent = nullptr);
    ~DeviceChooserDialog() override;

    // The chosen device's name; empty while none is chosen.
    std::string chosenName() const;
    bool searching() const { return m_searching; }

private slots:
    void on_pbtn_search_clicked();

private:
    void search();
    void showDevices(const std::vector<DeviceInfo>& devices);
    void updateButtons();

    std::unique_ptr<Ui::DeviceChooserDialog> m_ui;
    Discover m_discover;
    std::string m_current;
    std::vector<DeviceInfo> m_devices;
    std::thread m_worker;
    bool m_searching = false;
};

} // namespace xmscan

#endif

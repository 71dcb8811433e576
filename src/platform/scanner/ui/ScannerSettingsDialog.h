// The device settings dialog: a form made from the device's option
// descriptors. Common options come first (source, mode, resolution, the scan
// area with paper-size presets, brightness and contrast), every other option
// follows in its group, the groups collapsed. A value is applied to the device
// as soon as it is set, so inactive options and reloads follow the device;
// Cancel applies the values from before the dialog again. User-interface thread.
#ifndef TALOMA_SCANNER_SCANNERSETTINGSDIALOG_H
#define TALOMA_SCANNER_SCANNERSETTINGSDIALOG_H

#include "OptionWidgetRules.h"
#include "ScanDevice.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QVBoxLayout;

namespace Ui {
class ScannerSettingsDialog;
}

namespace xmscan {

class OptionEditor;

class ScannerSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    using Remember = std::function<void(const OptionDescriptor&, const OptionValue&)>;
    ScannerSettingsDialog(ScanDevice& device, Remember remember, QWidget* parent = nullptr);
    ~ScannerSettingsDialog() override;

    void reject() override;

private:
    void build();
    void buildAreaBox(QVBoxLayout* layout, const std::vector<OptionEditor*>& geometry);
    OptionEditor* addEditor(const OptionDescriptor& option, QWidget* parent);
    void apply(int index, const OptionValue& value);
    bool setAndRemember(const OptionDescriptor& option, const OptionValue& value, int* info);
    void refresh();
    void syncPaperChoice();
    void applyPaper(int row);
    bool geometryInMm(ScanBed* bed) const;
    void restoreBefore();

    std::unique_ptr<Ui::ScannerSettingsDialog> m_ui;
    ScanDevice& m_device;
    Remember m_remember;
    std::vector<std::pair<OptionDescriptor, OptionValue>> m_before;
    std::vector<OptionDescriptor> m_options;
    std::vector<OptionEditor*> m_editors;
    QComboBox* m_paper = nullptr;
    bool m_rebuildQueued = false;
};

} // namespace xmscan

#endif

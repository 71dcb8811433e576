// One option's field in the settings dialog: the widget the rules choose,
// shown from the device's value and reporting what the operator sets.
// User-interface thread.
#ifndef TALOMA_SCANNER_OPTIONEDITOR_H
#define TALOMA_SCANNER_OPTIONEDITOR_H

#include "OptionWidgetRules.h"
#include "ScanDevice.h"

#include <QObject>

class QWidget;
class QSlider;

namespace xmscan {

class OptionEditor : public QObject
{
    Q_OBJECT

public:
    // The field is made as a child of parent; its object name is "opt_" and
    // the option's name.
    OptionEditor(const OptionDescriptor& option, QWidget* parent);

    const OptionDescriptor& option() const { return m_option; }
    QWidget* field() const { return m_field; }
    // The label beside the field (empty for check boxes, which carry their title).
    QString label() const;
    // Shows a value and the descriptor's state without reporting an edit.
    void show(const OptionDescriptor& option, const OptionValue& value);

signals:
    void edited(int index, const xmscan::OptionValue& value);

private:
    void build(QWidget* parent);
    void fillChoices();
    void report(const OptionValue& value) { emit edited(m_option.index, value); }
    void reportNumber(double number);

    OptionDescriptor m_option;
    OptionWidgetPlan m_plan;
    QWidget* m_field = nullptr;  // the row's outer widget
    QWidget* m_editor = nullptr; // the widget holding the value
    QSlider* m_slider = nullptr;
};

} // namespace xmscan

#endif

/*
 * Builds and updates one widget for a scanner option. The constructor gets a widget plan from
 * OptionWidgetRules, and build() creates the matching editor (check box, button, combo, line edit
 * or spin box), placed in a row with a slider when the plan asks for one. Each user edit becomes
 * an OptionValue passed to report(). show() takes the device's current descriptor and value,
 * recomputes the plan, enables or disables the field and sets the widgets with signals blocked, so
 * a refresh never reports a change back. Combo choices are refilled only when the word or string
 * list has changed.
 */
#include "OptionEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <cmath>
#include <limits>

namespace xmscan {

namespace {

OptionValue numberValue(double number)
{
    OptionValue v;
    v.numbers = {number};
    return v;
}

QString numberText(double number)
{
    // Up to 10 significant digits in 'g' form: 0.1 gives "0.1" and 1200 gives "1200".
    return QString::number(number, 'g', 10);
}

} // namespace

OptionEditor::OptionEditor(const OptionDescriptor& option, QWidget* parent)
    : QObject(parent), m_option(option), m_plan(OptionWidgetRules::plan(option))
{
    build(parent);
}

QString OptionEditor::label() const
{
    // Check boxes and buttons show the title themselves, so they get no separate label.
    return m_plan.kind == OptionWidgetKind::CheckBox || m_plan.kind == OptionWidgetKind::PushButton
               ? QString()
               : QString::fromStdString(m_option.title);
}

void OptionEditor::build(QWidget* parent)
{
    const QString title = QString::fromStdString(m_option.title);
    const QString suffix = QString::fromUtf8(OptionWidgetRules::unitSuffix(m_option.unit));
    // Without a range the bounds are plus or minus INT_MAX, so any integer value fits in the spin
    // box.
    const double min = m_option.constraint == OptionConstraint::Range
                           ? m_option.min
                           : -std::numeric_limits<int>::max();
    const double max = m_option.constraint == OptionConstraint::Range
                           ? m_option.max
                           : std::numeric_limits<int>::max();
    switch (m_plan.kind) {
    case OptionWidgetKind::CheckBox: {
        auto* box = new QCheckBox(title, parent);
        // Reported as 1 or 0 in a one-number value.
        connect(box, &QCheckBox::toggled, this, [this](bool on) { reportNumber(on ? 1 : 0); });
        m_editor = box;
        break;
    }
    case OptionWidgetKind::PushButton: {
        auto* button = new QPushButton(title, parent);
        // A button sends an empty value; the device side sends buttons with no value at all.
        connect(button, &QPushButton::clicked, this, [this] { report(OptionValue()); });
        m_editor = button;
        break;
    }
    case OptionWidgetKind::TextCombo:
    case OptionWidgetKind::NumberCombo: {
        auto* combo = new QComboBox(parent);
        m_editor = combo;
        // m_editor must be set first, because fillChoices casts it to the combo.
        fillChoices();
        // activated fires only on a user choice, not on setCurrentIndex. The item data holds the
        // value to send, while the shown text may carry a unit suffix.
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this, combo](int row) {
            if (m_plan.kind == OptionWidgetKind::NumberCombo) {
                reportNumber(combo->itemData(row).toDouble());
            } else {
                OptionValue v;
                v.text = combo->itemData(row).toString().toStdString();
                report(v);
            }
        });
        break;
    }
    case OptionWidgetKind::LineEdit: {
        auto* edit = new QLineEdit(parent);
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            // editingFinished also fires when focus leaves without an edit, and the modified flag
            // keeps that from being reported.
            if (!edit->isModified())
                return;
            edit->setModified(false);
            OptionValue v;
            v.text = edit->text().toStdString();
            report(v);
        });
        m_editor = edit;
        break;
    }
    case OptionWidgetKind::SpinBox: {
        auto* spin = new QSpinBox(parent);
        spin->setRange(static_cast<int>(min), static_cast<int>(max));
        // The step is at least 1, so a fractional step such as 0.5 becomes 1 on an integer spin
        // box.
        spin->setSingleStep(std::max(1, static_cast<int>(m_plan.step)));
        spin->setSuffix(suffix);
        // Without keyboard tracking the value is reported once typing is finished, not at every
        // keystroke.
        spin->setKeyboardTracking(false);
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
                [this](int v) { reportNumber(v); });
        m_editor = spin;
        break;
    }
    case OptionWidgetKind::DoubleSpinBox: {
        auto* spin = new QDoubleSpinBox(parent);
        spin->setDecimals(m_plan.decimals);
        spin->setRange(min, max);
        spin->setSingleStep(m_plan.step);
        spin->setSuffix(suffix);
        spin->setKeyboardTracking(false);
        connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                [this](double v) { reportNumber(v); });
        m_editor = spin;
        break;
    }
    case OptionWidgetKind::None:
        break;
    }
    if (!m_editor)
        return;
    // Object names built from the option name let each widget be found by name.
    m_editor->setObjectName(QStringLiteral("opt_") + QString::fromStdString(m_option.name));
    m_editor->setToolTip(QString::fromStdString(m_option.description));
    // m_field is what the caller lays out: the editor alone, or the row holding the slider and the
    // editor.
    m_field = m_editor;
    if (m_plan.slider) {
        m_field = new QWidget(parent);
        auto* row = new QHBoxLayout(m_field);
        row->setContentsMargins(0, 0, 0, 0);
        m_slider = new QSlider(Qt::Horizontal, m_field);
        m_slider->setObjectName(QStringLiteral("sld_") + QString::fromStdString(m_option.name));
        // Positions count steps from min. With min 0, max 100 and step 0.5 there are 200
        // positions, and position p means min + p × step.
        m_slider->setRange(0, static_cast<int>(std::lround((max - min) / m_plan.step)));
        m_slider->setTracking(false); // one set per drag, not one per pixel
        row->addWidget(m_slider, 1);
        // The editor moves into the slider row and sits to the right of the slider.
        m_editor->setParent(m_field);
        row->addWidget(m_editor);
        connect(m_slider, &QSlider::valueChanged, this,
                [this, min](int position) { reportNumber(min + position * m_plan.step); });
    }
}

void OptionEditor::fillChoices()
{
    auto* combo = static_cast<QComboBox*>(m_editor);
    // Blocked, so clearing and refilling the combo report nothing.
    const QSignalBlocker block(combo);
    combo->clear();
    const QString suffix = QString::fromUtf8(OptionWidgetRules::unitSuffix(m_option.unit));
    // Number choices show their unit suffix but keep the plain number as data; string choices use
    // the text for both.
    if (m_plan.kind == OptionWidgetKind::NumberCombo)
        for (double word : m_option.words)
            combo->addItem(numberText(word) + suffix, word);
    else
        for (const std::string& text : m_option.strings)
            combo->addItem(QString::fromStdString(text), QString::fromStdString(text));
}

void OptionEditor::reportNumber(double number)
{
    report(numberValue(number));
}

void OptionEditor::show(const OptionDescriptor& option, const OptionValue& value)
{
    // Compared before m_option is overwritten, since afterwards the old lists are gone.
    const bool choicesChanged =
        option.words != m_option.words || option.strings != m_option.strings;
    m_option = option;
    m_plan = OptionWidgetRules::plan(option);
    // With no editor the new descriptor and plan are still stored, but there is nothing to update.
    if (!m_editor)
        return;
    // The whole field is disabled when the plan marks the option as disabled or read-only, slider
    // included.
    m_field->setEnabled(m_plan.enabled && !m_plan.readOnly);
    const QSignalBlocker block(m_editor);
    // The first number drives every numeric widget; an empty value counts as 0.
    const double number = value.numbers.empty() ? 0 : value.numbers[0];
    if (auto* box = qobject_cast<QCheckBox*>(m_editor)) {
        box->setChecked(number != 0);
    } else if (auto* combo = qobject_cast<QComboBox*>(m_editor)) {
        if (choicesChanged)
            fillChoices();
        const QVariant key = m_plan.kind == OptionWidgetKind::NumberCombo
                                 ? QVariant(number)
                                 : QVariant(QString::fromStdString(value.text));
        // findData gives -1 when the value is not among the choices, which leaves the combo with
        // no current item.
        combo->setCurrentIndex(combo->findData(key));
    } else if (auto* edit = qobject_cast<QLineEdit*>(m_editor)) {
        edit->setText(QString::fromStdString(value.text));
        edit->setModified(false);
    } else if (auto* spin = qobject_cast<QSpinBox*>(m_editor)) {
        // Rounded, so a value of 2.5 shows as 3 on an integer spin box.
        spin->setValue(static_cast<int>(std::lround(number)));
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(m_editor)) {
        spin->setValue(number);
    }
    if (m_slider) {
        const QSignalBlocker blockSlider(m_slider);
        const double min = option.constraint == OptionConstraint::Range ? option.min : 0;
        // The inverse of the mapping in build(): with min 0 and step 0.5, a value of 75 puts the
        // slider at position 150.
        m_slider->setValue(static_cast<int>(std::lround((number - min) / m_plan.step)));
    }
}

} // namespace xmscan

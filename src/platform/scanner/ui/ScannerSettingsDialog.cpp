/*
 * Builds and runs the device settings form. Editors are made from the device's descriptors; each
 * edit reaches the device at once through apply, and refresh then reads every value back so that
 * fields, active states and the paper box show what the device took. When a set changes the set of
 * options (names, types or groups in order), refresh queues build on the event loop instead of
 * rebuilding under the sending widget. The constructor snapshots the readable values into m_before
 * before the form exists, and reject replays that snapshot through restoreBefore; setAndRemember
 * passes every value the device took to the remember callback, on edits and on restoring alike.
 */
#include "ScannerSettingsDialog.h"

#include "OptionEditor.h"
#include "XMBase.h"
#include "XMTwain.h"
#include "ui_ScannerSettingsDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace xmscan {

namespace {

bool sameValue(const OptionValue& a, const OptionValue& b)
{
    // Compares only the text and the numbers of the two values.
    return a.text == b.text && a.numbers == b.numbers;
}

// A group of options under a header button that folds it away.
QFormLayout* addSection(QVBoxLayout* layout, const QString& title, const QString& name)
{
    auto* header = new QToolButton;
    header->setObjectName(QStringLiteral("sec_") + name);
    header->setText(title);
    // Checkable, so its toggled signal opens and closes the section; every section starts closed.
    header->setCheckable(true);
    header->setChecked(false);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setArrowType(Qt::RightArrow);
    header->setAutoRaise(true);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("body_") + name);
    body->setVisible(false);
    // The body is the connection's context, so the connection ends when the body is deleted with
    // an old form.
    QObject::connect(header, &QToolButton::toggled, body, [header, body](bool open) {
        header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        body->setVisible(open);
    });
    layout->addWidget(header);
    layout->addWidget(body);
    return new QFormLayout(body);
}

void addRow(QFormLayout* form, OptionEditor* editor)
{
    // An editor without a label (a check box carries its own title) gets a field spanning the
    // whole row.
    if (editor->label().isEmpty())
        form->addRow(editor->field());
    else
        form->addRow(editor->label() + QLatin1Char(':'), editor->field());
}

} // namespace

ScannerSettingsDialog::ScannerSettingsDialog(ScanDevice& device, Remember remember, QWidget* parent)
    : QDialog(parent), m_ui(new Ui::ScannerSettingsDialog), m_device(device),
      m_remember(std::move(remember))
{
    m_ui->setupUi(this);
    m_ui->lab_status->hide();
    // Groups and buttons hold no value; options whose value cannot be read are left out and so are
    // never restored on cancel.
    for (const OptionDescriptor& option : m_device.options()) {
        OptionValue value;
        if (option.type != OptionType::Group && option.type != OptionType::Button &&
            m_device.getOption(option.index, &value) == XM_OK)
            m_before.emplace_back(option, value);
    }
    build();
}

ScannerSettingsDialog::~ScannerSettingsDialog() = default;

OptionEditor* ScannerSettingsDialog::addEditor(const OptionDescriptor& option, QWidget* parent)
{
    auto* editor = new OptionEditor(option, parent);
    // Options whose plan is None (groups, arrays) produce no field, so no editor is kept for them.
    if (!editor->field()) {
        delete editor;
        return nullptr;
    }
    // A reload that changes the set of options rebuilds the form later, never
    // under the widget that is still sending.
    connect(editor, &OptionEditor::edited, this, &ScannerSettingsDialog::apply);
    m_editors.push_back(editor);
    return editor;
}

void ScannerSettingsDialog::build()
{
    // build may run from the queued timer; clearing the flag lets a later change of the option set
    // queue another build.
    m_rebuildQueued = false;
    // Only the pointers are dropped here; the old form's widgets go with the old content widget
    // when the scroll area takes the new one below.
    m_editors.clear();
    m_paper = nullptr;
    // m_options is the reference that refresh compares the device's list against.
    m_options = m_device.options();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("wgt_options"));
    auto* layout = new QVBoxLayout(content);
    auto* common = new QFormLayout;
    layout->addLayout(common);

    std::vector<const OptionDescriptor*> first;
    for (const OptionDescriptor& option : m_options)
        if (OptionWidgetRules::commonRank(option.name) >= 0)
            first.push_back(&option);
    // Sorted by rank, so the order follows the table in commonRank whatever order the device lists
    // them in.
    std::sort(first.begin(), first.end(), [](const auto* a, const auto* b) {
        return OptionWidgetRules::commonRank(a->name) < OptionWidgetRules::commonRank(b->name);
    });
    // Source, mode and resolution; the scan area in its own box; then the
    // enhancements.
    std::vector<OptionEditor*> geometry;
    QFormLayout* after = new QFormLayout;
    // Ranks 0 to 2 (source, mode, resolution) go above the area box, geometry goes into the box,
    // and the remaining common options (brightness, contrast) go after it.
    for (const OptionDescriptor* option : first) {
        OptionEditor* editor = addEditor(*option, content);
        if (!editor)
            continue;
        if (OptionWidgetRules::isGeometry(option->name))
            geometry.push_back(editor);
        else
            addRow(OptionWidgetRules::commonRank(option->name) < 3 ? common : after, editor);
    }
    if (!geometry.empty())
        buildAreaBox(layout, geometry);
    layout->addLayout(after);

    // Every other option, in its device's groups.
    std::vector<std::string> groups;
    // Group names in first-seen order, without duplicates, and only for groups holding at least
    // one option not already shown among the common ones; an empty group name collects under
    // "Other options".
    for (const OptionDescriptor& option : m_options)
        if (option.type != OptionType::Group && OptionWidgetRules::commonRank(option.name) < 0 &&
            std::find(groups.begin(), groups.end(), option.group) == groups.end())
            groups.push_back(option.group);
    for (size_t g = 0; g < groups.size(); ++g) {
        QFormLayout* form = nullptr;
        for (const OptionDescriptor& option : m_options) {
            if (option.type == OptionType::Group || option.group != groups[g] ||
                OptionWidgetRules::commonRank(option.name) >= 0)
                continue;
            // The section is made on the group's first shown option; g is only a stable suffix for
            // the object names.
            if (!form)
                form = addSection(layout,
                                  groups[g].empty() ? tr("Other options")
                                                    : QString::fromStdString(groups[g]),
                                  QString::number(g));
            if (OptionEditor* editor = addEditor(option, form->parentWidget()))
                addRow(form, editor);
        }
    }
    layout->addStretch(1);
    m_ui->scroll_options->setWidget(content); // deletes the previous form
    // Fills the new editors with the device's values; if the option set has changed again
    // meanwhile, this queues one more build.
    refresh();
}

void ScannerSettingsDialog::buildAreaBox(QVBoxLayout* layout,
                                         const std::vector<OptionEditor*>& geometry)
{
    auto* box = new QGroupBox(tr("Scan area"));
    box->setObjectName(QStringLiteral("gbox_scanArea"));
    auto* form = new QFormLayout(box);
    ScanBed bed;
    // The paper box appears only when all four corners are single millimetre ranges; otherwise the
    // box holds just the fields.
    if (geometryInMm(&bed)) {
        m_paper = new QComboBox(box);
        m_paper->setObjectName(QStringLiteral("cbox_paperSize"));
        for (const std::string& choice : PaperSizes::choices(bed)) {
            const QString key = QString::fromStdString(choice);
            const QString text = choice == "Maximum"  ? tr("Maximum")
                                 : choice == "Custom" ? tr("Custom")
                                                      : key;
            // The item data is the untranslated key, so findData and areaFor work whatever text is
            // displayed.
            m_paper->addItem(text, key);
        }
        // activated fires only on the operator's choice, not on the setCurrentIndex done by
        // syncPaperChoice.
        connect(m_paper, QOverload<int>::of(&QComboBox::activated), this,
                &ScannerSettingsDialog::applyPaper);
        form->addRow(tr("Paper size:"), m_paper);
    }
    for (OptionEditor* editor : geometry) {
        // The field was made with the content widget as parent; it is moved into the box before
        // being laid out there.
        editor->field()->setParent(box);
        addRow(form, editor);
    }
    layout->addWidget(box);
}

bool ScannerSettingsDialog::geometryInMm(ScanBed* bed) const
{
    const OptionDescriptor* found[4] = {};
    const char* names[4] = {"tl-x", "tl-y", "br-x", "br-y"};
    // Matched by name; if a name occurs twice, the later descriptor wins.
    for (const OptionDescriptor& option : m_options)
        for (int i = 0; i < 4; ++i)
            if (option.name == names[i])
                found[i] = &option;
    for (const OptionDescriptor* option : found)
        if (!option || option->unit != OptionUnit::Mm ||
            option->constraint != OptionConstraint::Range || option->valueCount != 1)
            return false;
    *bed = {found[0]->min, found[1]->min, found[2]->max, found[3]->max};
    return true;
}

bool ScannerSettingsDialog::setAndRemember(const OptionDescriptor& option, const OptionValue& value,
                                           int* info)
{
    *info = 0;
    // info is zeroed first, so a refused set reports no flags.
    if (m_device.setOption(option.index, value, info) != XM_OK)
        return false;
    OptionValue taken;
    // The value is read back so that remember stores what the device took after its own rounding,
    // not what was asked; buttons hold no value and are not remembered.
    if (option.type != OptionType::Button && m_device.getOption(option.index, &taken) == XM_OK &&
        m_remember)
        m_remember(option, taken);
    return true;
}

void ScannerSettingsDialog::apply(int index, const OptionValue& value)
{
    // Looked up by the device's option index, not by position in the list.
    const auto it = std::find_if(m_options.begin(), m_options.end(),
                                 [index](const OptionDescriptor& o) { return o.index == index; });
    if (it == m_options.end())
        return;
    int info = 0;
    const bool taken = setAndRemember(*it, value, &info);
    // The status line appears on a refusal and is hidden again by the next accepted value.
    m_ui->lab_status->setVisible(!taken);
    if (!taken)
        m_ui->lab_status->setText(tr("The scanner does not take this value for \"%1\".")
                                      .arg(QString::fromStdString(it->title)));
    refresh(); // shows what the device took, and what the change made active or not
}

void ScannerSettingsDialog::refresh()
{
    const std::vector<OptionDescriptor> now = m_device.options();
    // Only name, type and group are compared, position by position; changes in range, active or
    // settable state keep the form and reach the editors through show.
    const bool sameSet =
        now.size() == m_options.size() &&
        std::equal(now.begin(), now.end(), m_options.begin(),
                   [](const OptionDescriptor& a, const OptionDescriptor& b) {
                       return a.name == b.name && a.type == b.type && a.group == b.group;
                   });
    if (!sameSet) {
        // A reload that brought other options: make the form anew, once the
        // widget that caused it has returned.
        if (!m_rebuildQueued) {
            m_rebuildQueued = true;
            // A zero-delay single shot runs build after the current signal has returned; the flag
            // keeps several changes in one turn from queueing several builds.
            QTimer::singleShot(0, this, &ScannerSettingsDialog::build);
        }
        return;
    }
    m_options = now;
    for (OptionEditor* editor : m_editors) {
        // Each editor gets the fresh descriptor with its option index, so new ranges and active
        // states are shown.
        const OptionDescriptor& option =
            m_options[static_cast<size_t>(std::find_if(m_options.begin(), m_options.end(),
                                                       [editor](const OptionDescriptor& o) {
                                                           return o.index == editor->option().index;
                                                       }) -
                                          m_options.begin())];
        OptionValue value;
        // Buttons are shown with an empty value.
        if (option.type != OptionType::Button)
            m_device.getOption(option.index, &value);
        editor->show(option, value);
    }
    syncPaperChoice();
}

void ScannerSettingsDialog::syncPaperChoice()
{
    ScanBed bed;
    // m_paper is null when the area box was built without a paper combo.
    if (!m_paper || !geometryInMm(&bed))
        return;
    ScanArea area;
    double* fields[4] = {&area.tlX, &area.tlY, &area.brX, &area.brY};
    const char* names[4] = {"tl-x", "tl-y", "br-x", "br-y"};
    for (const OptionDescriptor& option : m_options)
        for (int i = 0; i < 4; ++i) {
            OptionValue value;
            // The corners are read from the device rather than from the fields; a corner that
            // cannot be read stays 0.
            if (option.name == names[i] && m_device.getOption(option.index, &value) == XM_OK &&
                !value.numbers.empty())
                *fields[i] = value.numbers[0];
        }
    // Blocks the combo's signals so that following the device is not taken as an edit.
    const QSignalBlocker block(m_paper);
    // findData gives -1 when the match is not in the list, and setCurrentIndex(-1) then leaves no
    // item selected.
    m_paper->setCurrentIndex(
        m_paper->findData(QString::fromStdString(PaperSizes::choiceFor(area, bed))));
}

void ScannerSettingsDialog::applyPaper(int row)
{
    ScanBed bed;
    ScanArea area;
    if (!geometryInMm(&bed) ||
        !PaperSizes::areaFor(m_paper->itemData(row).toString().toStdString(), bed, &area))
        return; // "Custom": the fields below are the operator's to set
    // Set in the order tl-x, tl-y, br-x, br-y. Choosing A4 on a bed spanning 0 to 216 by 0 to 297
    // sets 0, 0, 210, 297. A refused set is not reported here; the refresh below shows what the
    // device took.
    const std::pair<const char*, double> values[4] = {
        {"tl-x", area.tlX}, {"tl-y", area.tlY}, {"br-x", area.brX}, {"br-y", area.brY}};
    for (const auto& [name, number] : values)
        for (const OptionDescriptor& option : m_options)
            if (option.name == name) {
                OptionValue value;
                value.numbers = {number};
                int info = 0;
                setAndRemember(option, value, &info);
            }
    refresh();
}

void ScannerSettingsDialog::restoreBefore()
{
    // Some values are taken only once others are back (an option that the
    // mode makes active), so go round until nothing more changes.
    for (int pass = 0; pass < 4; ++pass) {
        bool changed = false;
        const std::vector<OptionDescriptor> now = m_device.options();
        for (const auto& [before, value] : m_before) {
            // The stored index is used as a position in the current list; an option whose name no
            // longer matches at that position is skipped.
            if (before.index >= static_cast<int>(now.size()))
                continue;
            const OptionDescriptor& option = now[static_cast<size_t>(before.index)];
            OptionValue current;
            // Inactive options are skipped here; a later pass sets them if restoring another value
            // made them active.
            if (option.name != before.name || !option.active || !option.settable ||
                m_device.getOption(option.index, &current) != XM_OK || sameValue(current, value))
                continue;
            int info = 0;
            if (setAndRemember(option, value, &info)) {
                changed = true;
                // Leaving the pass with changed set to true makes the next pass read the new list.
                if (info & kInfoReloadOptions)
                    break; // the list of what is active has changed: look again
            }
        }
        if (!changed)
            return;
    }
}

void ScannerSettingsDialog::reject()
{
    // Restored before QDialog::reject, so the device is back in its former state when exec
    // returns.
    restoreBefore();
    QDialog::reject();
}

int runSettingsDialog(
    ScanDevice& device,
    const std::function<void(const OptionDescriptor&, const OptionValue&)>& remember,
    QWidget* parent)
{
    ScannerSettingsDialog dialog(device, remember, parent);
    // The dialog lives on the stack and runs modally; any result but Accepted counts as cancelled.
    return dialog.exec() == QDialog::Accepted ? int(XM_OK) : int(XMTWAIN_CANCELLED);
}

} // namespace xmscan

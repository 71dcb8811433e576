/*
 * Runs the export dialog: an embedded, non-native file dialog chooses folder and name, the
 * selected name filter sets the suffix and the options that apply, and three radio buttons choose
 * the page range, with a validated field for nominated pages. The constructor restores format,
 * multi-page state and range from the "export" config section. on_dialog_accepted checks the name,
 * records folder, base name and page list, stores the choices back and accepts. When install
 * succeeds, a name field of the dialog's own mirrors typing into the file dialog's field with the
 * suffix added, and m_typing keeps that mirror from echoing back. After exec, the caller reads the
 * results and the write settings through the getters.
 */
#include "Dialog_Export.h"
#include "ui_Dialog_Export.h"

#include "ConfigStore.h"
#include "Dialog_WriteSettings.h"
#include "ExportNaming.h"
#include "PageRange.h"
#include "WriteSettings.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QRegExpValidator>
#include <QStandardPaths>

namespace {
// Every choice this dialog remembers is stored under this config section.
const char* const kSection = "export";

QRegExpValidator* fileNameValidator(QObject* parent)
{
    return new QRegExpValidator(QRegExp(QStringLiteral("[^\\\\/:*?\"<>|]+$")), parent);
}

} // namespace

Dialog_Export::Dialog_Export(int pageCount, const std::vector<int>& chosenPages, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_Export), m_rangeGroup(new QButtonGroup(this)),
      m_pageCount(pageCount), m_chosenPages(chosenPages)
{
    ui->setupUi(this);
    // Only the title and the close button are kept, so the dialog has no minimise or maximise
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // This runs before the stored filter is selected below, so the name filters already exist at
    // that point.
    prepareFileDialog();
    installNameField();

    // The button ids are the PageRange::Mode values, so checkedId() gives the mode directly.
    m_rangeGroup->addButton(ui->radio_chosenPages, PageRange::Chosen);
    m_rangeGroup->addButton(ui->radio_allPages, PageRange::All);
    m_rangeGroup->addButton(ui->radio_nominatedPages, PageRange::Nominated);
    m_rangeGroup->setExclusive(true);
    ui->lineEdit_nominatePages->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[0-9,-]+$")), ui->lineEdit_nominatePages));
    ui->lab_warning->setText(tr("Input is not valid.\nPage range will be 'Chosen Pages'."));

    // An out-of-range stored index falls back to 0, which keeps the at() calls below in range.
    m_filterIndex = ExportNaming::restoredIndex(getConfigInt(kSection, "suffix", 0));
    ui->fileDialog->selectNameFilter(ExportNaming::nameFilters().at(m_filterIndex));
    // With true, the box keeps its current state; the stored value is applied on the next line,
    // and only when the format allows several pages.
    applyFormat(m_filterIndex, true);
    ui->check_saveAsMulti->setChecked(ui->check_saveAsMulti->isEnabled() &&
                                      getConfigBool(kSection, "saveAsMulti", false));

    // Any stored mode other than Chosen or All, including unknown values, selects Nominated.
    const int mode = getConfigInt(kSection, "exportType", PageRange::Chosen);
    if (mode == PageRange::Chosen || mode == PageRange::All)
        m_rangeGroup->button(mode)->setChecked(true);
    else
        ui->radio_nominatedPages->setChecked(true);
    // This is called by hand because setChecked emits toggled only on a change, and the field and
    // the warning must match the restored choice either way.
    on_radio_nominatedPages_toggled(ui->radio_nominatedPages->isChecked());

    ui->label_ocrType->hide();
    ui->comboBox_ocrType->hide();
}

Dialog_Export::~Dialog_Export()
{
    delete ui;
}

// The file dialog lives inside this one as a plain widget; replacing an
// existing file is confirmed by the file dialog itself, for the name with
// its suffix (which is what its own, hidden field holds).
void Dialog_Export::prepareFileDialog()
{
    QFileDialog* files = ui->fileDialog;
    // The Widget flag makes the file dialog draw inside this dialog instead of as its own window;
    // the non-native option makes its child widgets, such as fileNameEdit, exist to be found.
    files->setWindowFlags(Qt::Widget);
    files->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
    files->setAcceptMode(QFileDialog::AcceptSave);
    files->setFileMode(QFileDialog::AnyFile);
    files->setSizeGripEnabled(false);
    files->setNameFilters(ExportNaming::nameFilters());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Only an existing Documents folder is set; otherwise the file dialog keeps its own starting
    // directory.
    if (QFileInfo(documents).isDir())
        files->setDirectory(documents);
    if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setValidator(fileNameValidator(name));
    connect(files, &QFileDialog::accepted, this, &Dialog_Export::on_dialog_accepted);
    // Cancel in the embedded file dialog closes the whole export dialog.
    connect(files, &QFileDialog::rejected, this, &Dialog_Export::close);
    connect(files, &QFileDialog::filterSelected, this, &Dialog_Export::on_filterSelected);
    // The file dialog is shown here because, as a dialog, it hides itself on accept;
    // on_dialog_accepted shows it again when a name is refused.
    files->show();
}

void Dialog_Export::installNameField()
{
    auto* field = new QLineEdit(this);
    field->setObjectName(QStringLiteral("exportNameEdit"));
    field->setValidator(fileNameValidator(field));
    if (!install(ui->fileDialog, field)) {
        // The file dialog's own field still works; only the suffix is not
        // added while typing (the accepted name gets it anyway).
        delete field;
        return;
    }
    connect(field, &QLineEdit::textChanged, this, &Dialog_Export::on_file_dialog_textChanged);
    connect(field, &QLineEdit::returnPressed, this, &Dialog_Export::on_file_dialog_returnPressed);
    // currentChanged also reaches on_file_dialog_textChanged, which tells the two sources apart by
    // sender().
    connect(ui->fileDialog, &QFileDialog::currentChanged, this,
            &Dialog_Export::on_file_dialog_textChanged);
    field->installEventFilter(this);
    field->setFocus();
}

// Return in the name field saves once: the key stops here instead of also
// reaching the file dialog, whose default button would save a second time.
bool Dialog_Export::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_newEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            on_file_dialog_returnPressed();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QLineEdit* Dialog_Export::nameField() const
{
    // Falls back to the file dialog's own field while m_newEdit is null.
    return m_newEdit ? m_newEdit : m_oldEdit;
}

void Dialog_Export::applyFormat(int index, bool keepMultiChecked)
{
    const ExportNaming::Format format = ExportNaming::formats().at(index);
    ui->check_saveAsMulti->setEnabled(format.multiPage);
    // The box is unchecked when the format cannot gather pages, or when the caller asks not to
    // keep its state.
    if (!format.multiPage || !keepMultiChecked)
        ui->check_saveAsMulti->setChecked(false);
    ui->btn_option->setEnabled(format.option);
    m_suffix = format.suffix;
}

void Dialog_Export::on_filterSelected(QString filterName)
{
    // The filter text is looked up in the same list the file dialog was given; an unknown text
    // leaves everything as it was.
    const int index = ExportNaming::nameFilters().indexOf(filterName);
    if (index < 0)
        return;
    m_filterIndex = index;
    // Passing isEnabled() keeps the check only when coming from a multi-page format: PDF checked,
    // then TIF, stays checked; JPG, then TIF, starts unchecked.
    applyFormat(index, ui->check_saveAsMulti->isEnabled());
    // The name in the file dialog follows the new suffix.
    if (m_newEdit && !m_newEdit->text().isEmpty())
        on_file_dialog_textChanged(m_newEdit->text());
}

void Dialog_Export::on_btn_option_clicked()
{
    Dialog_WriteSettings settings(m_filterIndex, this);
    settings.exec();
}

void Dialog_Export::on_radio_nominatedPages_toggled(bool checked)
{
    ui->lab_nominatePages->setEnabled(checked);
    ui->lineEdit_nominatePages->setEnabled(checked);
    updateWarning();
}

void Dialog_Export::on_lineEdit_nominatePages_textChanged(QString)
{
    updateWarning();
}

void Dialog_Export::updateWarning()
{
    // The warning shows only in nominated mode, and only when PageRange::isValid rejects the text
    // for m_pageCount pages.
    const bool show = ui->radio_nominatedPages->isChecked() &&
                      !PageRange::isValid(ui->lineEdit_nominatePages->text(), m_pageCount);
    ui->lab_warning->setVisible(show);
}

void Dialog_Export::on_file_dialog_textChanged(QString path)
{
    // Without a field of this dialog there is nothing to mirror.
    if (!m_newEdit)
        return;
    QString text;
    if (sender() == ui->fileDialog) {
        // The file dialog follows what is typed (it selects a listed file of
        // that name); that echo must not rewrite the typing.
        if (m_typing)
            return;
        // A file was picked in the list: its name goes into the typed field
        // (without echoing back into the file dialog, which already has it).
        text = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        // Blocking m_newEdit's signals stops its textChanged from running this slot again and
        // rewriting the file dialog's field.
        const QSignalBlocker quiet(m_newEdit);
        m_newEdit->setText(text);
    } else {
        text = path;
        // m_typing stays raised while the file dialog's field is written, so its echo through
        // currentChanged returns early above.
        m_typing = true;
        m_listView->clearSelection();
        // Example: typing "scan" with suffix ".pdf" sets "scan.pdf"; an emptied field stays empty
        // instead of becoming ".pdf".
        m_oldEdit->setText(text.isEmpty() ? text : ExportNaming::nameWithSuffix(text, m_suffix));
        m_typing = false;
    }
    m_saveButton->setEnabled(!text.isEmpty());
}

void Dialog_Export::on_file_dialog_returnPressed()
{
    // Going through the button's enabled state keeps Return from saving with an empty name.
    if (m_saveButton->isEnabled())
        emit m_saveButton->clicked();
}

void Dialog_Export::on_dialog_accepted()
{
    const QStringList selected = ui->fileDialog->selectedFiles();
    // An empty selection gives an empty Target, whose empty name sends the file dialog back
    // without a message.
    const ExportNaming::Target target =
        selected.isEmpty() ? ExportNaming::Target{}
                           : ExportNaming::splitSelected(selected.first(), m_suffix);
    // Numbered files need room for the number; a name is never cut to fit.
    const bool numbered = !isSaveAsMulti();
    if (target.name.isEmpty() || !ExportNaming::fitsFileName(target.name, numbered, m_suffix)) {
        if (!target.name.isEmpty())
            QMessageBox::warning(this, tr("Warning"),
                                 tr("The file name is too long. Please choose a shorter name."));
        // The file dialog is shown again because it hid itself on accept.
        ui->fileDialog->show();
        return;
    }
    m_dir = target.dir;
    m_name = target.name;
    const auto mode = PageRange::Mode(checkedMode());
    // The page list is taken from the range and the text as they are at accept time.
    m_pageList =
        PageRange::pages(mode, ui->lineEdit_nominatePages->text(), m_pageCount, m_chosenPages);

    // Choices are stored only once a name is taken, so a cancelled dialog keeps the previous ones.
    setConfigInt(kSection, "suffix", m_filterIndex);
    setConfigInt(kSection, "exportType", mode);
    setConfigBool(kSection, "saveAsMulti", ui->check_saveAsMulti->isChecked());
    accept();
}

int Dialog_Export::checkedMode() const
{
    const int id = m_rangeGroup->checkedId();
    // With no button checked, the mode is Chosen.
    return id < 0 ? int(PageRange::Chosen) : id;
}

bool Dialog_Export::isSaveAsMulti() const
{
    return ui->check_saveAsMulti->isChecked();
}

bool Dialog_Export::isOcr() const
{
    // This relies on m_filterIndex being a row of formats(), which restoredIndex and
    // on_filterSelected ensure.
    return ExportNaming::formats().at(m_filterIndex).ocr;
}

int Dialog_Export::getJpegQuality() const
{
    // Each getter loads the stored write settings afresh when it is called.
    return WriteSettings::load().jpegQuality;
}

int Dialog_Export::getTiffCompressionBW() const
{
    return WriteSettings::load().tiffCompBW;
}

int Dialog_Export::getTiffCompressionClr() const
{
    return WriteSettings::load().tiffCompClr;
}

int Dialog_Export::getTiffJpegQuality() const
{
    return WriteSettings::load().tiffQuality;
}

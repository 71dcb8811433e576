/*
 * Edits the batch-scan schemes: index 0 of the scheme box is always the default scheme, and the
 * items after it are the user schemes named in the "aquire" section's name list. Each scheme's
 * values live in a settings section named by the scheme and pass through StoredScheme:
 * showScheme() puts them into the controls and schemeFromControls() reads them back.
 * getAquireIntoParam() builds the scan record from the controls plus the write settings loaded at
 * that moment. Every change to the list or to the current name emits reloadAcquireIntoCfg(), so
 * the listener rereads what was stored.
 */
#include "Dialog_AquireInto.h"
#include "ui_Dialog_AquireInto.h"

#include "ConfigStore.h"
#include "Dialog_Input.h"
#include "Dialog_WriteSettings.h"
#include "OutputFormat.h"
#include "SchemeList.h"
#include "StoredScheme.h"
#include "WriteSettings.h"
#include "XMBase.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QRegExpValidator>

#include <vector>

namespace {

// Section and keys of the settings store that hold the scheme list and the name of the current
// scheme.
const char kListSection[] = "aquire";
const char kNameListKey[] = "cfgNameList";
const char kCurrentKey[] = "currentKeyName";

// Empty when the key is missing, which fillSchemeBox() treats as no user schemes.
QString storedNameList()
{
    return getConfigString(kListSection, kNameListKey, QString());
}

QString storedCurrentName()
{
    return getConfigString(kListSection, kCurrentKey, QString());
}

// The program's own sections are never removed, even when a hand-edited list
// names one of them.
void removeSchemeSection(const QString& name)
{
    // An empty name is skipped, so a damaged list never leads to removing a section without a
    // name.
    if (!name.isEmpty() && !SchemeList::reservedSections().contains(name))
        removeConfigSection(name);
}

// The output buffer is four bytes longer than the local-8-bit input, so a path of 8 bytes gets 12.
// On any result other than XM_OK the folder comes back unchanged.
QString standardisedFolder(const QString& folder)
{
    const QByteArray in = folder.toLocal8Bit();
    std::vector<char> out(size_t(in.size()) + 4);
    if (XMBase_StandardiseFileName(in.constData(), out.data(), out.size()) != XM_OK)
        return folder;
    return QString::fromLocal8Bit(out.data());
}

// A hand-edited value outside a list would leave its box without a choice
// and the scan without a digit count; it shows the key's default instead.
int listIndexOr(int stored, int count, int fallback)
{
    // Example: with five digit entries a stored 7 or -1 gives the fallback 2, while a stored 3 is
    // kept.
    return stored >= 0 && stored < count ? stored : fallback;
}

} // namespace

Dialog_AquireInto::Dialog_AquireInto(QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_AquireInto)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    ui->lineEdit_fileName->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("[^\\\\/:*?\"<>|]+$"), Qt::CaseSensitive), ui->lineEdit_fileName));

    // Order matters: the box must hold the names before a scheme is shown, and the opening rules
    // come last because they read the format and multi-file controls the loaded scheme has just
    // set.
    fillSchemeBox();
    loadScheme(storedCurrentName());
    updateExample();
    applyOpeningRules();
}

Dialog_AquireInto::~Dialog_AquireInto()
{
    delete ui;
}

// Translated, and the default scheme's section is named by this displayed text.
QString Dialog_AquireInto::defaultSchemeName()
{
    return tr("default scheme");
}

void Dialog_AquireInto::fillSchemeBox()
{
    ui->comboBox_cfgScheme->addItem(defaultSchemeName());
    // The default scheme's item is added first, so index 0 always means the default scheme to the
    // other methods.
    QStringList names = SchemeList::split(storedNameList());
    // A list with an empty entry is taken as no list at all: the stored text
    // is empty or has been damaged.
    if (names.contains(QString())) {
        ui->comboBox_cfgScheme->setCurrentIndex(0);
        return;
    }
    ui->comboBox_cfgScheme->addItems(names);
    // The stored current name is selected only on an exact match; otherwise the box stays on the
    // default scheme.
    const int current = ui->comboBox_cfgScheme->findText(storedCurrentName(), Qt::MatchExactly);
    if (current >= 0)
        ui->comboBox_cfgScheme->setCurrentIndex(current);
}

// When the dialog opens the compression option follows the save-as dialog
// (JPG and TIF only); later changes of the format use the wider rule.
void Dialog_AquireInto::applyOpeningRules()
{
    const int format = ui->cbox_format->currentIndex();
    const bool multi = ui->cbtn_multiFile->isChecked();
    // This uses the opening rule; on_cbox_format_currentIndexChanged() uses the rule for later
    // format changes.
    ui->btn_option->setEnabled(SchemeList::optionEnabledAtOpen(format));
    ui->cbtn_multiFile->setEnabled(SchemeList::multiPageFormat(format));
    ui->radio_multiAll->setEnabled(multi);
    ui->radio_multiCustom->setEnabled(multi);
    ui->spinBox_multiPages->setEnabled(multi && ui->radio_multiCustom->isChecked());
    // Ok and Scan stays disabled while no target folder is set.
    ui->pushButton_okAndScan->setEnabled(!ui->lineEdit_directory->text().isEmpty());
}

void Dialog_AquireInto::loadScheme(const QString& name)
{
    // An empty name shows the defaults without reading the settings, which is what the restore
    // button relies on.
    showScheme(name.isEmpty() ? StoredScheme::defaults() : StoredScheme::read(name));
}

void Dialog_AquireInto::saveScheme(const QString& name)
{
    schemeFromControls().write(name);
}

void Dialog_AquireInto::showScheme(const StoredScheme& scheme)
{
    ui->lineEdit_directory->setText(scheme.aquireIntoPath);
    ui->cbtn_subFolder->setChecked(scheme.subFolderByTime);
    ui->cbtn_subFolderByBlank->setChecked(scheme.subFolderByBlank);
    ui->cbtn_subFolderByColor->setChecked(scheme.subFolderByColor);
    ui->lineEdit_fileName->setText(scheme.namePrefix);
    ui->spin_index->setValue(scheme.startIndex);
    // Fallback index 2 is three digits, since index 0 is one digit.
    ui->cbox_digit->setCurrentIndex(listIndexOr(scheme.digit, ui->cbox_digit->count(), 2));
    ui->cbox_evenOdd->setCurrentIndex(listIndexOr(scheme.evenOdd, ui->cbox_evenOdd->count(), 0));

    const int format = SchemeList::restoredFormat(scheme.format);
    ui->cbox_format->setCurrentIndex(format);
    // Multi-page files stay checked only when the stored format survived restoredFormat()
    // unchanged, gathers pages, and the scheme asked for them.
    ui->cbtn_multiFile->setChecked(format == scheme.format && SchemeList::multiPageFormat(format) &&
                                   scheme.multiFile);

    ui->radio_multiAll->setChecked(scheme.multiAll);
    ui->radio_multiCustom->setChecked(scheme.multiCustom);
    ui->spinBox_multiPages->setValue(scheme.multiPages);
}

StoredScheme Dialog_AquireInto::schemeFromControls() const
{
    StoredScheme scheme;
    scheme.aquireIntoPath = ui->lineEdit_directory->text();
    scheme.namePrefix = ui->lineEdit_fileName->text();
    scheme.subFolderByTime = ui->cbtn_subFolder->isChecked();
    scheme.subFolderByBlank = ui->cbtn_subFolderByBlank->isChecked();
    scheme.subFolderByColor = ui->cbtn_subFolderByColor->isChecked();
    scheme.startIndex = ui->spin_index->value();
    scheme.digit = ui->cbox_digit->currentIndex();
    scheme.evenOdd = ui->cbox_evenOdd->currentIndex();
    scheme.format = ui->cbox_format->currentIndex();
    scheme.multiFile = ui->cbtn_multiFile->isChecked();
    scheme.multiAll = ui->radio_multiAll->isChecked();
    scheme.multiPages = ui->spinBox_multiPages->value();
    scheme.multiCustom = ui->radio_multiCustom->isChecked();
    return scheme;
}

AquireIntoParam Dialog_AquireInto::getAquireIntoParam() const
{
    // Loaded on every call, so a change made with the option button applies to this record.
    const WriteSettings write = WriteSettings::load();
    const int format = ui->cbox_format->currentIndex();
    AquireIntoParam param;
    param.aquireIntoPath = ui->lineEdit_directory->text();
    param.subFolderByTime = ui->cbtn_subFolder->isChecked();
    param.subFolderByBlank = ui->cbtn_subFolderByBlank->isChecked();
    param.subFolderByColor = ui->cbtn_subFolderByColor->isChecked();
    param.jpegQuality = write.jpegQuality;
    param.tiffCompBW = write.tiffCompBW;
    param.tiffCompClr = write.tiffCompClr;
    param.tiffQuality = write.tiffQuality;
    param.namePrefix = ui->lineEdit_fileName->text();
    param.startIndex = ui->spin_index->value();
    // The box holds a list index, while the record holds a digit count: index 2 gives 3 digits.
    param.digit = ui->cbox_digit->currentIndex() + 1;
    param.evenOdd = ui->cbox_evenOdd->currentIndex();
    param.format = SchemeList::formatSuffix(format);
    param.isOcr = OutputFormat::isOcr(format);
    param.multiFile = ui->cbtn_multiFile->isChecked();
    // 0 when "all pages" is checked, otherwise 1.
    param.multiCustom = ui->radio_multiAll->isChecked() ? 0 : 1;
    param.multiPages = ui->spinBox_multiPages->value();
    return param;
}

void Dialog_AquireInto::selectScheme(const QString& name)
{
    // Names not in the box are ignored, compared exactly and case-sensitively.
    if (ui->comboBox_cfgScheme->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        return;
    loadScheme(name);
    setConfigString(kListSection, kCurrentKey, name);
    // Saving after loading writes back the values as the controls show them, so out-of-range
    // stored values are replaced by what the dialog chose for them.
    saveScheme(name);
}

void Dialog_AquireInto::updateExample()
{
    // The empty stem leaves only the number, which the label then puts after the prefix.
    const QString number = SchemeList::fileStem(QString(), ui->spin_index->value(),
                                                ui->cbox_digit->currentIndex() + 1);
    ui->lab_digitExp->setText(tr("e.g. '%1%2'").arg(ui->lineEdit_fileName->text(), number));
}

QStringList Dialog_AquireInto::schemeNames() const
{
    QStringList names;
    for (int i = 0; i < ui->comboBox_cfgScheme->count(); ++i)
        names << ui->comboBox_cfgScheme->itemText(i);
    return names;
}

bool Dialog_AquireInto::askNewName(const QString& proposal, QString* name)
{
    // Returns false when the input is cancelled or the name is refused; on a refusal *name already
    // holds the trimmed text.
    Dialog_Input input;
    input.setText(proposal);
    if (input.exec() != QDialog::Accepted)
        return false;
    // Outer spaces are dropped: the settings file cannot hold a section
    // whose name begins or ends with one.
    *name = input.text().trimmed();
    QString refusal;
    // Checked against every item in the box, including the default scheme's name.
    switch (SchemeList::checkName(*name, schemeNames())) {
    case SchemeList::NameCheck::Acceptable:
        return true;
    case SchemeList::NameCheck::Blank:
        refusal = tr("A scheme name cannot consist of spaces only.");
        break;
    case SchemeList::NameCheck::HasComma:
        refusal = tr("A scheme name cannot contain a comma.");
        break;
    case SchemeList::NameCheck::Reserved:
        refusal = tr("This name is used by the program's own settings. Please choose another.");
        break;
    case SchemeList::NameCheck::Duplicate:
        refusal = tr("The configuration scheme already exists");
        break;
    }
    QMessageBox::information(this, tr("tips"), refusal, QMessageBox::Ok);
    return false;
}

void Dialog_AquireInto::selectDefaultScheme()
{
    // The default scheme is recorded as current before it is shown, and the listener is told last.
    ui->comboBox_cfgScheme->setCurrentIndex(0);
    const QString name = ui->comboBox_cfgScheme->itemText(0);
    setConfigString(kListSection, kCurrentKey, name);
    loadScheme(name);
    emit reloadAcquireIntoCfg();
}

void Dialog_AquireInto::on_comboBox_cfgScheme_currentTextChanged(const QString& text)
{
    // The default scheme can be neither renamed, deleted nor saved with the save button.
    const bool userScheme = ui->comboBox_cfgScheme->currentIndex() != 0;
    ui->pbtn_changeName->setEnabled(userScheme);
    ui->pbtn_delete->setEnabled(userScheme);
    ui->pushButton_save->setEnabled(userScheme);
    loadScheme(text);
}

void Dialog_AquireInto::on_pbtn_foundScheme_clicked()
{
    // The proposal is the stored current name, or the shown one when none is stored.
    QString proposal = storedCurrentName();
    if (proposal.isEmpty())
        proposal = ui->comboBox_cfgScheme->currentText();
    QString name;
    if (!askNewName(proposal, &name))
        return;
    ui->comboBox_cfgScheme->addItem(name);
    setConfigString(kListSection, kNameListKey, SchemeList::withName(storedNameList(), name));
    // The new scheme's section is written from the controls before the new item becomes current,
    // so the load that follows finds the section instead of falling back to the defaults.
    saveScheme(name);
    loadScheme(name);
    ui->comboBox_cfgScheme->setCurrentIndex(ui->comboBox_cfgScheme->count() - 1);
    emit reloadAcquireIntoCfg();
}

void Dialog_AquireInto::on_pbtn_changeName_clicked()
{
    const int index = ui->comboBox_cfgScheme->currentIndex();
    if (index <= 0)
        return; // the default scheme keeps its name
    const QString oldName = ui->comboBox_cfgScheme->currentText();
    QString newName;
    if (!askNewName(oldName, &newName))
        return;
    ui->comboBox_cfgScheme->setItemText(index, newName);
    ui->comboBox_cfgScheme->setCurrentIndex(index);

    // The current-name key follows the rename only when it pointed at the old name.
    if (storedCurrentName() == oldName)
        setConfigString(kListSection, kCurrentKey, newName);
    const QStringList names = SchemeList::split(storedNameList());
    // Only a name in the stored list has a section to move; otherwise just the box text changes.
    if (names.contains(oldName)) {
        renameConfigSection(oldName, newName);
        setConfigString(kListSection, kNameListKey,
                        SchemeList::joined(SchemeList::renamed(names, oldName, newName)));
    }
    // Reloads from the renamed section, so any unsaved edits in the controls are replaced by the
    // stored values.
    loadScheme(newName);
    emit reloadAcquireIntoCfg();
}

void Dialog_AquireInto::on_pbtn_delete_clicked()
{
    const QString name = ui->comboBox_cfgScheme->currentText();
    const int index =
        ui->comboBox_cfgScheme->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // findText() matches case-sensitively, so only the exact current name is found.
    if (index <= 0)
        return; // nothing to delete, or the default scheme, which stays
    // The name goes from the box, then from the stored list, then its section is removed, and the
    // default scheme becomes current.
    ui->comboBox_cfgScheme->removeItem(index);
    const QStringList names = SchemeList::split(storedNameList());
    setConfigString(kListSection, kNameListKey,
                    SchemeList::joined(SchemeList::removed(names, name)));
    removeSchemeSection(name);
    selectDefaultScheme();
}

void Dialog_AquireInto::on_pbtn_deleteAll_clicked()
{
    // Only the default scheme's item remains in the box.
    ui->comboBox_cfgScheme->clear();
    ui->comboBox_cfgScheme->addItem(defaultSchemeName());
    const QStringList names = SchemeList::split(storedNameList());
    // removeSchemeSection() keeps the reserved sections even when the list names them.
    for (const QString& name : names)
        removeSchemeSection(name);
    setConfigString(kListSection, kNameListKey, QString());
    selectDefaultScheme();
}

void Dialog_AquireInto::on_pushButton_save_clicked()
{
    // Only user schemes are saved here.
    if (ui->comboBox_cfgScheme->currentIndex() <= 0)
        return; // the default scheme is saved by "Ok and Scan"
    saveScheme(ui->comboBox_cfgScheme->currentText());
}

void Dialog_AquireInto::on_pbtn_restore_clicked()
{
    // Only the controls change; nothing is written until the scheme is saved or Ok and Scan is
    // pressed.
    loadScheme(QString());
}

void Dialog_AquireInto::on_pushButton_okAndScan_clicked()
{
    const QString name = ui->comboBox_cfgScheme->currentText();
    // A user scheme only has its name ensured in the list; its section is not rewritten, so edits
    // not saved with the save button are not kept in it. The default scheme is saved from the
    // controls.
    if (ui->comboBox_cfgScheme->currentIndex() != 0)
        setConfigString(kListSection, kNameListKey, SchemeList::withName(storedNameList(), name));
    else
        saveScheme(name);
    setConfigString(kListSection, kCurrentKey, name);
    emit reloadAcquireIntoCfg();
    accept();
}

void Dialog_AquireInto::on_pushButton_Cancel_clicked()
{
    reject();
}

void Dialog_AquireInto::on_btn_directory_clicked()
{
    QString folder = QFileDialog::getExistingDirectory(this, tr("Browse directory"), QString(),
                                                       QFileDialog::ShowDirsOnly);
    // An empty result means the folder dialog was cancelled.
    if (folder.isEmpty())
        return;
    // A trailing separator is added because the scheme's folder is kept with one.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    ui->lineEdit_directory->setText(standardisedFolder(folder));
}

void Dialog_AquireInto::on_btn_option_clicked()
{
    // The settings dialog gets the current format index; getAquireIntoParam() later reads the
    // write settings from the store.
    Dialog_WriteSettings settings(ui->cbox_format->currentIndex(), this);
    settings.exec();
}

void Dialog_AquireInto::on_cbox_format_currentIndexChanged(int index)
{
    ui->btn_option->setEnabled(SchemeList::optionEnabledOnChange(index));
    ui->cbtn_multiFile->setEnabled(SchemeList::multiPageFormat(index));
    // Whether a checked multi-page box survives a format change is decided by the change rule;
    // otherwise it is cleared.
    if (!SchemeList::multiFileKeptOnChange(index))
        ui->cbtn_multiFile->setChecked(false);
}

void Dialog_AquireInto::on_lineEdit_directory_textChanged(const QString& text)
{
    ui->pushButton_okAndScan->setEnabled(!text.isEmpty());
}

void Dialog_AquireInto::on_cbox_digit_currentIndexChanged(int)
{
    updateExample();
}

void Dialog_AquireInto::on_cbtn_multiFile_toggled(bool checked)
{
    ui->radio_multiAll->setEnabled(checked);
    ui->radio_multiCustom->setEnabled(checked);
    // The page count is enabled only when multi-page files and the custom count are both checked.
    ui->spinBox_multiPages->setEnabled(checked && ui->radio_multiCustom->isChecked());
}

// The page count applies only while pages are gathered at all: a scheme
// loaded with the custom count but without multi-page files keeps it off.
void Dialog_AquireInto::on_radio_multiCustom_toggled(bool checked)
{
    ui->spinBox_multiPages->setEnabled(checked && ui->cbtn_multiFile->isChecked());
}

void Dialog_AquireInto::on_lineEdit_fileName_textChanged(const QString&)
{
    updateExample();
}

void Dialog_AquireInto::on_spin_index_valueChanged(int)
{
    updateExample();
}

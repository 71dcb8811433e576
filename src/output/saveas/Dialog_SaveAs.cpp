#include "Dialog_SaveAs.h"
#include "ui_Dialog_SaveAs.h"

#include "ConfigStore.h"
#include "Dialog_WriteSettings.h"
#include "OutputFormat.h"
#include "SaveAsNaming.h"
#include "WriteSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegExpValidator>
#include <QStandardPaths>

namespace {
const char* const kSection = "saveAs";
}

Dialog_SaveAs::Dialog_SaveAs(bool saveAs, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_SaveAs), m_saveAs(saveAs)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    if (!saveAs)
        setWindowTitle(tr("Save"));
    prepareFileDialog();

    const QStringList filters = SaveAsNaming::filters(saveAs);
    ui->fileDialog->setNameFilters(filters);
    m_filterIndex = SaveAsNaming::restoredIndex(getConfigInt(kSection, "suffix", 0));
    ui->fileDialog->selectNameFilter(filters.at(m_filterIndex));
    ui->btn_option->setEnabled(SaveAsNaming::optionEnabledAtOpen(m_filterIndex));

    ui->cbox_subFolder->setChecked(getConfigBool(kSection, "subFolderByTime", false));
    ui->label_ocrType->hide();
    ui->comboBox_ocrType->hide();
}

Dialog_SaveAs::~Dialog_SaveAs()
{
    delete ui;
}

// The file dialog lives inside this one as a plain widget. Replacing an
// existing file is confirmed here for the final path (after the suffix and
// the dated folder are added), not by the file dialog for the typed name.
void Dialog_SaveAs::prepareFileDialog()
{
    QFileDialog* files = ui->fileDialog;
    files->setWindowFlags(Qt::Widget);
    files->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly |
                      QFileDialog::DontConfirmOverwrite);
    files->setAcceptMode(QFileDialog::AcceptSave);
    files->setFileMode(QFileDialog::AnyFile);
    files->setSizeGripEnabled(false);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (QFileInfo(documents).isDir())
        files->setDirectory(documents);
    if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        const QRegExp pattern(SaveAsNaming::fileNamePattern(), Qt::CaseSensitive);
        name->setValidator(new QRegExpValidator(pattern, name));
    }
    connect(files, &QFileDialog::accepted, this, &Dialog_SaveAs::on_dialog_accepted);
    connect(files, &QFileDialog::rejected, this, &Dialog_SaveAs::reject);
    connect(files, &QFileDialog::filterSelected, this, &Dialog_SaveAs::on_filterSelected);
    files->show();
}

QString Dialog_SaveAs::getSavePath() const
{
    return m_savePath;
}

bool Dialog_SaveAs::isOcr() const
{
    return OutputFormat::isOcr(m_filterIndex);
}

int Dialog_SaveAs::getJpegQuality() const
{
    return WriteSettings::load().jpegQuality;
}

int Dialog_SaveAs::getTiffCompressionBW() const
{
    return WriteSettings::load().tiffCompBW;
}

int Dialog_SaveAs::getTiffCompressionClr() const
{
    return WriteSettings::load().tiffCompClr;
}

int Dialog_SaveAs::getTiffJpegQuality() const
{
    return WriteSettings::load().tiffQuality;
}

void Dialog_SaveAs::setDirectory(const QString& dir)
{
    ui->fileDialog->setDirectory(dir);
}

void Dialog_SaveAs::setListedFileCheck(std::function<bool(const QString&)> isListed)
{
    m_isListed = std::move(isListed);
}

void Dialog_SaveAs::on_btn_option_clicked()
{
    Dialog_WriteSettings settings(m_filterIndex, this);
    settings.exec();
}

void Dialog_SaveAs::on_filterSelected(const QString& filterName)
{
    m_filterIndex = SaveAsNaming::filters(m_saveAs).indexOf(filterName);
    ui->btn_option->setEnabled(SaveAsNaming::optionEnabledForChosenFilter(m_filterIndex));
}

void Dialog_SaveAs::on_dialog_accepted()
{
    const QStringList selected = ui->fileDialog->selectedFiles();
    if (selected.isEmpty()) {
        reopenFileDialog();
        return;
    }
    if (!acceptTypedPath(selected.first())) {
        reopenFileDialog();
        return;
    }
    const SaveAsNaming::Target target =
        SaveAsNaming::target(selected.first(), m_filterIndex, ui->cbox_subFolder->isChecked(),
                             QDateTime::currentDateTime());
    if (!confirmTarget(target.path)) {
        reopenFileDialog();
        return;
    }
    // A folder that cannot be made is not reported here: the write into it
    // fails and that failure is shown with the image library's message.
    if (!target.newFolder.isEmpty())
        QDir().mkpath(target.newFolder);
    m_savePath = target.path;
    setConfigInt(kSection, "suffix", m_filterIndex);
    setConfigBool(kSection, "subFolderByTime", ui->cbox_subFolder->isChecked());
    accept();
}

// A listed file would be overwritten under the feet of the image list, and a
// folder cannot be written as a page; an existing file is replaced only when
// the operator says so.
bool Dialog_SaveAs::confirmTarget(const QString& path)
{
    if (m_isListed && m_isListed(path)) {
        QMessageBox::information(this, tr("tips"), tr("find savePath in thumbnail"));
        return false;
    }
    const QFileInfo info(path);
    if (info.isDir()) {
        QMessageBox::warning(this, tr("Warning"),
                             tr("%1 is a folder. Please choose another name.").arg(path));
        return false;
    }
    if (info.exists()) {
        const auto answer = QMessageBox::question(
            this, tr("Question"),
            tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        return answer == QMessageBox::Yes;
    }
    return true;
}

// A folder typed with the name ("scans/page", taken from the dialog's
// folder) is where the file goes; a folder that is not there is refused
// rather than made on a typing mistake, and so is a path without a name.
bool Dialog_SaveAs::acceptTypedPath(const QString& selectedFile)
{
    QString typed;
    if (auto* name = ui->fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        typed = name->text();
    if (!SaveAsNaming::namesAFile(typed.isEmpty() ? selectedFile : typed)) {
        QMessageBox::warning(this, tr("Warning"),
                             tr("%1 names no file. Please type a file name.").arg(typed));
        return false;
    }
    const QString folder = QFileInfo(selectedFile).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        QMessageBox::warning(this, tr("Warning"),
                             tr("The folder %1 does not exist. Please choose an existing folder.")
                                 .arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    return true;
}

// Accepting hides the file dialog; a refused target leaves this dialog open,
// so the file dialog comes back with the typed name.
void Dialog_SaveAs::reopenFileDialog()
{
    ui->fileDialog->show();
}

// Changing the image list: opening and inserting files, closing and deleting
// items, moving and sorting them, the thumbnail context menu and drops. The
// thumbnail bar does the change and reports the new count and current item,
// which the show slots follow.
#include "MainWindow.h"

#include "Dialog_MoveTo.h"
#include "FileProbe.h"
#include "Widget_StatusBar.h"
#include "XMImgThumb.h"
#include "XMImgView.h"
#include "ui_MainWindow.h"

#include <algorithm>

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>

namespace {

// Every format first, then one by one, so a long folder can be narrowed to
// one kind of file; "All files" for files whose names say nothing.
QString openFilters()
{
    const QStringList formats{
        QStringLiteral("JPEG (*.jpg *.jpeg)"), QStringLiteral("PNG (*.png)"),
        QStringLiteral("TIFF (*.tif *.tiff)"), QStringLiteral("PDF (*.pdf)"),
        QStringLiteral("OFD (*.ofd)"),         QStringLiteral("BMP (*.bmp)"),
        QStringLiteral("GIF (*.gif)"),         QStringLiteral("PNM (*.ppm *.pgm *.pbm)")};
    QStringList patterns;
    for (const QString& format : formats)
        patterns << format.section(QLatin1Char('('), 1).chopped(1);
    QStringList filters{MainWindow::tr("Images and documents (%1)").arg(patterns.join(' '))};
    filters << formats << MainWindow::tr("All files (*)");
    return filters.join(QStringLiteral(";;"));
}

} // namespace

void MainWindow::on_act_open_triggered()
{
    openFiles(false, tr("Open images"));
}

void MainWindow::openGivenFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    const QStringList readable = openableFiles(files);
    if (!readable.isEmpty() && m_thumb->addItems(readable, false) == XMImgThumb::Ok)
        m_thumb->setCurrItem(itemFiles().indexOf(readable.first()));
}

void MainWindow::on_act_insert_triggered()
{
    openFiles(true, tr("Insert images"));
}

void MainWindow::on_itemDoubleClicked(int)
{
    on_act_open_triggered();
}

void MainWindow::on_viewerDblClick()
{
    on_act_open_triggered();
}

void MainWindow::openFiles(bool insert, const QString& caption)
{
    if (m_scanning)
        return;
    // The first time in the documents folder, not wherever the program was
    // started from; after that where the last files came from.
    if (m_openFolder.isEmpty() || !QFileInfo(m_openFolder).isDir())
        m_openFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(m_openFolder).isDir())
        m_openFolder = QDir::homePath();
    const QStringList chosen =
        QFileDialog::getOpenFileNames(nullptr, caption, m_openFolder, openFilters());
    if (!chosen.isEmpty())
        m_openFolder = QFileInfo(chosen.first()).absolutePath();
    const QStringList files = openableFiles(chosen);
    if (files.isEmpty())
        return;
    if (insert && m_currIndex != -1)
        m_thumb->insertItems(files, m_currIndex, false, true);
    else
        m_thumb->addItems(files, true);
}

std::vector<int> MainWindow::selectedIndices() const
{
    std::vector<int> indices;
    const int count = itemCount();
    for (int i = 0; i < count; ++i) {
        bool selected = false;
        if (m_thumb->getItemSelecting(i, &selected) == XM_OK && selected)
            indices.push_back(i);
    }
    return indices;
}

bool MainWindow::askToSaveShownPage()
{
    if (!editedSinglePageShown())
        return true;
    const auto answer = QMessageBox::question(this, tr("Question"), tr("modified, save it?"),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        return saveShownPage();
    m_modified = false;
    on_itemSelectingChanged();
    return true;
}

void MainWindow::on_act_closeFile_triggered()
{
    if (m_scanning)
        return;
    const std::vector<int> indices = selectedIndices();
    if (indices.empty())
        return;
    if (std::find(indices.begin(), indices.end(), m_currIndex) != indices.end())
        if (!askToSaveShownPage())
            return; // the edits the operator wanted kept stay on screen
    // By name: a retry after a drag must close the same files, wherever they
    // stand by then.
    const QStringList names = namesOfItems(indices);
    changeList(ui->act_closeFile->text(),
               [this, names] { return m_thumb->removeItems(indicesOfItems(names), 0); });
}

void MainWindow::on_act_closeAll_triggered()
{
    if (m_scanning)
        return;
    m_rememberedSavePath.clear();
    if (itemCount() == 0)
        return;
    if (!askToSaveShownPage())
        return;
    m_thumb->removeAllItems(0);
}

void MainWindow::on_act_deleteFile_triggered()
{
    if (m_scanning)
        return;
    const std::vector<int> indices = selectedIndices();
    if (indices.empty())
        return;
    // The file is about to go anyway, so a failed save does not stop the
    // delete question.
    if (std::find(indices.begin(), indices.end(), m_currIndex) != indices.end())
        askToSaveShownPage();
    const auto answer = QMessageBox::question(this, tr("tips"), deleteQuestion(indices),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        deleteItemFiles(indices);
}

// Opening several files selects them all, so the question says how many
// files it concerns, and names them while the list is short enough to read.
QString MainWindow::deleteQuestion(const std::vector<int>& indices) const
{
    const int namedAtMost = 5;
    const QStringList names = namesOfItems(indices);
    if (names.size() > namedAtMost)
        return tr("Move the %1 selected files to the trash?").arg(names.size());
    QStringList shown;
    for (const QString& name : names)
        shown << QDir::toNativeSeparators(name);
    const QString question = names.size() == 1
                                 ? tr("Move this file to the trash?")
                                 : tr("Move these %1 files to the trash?").arg(names.size());
    return question + QLatin1Char('\n') + shown.join(QLatin1Char('\n'));
}

namespace {

enum class FileRemoval
{
    AlreadyGone,
    Trashed,
    Deleted,
    Failed
};

// The desktop's trash keeps a mistaken delete recoverable; only where there
// is no trash (another file system without one, no home) is the file
// deleted for good. Only a file goes: whatever else now stands under its
// name (a folder) is not ours to remove.
FileRemoval removeItemFile(const QString& name)
{
    const QFileInfo info(name);
    if (!info.exists() && !info.isSymLink())
        return FileRemoval::AlreadyGone;
    if (info.isDir())
        return FileRemoval::Failed;
    if (QFile::moveToTrash(name))
        return FileRemoval::Trashed;
    return QFile::remove(name) ? FileRemoval::Deleted : FileRemoval::Failed;
}

} // namespace

// Removes the files first and takes out of the list only the items whose
// file is gone: an item whose file could not be removed stays listed, and
// the operator is told which files remain.
void MainWindow::deleteItemFiles(const std::vector<int>& indices)
{
    std::vector<int> removed;
    QStringList kept;
    int deletedForGood = 0;
    for (int index : indices) {
        QString name;
        m_thumb->getItemFileName(index, &name);
        const FileRemoval removal = removeItemFile(name);
        if (removal == FileRemoval::Failed) {
            kept << QDir::toNativeSeparators(name);
            continue;
        }
        removed.push_back(index);
        if (removal == FileRemoval::Deleted)
            ++deletedForGood;
    }
    if (!removed.empty()) {
        const QStringList names = namesOfItems(removed);
        changeList(ui->act_deleteFile->text(),
                   [this, names] { return m_thumb->removeItems(indicesOfItems(names), 0); });
        m_statusBar->setStatusInfo(deletedForGood > 0
                                       ? tr("%1 files deleted; there was no trash for %2 of them.")
                                             .arg(removed.size())
                                             .arg(deletedForGood)
                                       : tr("%1 files moved to the trash.").arg(removed.size()),
                                   false);
    }
    if (!kept.isEmpty()) {
        const QString text = tr("These files could not be deleted:") + QLatin1Char('\n') +
                             kept.join(QLatin1Char('\n'));
        m_statusBar->setStatusInfo(text, true);
        QMessageBox::critical(this, tr("tips"), text);
    }
}

void MainWindow::on_act_moveTo_triggered()
{
    Dialog_MoveTo dialog(itemCount(), m_currIndex >= 0 ? m_currIndex : 0, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList names = namesOfItems(selectedIndices());
    const int index = dialog.index();
    changeList(m_actMoveTo->text(),
               [this, names, index] { return m_thumb->moveItemsTo(names, index); });
}

void MainWindow::on_act_sortPages_triggered()
{
    if (!m_scanning)
        changeList(ui->act_sortPages->text(), [this] { return m_thumb->sortItems(); });
}

QStringList MainWindow::namesOfItems(const std::vector<int>& indices) const
{
    QStringList names;
    for (int index : indices) {
        QString name;
        if (m_thumb->getItemFileName(index, &name) == XMImgThumb::Ok)
            names << name;
    }
    return names;
}

std::vector<int> MainWindow::indicesOfItems(const QStringList& names) const
{
    std::vector<int> indices;
    const int count = itemCount();
    for (int i = 0; i < count; ++i) {
        QString name;
        if (m_thumb->getItemFileName(i, &name) == XMImgThumb::Ok && names.contains(name))
            indices.push_back(i);
    }
    return indices;
}

void MainWindow::changeList(const QString& what, std::function<int()> change)
{
    const int result = change();
    if (result == XMImgThumb::Refused && m_thumb->isBusy())
        m_pendingListChanges.push_back({what, std::move(change)});
    else if (result != XMImgThumb::Ok)
        reportRefusedListChange(what, result);
}

void MainWindow::retryListChanges()
{
    std::vector<PendingListChange> pending;
    pending.swap(m_pendingListChanges);
    for (PendingListChange& entry : pending)
        changeList(entry.what, std::move(entry.change));
}

void MainWindow::reportRefusedListChange(const QString& what, int result)
{
    QString action = what;
    action.remove(QLatin1Char('&'));
    const QString text =
        result == XMImgThumb::Refused
            ? tr("%1 was not carried out: the thumbnail bar is busy.").arg(action)
            : tr("%1 was not carried out: the pages it names are no longer listed.").arg(action);
    XMBase_WriteInfo(1, "list change refused: %s (%d)", qUtf8Printable(action), result);
    m_statusBar->setStatusInfo(text, true);
}

void MainWindow::on_thumbContextMenu(int index)
{
    XMBase_WriteInfo(1, "thumbnail menu index=%d", index);
    m_thumbMenu->popup(QCursor::pos());
    XMBase_WriteInfo(1, "show menu");
}

void MainWindow::on_thumbDrop(const QObject* source, const QStringList& fileNames, int pos)
{
    if (source == m_thumb)
        changeList(m_actMoveTo->text(),
                   [this, fileNames, pos] { return m_thumb->moveItems(fileNames, pos); });
    else if (const QStringList files = openableFiles(fileNames); !files.isEmpty())
        m_thumb->insertItems(files, pos, false, true);
}

void MainWindow::on_viewerDrop(const QObject* source, const QStringList& fileNames)
{
    if (source == m_thumb)
        return;
    const QStringList files = openableFiles(fileNames);
    if (!files.isEmpty())
        m_thumb->addItems(files, true);
}

// The list would take a damaged file and show an empty page for it, and
// leave out a file of no known format without a word; instead the operator
// learns in one message which files were not opened and why.
QStringList MainWindow::openableFiles(const QStringList& files)
{
    QStringList refused;
    const QStringList readable = FileProbe::readable(files, &refused);
    if (!refused.isEmpty()) {
        const QString text = tr("These files could not be opened:") + QLatin1Char('\n') +
                             refused.join(QLatin1Char('\n'));
        m_statusBar->setStatusInfo(refused.size() == 1
                                       ? tr("1 file could not be opened.")
                                       : tr("%1 files could not be opened.").arg(refused.size()),
                                   true);
        QMessageBox::warning(this, tr("tips"), text);
    }
    return readable;
}

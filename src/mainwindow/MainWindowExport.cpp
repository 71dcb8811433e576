// Exporting items of the image list: the export dialog chooses the target,
// format and page range, the progress dialog writes the files.
#include "MainWindow.h"

#include "Dialog_Export.h"
#include "Dialog_ExportImageFile.h"

#include <QMessageBox>

void MainWindow::on_act_Export_triggered()
{
    const int count = itemCount();
    if (count == 0)
        return;
    const std::vector<int> chosen = selectedIndices();
    if (chosen.empty()) {
        QMessageBox::information(this, tr("tips"),
                                 tr("Please select at least one picture before export"),
                                 QMessageBox::Ok);
        return;
    }
    Dialog_Export dialog(count, chosen, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList files = namesOfItems(dialog.getPageList());
    if (files.isEmpty())
        return;
    Dialog_ExportImageFile progress(
        dialog.getExportDir(), dialog.getExportName(), dialog.getExportSuffix(),
        dialog.isSaveAsMulti(), unsigned(dialog.getJpegQuality()),
        unsigned(dialog.getTiffCompressionBW()), unsigned(dialog.getTiffCompressionClr()),
        unsigned(dialog.getTiffJpegQuality()), dialog.isOcr(), files, this);
    progress.exec();
}

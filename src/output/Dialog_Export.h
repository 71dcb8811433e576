// Asks for the target of an export: an embedded (non-native) file dialog in
// save mode whose name field always carries the chosen format's suffix, the
// page range (chosen, all or nominated items of the image list), the
// multi-page box and the compression option. On acceptance it keeps the
// folder, base name, suffix and page list and stores its choices (section
// "export"). It writes no image.
//
// Built on the caller's stack and run with exec(). User-interface thread.
#ifndef TALOMA_DIALOG_EXPORT_H
#define TALOMA_DIALOG_EXPORT_H

#include "CustomFileDlg.h"

#include <QDialog>

#include <vector>

namespace Ui {
class Dialog_Export;
}
class QButtonGroup;

class Dialog_Export : public QDialog, public custom_file_dlg<Dialog_Export>
{
    Q_OBJECT

public:
    // pageCount: items in the image list; chosenPages: the selected ones
    // (zero-based).
    Dialog_Export(int pageCount, const std::vector<int>& chosenPages, QWidget* parent = nullptr);
    ~Dialog_Export() override;

    std::vector<int> getPageList() const { return m_pageList; }
    QString getExportDir() const { return m_dir; }
    QString getExportName() const { return m_name; }
    QString getExportSuffix() const { return m_suffix; }
    bool isSaveAsMulti() const;
    bool isOcr() const;
    int filterIndex() const { return m_filterIndex; }

    // The write settings as stored at the moment of the call.
    int getJpegQuality() const;
    int getTiffCompressionBW() const;
    int getTiffCompressionClr() const;
    int getTiffJpegQuality() const;

    // Connected in code to the file dialog and the name field (their names
    // match no object of the form).
    void on_dialog_accepted();
    void on_filterSelected(QString filterName);
    void on_file_dialog_textChanged(QString path) override;
    void on_file_dialog_returnPressed() override;

    // The widget holding the typed name (the file dialog's own field when
    // the replacement could not be installed).
    QLineEdit* nameField() const;

public slots:
    void on_btn_option_clicked();
    void on_radio_nominatedPages_toggled(bool checked);
    void on_lineEdit_nominatePages_textChanged(QString text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prepareFileDialog();
    void installNameField();
    void applyFormat(int index, bool keepMultiChecked);
    void updateWarning();
    int checkedMode() const;

    Ui::Dialog_Export* ui;
    QButtonGroup* m_rangeGroup;
    int m_pageCount;
    std::vector<int> m_chosenPages;
    QString m_dir, m_name, m_suffix;
    std::vector<int> m_pageList;
    int m_filterIndex = 0;
    bool m_typing = false;
};

#endif

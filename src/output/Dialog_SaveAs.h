// Asks where and in which format the current page is to be written: an
// embedded (non-native) file dialog in save mode, the compression option and
// the dated sub-folder box. On acceptance it computes the target path with
// the format's suffix and stores the chosen filter and the box in the
// settings ("saveAs"). It writes no image.
//
// Built on the caller's stack and run with exec(), or not shown at all when
// the caller only wants the stored format and compression values.
// User-interface thread.
#ifndef TALOMA_DIALOG_SAVEAS_H
#define TALOMA_DIALOG_SAVEAS_H

#include "WriteSettings.h"

#include <QDialog>

#include <functional>

namespace Ui {
class Dialog_SaveAs;
}

class Dialog_SaveAs : public QDialog
{
    Q_OBJECT

public:
    // saveAs: true for "Save As" (offers "OCR->RTF"), false for "Save".
    explicit Dialog_SaveAs(bool saveAs, QWidget* parent = nullptr);
    ~Dialog_SaveAs() override;

    // The path computed on acceptance; "" before, and after a rejection.
    QString getSavePath() const;
    // The chosen filter is a text-recognition output.
    bool isOcr() const;
    // The chosen filter's index in the common format order; -1 when the file
    // dialog reported a filter that is not in the list.
    int filterIndex() const { return m_filterIndex; }

    // The write settings as stored at the moment of the call.
    int getJpegQuality() const;
    int getTiffCompressionBW() const;
    int getTiffCompressionClr() const;
    int getTiffJpegQuality() const;
    // All four at once, for saveInfoForImage() (SaveInfoRule.h).
    WriteSettings getWriteSettings() const { return WriteSettings::load(); }

    void setDirectory(const QString& dir);

    // Files already in the image list cannot be a target: such a choice is
    // refused with a message and the dialog stays open. The check gets the
    // computed target path.
    void setListedFileCheck(std::function<bool(const QString&)> isListed);

private slots:
    void on_btn_option_clicked();

private:
    void prepareFileDialog();
    void on_dialog_accepted();
    // A typed folder path: refused when it names no file or no folder.
    bool acceptTypedPath(const QString& selectedFile);
    void on_filterSelected(const QString& filterName);
    bool confirmTarget(const QString& path);
    void reopenFileDialog();

    Ui::Dialog_SaveAs* ui;
    bool m_saveAs;
    int m_filterIndex = 0;
    QString m_savePath;
    std::function<bool(const QString&)> m_isListed;
};

#endif

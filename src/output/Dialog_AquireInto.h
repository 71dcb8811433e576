// The batch-scan scheme dialog: the operator picks, creates, renames,
// deletes, edits and saves named schemes and starts a batch scan with
// "Ok and Scan". Schemes live in the settings store: "aquire"/"cfgNameList"
// lists the user schemes, "aquire"/"currentKeyName" names the one chosen
// last, and each scheme is a section named by the scheme (the default scheme,
// never listed, is the section named by defaultSchemeName()).
//
// Built on the caller's stack and read from the settings store on
// construction; user-interface thread. The main window
//  - runs it modally and, when accepted, starts the scan with
//    getAquireIntoParam() (which reflects the controls, saved or not);
//  - or builds it without showing it and reads getAquireIntoParam() at once
//    to scan with the stored current scheme;
//  - or builds it without a parent and calls selectScheme() when the operator
//    picks a scheme in the main window's own scheme box.
#ifndef TALOMA_DIALOG_AQUIREINTO_H
#define TALOMA_DIALOG_AQUIREINTO_H

#include "AquireIntoParam.h"

#include <QDialog>
#include <QStringList>

namespace Ui {
class Dialog_AquireInto;
}
struct StoredScheme;

class Dialog_AquireInto : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog_AquireInto(QWidget* parent = nullptr);
    ~Dialog_AquireInto() override;

    // The record of a batch scan from the controls as they are now and the
    // write settings ("saveParam") as stored now.
    AquireIntoParam getAquireIntoParam() const;

    // Makes name the current scheme in the store when the scheme box offers
    // it: its section is read, "currentKeyName" set and every key of the
    // section written (missing ones with their defaults). An unknown name
    // changes nothing.
    void selectScheme(const QString& name);

    // The displayed (translated) name of the default scheme, which is also
    // the name of its section.
    static QString defaultSchemeName();

signals:
    // After every change of the stored scheme list or the current scheme.
    void reloadAcquireIntoCfg();

private slots:
    void on_btn_directory_clicked();
    void on_btn_option_clicked();
    void on_cbox_format_currentIndexChanged(int index);
    void on_lineEdit_directory_textChanged(const QString& text);
    void on_cbox_digit_currentIndexChanged(int index);
    void on_cbtn_multiFile_toggled(bool checked);
    void on_radio_multiCustom_toggled(bool checked);
    void on_lineEdit_fileName_textChanged(const QString& text);
    void on_spin_index_valueChanged(int value);
    void on_pbtn_changeName_clicked();
    void on_pbtn_delete_clicked();
    void on_pbtn_deleteAll_clicked();
    void on_comboBox_cfgScheme_currentTextChanged(const QString& text);
    void on_pbtn_foundScheme_clicked();
    void on_pbtn_restore_clicked();
    void on_pushButton_save_clicked();
    void on_pushButton_okAndScan_clicked();
    void on_pushButton_Cancel_clicked();

private:
    void fillSchemeBox();
    void applyOpeningRules();
    void loadScheme(const QString& name);
    void saveScheme(const QString& name);
    void showScheme(const StoredScheme& scheme);
    StoredScheme schemeFromControls() const;
    void updateExample();
    QStringList schemeNames() const;
    // Runs the name input with proposal selected; false when cancelled or
    // the name is refused (the operator has been told why).
    bool askNewName(const QString& proposal, QString* name);
    // After the current scheme has gone: the default scheme becomes current.
    void selectDefaultScheme();

    Ui::Dialog_AquireInto* ui;
};

#endif

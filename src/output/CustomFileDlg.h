// The name field a dialog puts in place of its embedded file dialog's own,
// so that what the operator types can be rewritten (the format's suffix
// added) before the file dialog sees it. The file dialog's own field stays,
// hidden, and receives the rewritten name; its save button and list view
// are kept to steer them.
//
// A second base class of the owning dialog (Owner), which connects the new
// field and exposes the two operations below as its slots.
#ifndef TALOMA_CUSTOMFILEDLG_H
#define TALOMA_CUSTOMFILEDLG_H

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QString>

template <typename Owner> class custom_file_dlg
{
public:
    virtual ~custom_file_dlg() = default;

    // path: from the file dialog (a file was picked) or the new field (typed).
    virtual void on_file_dialog_textChanged(QString path) = 0;
    virtual void on_file_dialog_returnPressed() = 0;

protected:
    // Finds the file dialog's name field, save button and list view; with all
    // three, puts `field` in the old field's place in the layout. False (and
    // the file dialog left as it was) when one is missing.
    bool install(QFileDialog* dialog, QLineEdit* field)
    {
        m_fileDialog = dialog;
        m_newEdit = field;
        m_oldEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        m_listView = dialog->findChild<QListView*>(QStringLiteral("listView"));
        if (auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            m_saveButton = box->button(QDialogButtonBox::Save);
        if (!m_saveButton)
            m_saveButton = findSaveButton(dialog);
        if (!m_oldEdit || !m_listView || !m_saveButton || !dialog->layout())
            return false;
        QLayoutItem* replaced = dialog->layout()->replaceWidget(m_oldEdit, field);
        if (!replaced)
            return false;
        delete replaced;
        m_oldEdit->hide();
        field->show();
        return true;
    }

    QLineEdit* m_oldEdit = nullptr;
    QLineEdit* m_newEdit = nullptr;
    QPushButton* m_saveButton = nullptr;
    QFileDialog* m_fileDialog = nullptr;
    QListView* m_listView = nullptr;

private:
    static QPushButton* findSaveButton(QFileDialog* dialog)
    {
        // The button's text as Qt's own translation gives it (not one of
        // ours, so it is passed as a variable the translation tools skip).
        static const char* const kSaveText = "&Save";
        const QString save = QCoreApplication::translate("QFileDialog", kSaveText);
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == save)
                return button;
        return nullptr;
    }
};

#endif

// Where pages scanned by "Insert from scan" go: before the first page, before
// or after the current page, or after the last page. The choice is remembered
// in "insertScan"/"insertType" when the dialog is accepted.
// Built on the caller's stack and run with exec(); user-interface thread.
#ifndef TALOMA_DIALOG_INSERTINDEX_H
#define TALOMA_DIALOG_INSERTINDEX_H

#include <QDialog>

class QButtonGroup;

namespace Ui {
class Dialog_InsertIndex;
}

class Dialog_InsertIndex : public QDialog
{
    Q_OBJECT

public:
    enum InsertType
    {
        BeforeFirst = 0,
        BeforeCurrent = 1,
        AfterCurrent = 2,
        AfterLast = 3
    };

    explicit Dialog_InsertIndex(QWidget* parent = nullptr);
    ~Dialog_InsertIndex() override;

    // Valid after exec() returned Accepted.
    int insertType() const { return m_insertType; }

private slots:
    void on_buttonBox_accepted();

private:
    void on_rbtn_clicked(int id);

    Ui::Dialog_InsertIndex* ui;
    QButtonGroup* m_group;
    int m_insertType = AfterLast;
};

#endif

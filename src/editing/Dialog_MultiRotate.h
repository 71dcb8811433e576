// Asks which way and which pages a multiple rotation turns. It only
// records the two choices; the caller reads them after exec() accepted.
// Built on the caller's stack; user-interface thread.
#ifndef TALOMA_DIALOG_MULTIROTATE_H
#define TALOMA_DIALOG_MULTIROTATE_H

#include <QDialog>

class QButtonGroup;

namespace Ui {
class Dialog_MultiRotate;
}

class Dialog_MultiRotate : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog_MultiRotate(QWidget* parent = nullptr);
    ~Dialog_MultiRotate() override;

    // A PageTurn value: 0 clockwise, 1 half turn, 2 anticlockwise.
    int rotation() const { return m_rotation; }
    // A MultiRotatePages value: 0 current, 1 selected, 2 odd, 3 even, 4 all.
    int pageChoice() const { return m_pageChoice; }

private:
    // Connected to the button groups' idClicked() (not by name: the groups
    // are no form objects).
    void on_rotation_rbtn_clicked(int id);
    void on_page_rbtn_clicked(int id);

    Ui::Dialog_MultiRotate* ui;
    QButtonGroup* m_rotationGroup;
    QButtonGroup* m_pageGroup;
    int m_rotation = 0;
    int m_pageChoice = 0;
};

#endif

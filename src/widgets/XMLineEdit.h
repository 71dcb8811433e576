// The tool bar's page-number field. It shows "page/pages"; when it gets the
// focus it keeps only the page, selected, so typing replaces it at once.
// User-interface thread only.
#ifndef TALOMA_XMLINEEDIT_H
#define TALOMA_XMLINEEDIT_H

#include <QLineEdit>

class XMLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_selectAfterClick = false;
};

#endif

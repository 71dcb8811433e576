// Answers the next modal dialog a test triggers.
//
//   ModalDialogAnswerer answer(QMessageBox::Yes);        // a standard button
//   ModalDialogAnswerer answer("Save");                  // a button by text (translated
//                                                        // or not, '&' ignored) or object name
//   ModalDialogAnswerer answer(QMessageBox::RejectRole);  // the first button of a role
//                                                        // (message boxes, button boxes)
//   ModalDialogAnswerer answer(QStringLiteral("/tmp/x.pdf"));  for a QFileDialog: a path
//                                                        // is typed and accepted
//   answer.onShown([](QWidget* dialog) { ... });         // look at or fill the dialog first
//   window.doSomethingThatAsks();
//   QVERIFY(answer.answered());
//   QCOMPARE(answer.text(), "Really delete?");           // the message box's text
//
// It polls QApplication::activeModalWidget() from a timer, so it works for
// dialogs run with exec() inside the code under test. A dialog it never saw
// makes answered() false; the destructor also warns about it.
#ifndef TALOMA_MODALDIALOGANSWERER_H
#define TALOMA_MODALDIALOGANSWERER_H

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class ModalDialogAnswerer : public QObject
{
    Q_OBJECT

public:
    explicit ModalDialogAnswerer(QMessageBox::StandardButton button);
    explicit ModalDialogAnswerer(const QString& buttonTextOrPath);
    explicit ModalDialogAnswerer(QMessageBox::ButtonRole role);
    ~ModalDialogAnswerer() override;

    // Called with the dialog before the button is clicked.
    void onShown(std::function<void(QWidget*)> callback) { m_onShown = std::move(callback); }
    // Answer this many dialogs in a row with the same button (default 1).
    void setRepeat(int count) { m_remaining = count; }

    bool answered() const { return m_answeredCount > 0; }
    int answeredCount() const { return m_answeredCount; }
    QString title() const { return m_title; }
    QString text() const { return m_text; }
    QString dialogClass() const { return m_class; }

private slots:
    void poll();

private:
    bool answer(QWidget* dialog);
    bool clickStandard(QWidget* dialog);
    bool clickByText(QWidget* dialog);
    bool clickByRole(QWidget* dialog);
    bool answerFileDialog(class QFileDialog* files);

    QMessageBox::StandardButton m_button = QMessageBox::NoButton;
    QString m_buttonText;
    QMessageBox::ButtonRole m_role = QMessageBox::InvalidRole;
    std::function<void(QWidget*)> m_onShown;
    QTimer m_timer;
    QPointer<QWidget> m_lastAnswered;
    int m_remaining = 1;
    int m_answeredCount = 0;
    QString m_title, m_text, m_class;
};

#endif

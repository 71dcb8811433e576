// Answers the modal dialogs a test triggers, and fails the test when the
// dialogs are not the ones it was told to expect.
//
// One dialog (or several alike):
//   ModalDialogAnswerer answer(QMessageBox::Yes);        // a standard button
//   ModalDialogAnswerer answer("Save");                  // a button by text (translated
//                                                        // or not, '&' ignored) or object name
//   ModalDialogAnswerer answer(QMessageBox::RejectRole);  // the first button of a role
//                                                        // (message boxes, button boxes)
//   ModalDialogAnswerer answer(QStringLiteral("/tmp/x.pdf"));  for a QFileDialog: a path
//                                                        // is typed and accepted
//   answer.onShown([](QWidget* dialog) { ... });         // look at or fill the dialog first
//   answer.setRepeat(3);                                 // three dialogs alike in a row
//   window.doSomethingThatAsks();
//   QVERIFY(answer.answered());
//   QCOMPARE(answer.text(), "Really delete?");           // the message box's text
//
// A sequence, in order (each step may look at its dialog first):
//   ModalDialogAnswerer answers({Step(QMessageBox::Yes), Step("pbtn_No"),
//                                Step::files({a, b}), Step(QMessageBox::Ok)});
//   answers.expect(Step(QMessageBox::Ok));               // one more, later
//   QCOMPARE(answers.seen(), QStringList{"Question: Save?", "Dialog_MoveTo", ...});
//
// No dialog at all:        ModalDialogAnswerer none(ModalDialogAnswerer::NoDialog);
// Any dialog by a rule:    ModalDialogAnswerer answers([](QWidget* d) { ...; return "note"; });
//                          (or answers.setRule(...) after the steps)
//   The rule is asked on every poll about the active dialog once the steps
//   are used up; it returns the line for seen() when it acted, "" when it
//   left the dialog alone this time. No dialog need come.
//
// The test FAILS when a step's dialog never came (checked when the answerer
// is destroyed), when a dialog came that a NoDialog answerer forbids, and
// when a dialog stays unanswerable (no step or rule can answer it) for a few
// seconds; such a dialog is rejected so the test does not hang. Test
// programs made with TALOMA_TEST_MAIN also fail on a modal dialog that no
// answerer watches (guardUnanswered()). Outside a test (the walkthrough),
// setFailureHandler() takes the failures instead.
//
// It polls QApplication::activeModalWidget() from a timer, so it works for
// dialogs run with exec() inside the code under test.
#ifndef TALOMA_MODALDIALOGANSWERER_H
#define TALOMA_MODALDIALOGANSWERER_H

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <functional>

class QFileDialog;

class ModalDialogAnswerer : public QObject
{
    Q_OBJECT

public:
    // One expected dialog and how to answer it.
    struct Step
    {
        Step(QMessageBox::StandardButton button) : button(button) {}
        Step(const QString& buttonTextOrPath) : text(buttonTextOrPath) {}
        Step(const char* buttonTextOrPath) : text(QString::fromUtf8(buttonTextOrPath)) {}
        Step(QMessageBox::ButtonRole role) : role(role) {}
        // A file dialog takes several files of one folder.
        static Step files(const QStringList& paths);
        // Answered by code: true once answered (may be asked again until).
        static Step custom(std::function<bool(QWidget*)> answer);
        // Called with the dialog before the answer.
        Step& onShown(std::function<void(QWidget*)> callback);

        QMessageBox::StandardButton button = QMessageBox::NoButton;
        QString text;
        QMessageBox::ButtonRole role = QMessageBox::InvalidRole;
        QStringList paths;
        std::function<bool(QWidget*)> answer;
        std::function<void(QWidget*)> shown;

    private:
        Step() = default;
    };
    enum NoDialogTag
    {
        NoDialog
    };
    using Rule = std::function<QString(QWidget*)>;

    explicit ModalDialogAnswerer(QMessageBox::StandardButton button);
    explicit ModalDialogAnswerer(const QString& buttonTextOrPath);
    explicit ModalDialogAnswerer(const char* buttonTextOrPath);
    explicit ModalDialogAnswerer(QMessageBox::ButtonRole role);
    explicit ModalDialogAnswerer(const QVector<Step>& steps);
    explicit ModalDialogAnswerer(NoDialogTag);
    // No step: every dialog goes to the rule.
    explicit ModalDialogAnswerer(Rule rule);
    ~ModalDialogAnswerer() override;

    // Called with the dialog before the button is clicked (the next step's).
    void onShown(std::function<void(QWidget*)> callback);
    // Answer this many dialogs in a row with the same answer (default 1).
    void setRepeat(int count);
    // One more expected dialog after the ones still waiting.
    void expect(const Step& step);
    // Dialogs beyond the steps are answered by the rule (see above).
    void setRule(Rule rule) { m_rule = std::move(rule); }
    // Called once with every new dialog met, before anything else (pictures).
    void onEveryDialog(std::function<void(QWidget*)> callback) { m_every = std::move(callback); }
    // Replaces failing the running test (for programs that are not tests).
    void setFailureHandler(std::function<void(const QString&)> handler)
    {
        m_failure = std::move(handler);
    }

    bool answered() const { return m_answeredCount > 0; }
    int answeredCount() const { return m_answeredCount; }
    // Steps not yet met.
    int waiting() const { return m_steps.size(); }
    QString title() const { return m_title; }
    QString text() const { return m_text; }
    QString dialogClass() const { return m_class; }
    // One line per dialog answered or refused: "title: text" for a message
    // box, the class name otherwise (or the rule's line).
    QStringList seen() const { return m_seen; }
    QStringList takeSeen();

    // Installed by TALOMA_TEST_MAIN: fails the running test on a modal
    // dialog no answerer watches, and rejects it.
    static void guardUnanswered();
    static QString describe(QWidget* dialog);

private slots:
    void poll();

private:
    void startPolling();
    bool watching() const;
    void noteDialog(QWidget* dialog);
    bool answer(const Step& step, QWidget* dialog);
    bool clickStandard(const Step& step, QWidget* dialog);
    bool clickByText(const Step& step, QWidget* dialog);
    bool clickByRole(const Step& step, QWidget* dialog);
    bool answerFileDialog(const Step& step, QFileDialog* files);
    void refuse(QWidget* dialog, const QString& why);
    void fail(const QString& message);

    QVector<Step> m_steps;
    Rule m_rule;
    bool m_forbidAll = false;
    std::function<void(QWidget*)> m_every;
    std::function<void(const QString&)> m_failure;
    QTimer m_timer;
    QPointer<QWidget> m_lastAnswered;
    QPointer<QWidget> m_current;
    QElapsedTimer m_stuck;
    int m_answeredCount = 0;
    QString m_title, m_text, m_class;
    QStringList m_seen;
};

#endif

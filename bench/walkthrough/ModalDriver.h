// Answers the modal dialogs the walkthrough runs into, as the operator
// would: fills a file dialog with the files to open, clicks a message box's
// standard button or a form's push button by object name. Every dialog it
// meets is captured first. A dialog nobody expected is captured and
// dismissed (reject), so a walkthrough never hangs on one.
#ifndef TALOMA_BENCH_MODALDRIVER_H
#define TALOMA_BENCH_MODALDRIVER_H

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class ModalDriver : public QObject
{
    Q_OBJECT

public:
    // shoot(dialog, name) saves a picture of the dialog under a name.
    explicit ModalDriver(std::function<void(QWidget*, const QString&)> shoot);

    // The next dialog: a file dialog takes these files (all in one folder).
    void expectFiles(const QStringList& files);
    // The next dialog: a message box takes this button.
    void expectButton(QMessageBox::StandardButton button);
    // The next dialog: the push button of this object name is clicked.
    void expectPushButton(const QString& objectName);

    // What was met since the last call, one line per dialog, then cleared.
    QStringList takeMet();

private slots:
    void poll();

private:
    enum class Answer
    {
        None,
        Files,
        Button,
        PushButton
    };
    bool answer(QWidget* dialog);
    bool answerFiles(QWidget* dialog);
    static QString describe(QWidget* dialog);

    std::function<void(QWidget*, const QString&)> m_shoot;
    QTimer m_timer;
    Answer m_answer = Answer::None;
    QStringList m_files;
    QMessageBox::StandardButton m_button = QMessageBox::NoButton;
    QString m_pushButton;
    QPointer<QWidget> m_current;
    QStringList m_met;
    int m_seen = 0;
};

#endif

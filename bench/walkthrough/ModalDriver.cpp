/*
 * Answers modal dialogs that appear during a scripted walkthrough. A 100 ms timer polls the active
 * modal widget, hands each newly active one to the shoot callback, records a one-line description,
 * and then answers it as the last expect call armed. After a successful answer the expectation is
 * cleared. A dialog that arrives with nothing armed, or whose kind does not match, is rejected or
 * closed and noted as not expected. takeMet returns the collected descriptions and empties the
 * list.
 */
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ModalDriver::ModalDriver(std::function<void(QWidget*, const QString&)> shoot)
    : m_shoot(std::move(shoot))
{
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
    m_timer.start();
}

void ModalDriver::expectFiles(const QStringList& files)
{
    m_answer = Answer::Files;
    m_files = files;
}

void ModalDriver::expectButton(QMessageBox::StandardButton button)
{
    m_answer = Answer::Button;
    m_button = button;
}

void ModalDriver::expectPushButton(const QString& objectName)
{
    m_answer = Answer::PushButton;
    m_pushButton = objectName;
}

// The swap returns the notes gathered so far and leaves m_met empty for the next stretch of the
// walkthrough.
QStringList ModalDriver::takeMet()
{
    QStringList met;
    met.swap(m_met);
    return met;
}

// The result is one line holding the class name, title and text, for example QMessageBox "Title"
// "Message". The text comes from a message box's text or else from the first QLabel child, and
// newlines are flattened to spaces.
QString ModalDriver::describe(QWidget* dialog)
{
    QString text;
    if (auto* box = qobject_cast<QMessageBox*>(dialog))
        text = box->text();
    else if (auto* label = dialog->findChild<QLabel*>())
        text = label->text();
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("%1 \"%2\" \"%3\"")
        .arg(QString::fromLatin1(dialog->metaObject()->className()), dialog->windowTitle(), text);
}

void ModalDriver::poll()
{
    QWidget* dialog = QApplication::activeModalWidget();
    // The timer keeps running, so polls with no modal widget, or one not yet shown, simply return.
    if (!dialog || !dialog->isVisible())
        return;
    if (dialog != m_current) {
        // Shown once; let it paint before the picture is taken.
        m_current = dialog;
        ++m_seen;
        // The counter is zero-padded to two digits, so the third dialog is saved as dialog-03.
        m_shoot(dialog, QStringLiteral("dialog-%1").arg(m_seen, 2, 10, QLatin1Char('0')));
        m_met << describe(dialog);
    }
    // Only answerFiles returns false, when the file dialog stays open; the expectation is then
    // kept and tried again on the next poll.
    if (!answer(dialog))
        return;
    m_answer = Answer::None;
}

bool ModalDriver::answer(QWidget* dialog)
{
    switch (m_answer) {
    case Answer::Files:
        if (qobject_cast<QFileDialog*>(dialog))
            return answerFiles(dialog);
        break;
    case Answer::Button:
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            if (QAbstractButton* b = box->button(m_button)) {
                // The chosen button's text is appended to the note poll added for this dialog.
                m_met.last() += QStringLiteral(" -> %1").arg(b->text());
                b->click();
                return true;
            }
        }
        break;
    case Answer::PushButton:
        if (auto* b = dialog->findChild<QPushButton*>(m_pushButton)) {
            m_met.last() += QStringLiteral(" -> %1").arg(b->text());
            b->click();
            return true;
        }
        break;
    case Answer::None:
        break;
    }
    // Reached when nothing is armed or the armed answer does not fit this dialog.
    m_met.last() += QStringLiteral(" -> not expected, dismissed");
    if (auto* d = qobject_cast<QDialog*>(dialog))
        d->reject();
    else
        dialog->close();
    return true;
}

// The dialog fills its file list in the background; the names are typed
// into its own name field, quoted as the dialog takes several, and a dialog
// that stays open is answered again on the next poll.
bool ModalDriver::answerFiles(QWidget* dialog)
{
    auto* files = qobject_cast<QFileDialog*>(dialog);
    // With no files armed the dialog is cancelled, and no result is appended to its note.
    if (m_files.isEmpty()) {
        files->reject();
        return true;
    }
    // Only the first file's directory is set, so every name is looked up in that directory.
    files->setDirectory(QFileInfo(m_files.first()).absolutePath());
    QStringList quoted;
    for (const QString& f : m_files)
        quoted << QLatin1Char('"') + QFileInfo(f).fileName() + QLatin1Char('"');
    if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(quoted.join(QLatin1Char(' ')));
    // A direct call runs accept at once, so isVisible just below tells whether the dialog took the
    // typed names.
    QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
    if (files->isVisible())
        return false;
    m_met.last() += QStringLiteral(" -> %1 files").arg(m_files.size());
    return true;
}

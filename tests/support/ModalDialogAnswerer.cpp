#include "ModalDialogAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {
QString plain(QString text)
{
    return text.remove(QLatin1Char('&')).trimmed();
}
} // namespace

ModalDialogAnswerer::ModalDialogAnswerer(QMessageBox::StandardButton button) : m_button(button)
{
    connect(&m_timer, &QTimer::timeout, this, &ModalDialogAnswerer::poll);
    m_timer.start(10);
}

ModalDialogAnswerer::ModalDialogAnswerer(const QString& buttonTextOrPath)
    : m_buttonText(buttonTextOrPath)
{
    connect(&m_timer, &QTimer::timeout, this, &ModalDialogAnswerer::poll);
    m_timer.start(10);
}

ModalDialogAnswerer::ModalDialogAnswerer(QMessageBox::ButtonRole role) : m_role(role)
{
    connect(&m_timer, &QTimer::timeout, this, &ModalDialogAnswerer::poll);
    m_timer.start(10);
}

ModalDialogAnswerer::~ModalDialogAnswerer()
{
    if (m_remaining > 0 && m_answeredCount == 0)
        qWarning("ModalDialogAnswerer: no modal dialog was shown");
}

void ModalDialogAnswerer::poll()
{
    if (m_remaining <= 0) {
        m_timer.stop();
        return;
    }
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || !dialog->isVisible() || dialog == m_lastAnswered)
        return;
    m_class = QString::fromLatin1(dialog->metaObject()->className());
    m_title = dialog->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(dialog))
        m_text = box->text();
    if (m_onShown)
        m_onShown(dialog);
    if (answer(dialog)) {
        m_lastAnswered = dialog;
        ++m_answeredCount;
        --m_remaining;
    }
}

bool ModalDialogAnswerer::answer(QWidget* dialog)
{
    if (m_role != QMessageBox::InvalidRole)
        return clickByRole(dialog);
    if (auto* files = qobject_cast<QFileDialog*>(dialog))
        return answerFileDialog(files);
    return m_buttonText.isEmpty() ? clickStandard(dialog) : clickByText(dialog);
}

// The dialog fills its file list in the background; until it has, a selected
// file may be taken for its folder and accept() only opens that folder. So
// the name is typed into the dialog's own name field, and a dialog that is
// still open is answered again on the next poll.
bool ModalDialogAnswerer::answerFileDialog(QFileDialog* files)
{
    if (m_button == QMessageBox::Cancel || m_buttonText.isEmpty()) {
        files->reject();
        return true;
    }
    const QFileInfo wanted(m_buttonText);
    if (wanted.isAbsolute())
        files->setDirectory(wanted.absolutePath());
    files->selectFile(m_buttonText);
    if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(wanted.isAbsolute() ? wanted.fileName() : m_buttonText);
    QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
    return !files->isVisible();
}

bool ModalDialogAnswerer::clickStandard(QWidget* dialog)
{
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        if (QAbstractButton* b = box->button(m_button)) {
            b->click();
            return true;
        }
        return false;
    }
    const auto boxes = dialog->findChildren<QDialogButtonBox*>();
    for (QDialogButtonBox* bb : boxes) {
        if (QAbstractButton* b = bb->button(QDialogButtonBox::StandardButton(int(m_button)))) {
            b->click();
            return true;
        }
    }
    if (auto* d = qobject_cast<QDialog*>(dialog)) {
        if (m_button == QMessageBox::Cancel || m_button == QMessageBox::No ||
            m_button == QMessageBox::Close) {
            d->reject();
            return true;
        }
        if (m_button == QMessageBox::Ok || m_button == QMessageBox::Yes) {
            d->accept();
            return true;
        }
    }
    return false;
}

bool ModalDialogAnswerer::clickByText(QWidget* dialog)
{
    const QString wanted = plain(m_buttonText);
    const auto buttons = dialog->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons) {
        if (b->isVisible() && (plain(b->text()) == wanted || b->objectName() == m_buttonText)) {
            b->click();
            return true;
        }
    }
    return false;
}

bool ModalDialogAnswerer::clickByRole(QWidget* dialog)
{
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        const auto buttons = box->buttons();
        for (QAbstractButton* b : buttons) {
            if (box->buttonRole(b) == m_role) {
                b->click();
                return true;
            }
        }
        return false;
    }
    const auto boxes = dialog->findChildren<QDialogButtonBox*>();
    for (QDialogButtonBox* bb : boxes) {
        const auto buttons = bb->buttons();
        for (QAbstractButton* b : buttons) {
            if (int(bb->buttonRole(b)) == int(m_role)) {
                b->click();
                return true;
            }
        }
    }
    // A file dialog has its own buttons: accept and reject by role.
    if (auto* d = qobject_cast<QDialog*>(dialog)) {
        if (m_role == QMessageBox::RejectRole) {
            d->reject();
            return true;
        }
    }
    return false;
}

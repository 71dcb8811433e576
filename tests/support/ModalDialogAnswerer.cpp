/*
 * Answers modal dialogs that appear while a test runs by polling the active modal widget every 10
 * milliseconds. An answerer either works through a queue of expected steps front first, consults a
 * rule whenever that queue is empty, or refuses every dialog. Each handled dialog is described
 * into a log that takeSeen empties. A dialog is refused at once when dialogs are forbidden, or
 * after 5 seconds when nothing answers it; either way the running test fails. A shared list of
 * live answerers lets the separate 50 millisecond guard reject dialogs that no answerer watches
 * after 3 seconds.
 */
#include "ModalDialogAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// A dialog that no step or rule can answer is given this long (some fill
// themselves in the background) before the test fails and it is rejected.
constexpr int kUnanswerableMs = 5000;
// A dialog no answerer watches is given this long: tests that answer their
// own dialogs by other means do so at once.
constexpr int kUnwatchedMs = 3000;

QString plain(QString text)
{
    // Drops mnemonic ampersands and surrounding spaces, so a button labelled "&Save " matches a
    // step written as "Save".
    return text.remove(QLatin1Char('&')).trimmed();
}

QList<ModalDialogAnswerer*>& liveAnswerers()
{
    // Every answerer registers here and its destructor unregisters it, so the global guard can ask
    // whether any of them is watching.
    static QList<ModalDialogAnswerer*> live;
    return live;
}

void rejectDialog(QWidget* dialog)
{
    if (auto* d = qobject_cast<QDialog*>(dialog))
        d->reject();
    else
        dialog->close();
}

void failRunningTest(const QString& message)
{
    // Outside a test function there is nothing to fail. After a first failure only a warning is
    // logged, so the failure already recorded stays the reported one.
    if (!QTest::currentTestFunction()) {
        qWarning("ModalDialogAnswerer: %s", qPrintable(message));
        return;
    }
    if (QTest::currentTestFailed())
        qWarning("ModalDialogAnswerer: %s", qPrintable(message));
    else
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
}

} // namespace

// ---- Steps ----------------------------------------------------------------------------

ModalDialogAnswerer::Step ModalDialogAnswerer::Step::files(const QStringList& paths)
{
    Step step;
    step.paths = paths;
    return step;
}

ModalDialogAnswerer::Step ModalDialogAnswerer::Step::custom(std::function<bool(QWidget*)> answer)
{
    Step step;
    step.answer = std::move(answer);
    return step;
}

ModalDialogAnswerer::Step&
ModalDialogAnswerer::Step::onShown(std::function<void(QWidget*)> callback)
{
    shown = std::move(callback);
    return *this;
}

// ---- Construction ----------------------------------------------------------------------

ModalDialogAnswerer::ModalDialogAnswerer(QMessageBox::StandardButton button)
    : ModalDialogAnswerer(QVector<Step>{Step(button)})
{}

ModalDialogAnswerer::ModalDialogAnswerer(const QString& buttonTextOrPath)
    : ModalDialogAnswerer(QVector<Step>{Step(buttonTextOrPath)})
{}

ModalDialogAnswerer::ModalDialogAnswerer(const char* buttonTextOrPath)
    : ModalDialogAnswerer(QVector<Step>{Step(buttonTextOrPath)})
{}

ModalDialogAnswerer::ModalDialogAnswerer(QMessageBox::ButtonRole role)
    : ModalDialogAnswerer(QVector<Step>{Step(role)})
{}

ModalDialogAnswerer::ModalDialogAnswerer(const QVector<Step>& steps) : m_steps(steps)
{
    startPolling();
}

ModalDialogAnswerer::ModalDialogAnswerer(NoDialogTag) : m_forbidAll(true)
{
    startPolling();
}

ModalDialogAnswerer::ModalDialogAnswerer(Rule rule) : m_rule(std::move(rule))
{
    startPolling();
}

void ModalDialogAnswerer::startPolling()
{
    // Every constructor ends here, so the answerer is registered and polling before the test code
    // that opens dialogs runs.
    liveAnswerers().append(this);
    connect(&m_timer, &QTimer::timeout, this, &ModalDialogAnswerer::poll);
    m_timer.start(10);
}

ModalDialogAnswerer::~ModalDialogAnswerer()
{
    liveAnswerers().removeAll(this);
    // Steps still queued at destruction are dialogs the test expected that never appeared.
    if (!m_steps.isEmpty())
        fail(QStringLiteral("%1 expected dialog(s) never came (%2 answered)")
                 .arg(m_steps.size())
                 .arg(m_answeredCount));
}

void ModalDialogAnswerer::onShown(std::function<void(QWidget*)> callback)
{
    // Only the first queued step gets the callback; with no steps it is discarded.
    if (!m_steps.isEmpty())
        m_steps.first().shown = std::move(callback);
}

void ModalDialogAnswerer::setRepeat(int count)
{
    if (m_steps.isEmpty())
        return;
    // Resizes the queue to count by trimming from the end or by appending copies of the original
    // last step, e.g. steps [A, B] with count 4 become [A, B, B, B]. A count of 0 or less empties
    // the queue.
    const Step step = m_steps.last();
    while (m_steps.size() > count && m_steps.size() > 1)
        m_steps.removeLast();
    while (m_steps.size() < count)
        m_steps.append(step);
    if (count <= 0)
        m_steps.clear();
}

void ModalDialogAnswerer::expect(const Step& step)
{
    m_steps.append(step);
}

QStringList ModalDialogAnswerer::takeSeen()
{
    QStringList seen;
    seen.swap(m_seen);
    return seen;
}

bool ModalDialogAnswerer::watching() const
{
    return !m_steps.isEmpty() || m_rule || m_forbidAll;
}

QString ModalDialogAnswerer::describe(QWidget* dialog)
{
    if (auto* box = qobject_cast<QMessageBox*>(dialog))
        return box->windowTitle() + QStringLiteral(": ") + box->text();
    return QString::fromLatin1(dialog->metaObject()->className());
}

void ModalDialogAnswerer::fail(const QString& message)
{
    if (m_failure)
        m_failure(message);
    else
        failRunningTest(message);
}

// ---- Answering -----------------------------------------------------------------------------

void ModalDialogAnswerer::noteDialog(QWidget* dialog)
{
    // The stuck timer and the every-dialog callback start only when a different dialog becomes
    // current, so repeated polls of one dialog keep measuring from when it was first seen.
    if (dialog == m_current)
        return;
    m_current = dialog;
    m_stuck.start();
    if (m_every)
        m_every(dialog);
}

void ModalDialogAnswerer::poll()
{
    if (!watching())
        return;
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || !dialog->isVisible())
        return;
    if (m_forbidAll) {
        noteDialog(dialog);
        m_seen << describe(dialog);
        refuse(dialog, QStringLiteral("no dialog was expected"));
        return;
    }
    if (m_steps.isEmpty()) {
        noteDialog(dialog);
        const QString line = m_rule(dialog);
        if (!line.isEmpty()) {
            m_seen << line;
            ++m_answeredCount;
            // Restarting the timer after each rule answer keeps a dialog the rule keeps answering
            // from being refused.
            m_stuck.start();
        } else if (m_stuck.elapsed() > kUnanswerableMs) {
            refuse(dialog, QStringLiteral("the rule left it unanswered"));
        }
        return;
    }
    // A step-answered dialog can stay the active modal widget until it closes; skipping it keeps
    // the next step from being spent on it.
    if (dialog == m_lastAnswered)
        return; // still closing
    noteDialog(dialog);
    const Step& step = m_steps.first();
    m_class = QString::fromLatin1(dialog->metaObject()->className());
    m_title = dialog->windowTitle();
    m_text = QString();
    if (auto* box = qobject_cast<QMessageBox*>(dialog))
        m_text = box->text();
    // The shown callback runs on every poll in which this step is tried, not just once, because a
    // dialog that does not accept yet is retried.
    if (step.shown)
        step.shown(dialog);
    const QString line = describe(dialog);
    if (answer(step, dialog)) {
        m_seen << line;
        m_lastAnswered = dialog;
        ++m_answeredCount;
        m_steps.removeFirst();
    } else if (m_stuck.elapsed() > kUnanswerableMs) {
        m_seen << line;
        refuse(dialog, QStringLiteral("the expected answer does not fit it"));
    }
}

void ModalDialogAnswerer::refuse(QWidget* dialog, const QString& why)
{
    const QString message = QStringLiteral("modal dialog %1 \"%2\" rejected: %3")
                                .arg(describe(dialog), dialog->windowTitle(), why);
    // Recording the refused dialog as answered stops the step path from trying it again while it
    // closes.
    m_lastAnswered = dialog;
    rejectDialog(dialog);
    fail(message);
}

bool ModalDialogAnswerer::answer(const Step& step, QWidget* dialog)
{
    // Answer kinds are tried in this order: a custom function, a button role, a file dialog, then
    // a standard button. If the step carries text, buttons are matched by text instead.
    if (step.answer)
        return step.answer(dialog);
    if (step.role != QMessageBox::InvalidRole)
        return clickByRole(step, dialog);
    if (auto* files = qobject_cast<QFileDialog*>(dialog))
        return answerFileDialog(step, files);
    return step.text.isEmpty() ? clickStandard(step, dialog) : clickByText(step, dialog);
}

// The dialog fills its file list in the background; until it has, a selected
// file may be taken for its folder and accept() only opens that folder. So
// the names are typed into the dialog's own name field (quoted when several),
// and a dialog that is still open is answered again on the next poll.
bool ModalDialogAnswerer::answerFileDialog(const Step& step, QFileDialog* files)
{
    QStringList paths = step.paths;
    if (paths.isEmpty() && !step.text.isEmpty())
        paths << step.text;
    // A Cancel step, or a step with no path, rejects the dialog and counts as answered.
    if (step.button == QMessageBox::Cancel || paths.isEmpty()) {
        files->reject();
        return true;
    }
    const QFileInfo first(paths.first());
    if (first.isAbsolute())
        files->setDirectory(first.absolutePath());
    QString typed;
    if (paths.size() == 1) {
        files->selectFile(paths.first());
        typed = first.isAbsolute() ? first.fileName() : paths.first();
    } else {
        QStringList quoted;
        for (const QString& path : paths)
            quoted << QLatin1Char('"') + QFileInfo(path).fileName() + QLatin1Char('"');
        typed = quoted.join(QLatin1Char(' '));
    }
    if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(typed);
    // The direct call runs accept before visibility is checked. A dialog that stays open returns
    // false and is tried again on the next poll.
    QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
    return !files->isVisible();
}

bool ModalDialogAnswerer::clickStandard(const Step& step, QWidget* dialog)
{
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        if (QAbstractButton* b = box->button(step.button)) {
            b->click();
            return true;
        }
        return false;
    }
    const auto boxes = dialog->findChildren<QDialogButtonBox*>();
    for (QDialogButtonBox* bb : boxes) {
        // QMessageBox and QDialogButtonBox standard buttons share numeric values, so the cast
        // picks the matching button.
        if (QAbstractButton* b = bb->button(QDialogButtonBox::StandardButton(int(step.button)))) {
            b->click();
            return true;
        }
    }
    // Without a matching button, a plain dialog is closed directly: Cancel, No and Close reject
    // it, Ok and Yes accept it, and any other button fails.
    if (auto* d = qobject_cast<QDialog*>(dialog)) {
        if (step.button == QMessageBox::Cancel || step.button == QMessageBox::No ||
            step.button == QMessageBox::Close) {
            d->reject();
            return true;
        }
        if (step.button == QMessageBox::Ok || step.button == QMessageBox::Yes) {
            d->accept();
            return true;
        }
    }
    return false;
}

bool ModalDialogAnswerer::clickByText(const Step& step, QWidget* dialog)
{
    const QString wanted = plain(step.text);
    const auto buttons = dialog->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons) {
        // A button matches by its text without mnemonics, or by its object name; hidden buttons
        // are skipped.
        if (b->isVisible() && (plain(b->text()) == wanted || b->objectName() == step.text)) {
            b->click();
            return true;
        }
    }
    return false;
}

bool ModalDialogAnswerer::clickByRole(const Step& step, QWidget* dialog)
{
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        const auto buttons = box->buttons();
        for (QAbstractButton* b : buttons) {
            if (box->buttonRole(b) == step.role) {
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
            // Button box and message box roles are compared by number, since their enums share
            // values.
            if (int(bb->buttonRole(b)) == int(step.role)) {
                b->click();
                return true;
            }
        }
    }
    // A file dialog has its own buttons: accept and reject by role.
    if (auto* d = qobject_cast<QDialog*>(dialog)) {
        // Only the reject role has this fallback; any other role not found in a button box fails
        // to answer.
        if (step.role == QMessageBox::RejectRole) {
            d->reject();
            return true;
        }
    }
    return false;
}

// ---- The guard against dialogs nobody answers --------------------------------------------

void ModalDialogAnswerer::guardUnanswered()
{
    static QTimer* timer = nullptr;
    // The guard is installed once per process, and its timer is owned by the application object.
    if (timer)
        return;
    timer = new QTimer(qApp);
    // The QPointer clears itself when its dialog is destroyed, so a later dialog cannot be
    // mistaken for an earlier one.
    static QPointer<QWidget> seen;
    static QElapsedTimer since;
    QObject::connect(timer, &QTimer::timeout, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        const bool watched =
            std::any_of(liveAnswerers().begin(), liveAnswerers().end(),
                        [](const ModalDialogAnswerer* a) { return a->watching(); });
        // Any watching answerer takes precedence over the guard, and a missing or hidden dialog
        // resets the count.
        if (!dialog || !dialog->isVisible() || watched) {
            seen = nullptr;
            return;
        }
        // The 3 second wait runs from the first poll that sees this dialog, so a dialog replaced
        // by another starts the wait over.
        if (dialog != seen) {
            seen = dialog;
            since.start();
            return;
        }
        if (since.elapsed() < kUnwatchedMs)
            return;
        seen = nullptr;
        const QString message =
            QStringLiteral("modal dialog %1 \"%2\" came and nobody answered it; rejected")
                .arg(describe(dialog), dialog->windowTitle());
        rejectDialog(dialog);
        failRunningTest(message);
    });
    timer->start(50);
}

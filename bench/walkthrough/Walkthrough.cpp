// The machinery of the walkthrough: running a step, waiting, taking the
// pictures and writing the table. The steps themselves are in
// WalkthroughSteps.cpp.
#include "Walkthrough.h"

#include "Dialog_FullScreen.h"
#include "MainWindow.h"
#include "Widget_StatusBar.h"
#include "XMImgFmt.h"
#include "XMImgThumb.h"
#include "XMImgView.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>

// The thumbnail bar and viewer are found by object name and the status bar by type; the steps use
// these pointers without null checks, so the window must hold all three.
Walkthrough::Walkthrough(MainWindow* window, const QString& shotFolder, bool screen)
    : m_window(window), m_thumb(window->findChild<XMImgThumb*>(QStringLiteral("thumbnailBar"))),
      m_view(window->findChild<XMImgView*>(QStringLiteral("viewer"))),
      m_status(window->findChild<Widget_StatusBar*>()),
      m_dialogs(QVector<ModalDialogAnswerer::Step>{}), m_shots(shotFolder), m_screen(screen)
{
    QDir().mkpath(shotFolder);
    // Each dialog is pictured before it is answered, named by step and by a counter that runs on
    // across steps: the third dialog of the run, met in step 2, is saved as 02-dialog-03.png.
    m_dialogs.onEveryDialog([this](QWidget* dialog) {
        shoot(dialog, QStringLiteral("%1-dialog-%2")
                          .arg(m_stepNo, 2, 10, QLatin1Char('0'))
                          .arg(++m_dialogNo, 2, 10, QLatin1Char('0')));
    });
    // A dialog no step expected is a fault of the current step and is dismissed: reject() for a
    // QDialog, so its exec() returns, and close() for any other widget.
    m_dialogs.setRule([this](QWidget* dialog) {
        const QString line = ModalDialogAnswerer::describe(dialog);
        m_dialogFaults << line + QStringLiteral(" not expected, dismissed");
        if (auto* d = qobject_cast<QDialog*>(dialog))
            d->reject();
        else
            dialog->close();
        return line;
    });
    m_dialogs.setFailureHandler([this](const QString& message) { m_dialogFaults << message; });
    m_table << QStringLiteral("| # | step | result | verdict |")
            << QStringLiteral("|---|---|---|---|");
}

// Runs the action, then lets events run for 300 ms so dialogs and deferred work settle, then folds
// the dialog outcomes into the result before the picture and the table row.
void Walkthrough::step(const QString& name, const std::function<Result()>& action)
{
    ++m_stepNo;
    Result result = action();
    settle(300);
    // Expectations still waiting here are dialogs that never opened, and they fail this step.
    if (m_dialogs.waiting() > 0) {
        m_dialogFaults
            << QStringLiteral("%1 expected dialog(s) never came").arg(m_dialogs.waiting());
        m_dialogs.setRepeat(0);
    }
    const QStringList met = m_dialogs.takeSeen();
    if (!met.isEmpty())
        result.text += QStringLiteral(" Dialogs: ") + met.join(QStringLiteral("; "));
    // Cleared here so each dialog fault is charged only to the step in which it arose.
    if (!m_dialogFaults.isEmpty()) {
        result.text +=
            QStringLiteral(" Dialog faults: ") + m_dialogFaults.join(QStringLiteral("; "));
        result.ok = false;
        m_dialogFaults.clear();
    }
    // The name is lower-cased, each run of other characters becomes one dash, and the two-digit
    // step number goes first: step 7 "View > Zoom in twice" becomes 07-view-zoom-in-twice.
    QString slug = name.toLower();
    slug.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    slug = QStringLiteral("%1-%2").arg(m_stepNo, 2, 10, QLatin1Char('0')).arg(slug);
    Dialog_FullScreen* full = m_window->fullScreenDialog();
    // The main window hides during full screen, so whichever window is visible is pictured; if
    // neither is, as after exit, no picture is taken.
    QWidget* shown = full && full->isVisible() ? static_cast<QWidget*>(full) : m_window;
    if (shown->isVisible())
        shoot(shown, slug);
    if (m_screen)
        captureScreen(slug + QStringLiteral("-screen"));
    if (!result.ok)
        ++m_faults;
    const QString verdict = result.ok ? QStringLiteral("OK") : QStringLiteral("FAULT");
    m_table
        << QStringLiteral("| %1 | %2 | %3 | %4 |").arg(m_stepNo).arg(name, result.text, verdict);
    QTextStream(stdout) << m_stepNo << ". " << name << ": " << result.text << " [" << verdict << "]"
                        << Qt::endl;
}

void Walkthrough::shoot(QWidget* widget, const QString& name)
{
    widget->grab().save(m_shots.filePath(name + QStringLiteral(".png")));
}

void Walkthrough::captureScreen(const QString& name)
{
    // The exit code is ignored, so a missing import tool only leaves no picture.
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                 m_shots.filePath(name + QStringLiteral(".png"))});
}

void Walkthrough::settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Returns true at once if the condition already holds; otherwise it rechecks about every 20 ms,
// running events in between, until timeoutMs has passed.
bool Walkthrough::waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        settle(20);
    }
    return true;
}

// A missing action is only reported on stderr, and the step then fails on its own checks.
void Walkthrough::trigger(const char* action)
{
    if (auto* a = m_window->findChild<QAction*>(QLatin1String(action)))
        a->trigger();
    else
        QTextStream(stderr) << "no action " << action << Qt::endl;
}

// nth counts matches from 0, and the result is -1 if there are too few. With the generated list
// and nothing damaged, JPEGs sit at 0, 4 and 8, so indexOf("jpg", 1) is 4.
int Walkthrough::indexOf(const QString& suffix, int nth) const
{
    for (int i = 0; i < m_files.size(); ++i)
        if (m_files.at(i).endsWith(QLatin1Char('.') + suffix) && nth-- == 0)
            return i;
    return -1;
}

// A real click on the thumbnail when it is on screen; otherwise the bar is
// told to make it current, as the keyboard would.
bool Walkthrough::clickThumbnail(int index)
{
    // Cell geometry is in the bar's own coordinates, so a cell scrolled out of view fails the
    // contains test.
    const QRect cell = m_thumb->geometry().cellInWidget(index);
    if (!m_thumb->rect().contains(cell.center())) {
        m_thumb->setCurrItem(index);
        return false;
    }
    const QPoint at = cell.center();
    // The press reports the left button held and the release reports none, as real mouse events
    // do.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, m_thumb->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(m_thumb, &event);
    }
    return true;
}

QSize Walkthrough::shownSize() const
{
    XMImage image = nullptr;
    XMImageInfo info{};
    if (m_view->getImage(&image) != XM_OK || !image || XMBase_GetImageInfo(image, &info) != XM_OK)
        return QSize();
    return QSize(int(info.width), int(info.height));
}

// Reads page 0 straight from disk, apart from the viewer, so a save can be checked; only the page
// info is kept.
QSize Walkthrough::fileFirstPageSize(const QString& path)
{
    XMImgFmtPageInfo info{};
    XMImage image = nullptr;
    if (XMImgFmt_LoadImage(QFile::encodeName(path).constData(), 0, &info, XM_LOAD_FULL, 0,
                           &image) != XM_OK)
        return QSize();
    XMBase_DestroyImage(image);
    return QSize(int(info.width), int(info.height));
}

QString Walkthrough::where() const
{
    // The tool bar shows and hides the page field on its next layout pass.
    QCoreApplication::processEvents();
    int count = 0;
    m_thumb->getItemCount(&count);
    const auto* field = m_window->findChild<QLineEdit*>(QStringLiteral("pageNumberField"));
    const QSize size = shownSize();
    // Positions are shown 1-based, and the field reads "hidden" when it is absent or not shown, as
    // the operator would see it.
    return QStringLiteral("item %1 of %2 (%3), page %4 of %5; field \"%6\"; status: page "
                          "\"%7\", size \"%8\", zoom \"%9\", shown %10x%11")
        .arg(m_window->currentIndex() + 1)
        .arg(count)
        .arg(QFileInfo(m_window->currentFileName()).fileName())
        .arg(m_window->currentPage() + 1)
        .arg(m_window->pageCount())
        .arg(field && field->isVisible() ? field->text() : QStringLiteral("hidden"))
        .arg(m_status->pageText(), m_status->sizeText(), m_status->scaleText())
        .arg(size.width())
        .arg(size.height());
}

// Opening gets every file, damaged ones too, while later steps index m_files without them; each
// step starts from the state the one before it left.
int Walkthrough::run(const QStringList& files, const QStringList& damaged)
{
    m_damaged = damaged;
    // The steps after opening go by the listed files: the damaged are not.
    m_files = files;
    for (const QString& file : damaged)
        m_files.removeAll(file);
    openFiles(files);
    browseItems();
    browsePages();
    zoom();
    editAndSave();
    bars();
    fullScreen();
    saveAndDelete();
    closeAll();
    return m_faults;
}

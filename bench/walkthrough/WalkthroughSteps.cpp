// The walkthrough's steps: what an operator does in a first session with a
// stack of mixed files, and what each step must show.
#include "Walkthrough.h"

#include "Dialog_FullScreen.h"
#include "MainWindow.h"
#include "WalkthroughFiles.h"
#include "Widget_StatusBar.h"
#include "XMImgThumb.h"
#include "XMImgView.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

namespace {

// Sends a press then a release straight to the target, so it need not have focus; no modifiers are
// held.
void sendKey(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// A hover move with no button held, delivered straight to the target.
void moveMouse(QWidget* target, const QPoint& at)
{
    QMouseEvent event(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Each side may differ by up to 2 pixels to allow for rounding in rendering.
bool near(const QSize& a, const QSize& b)
{
    return qAbs(a.width() - b.width()) <= 2 && qAbs(a.height() - b.height()) <= 2;
}

// Truncates rather than rounds, so 0.456 gives "45%"; steps compare this with the status bar's
// zoom text, which must format the same way.
QString percent(double scale)
{
    return QStringLiteral("%1%").arg(int(scale * 100));
}

} // namespace

void Walkthrough::openFiles(const QStringList& files)
{
    step(QStringLiteral("Start"), [this] {
        int count = 0;
        m_thumb->getItemCount(&count);
        // Start passes only with an empty list and the window shown.
        const bool ok = count == 0 && m_window->isVisible();
        return Result{QStringLiteral("window \"%1\" %2x%3, %4 items, status \"%5\"")
                          .arg(m_window->windowTitle())
                          .arg(m_window->width())
                          .arg(m_window->height())
                          .arg(count)
                          .arg(m_status->statusText()),
                      ok};
    });
    step(QStringLiteral("File > Open... %1 files").arg(files.size()), [this, files] {
        // The answers are queued before the trigger, since the dialogs open before trigger()
        // returns; a refusal message is expected only when a damaged file is among those opened.
        m_dialogs.expect(ModalDialogAnswerer::Step::files(files));
        // A damaged file is named in one message and left out.
        if (!m_damaged.isEmpty())
            m_dialogs.expect(QMessageBox::Ok);
        QElapsedTimer timer;
        timer.start();
        trigger("act_open");
        int count = 0;
        m_thumb->getItemCount(&count);
        // With a damaged file, the status text must have turned red as the sign of the refusal;
        // with none, this check passes.
        const bool refusedShown = m_damaged.isEmpty() || m_status->statusColor() == QColor(Qt::red);
        // The count must equal the list without damaged files, so a refused file must not be
        // listed.
        const bool ok = count == m_files.size() && m_window->currentIndex() >= 0 && refusedShown;
        return Result{QStringLiteral("%1 items listed (%2 refused) in %3 ms; %4")
                          .arg(count)
                          .arg(m_damaged.size())
                          .arg(timer.elapsed())
                          .arg(where()),
                      ok};
    });
    // Only the listed files have thumbnails: the damaged one was refused.
    step(QStringLiteral("Thumbnails loaded"), [this, files = m_files] {
        // Thumbnails load in the background, so this polls for up to 60 s; files is a copy of the
        // list with the damaged ones already removed.
        QElapsedTimer timer;
        timer.start();
        const bool all = waitFor(
            [this, files] {
                for (int i = 0; i < files.size(); ++i)
                    if (!m_thumb->hasThumbnail(i))
                        return false;
                return true;
            },
            60000);
        // Counted again so a timed-out result still shows how far loading got.
        int loaded = 0;
        for (int i = 0; i < files.size(); ++i)
            loaded += m_thumb->hasThumbnail(i) ? 1 : 0;
        return Result{QStringLiteral("%1 of %2 thumbnails after %3 ms")
                          .arg(loaded)
                          .arg(files.size())
                          .arg(timer.elapsed()),
                      all};
    });
}

void Walkthrough::browseItems()
{
    // Opening makes the last opened file current.
    step(QStringLiteral("Page > Previous"), [this] {
        trigger("act_previous");
        // Opening leaves the last file current, so one Previous lands on the second to last: with
        // 50 listed, that is index 48.
        return Result{where(), m_window->currentIndex() == m_files.size() - 2};
    });
    step(QStringLiteral("Page > First"), [this] {
        trigger("act_first");
        return Result{where(), m_window->currentIndex() == 0};
    });
    step(QStringLiteral("Page > Next three times"), [this] {
        for (int i = 0; i < 3; ++i)
            trigger("act_next");
        // From index 0, three Nexts must reach index 3.
        return Result{where(), m_window->currentIndex() == 3};
    });
    step(QStringLiteral("Click the first TIFF thumbnail"), [this] {
        // This is the first TIFF, index 2 in the generated order; if its cell is off screen it is
        // made current instead, and the text says which happened.
        const int tiff = indexOf(QStringLiteral("tif"));
        const bool clicked = clickThumbnail(tiff);
        return Result{(clicked ? QStringLiteral("clicked; ") : QStringLiteral("made current; ")) +
                          where(),
                      m_window->currentIndex() == tiff && m_window->pageCount() >= 2};
    });
}

void Walkthrough::browsePages()
{
    step(QStringLiteral("TIFF: Next page"), [this] {
        // The page field must be visible and show page and count, such as "2/4" on the four-page
        // TIFF.
        trigger("act_nextPage");
        const auto* field = m_window->findChild<QLineEdit*>(QStringLiteral("pageNumberField"));
        const bool ok = m_window->currentPage() == 1 && field && field->isVisible() &&
                        field->text() == QStringLiteral("2/%1").arg(m_window->pageCount());
        return Result{where(), ok};
    });
    step(QStringLiteral("TIFF: Last page"), [this] {
        trigger("act_lastPage");
        return Result{where(), m_window->currentPage() == m_window->pageCount() - 1};
    });
    step(QStringLiteral("TIFF: type 1 into the page field"), [this] {
        auto* field = m_window->findChild<QLineEdit*>(QStringLiteral("pageNumberField"));
        field->setFocus();
        field->setText(QStringLiteral("1"));
        // Typing is imitated by setting the text and emitting editingFinished, as Return would;
        // from this thread the signal fires at once, before the check.
        QMetaObject::invokeMethod(field, "editingFinished");
        return Result{where(), m_window->currentPage() == 0};
    });
    const struct
    {
        const char* suffix;
        const char* name;
    } documents[] = {{"pdf", "PDF"}, {"gif", "GIF"}, {"ofd", "OFD"}};
    // Each kind is opened at its first file in the list and moved to its second page.
    for (const auto& doc : documents) {
        step(QStringLiteral("%1: its second page").arg(QLatin1String(doc.name)), [this, doc] {
            const int index = indexOf(QLatin1String(doc.suffix));
            clickThumbnail(index);
            trigger("act_nextPage");
            bool ok = m_window->currentIndex() == index && m_window->currentPage() == 1;
            QString text = where();
            // Documents are 8.5 by 11 inches; PDF pages render at 200 dpi.
            if (QLatin1String(doc.suffix) == QLatin1String("pdf")) {
                // 8.5 x 200 = 1700 and 11 x 200 = 2200 pixels, and near() allows 2 pixels either
                // way.
                ok = ok && near(shownSize(), QSize(1700, 2200));
                text += QStringLiteral(" (200 dpi page: 1700x2200)");
            }
            return Result{text, ok};
        });
    }
}

void Walkthrough::zoom()
{
    step(QStringLiteral("A JPEG page, fitted"), [this] {
        // The second JPEG, index 4 in the generated order, is a portrait 850x1100 page; the check
        // requires a fitted scale strictly between 0 and 1.
        const int index = indexOf(QStringLiteral("jpg"), 1);
        clickThumbnail(index);
        const bool fits = m_view->scale() > 0 && m_view->scale() < 1;
        return Result{where(), m_window->currentIndex() == index && fits};
    });
    step(QStringLiteral("View > Zoom in twice"), [this] {
        const double before = m_view->scale();
        trigger("act_zoomIn");
        trigger("act_zoomIn");
        // Two zoom-ins together must raise the scale by more than 1.4 times, and the status text
        // must equal percent() of the new scale.
        const bool ok =
            m_view->scale() > before * 1.4 && m_status->scaleText() == percent(m_view->scale());
        return Result{where(), ok};
    });
    step(QStringLiteral("View > Real size"), [this] {
        trigger("act_realSize");
        // Checked only through the status text reading exactly 100%.
        return Result{where(), m_status->scaleText() == QStringLiteral("100%")};
    });
    step(QStringLiteral("View > Fit view box width"), [this] {
        trigger("act_fitWindowWidth");
        return Result{where(), m_status->scaleText() == percent(m_view->scale())};
    });
    step(QStringLiteral("Color information on, pointer over the page"), [this] {
        trigger("act_colorInfo");
        // The pointer goes to the viewer centre; any readout other than X:0, Y:0 shows that the
        // position followed it.
        moveMouse(m_view, m_view->rect().center());
        const bool ok =
            m_view->colorInfoShown() && m_status->mousePosText() != QStringLiteral("X:0, Y:0");
        return Result{QStringLiteral("pointer \"%1\", status \"%2\"")
                          .arg(m_status->mousePosText(), m_status->statusText()),
                      ok};
    });
    step(QStringLiteral("Color information off, fit view box size"), [this] {
        // The same action toggles colour information back off, and only that is checked.
        trigger("act_colorInfo");
        trigger("act_fitWindowSize");
        return Result{QStringLiteral("status \"%1\"; ").arg(m_status->statusText()) + where(),
                      !m_view->colorInfoShown()};
    });
}

void Walkthrough::editAndSave()
{
    // The third JPEG, index 8 in the generated order, is the one edited, apart from the second
    // JPEG, which a later step expects unchanged on disk.
    const int index = indexOf(QStringLiteral("jpg"), 2);
    const QString file = m_files.value(index);
    step(QStringLiteral("Image > Rotate 90 degrees right"), [this, index, file] {
        clickThumbnail(index);
        const QSize before = shownSize();
        trigger("act_90Right");
        QString text;
        if (shownSize() == before) {
            // The rotation command may not be wired yet; turn the page as
            // it would, so saving can still be walked through.
            text = QStringLiteral("the action changed nothing; page turned in the viewer; ");
            m_view->rotateRight();
            m_window->setModified(true);
        }
        const bool ok = shownSize() == before.transposed() && m_window->isModified();
        // The fallback turn lets the save steps still run, but this step is still a FAULT, since
        // ok also requires text to be empty.
        return Result{text + where(), ok && text.isEmpty()};
    });
    step(QStringLiteral("File > Save"), [this, file] {
        // Sizes are read from disk around the save: an 850x1100 first page must read 1100x850
        // afterwards, and the modified flag must clear. The queued Ok answers a message box
        // expected during saving.
        const QSize before = fileFirstPageSize(file);
        m_dialogs.expect(QMessageBox::Ok);
        trigger("act_save");
        const QSize after = fileFirstPageSize(file);
        const bool ok = after == before.transposed() && !m_window->isModified();
        return Result{QStringLiteral("file %1x%2 -> %3x%4, modified %5, status \"%6\"")
                          .arg(before.width())
                          .arg(before.height())
                          .arg(after.width())
                          .arg(after.height())
                          .arg(m_window->isModified() ? "yes" : "no")
                          .arg(m_status->statusText()),
                      ok};
    });
    step(QStringLiteral("Edit again, then Next: answer No"), [this, index, file] {
        const QSize before = fileFirstPageSize(file);
        // Turning left and setting modified imitate an edit, so moving on must ask; clicking the
        // button named pbtn_No drops the edit, so the file keeps its size and the next item
        // becomes current.
        m_view->rotateLeft();
        m_window->setModified(true);
        m_dialogs.expect(QStringLiteral("pbtn_No"));
        trigger("act_next");
        const bool ok = m_window->currentIndex() == index + 1 &&
                        fileFirstPageSize(file) == before && !m_window->isModified();
        return Result{where(), ok};
    });
}

void Walkthrough::bars()
{
    auto* dock = m_window->findChild<QDockWidget*>(QStringLiteral("dockWidget"));
    step(QStringLiteral("Thumbnail menu > Multi-column display"), [this, dock] {
        trigger("act_thumbGrid");
        // The multi-column layout must widen the dock to 300 pixels; waitFor allows 2 s for the
        // resize, and the width is checked again so a timeout shows as FAULT.
        waitFor([dock] { return dock->width() == 300; }, 2000);
        return Result{
            QStringLiteral("layout %1, dock %2 wide").arg(m_thumb->itemType()).arg(dock->width()),
            m_thumb->itemType() == 2 && dock->width() == 300};
    });
    step(QStringLiteral("Multi-column display off"), [this, dock] {
        trigger("act_thumbGrid");
        // Toggling back must restore type 1 and a width of 200 pixels.
        waitFor([dock] { return dock->width() == 200; }, 2000);
        return Result{
            QStringLiteral("layout %1, dock %2 wide").arg(m_thumb->itemType()).arg(dock->width()),
            m_thumb->itemType() == 1 && dock->width() == 200};
    });
    step(QStringLiteral("View: thumbnail bar, status bar and tool bar off"), [this, dock] {
        trigger("act_thumbnailBar");
        trigger("act_toolBar");
        trigger("act_statusBar");
        // The tool bar is found by name and used unchecked, so the window must have one named
        // toolBar.
        const auto* tools = m_window->findChild<QToolBar*>(QStringLiteral("toolBar"));
        const bool ok =
            !dock->isVisible() && !tools->isVisible() && !m_window->statusBar()->isVisible();
        return Result{QStringLiteral("last status \"%1\"").arg(m_status->statusText()), ok};
    });
    step(QStringLiteral("View: all three on again"), [this, dock] {
        // The bars are turned on in reverse order, and where() shows the page field and status
        // again.
        trigger("act_statusBar");
        trigger("act_toolBar");
        trigger("act_thumbnailBar");
        const auto* tools = m_window->findChild<QToolBar*>(QStringLiteral("toolBar"));
        const bool ok =
            dock->isVisible() && tools->isVisible() && m_window->statusBar()->isVisible();
        return Result{QStringLiteral("status \"%1\"; ").arg(m_status->statusText()) + where(), ok};
    });
}

void Walkthrough::fullScreen()
{
    // The first TIFF has four pages.
    const int tiff = indexOf(QStringLiteral("tif"));
    // Page 2 of the TIFF is shown before going full screen, so the full-screen view must open at
    // that file and page while the main window hides; 300 ms lets it appear.
    step(QStringLiteral("View > Fullscreen display on TIFF page 2"), [this, tiff] {
        clickThumbnail(tiff);
        trigger("act_nextPage");
        trigger("act_fullscreen");
        settle(300);
        Dialog_FullScreen* full = m_window->fullScreenDialog();
        const bool ok = full && full->isVisible() && !m_window->isVisible() &&
                        full->navigation().fileIndex() == tiff &&
                        full->navigation().pageIndex() == 1;
        return Result{full ? QStringLiteral("full screen %1x%2 at file %3 page %4")
                                 .arg(full->width())
                                 .arg(full->height())
                                 .arg(full->navigation().fileIndex() + 1)
                                 .arg(full->navigation().pageIndex() + 1)
                           : QStringLiteral("no full-screen view"),
                      ok};
    });
    step(QStringLiteral("Full screen: next page, next file"), [this] {
        Dialog_FullScreen* full = m_window->fullScreenDialog();
        if (!full)
            return Result{QStringLiteral("no full-screen view"), false};
        const int file = full->navigation().fileIndex();
        // Page Down goes to the full-screen view itself and must move from page 2 to page 3; the
        // button named btn_nextPage must then reach the next file.
        sendKey(full->view(), Qt::Key_PageDown);
        settle(200);
        const int page = full->navigation().pageIndex();
        full->findChild<QPushButton*>(QStringLiteral("btn_nextPage"))->click();
        const bool ok = page == 2 && full->navigation().fileIndex() == file + 1;
        return Result{QStringLiteral("page %1 after Page Down; now file %2 \"%3\" page %4")
                          .arg(page + 1)
                          .arg(full->navigation().fileIndex() + 1)
                          .arg(QFileInfo(full->currentFile()).fileName())
                          .arg(full->navigation().pageIndex() + 1),
                      ok};
    });
    step(QStringLiteral("Full screen: rest six seconds"), [this] {
        // Nothing is sent for six seconds, and by then the controls must have faded below opacity
        // 0.05.
        settle(6000);
        Dialog_FullScreen* full = m_window->fullScreenDialog();
        if (!full)
            return Result{QStringLiteral("no full-screen view"), false};
        return Result{QStringLiteral("controls at opacity %1").arg(full->controlsOpacity()),
                      full->controlsOpacity() < 0.05};
    });
    step(QStringLiteral("Full screen: Escape"), [this, tiff] {
        // QPointer becomes null when the dialog is destroyed, so the check can tell destroyed from
        // hidden without touching freed memory.
        QPointer<Dialog_FullScreen> full = m_window->fullScreenDialog();
        if (!full)
            return Result{QStringLiteral("no full-screen view"), false};
        sendKey(full->view(), Qt::Key_Escape);
        // Back in the event loop the key came from: a nested wait loop would
        // rightly hold the dialog's deferred deletion back.
        QCoreApplication::processEvents();
        // The main window must be back at the TIFF's second page, where full screen was entered,
        // even though pages and files were changed inside full screen.
        const bool ok = m_window->isVisible() && full.isNull() &&
                        m_window->currentIndex() == tiff && m_window->currentPage() == 1;
        return Result{QStringLiteral("main window %1, dialog %2; ")
                              .arg(m_window->isVisible() ? "shown" : "hidden",
                                   full.isNull() ? "destroyed" : "still alive") +
                          where(),
                      ok};
    });
}

namespace {
// Returns an empty array when the file cannot be opened; the save check then fails, because it
// requires the content before the save to be non-empty.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

void Walkthrough::saveAndDelete()
{
    const int jpeg = indexOf(QStringLiteral("jpg"), 1);
    step(QStringLiteral("Save an unchanged JPEG"), [this, jpeg] {
        clickThumbnail(jpeg);
        const QString file = m_window->currentFileName();
        const QByteArray before = contentOf(file);
        const QDateTime modified = QFileInfo(file).lastModified();
        trigger("act_save");
        // Both the bytes and the modification time must stay the same, so a save that rewrites
        // identical bytes still counts as rewritten.
        const bool same = contentOf(file) == before && QFileInfo(file).lastModified() == modified;
        return Result{QStringLiteral("%1 %2; status \"%3\"")
                          .arg(QFileInfo(file).fileName(),
                               same ? QStringLiteral("untouched") : QStringLiteral("rewritten"),
                               m_status->statusText()),
                      same && !before.isEmpty()};
    });
    step(QStringLiteral("Delete the shown file to the trash"), [this] {
        int before = 0;
        m_thumb->getItemCount(&before);
        const QString file = m_window->currentFileName();
        // Yes confirms the delete; the file must leave the list and the disk and appear under the
        // same name in Trash/files of the folder XDG_DATA_HOME names.
        m_dialogs.expect(QMessageBox::Yes);
        trigger("act_deleteFile");
        int after = 0;
        m_thumb->getItemCount(&after);
        const QString trashed =
            QDir(qEnvironmentVariable("XDG_DATA_HOME"))
                .filePath(QStringLiteral("Trash/files/") + QFileInfo(file).fileName());
        const bool ok = after == before - 1 && !QFileInfo::exists(file) &&
                        QFileInfo::exists(trashed) && !m_window->listedFiles().contains(file);
        // Removed from m_files whether or not the check passed, so later indexOf calls match the
        // window's list.
        m_files.removeAll(file);
        return Result{QStringLiteral("%1 %2; %3")
                          .arg(QFileInfo(file).fileName(),
                               QFileInfo::exists(trashed) ? QStringLiteral("in the trash")
                                                          : QStringLiteral("not in the trash"),
                               where()),
                      ok};
    });
}

void Walkthrough::closeAll()
{
    step(QStringLiteral("File > Close all items"), [this] {
        // Nothing edited is on screen, so closing asks nothing.
        trigger("act_closeAll");
        int count = 0;
        m_thumb->getItemCount(&count);
        // Index -1 means no item is current.
        return Result{where(), count == 0 && m_window->currentIndex() == -1};
    });
    step(QStringLiteral("File > Exit"), [this] {
        // Yes is queued for a confirmation on exit; close() returns false if the window refuses to
        // close, and an unused expectation becomes a fault in step().
        m_dialogs.expect(QMessageBox::Yes);
        const bool closed = m_window->close();
        return Result{closed ? QStringLiteral("window closed")
                             : QStringLiteral("window stayed open"),
                      closed && !m_window->isVisible()};
    });
}

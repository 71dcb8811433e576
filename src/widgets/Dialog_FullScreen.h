// The pages of the image list on a black frameless full-screen window, with
// an exit button at the top and file/page buttons at the bottom that fade
// out while the mouse rests and come back when it moves.
//
// GUI thread only. Created without a Qt parent by the main window, which
// keeps it on the heap and owns it:
//
//   m_fullScreen = new Dialog_FullScreen(this, paths, item, page);
//   connect(m_fullScreen, &Dialog_FullScreen::requestExitFullScreen, this,
//           [this] { show(); m_fullScreen->deleteLater(); m_fullScreen = nullptr; });
//   m_fullScreen->show();
//   hide();
//
// Keys: Left/Right previous/next file, Ctrl+Left/Ctrl+Right (and Page
// Up/Page Down) previous/next page, Escape leaves.
//
// The dialog loads every page itself and never changes the main window's
// current item or page. Every way out (exit button, Escape, the platform
// closing the window, e.g. Alt+F4) hides the dialog, shows the main window
// again if it is hidden, and emits requestExitFullScreen() once. The owner
// must destroy the dialog only after control returns to the event loop
// (deleteLater), since the request is emitted from the dialog's own slots.
#ifndef TALOMA_DIALOG_FULLSCREEN_H
#define TALOMA_DIALOG_FULLSCREEN_H

#include "FullScreenNav.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class XMImgView;

namespace Ui {
class Dialog_FullScreen;
}

class Dialog_FullScreen : public QDialog
{
    Q_OBJECT

public:
    // mainWindow: shown again when leaving; not the Qt parent, may be null.
    // fileIndex out of range shows nothing until a file button is used.
    Dialog_FullScreen(QWidget* mainWindow, const QStringList& files, int fileIndex, int pageIndex);
    ~Dialog_FullScreen() override;

    // The controls rest this long after the last pointer move before fading
    // (1000 ms), and fade over fadeDuration (4000 ms). Tests shorten them.
    void setFadeDelay(int ms) { m_hideTimer.setInterval(ms); }
    void setFadeDuration(int ms);
    int fadeDelay() const { return m_hideTimer.interval(); }
    int fadeDuration() const;

    // Read-only state for tests.
    XMImgView* view() const;
    const FullScreenNav& navigation() const { return m_nav; }
    QString currentFile() const { return m_currentFile; }
    qreal controlsOpacity() const;
    qreal exitOpacity() const;
    bool isFading() const;

signals:
    // The operator wants to leave full screen; see the class comment.
    void requestExitFullScreen();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

public slots:
    void reject() override;

private slots:
    void on_btn_exit_clicked();
    void on_btn_prePage_clicked();
    void on_btn_nextPage_clicked();
    void on_btn_pre_clicked();
    void on_btn_next_clicked();
    void on_hide();
    void on_escape();
    void on_mousePos(int x, int y);

private:
    void setupControls();
    void coverScreen();
    QPropertyAnimation* makeFade(QGraphicsOpacityEffect* effect);
    void readPageCount();
    void showPage();
    void showControls();
    void updateButtons();
    void leave();

    Ui::Dialog_FullScreen* ui;
    QPointer<QWidget> m_mainWindow;
    QStringList m_files;
    QString m_currentFile;
    FullScreenNav m_nav;
    QTimer m_hideTimer;
    QGraphicsOpacityEffect* m_controlEffect = nullptr;
    QGraphicsOpacityEffect* m_exitEffect = nullptr;
    QPropertyAnimation* m_controlFade = nullptr;
    QPropertyAnimation* m_exitFade = nullptr;
    bool m_left = false;
};

#endif

#include "Dialog_FullScreen.h"
#include "ui_Dialog_FullScreen.h"

#include "PageFiles.h"
#include "XMBase.h"
#include "XMImgView.h"

#include <QCloseEvent>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QShortcut>

namespace {
constexpr qreal kShownOpacity = 0.7;
constexpr int kFadeDelayMs = 1000;
constexpr int kFadeDurationMs = 4000;
} // namespace

Dialog_FullScreen::Dialog_FullScreen(QWidget* mainWindow, const QStringList& files, int fileIndex,
                                     int pageIndex)
    : QDialog(nullptr), ui(new Ui::Dialog_FullScreen), m_mainWindow(mainWindow), m_files(files),
      m_nav(files.size(), fileIndex, pageIndex)
{
    ui->setupUi(this);
    setupControls();
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(kFadeDelayMs);
    connect(&m_hideTimer, &QTimer::timeout, this, &Dialog_FullScreen::on_hide);
    connect(ui->view, &XMImgView::escape, this, &Dialog_FullScreen::on_escape);
    connect(ui->view, &XMImgView::mousePos, this, &Dialog_FullScreen::on_mousePos);

    setWindowFlags(Qt::FramelessWindowHint);
    coverScreen();
    setWindowState(Qt::WindowFullScreen);
    showFullScreen();
    ui->view->setBackground(Qt::black);
    ui->view->setFocus();

    if (m_nav.hasFile()) {
        m_currentFile = m_files.at(m_nav.fileIndex());
        readPageCount();
    }
    showPage();
}

Dialog_FullScreen::~Dialog_FullScreen()
{
    XMBase_WriteInfo(2, "~Dialog_FullScreen");
    delete ui;
}

// The view opens on the screen the main window is on, not wherever a new
// window would go, and takes that whole screen by its geometry as well as
// by its state, so it covers the screen even where no window manager
// honours the full-screen state.
void Dialog_FullScreen::coverScreen()
{
    QScreen* screen = m_mainWindow ? m_mainWindow->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(screen->geometry());
}

void Dialog_FullScreen::setupControls()
{
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPointSize(35);
    font.setWeight(75);
    ui->btn_exit->setFont(font);
    ui->btn_exit->setText(tr("Exit fullscreen"));
    ui->btn_exit->setStyleSheet(
        QStringLiteral("color: rgb(255, 255, 255); background-color: rgb(0, 0, 0);"));

    // The view keeps the keyboard focus, so Escape always reaches it and the
    // arrow keys stay shortcuts instead of moving focus between buttons.
    for (QPushButton* button :
         {ui->btn_exit, ui->btn_prePage, ui->btn_pre, ui->btn_next, ui->btn_nextPage}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
    }

    // Page Up and Page Down turn pages too, as in every reader.
    auto* pageUp = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
    connect(pageUp, &QShortcut::activated, ui->btn_pre, &QPushButton::click);
    auto* pageDown = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
    connect(pageDown, &QShortcut::activated, ui->btn_next, &QPushButton::click);

    // Each widget owns its effect and deletes it with itself.
    m_controlEffect = new QGraphicsOpacityEffect(ui->contrlWidget);
    m_exitEffect = new QGraphicsOpacityEffect(ui->btn_exit);
    m_controlFade = makeFade(m_controlEffect);
    m_exitFade = makeFade(m_exitEffect);
}

QPropertyAnimation* Dialog_FullScreen::makeFade(QGraphicsOpacityEffect* effect)
{
    auto* fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setStartValue(kShownOpacity);
    fade->setEndValue(0.0);
    fade->setDuration(kFadeDurationMs);
    return fade;
}

void Dialog_FullScreen::setFadeDuration(int ms)
{
    m_controlFade->setDuration(ms);
    m_exitFade->setDuration(ms);
}

int Dialog_FullScreen::fadeDuration() const
{
    return m_controlFade->duration();
}

XMImgView* Dialog_FullScreen::view() const
{
    return ui->view;
}

qreal Dialog_FullScreen::controlsOpacity() const
{
    return m_controlEffect ? m_controlEffect->opacity() : 1.0;
}

qreal Dialog_FullScreen::exitOpacity() const
{
    return m_exitEffect ? m_exitEffect->opacity() : 1.0;
}

bool Dialog_FullScreen::isFading() const
{
    return m_controlFade->state() == QAbstractAnimation::Running ||
           m_exitFade->state() == QAbstractAnimation::Running;
}

void Dialog_FullScreen::readPageCount()
{
    m_nav.setPageCount(PageFiles::pageCount(m_currentFile));
}

void Dialog_FullScreen::showPage()
{
    // The main window's status bar tells of a damaged page; here what could
    // be decoded of it is shown.
    xm::ImagePtr image;
    bool damaged = false;
    if (m_nav.hasPage())
        image = PageFiles::loadPage(m_currentFile, m_nav.pageIndex(), &damaged);
    if (image) {
        ui->view->setImage(image.get());
    } else {
        ui->view->clearImage();
        if (m_nav.hasFile())
            XMBase_WriteInfo(2, "Dialog_FullScreen: no page %d in %s", m_nav.pageIndex(),
                             QFile::encodeName(m_currentFile).constData());
    }
    showControls();
    updateButtons();
}

void Dialog_FullScreen::showControls()
{
    // A widget owns its graphics effect and deletes the old one when given a
    // new one, so the effects are set again only when they were taken away.
    m_controlFade->stop();
    m_exitFade->stop();
    m_controlEffect->setOpacity(kShownOpacity);
    m_exitEffect->setOpacity(kShownOpacity);
    if (ui->contrlWidget->graphicsEffect() != m_controlEffect)
        ui->contrlWidget->setGraphicsEffect(m_controlEffect);
    if (ui->btn_exit->graphicsEffect() != m_exitEffect)
        ui->btn_exit->setGraphicsEffect(m_exitEffect);
    m_hideTimer.start();
}

void Dialog_FullScreen::updateButtons()
{
    ui->btn_prePage->setEnabled(m_nav.canPreviousFile());
    ui->btn_nextPage->setEnabled(m_nav.canNextFile());
    ui->btn_pre->setEnabled(m_nav.canPreviousPage());
    ui->btn_next->setEnabled(m_nav.canNextPage());
}

void Dialog_FullScreen::on_btn_exit_clicked()
{
    leave();
}

void Dialog_FullScreen::on_btn_prePage_clicked()
{
    if (!m_nav.goPreviousFile())
        return;
    m_currentFile = m_files.at(m_nav.fileIndex());
    readPageCount();
    showPage();
}

void Dialog_FullScreen::on_btn_nextPage_clicked()
{
    if (!m_nav.goNextFile())
        return;
    m_currentFile = m_files.at(m_nav.fileIndex());
    readPageCount();
    showPage();
}

void Dialog_FullScreen::on_btn_pre_clicked()
{
    if (m_nav.goPreviousPage())
        showPage();
}

void Dialog_FullScreen::on_btn_next_clicked()
{
    if (m_nav.goNextPage())
        showPage();
}

void Dialog_FullScreen::on_hide()
{
    m_controlFade->start();
    m_exitFade->start();
}

void Dialog_FullScreen::on_escape()
{
    leave();
}

void Dialog_FullScreen::on_mousePos(int, int)
{
    showControls();
}

void Dialog_FullScreen::reject()
{
    leave();
}

void Dialog_FullScreen::closeEvent(QCloseEvent* event)
{
    event->accept();
    leave();
}

void Dialog_FullScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_left = false;
}

void Dialog_FullScreen::leave()
{
    m_hideTimer.stop();
    hide();
    // The owner shows its window when it handles the request; doing it here
    // as well keeps the program usable even when nothing handles it.
    if (m_mainWindow && m_mainWindow->isHidden())
        m_mainWindow->show();
    if (m_left)
        return;
    m_left = true;
    emit requestExitFullScreen();
}

// Construction and destruction of the main window.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "ConfigStore.h"
#include "MessageBoxWidth.h"
#include "OcrHandOff.h"
#include "ScanPageSink.h"
#include "ServiceLibrary.h"
#include "StartupHousekeeping.h"
#include "Widget_StatusBar.h"
#include "XMBase.h"
#include "XMImgThumb.h"
#include "XMImgView.h"

#include <QGuiApplication>
#include <QScreen>

MainWindow::MainWindow(const QString& language, QWidget* parent)
    : QMainWindow(parent), ui(new Ui::MainWindow), m_language(language),
      m_service(std::make_unique<ServiceLibrary>())
{
    ui->setupUi(this);
    buildPagePrefetch();
    MessageBoxWidth::install();
    registerCrashHandler();
    StartupHousekeeping::run();
    applyWindowLook();

    ui->act_passwordChange->setEnabled(false);
    ui->act_clearRoller->setVisible(false);

    buildToolBar();
    buildCentralAndDock();
    buildPageNumberField();
    buildStatusBar();
    wireViewAndThumbnails();
    buildThumbContextMenu();
    applyStandardShortcuts();
    ui->act_consume->setVisible(false);

    m_statusBar->setStatusInfo(tr("Please go to 'Menu Bar ->Scan' to select a device"), false);
    readSavingSettings();
    buildSideBarButton();
    wireScanning();
    // Runs last because the refresh sets state on the thumbnail bar, the scheme box, the
    // page-number field and the push button, which the build steps above create.
    on_itemSelectingChanged();
}

MainWindow::~MainWindow()
{
    // Unregistered first, so the process-wide crash handler stops reaching this window before any
    // of its parts are torn down.
    unregisterCrashHandler();
    releaseScanning();
    // The children outlive this body; their last signals (the thumbnail bar
    // empties its list as it goes) must not reach a half-destroyed window.
    m_thumb->disconnect(this);
    m_view->disconnect(this);
    // m_fullScreen is a QPointer, so it is null if the dialog is already gone; deleting null does
    // nothing.
    delete m_fullScreen;
    m_fullScreen = nullptr;
    m_service.reset();
    delete ui;
}

void MainWindow::applyWindowLook()
{
    setWindowIcon(QIcon(QStringLiteral(":images/image_rsc/logo/Taloma_logo1.ico")));
    setWindowTitle(tr("TalomaScan"));
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(230, 230, 230));
    setPalette(background);
    setAutoFillBackground(true);

    // The window may not be on a screen yet, so the primary screen stands in; both can be null,
    // hence the check.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect desktop = screen->availableGeometry();
        // Example: a 1920×1080 available area gives 950×720; a 1280×800 area fails the height
        // test, so the form's own size stays.
        if (desktop.width() > 1200 && desktop.height() > 900)
            resize(950, 720);
    }
}

void MainWindow::readSavingSettings()
{
    // Auto save is off unless the stored setting says otherwise; m_autoSave copies the checked
    // state.
    ui->act_autoSave->setChecked(getConfigBool("save", "autoSave", false));
    m_autoSave = ui->act_autoSave->isChecked();
    ui->act_autoSave->setText(tr("auto save"));
    ui->act_autoSave->setToolTip(
        tr("when switching pictures, save the edited pictures directly without reminding"));
    ui->act_device_log->setEnabled(false);
    ui->act_driver_log->setEnabled(false);
}

void MainWindow::on_act_exit_triggered()
{
    close();
}

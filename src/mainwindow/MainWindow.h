// The program's one top-level window and the owner of the whole workflow:
// the form with every action, the viewer in the centre, the thumbnail bar in
// the left dock, the status bar widget and the service library.
//
// Created once by main() and used on the user-interface thread only. The
// slots behind the actions are spread over one source file per group.
#ifndef TALOMA_MAINWINDOW_H
#define TALOMA_MAINWINDOW_H

#include "ActionState.h"
#include "Dialog_FullScreen.h"
#include "ScanProgress.h"
#include "WriteSettings.h"
#include "XMBase.h"
#include "XMHandles.h"
#include "XMImgFmt.h"

#include <QMainWindow>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class DeviceUser;
class DeviceUserMgr;
class OcrHandOff;
class QComboBox;
class ScanPageSink;
class QMenu;
class QPushButton;
class ServiceLibrary;
class Widget_StatusBar;
class XMImgThumb;
class XMImgView;
class XMLineEdit;

namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(const QString& language, QWidget* parent = nullptr);
    ~MainWindow() override;

    QString language() const { return m_language; }

    // The action-state refresh: enables, disables, shows and hides every
    // action from the current state. Run after anything that state reads
    // changes; also receives the thumbnail bar's itemSelectingChanged().
    void on_itemSelectingChanged();

    // The viewer's reports, passed on to the status bar unchanged.
    void on_viewerScale(double scale);
    void on_viewerMousePos(int x, int y);

    // The image list's reports and the requests of the thumbnail bar, the
    // viewer and the page-number field (connected in the constructor).
    void on_currItemChanged(int index);
    void on_itemCountChanged(int count);
    void on_itemDoubleClicked(int index);
    void on_viewerDblClick();
    void on_thumbContextMenu(int index);
    void on_thumbDrop(const QObject* source, const QStringList& fileNames, int pos);
    void on_viewerDrop(const QObject* source, const QStringList& fileNames);
    void on_multiPageLineEditFinished();
    void on_act_moveTo_triggered();
    void on_act_thumbGrid_triggered(bool checked);

    // What the window shows, for the status bar, the editing commands and
    // tests.
    QString currentFileName() const { return m_currFileName; }
    int currentIndex() const { return m_currIndex; }
    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_currPage; }
    bool isModified() const { return m_modified; }
    bool isAutoSave() const { return m_autoSave; }
    // The editing commands call this after changing the shown page.
    void setModified(bool modified);
    Dialog_FullScreen* fullScreenDialog() const { return m_fullScreen; }

    // Files named on the command line: the readable ones are listed, the
    // first of them shown; the others are named in one message.
    void openGivenFiles(const QStringList& files);
    QStringList listedFiles() const { return itemFiles(); }

    // Application and brand names sent with every service report.
    static const char* appName() { return "Scanner"; }
    static const char* brandName() { return "Taloma"; }

    // Scanning, connected in code (the names do not follow the form's
    // automatic pattern). on_newImage runs on the device's thread (direct
    // connection) and touches no widget; the rest on the user-interface
    // thread.
    void on_defaultDeviceOpened(DeviceUser* device);
    void on_scanProblem(int code);
    void on_AcquireInto2();
    void on_newImage(void* image);
    void on_post_new_image(QString fileName);
    void on_scanWorkingEvent();
    void on_scanFinishEvent();
    void on_scanPageHandled(int kind, int code, QString file, int lostPages, bool diskFull);
    void on_ocrStartFailed(QString program, QString file);
    void on_reloadAcquireIntoCfg();
    void on_m_acquireIntoCfg_changed(QString text);

    // Scanning: the open device (null when none) and whether a scan runs.
    DeviceUser* device() const { return m_device; }
    bool isScanning() const { return m_scanning; }

signals:
    void post_new_image(QString fileName);
    // What became of one scanned page (a PageOutcome::Kind, its result code,
    // file and lost-page count); emitted on the device's thread, received
    // queued.
    void scanPageHandled(int kind, int code, QString file, int lostPages, bool diskFull);
    // The recognition program could not be started for a file; emitted on
    // the hand-off thread, received queued.
    void ocrStartFailed(QString program, QString file);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void on_act_exit_triggered();

    // Opening, closing, deleting and ordering items.
    void on_act_open_triggered();
    void on_act_insert_triggered();
    void on_act_closeFile_triggered();
    void on_act_closeAll_triggered();
    void on_act_deleteFile_triggered();
    void on_act_sortPages_triggered();

    // Moving between items and between the pages of the current file.
    void on_act_first_triggered();
    void on_act_last_triggered();
    void on_act_next_triggered();
    void on_act_previous_triggered();
    void on_act_openPageNum_triggered();
    void on_act_firstPage_triggered();
    void on_act_lastPage_triggered();
    void on_act_nextPage_triggered();
    void on_act_previousPage_triggered();

    // Export (MainWindowExport.cpp).
    void on_act_Export_triggered();

    // Saving.
    void on_act_save_triggered();
    void on_act_saveAs_triggered();
    void on_act_autoSave_triggered();

    // View commands.
    void on_act_fullscreen_triggered();
    void on_act_fitWindowSize_triggered();
    void on_act_fitWindowWidth_triggered();
    void on_act_realSize_triggered();
    void on_act_zoomIn_triggered();
    void on_act_zoomOut_triggered();
    void on_act_toolBar_triggered(bool checked);
    void on_act_statusBar_triggered(bool checked);
    void on_act_thumbnailBar_triggered(bool checked);
    void on_act_colorInfo_triggered(bool checked);

    // The device (MainWindowDevice.cpp).
    void on_act_selectDevice_triggered();
    void on_act_scannerSettings_triggered();
    void on_act_stopScan_triggered();

    // Starting a scan (MainWindowScanStart.cpp).
    void on_act_acquire_triggered();
    void on_act_acquireSingle_triggered();
    void on_act_insertFromScanner_triggered();
    void on_act_acquireInto_triggered();

    // Administration: the administrator account, the cache, the logs and
    // the scanner's maintenance (MainWindowAdmin.cpp, MainWindowCache.cpp,
    // MainWindowLogs.cpp).
    void on_act_signIn_triggered();
    void on_act_signOut_triggered();
    void on_act_passwordChange_triggered();
    void on_act_clrCache_triggered();
    void on_act_log_triggered();
    void on_act_device_log_triggered();
    void on_act_driver_log_triggered();
    void on_act_clearRoller_triggered();

    // Rotation and image information (MainWindowRotate.cpp,
    // MainWindowImageInfo.cpp).
    void on_act_90Left_triggered();
    void on_act_90Right_triggered();
    void on_act_180_triggered();
    void on_act_multiRotate_triggered();
    void on_dialog_multirotate_refreshImgFile(const QString& fileName);
    void on_act_imageInfo_triggered();

    // Colour adjustment, the adjustment side bar and auto crop
    // (MainWindowAdjust.cpp, MainWindowSideBar.cpp, MainWindowAutoCrop.cpp).
    void on_act_adjust_triggered();
    void on_act_autoCrop_triggered();

    // The annotation editor (MainWindowImageEdit.cpp).
    void on_act_imageEdit_triggered();

    // Feedback, upgrade, help and about (MainWindowHelp.cpp,
    // MainWindowUpgrade.cpp).
    void on_act_feedback_triggered();
    void on_act_help_triggered();
    void on_act_about_triggered();
    void on_actionact_update_triggered();
    void on_act_onlineService_triggered();

private:
    // Colour adjustment, the adjustment side bar and auto crop: connected in
    // code, not by name.
    void on_dialog_adjust_applyToImage(XMImage img);
    void on_m_pbtn_push_clicked();
    void on_dialog_sideBar_applyToImage(XMImage img, int brightness, int contrast, double gamma,
                                        bool enhanceText);
    void on_dialog_sideBar_finish(bool ok);
    void buildSideBar();
    void giveSideBarPage(XMImage image);
    // Shows an edited page, hands it to the side bar, marks it modified and
    // saves it with auto save on. False (and said) when it cannot be shown.
    bool commitEditedPage(XMImage image);
    void reportEditFailure(const QString& what, int code);
    class QPropertyAnimation* m_sideBarAnimation = nullptr;
    class QPropertyAnimation* m_pushAnimation = nullptr;
    bool m_sideBarShown = false;

    friend class TestMainWindow;
    friend class TestMainWindowAdmin;
    friend class TestMainWindowHelp;

    // The upgrade: starts the upgrade program with a checked package and
    // closes the window (MainWindowUpgrade.cpp). The folder the program is
    // taken from; empty means the program's own folder.
    void launchUpgrade(const QString& package);
    QString m_upgradeProgramFolder;
    // Where the service library is loaded from when the online service
    // settings change; empty means the program's own folder.
    QString m_serviceFolder;

    // Administration: closes the pages of a cleared cache; opens an
    // exported scanner log.
    void on_clearCache();
    void showScannerLog(QString (DeviceUser::*exportLog)());

    // Construction steps, in the order the constructor runs them.
    void applyWindowLook();
    void buildToolBar();
    void buildPageNumberField();
    void buildCentralAndDock();
    void buildStatusBar();
    void buildThumbContextMenu();
    void readSavingSettings();
    void buildSideBarButton();
    void wireViewAndThumbnails();
    void configureViewer();
    void configureThumbnails();

    // The state the action-state refresh reads, gathered from the members.
    ActionStateInput actionStateInput() const;
    void applyActionState(const ActionStateOutput& state);
    QAction* actionNamed(const QString& objectName) const;

    // The viewer's page (lent, not owned) or null, and the list's size.
    XMImage shownImage() const;
    int itemCount() const;

    // Closing.
    QStringList itemFiles() const;
    bool confirmClose(bool unsaved);

    // Showing items and pages (MainWindowShow.cpp).
    bool leaveEditedPage(int newIndex);
    bool stayOnShownItem(int newIndex);
    void showItem(int index);
    void showCurrentPage();
    void clearShownPage();
    void updateImageSizeDisplay();
    void offerRemovalOfLostFile(int index);
    bool editedSinglePageShown() const;
    void setCurrentPage(int page);

    // Closing and deleting items (MainWindowListEdit.cpp).
    std::vector<int> selectedIndices() const;
    // False when the operator chose to save and the save failed.
    bool askToSaveShownPage();
    void openFiles(bool insert, const QString& caption);
    void deleteItemFiles(const std::vector<int>& indices);
    // Delete to the trash: the question naming the files.
    QString deleteQuestion(const std::vector<int>& indices) const;
    // Opening files: the readable ones; the others are named in one message.
    QStringList openableFiles(const QStringList& files);
    // Status messages: a successful change of the page replaces an older
    // error; the error about a page that does not decode leaves with it.
    void reportPageChanged();
    QString m_pageReadError;
    // Standard keyboard shortcuts (MainWindowShortcuts.cpp).
    void applyStandardShortcuts();
    // The window title names the shown file.
    void updateWindowTitle();
    // Runs a change of the image list. One the thumbnail bar refuses while
    // it is busy runs again once the bar is free; any other refusal is told
    // in the status bar under the action's name. Never dropped silently.
    void changeList(const QString& what, std::function<int()> change);
    void retryListChanges();
    void reportRefusedListChange(const QString& what, int result);
    // The listed items among names, as indices for the bar.
    std::vector<int> indicesOfItems(const QStringList& names) const;
    QStringList namesOfItems(const std::vector<int>& indices) const;

    // Saving (MainWindowSave.cpp).
    // True when the page is saved (or there is nothing to save).
    bool saveShownPage();
    bool saveCachePage(XMImage image);
    bool saveOwnFile(XMImage image);
    int writeToTarget(XMImage image, const ImageSaveInfo& info, bool ocr, const QString& target);
    bool isListed(const QString& fileName) const;
    bool refuseListedTarget(const QString& target);
    void renameItemLater(const QString& from, const QString& to);
    int indexOfShownItem() const;
    void reportSaveFailure(int code);
    void reportSaveSuccess(const QString& target);

    // The device (MainWindowDevice.cpp).
    void createDeviceManager();
    void setDevice(DeviceUser* device, bool announce);
    QString selectDevicePrompt() const;
    void releaseDevice();

    // Scanning (MainWindowScanStart.cpp, MainWindowScanEvents.cpp).
    enum class ScanCall
    {
        Feeder,
        Single
    };
    bool probeFolder(const QString& folder, bool cache);
    bool confirmDiskSpace(const QString& folder);
    bool runClearPrompt();
    bool beginBatchScan(const struct AquireIntoParam& param, bool checkDisk);
    void callScan(ScanCall call);
    void reportLostPages(int code, const QString& file, int pages);
    void finishOcrHandOff();
    void wireScanning();
    void releaseScanning();
    bool askToContinue(int lostPages);
    void loadSchemeBox(bool reload);
    void fillSchemeBox();

    // Rotation (MainWindowRotate.cpp): rotation is a PageTurn value.
    void quickRotate(int rotation);

    // Full screen (MainWindowViewCommands.cpp).
    void exitFullScreen();

    // The base layer keeps its crash handler for the whole process; the
    // handler reaches this window only while it exists.
    void registerCrashHandler();
    void unregisterCrashHandler();
    static void crashHandler(void* crashInfo, void* param);

    Ui::MainWindow* ui;
    QString m_language;
    std::unique_ptr<ServiceLibrary> m_service;

    // The administrator password itself is never held: AdminPassword checks
    // what is typed against the stored hash.
    bool m_signedIn = false;

    DeviceUserMgr* m_deviceMgr = nullptr;
    // Changed on the user-interface thread only while no scan runs; the
    // device's thread reads it during a scan (to cancel on a full disk).
    DeviceUser* m_device = nullptr;
    // The default device is still being searched for; a selection by the
    // operator makes its late result unwanted.
    bool m_awaitingDefaultDevice = false;
    // The scan state: the sink keeps mode, batch record, counters and the
    // multi-page writer; the window only where pages go in the list.
    std::unique_ptr<ScanPageSink> m_pageSink;
    std::unique_ptr<OcrHandOff> m_ocrHandOff;
    class Dialog_WaitingOcr* m_waitingOcr = nullptr;
    int m_insertPosition = -1;
    bool m_singleScan = false;
    // Files handed to the image list since the start; only logged, also by
    // the device's thread.
    std::atomic<int> m_currScanCount{0};
    ScanProgress m_scanProgress;

    XMImgView* m_view = nullptr;
    XMImgThumb* m_thumb = nullptr;
    QMenu* m_thumbMenu = nullptr;
    QMenu* m_insertMenu = nullptr;
    QAction* m_actMoveTo = nullptr;
    QAction* m_actThumbGrid = nullptr;
    QAction* m_actAcquireIntoTool = nullptr;
    QComboBox* m_acquireIntoCfg = nullptr;
    QPushButton* m_pbtn_push = nullptr;
    struct PendingListChange
    {
        QString what;
        std::function<int()> change;
    };
    std::vector<PendingListChange> m_pendingListChanges;
    // The adjustment side bar the push button slides in.
    class Widget_Imgproc_SideBar* m_sideBar = nullptr;
    void placeSideBar();
    XMLineEdit* m_pageNumEdit = nullptr;
    QAction* m_pageNumAction = nullptr;
    Widget_StatusBar* m_statusBar = nullptr;

    QString m_currFileName;
    int m_currIndex = -1;
    int m_pageCount = 0;
    int m_currPage = -1;
    bool m_modified = false;
    bool m_autoSave = false;
    bool m_savingOnSwitch = false;
    // What the save dialog last chose for a scanned page; the next one opens
    // in the same folder.
    QString m_rememberedSavePath;
    bool m_rememberedOcr = false;
    WriteSettings m_rememberedWrite;
    bool m_scanning = false;
    bool m_askBeforeClosing = true;
    bool m_sideBarPending = false;
    QPointer<Dialog_FullScreen> m_fullScreen;

    // Page switching: pages read ahead on a worker (MainWindowPrefetch.cpp).
    class PagePrefetcher* m_pagePrefetch = nullptr;
    void buildPagePrefetch();
    xm::ImagePtr readShownPage(bool* damaged = nullptr);
    void prefetchNeighbours();
    void notePrefetchEdits();

    // Open dialog: the folder it opens in (MainWindowListEdit.cpp).
    QString m_openFolder;
};

#endif

// The program's one top-level window and the owner of the whole workflow:
// the form with every action, the viewer in the centre, the thumbnail bar in
// the left dock, the status bar widget and the service library.
//
// Created once by main() and used on the user-interface thread only. The
// slots behind the actions are spread over one source file per group.
#ifndef TALOMA_MAINWINDOW_H
#define TALOMA_MAINWINDOW_H

#include "ActionState.h"

#include <QMainWindow>

#include <memory>

class QComboBox;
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

    // Application and brand names sent with every service report.
    static const char* appName() { return "Scanner"; }
    static const char* brandName() { return "Taloma"; }

signals:
    void post_new_image(QString fileName);

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void on_act_exit_triggered();

private:
    friend class TestMainWindow;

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

    // Closing.
    QStringList itemFiles() const;
    bool confirmClose(bool unsaved);

    // The base layer keeps its crash handler for the whole process; the
    // handler reaches this window only while it exists.
    void registerCrashHandler();
    void unregisterCrashHandler();
    static void crashHandler(void* crashInfo, void* param);

    Ui::MainWindow* ui;
    QString m_language;
    std::unique_ptr<ServiceLibrary> m_service;

    QString m_adminPassword;
    bool m_signedIn = false;
    // Until the device manager exists no scanner is ever open.
    bool m_deviceOpen = false;

    XMImgView* m_view = nullptr;
    XMImgThumb* m_thumb = nullptr;
    QMenu* m_thumbMenu = nullptr;
    QMenu* m_insertMenu = nullptr;
    QAction* m_actMoveTo = nullptr;
    QAction* m_actThumbGrid = nullptr;
    QAction* m_actAcquireIntoTool = nullptr;
    QComboBox* m_acquireIntoCfg = nullptr;
    QPushButton* m_pbtn_push = nullptr;
    XMLineEdit* m_pageNumEdit = nullptr;
    QAction* m_pageNumAction = nullptr;
    Widget_StatusBar* m_statusBar = nullptr;

    int m_currIndex = -1;
    int m_pageCount = 0;
    int m_currPage = -1;
    bool m_modified = false;
    bool m_autoSave = false;
    bool m_scanning = false;
    bool m_askBeforeClosing = true;
    bool m_sideBarPending = false;
    QWidget* m_fullScreen = nullptr;
};

#endif

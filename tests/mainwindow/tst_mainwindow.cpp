// The main window as the operator meets it: menus, tool bar, dock, status bar,
// translations, action states at start, closing and start-up housekeeping.
#include "CachePath.h"
#include "ConfigStore.h"
#include "MainWindow.h"
#include "ModalDialogAnswerer.h"
#include "TestMain.h"
#include "Widget_Imgproc_SideBar.h"
#include "Widget_StatusBar.h"
#include "XMBase.h"
#include "XMImgThumb.h"
#include "XMLineEdit.h"

#include <QComboBox>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTranslator>

namespace {

// Entries are flattened to names: "-" for a separator, the object name of a submenu, "widget" for
// an unnamed action that has a parent (such as a tool bar widget), and otherwise the action's
// object name.
QStringList entriesOf(const QList<QAction*>& actions)
{
    QStringList names;
    for (QAction* a : actions) {
        if (a->isSeparator())
            names << "-";
        else if (a->menu())
            names << a->menu()->objectName();
        else if (a->objectName().isEmpty() && a->parent())
            names << "widget";
        else
            names << a->objectName();
    }
    return names;
}

// The helper takes a C function that fills a char buffer; its return value is ignored. The buffer
// is zeroed and capped at 512 bytes, so a function that writes nothing yields an empty string. The
// bytes are read in the local 8-bit encoding.
QString baseFolder(int (*get)(char*, size_t))
{
    char buffer[512] = {};
    get(buffer, sizeof buffer);
    return QString::fromLocal8Bit(buffer);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void menusHoldTheirEntries();
    void toolBarOrder();
    void dockStatusBarAndLook();
    void startStateLeavesOnlyOpeningUsable();
    void refreshAppliesPageField();
    void sideBarButtonKeepsToTheRightEdge();
    void autoSaveSettingIsRead();
    void standardShortcuts_data();
    void standardShortcuts();
    void noShortcutIsTakenTwice();
    void everyActionIsTranslated_data();
    void everyActionIsTranslated();
    void closeRefusedWhileScanning();
    void closeAsks_data();
    void closeAsks();
    void closeWithUnsavedScanAsksStrongly();
    void closeWithoutAskingRemovesCache();
    void foreignCacheFolderSurvivesClose();
    void startRemovesExpiredLogsAndInstallers();
    void crashHandlerWritesDump();

private:
    // The cache path goes into the "save" section before a window is built. init clears that
    // section before each slot.
    void setCache(const QString& path) { setConfigString("save", "cachePath", path); }
    // One temporary folder serves all slots, and each slot works in its own sub-folder name, so
    // their caches do not clash.
    QTemporaryDir m_dir;
};

void TestMainWindow::standardShortcuts_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("keys");
    // Two key sequences for one action are joined with "; " by listToString, as zoomIn shows.
    const QList<QPair<const char*, const char*>> table{
        {"act_open", "Ctrl+O"},        {"act_save", "Ctrl+S"},     {"act_saveAs", "Ctrl+Shift+S"},
        {"act_closeFile", "Ctrl+W"},   {"act_exit", "Ctrl+Q"},     {"act_zoomIn", "Ctrl++; Ctrl+="},
        {"act_zoomOut", "Ctrl+-"},     {"act_realSize", "Ctrl+0"}, {"act_fitWindowSize", "Ctrl+9"},
        {"act_fullscreen", "F11"},     {"act_nextPage", "PgDown"}, {"act_previousPage", "PgUp"},
        {"act_firstPage", "Home"},     {"act_lastPage", "End"},    {"act_next", "Ctrl+PgDown"},
        {"act_previous", "Ctrl+PgUp"}, {"act_first", "Ctrl+Home"}, {"act_last", "Ctrl+End"},
        {"act_stopScan", "Esc"},
    };
    // The row tags are the action names, so a failure names the action.
    for (const auto& row : table)
        QTest::newRow(row.first) << QString::fromLatin1(row.first)
                                 << QString::fromLatin1(row.second);
}

// Each command has its key, and its menu entry shows it.
void TestMainWindow::standardShortcuts()
{
    QFETCH(QString, action);
    QFETCH(QString, keys);
    MainWindow w("english");
    auto* a = w.findChild<QAction*>(action);
    QVERIFY(a);
    QCOMPARE(QKeySequence::listToString(a->shortcuts(), QKeySequence::PortableText), keys);
    // A window-wide context lets the key work anywhere in the window, not only where the action's
    // widget has focus.
    QCOMPARE(a->shortcutContext(), Qt::WindowShortcut);
    bool inMenu = false;
    // The action must belong to at least one QMenu, which is where its key is shown beside the
    // entry.
    for (QWidget* widget : a->associatedWidgets())
        inMenu = inMenu || qobject_cast<QMenu*>(widget);
    QVERIFY2(inMenu, qPrintable(action));
}

// A key taken twice would be ambiguous and do nothing; Esc stops a scan.
void TestMainWindow::noShortcutIsTakenTwice()
{
    MainWindow w("english");
    QMap<QString, QString> owner;
    // Every key sequence of every action is keyed by its portable text. The first owner is kept,
    // so a clash message names both actions.
    for (QAction* a : w.findChildren<QAction*>()) {
        for (const QKeySequence& key : a->shortcuts()) {
            const QString text = key.toString(QKeySequence::PortableText);
            QVERIFY2(!owner.contains(text), qPrintable(text + " taken by " + owner.value(text) +
                                                       " and " + a->objectName()));
            owner.insert(text, a->objectName());
        }
    }
    // Esc belongs to stop scan and to no other action.
    QCOMPARE(owner.value(QStringLiteral("Esc")), QStringLiteral("act_stopScan"));
}

void TestMainWindow::init()
{
    // init runs before each test slot, so settings such as autoSave or cachePath do not leak from
    // one slot into the next.
    removeConfigSection("save");
}

void TestMainWindow::menusHoldTheirEntries()
{
    MainWindow w("english");
    // The top-level menus, in menu-bar order.
    QCOMPARE(entriesOf(w.menuBar()->actions()),
             (QStringList{"menu_file", "menu_scan", "menu_view", "menu_page", "menu_image",
                          "menu_user", "menu_info"}));
    // Each submenu is looked up by object name anywhere in the window. The QMap visits them in key
    // order, which does not affect the checks.
    const QMap<QString, QStringList> menus{
        {"menu_file",
         {"act_open", "act_insert", "-", "act_save", "act_saveAs", "act_Export", "-",
          "act_autoSave", "-", "act_deleteFile", "act_closeFile", "act_closeAll", "-",
          "act_imageInfo", "-", "act_exit"}},
        {"menu_scan",
         {"act_selectDevice", "act_scannerSettings", "-", "act_acquire", "act_acquireSingle",
          "act_acquireInto", "act_stopScan", "-", "act_insertFromScanner"}},
        {"menu_view",
         {"act_fullscreen", "menu_Auto_Image_Size", "-", "act_realSize", "act_zoomIn",
          "act_zoomOut", "-", "act_toolBar", "act_statusBar", "act_thumbnailBar", "-",
          "act_colorInfo"}},
        {"menu_Auto_Image_Size", {"act_fitWindowSize", "act_fitWindowWidth"}},
        {"menu_page",
         {"act_previous", "act_next", "act_first", "act_last", "act_openPageNum", "-",
          "menu_multiPages", "act_sortPages"}},
        {"menu_multiPages", {"act_previousPage", "act_nextPage", "act_firstPage", "act_lastPage"}},
        {"menu_image", {"act_adjust", "menu_Rotate", "act_autoCrop", "act_imageEdit"}},
        {"menu_Rotate", {"act_90Left", "act_90Right", "act_180", "act_multiRotate"}},
        {"menu_user",
         {"act_signIn", "act_passwordChange", "act_signOut", "-", "act_log", "act_device_log",
          "act_driver_log", "-", "act_clrCache", "-", "act_consume", "act_clearRoller"}},
        {"menu_info",
         {"act_feedback", "actionact_update", "act_onlineService", "-", "act_help", "act_about"}},
    };
    for (auto it = menus.cbegin(); it != menus.cend(); ++it) {
        auto* menu = w.findChild<QMenu*>(it.key());
        QVERIFY2(menu, qPrintable(it.key()));
        QCOMPARE(entriesOf(menu->actions()), it.value());
    }
    QVERIFY(w.findChild<QMenu*>("menu_file")->toolTipsVisible());

    QCOMPARE(entriesOf(w.m_thumbMenu->actions()),
             (QStringList{"act_deleteFile", "act_closeFile", "act_closeAll", "act_Export", "-",
                          "act_moveTo", "menu_insertFiles", "-", "act_thumbGrid"}));
    QCOMPARE(entriesOf(w.m_insertMenu->actions()),
             (QStringList{"act_insert", "act_insertFromScanner"}));
    // Multi-column display is checkable and starts unchecked.
    QVERIFY(w.m_actThumbGrid->isCheckable());
    QVERIFY(!w.m_actThumbGrid->isChecked());
}

void TestMainWindow::toolBarOrder()
{
    MainWindow w("english");
    auto* bar = w.findChild<QToolBar*>("toolBar");
    // Two entries are widgets: index 4 is the acquire configuration widget and index 18 is the
    // page-number field. The checks below use those positions, so reordering the tool bar breaks
    // them.
    const QStringList expected{"act_scannerSettings",
                               "act_acquire",
                               "act_acquireIntoTool",
                               "-",
                               "widget",
                               "act_fitWindowWidth",
                               "act_fitWindowSize",
                               "act_zoomIn",
                               "act_zoomOut",
                               "act_realSize",
                               "-",
                               "act_90Left",
                               "act_90Right",
                               "act_imageEdit",
                               "-",
                               "act_previous",
                               "act_next",
                               "act_previousPage",
                               "widget",
                               "act_nextPage",
                               "act_sortPages",
                               "-",
                               "act_help"};
    QCOMPARE(entriesOf(bar->actions()), expected);
    QCOMPARE(bar->widgetForAction(bar->actions().at(4))->objectName(),
             QStringLiteral("m_acquireIntoCfg"));
    QCOMPARE(bar->actions().at(18), w.m_pageNumAction);
    QVERIFY(qobject_cast<XMLineEdit*>(bar->widgetForAction(bar->actions().at(18))));
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

void TestMainWindow::dockStatusBarAndLook()
{
    MainWindow w("english");
    // The default device joins later, through the event loop.
    const QString startText = w.findChild<Widget_StatusBar*>()->statusText();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* dock = w.findChild<QDockWidget*>("dockWidget");
    QCOMPARE(dock->features(), QDockWidget::NoDockWidgetFeatures);
    QCOMPARE(w.dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    QVERIFY(dock->titleBarWidget() && !dock->titleBarWidget()->isVisible());
    // QTRY waits, because the dock reaches its width only after layout runs.
    QTRY_COMPARE(dock->width(), 200);
    QCOMPARE(w.contextMenuPolicy(), Qt::NoContextMenu);

    auto* status = w.findChild<Widget_StatusBar*>();
    QVERIFY(status);
    QCOMPARE(status->parentWidget(), w.statusBar());
    QVERIFY(!w.statusBar()->isSizeGripEnabled());
    QCOMPARE(startText, QStringLiteral("Please go to 'Menu Bar ->Scan' to select a device"));
    QCOMPARE(status->statusColor(), QColor(Qt::black));
    // The window background is a light grey of 230 on every channel.
    QCOMPARE(w.palette().color(QPalette::Window), QColor(230, 230, 230));
}

void TestMainWindow::startStateLeavesOnlyOpeningUsable()
{
    MainWindow w("english");
    QStringList usable;
    // findChildren searches recursively, so submenus are visited on their own. The entries of a
    // menu whose action is disabled are skipped entirely.
    const auto menus = w.menuBar()->findChildren<QMenu*>();
    for (QMenu* menu : menus) {
        if (!menu->menuAction()->isEnabled())
            continue;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && !a->menu() && a->isEnabled() && a->isVisible())
                usable << a->objectName();
    }
    // Both lists are sorted before comparing, so menu order does not matter.
    usable.sort();
    QStringList expected{"act_open", "act_insert", "act_exit", "act_autoSave", "act_selectDevice",
                         "act_toolBar", "act_statusBar", "act_thumbnailBar", "act_colorInfo",
                         "act_signIn", "act_help", "act_about",
                         // the help menu's online commands work (or say why not) at once
                         "act_feedback", "actionact_update", "act_onlineService"};
    expected.sort();
    QCOMPARE(usable, expected);
    QVERIFY(!w.findChild<QMenu*>("menu_multiPages")->menuAction()->isEnabled());
    QVERIFY(!w.m_pageNumAction->isVisible());
    // With nothing shown, the page field reads "0/0", matching the rule's page text for an empty
    // state.
    QCOMPARE(w.m_pageNumEdit->text(), QStringLiteral("0/0"));
    QVERIFY(!w.m_pbtn_push->isVisible());
    QVERIFY(!w.m_actAcquireIntoTool->isEnabled());
    QVERIFY(w.findChild<QAction*>("act_toolBar")->isChecked());
    QVERIFY(w.findChild<QAction*>("act_statusBar")->isChecked());
    QVERIFY(w.findChild<QAction*>("act_thumbnailBar")->isChecked());
    QVERIFY(!w.findChild<QAction*>("act_colorInfo")->isChecked());
    // Consume and clear-roller stay hidden at start, so they are left out of usable even if
    // enabled.
    QVERIFY(!w.findChild<QAction*>("act_consume")->isVisible());
    QVERIFY(!w.findChild<QAction*>("act_clearRoller")->isVisible());
}

void TestMainWindow::refreshAppliesPageField()
{
    MainWindow w("english");
    w.show();
    // The state fields are set directly, with no file loaded, and the slot that reruns the refresh
    // applies them.
    w.m_currIndex = 0;
    w.m_pageCount = 3;
    w.m_currPage = 0;
    w.on_itemSelectingChanged();
    QVERIFY(w.m_pageNumAction->isVisible());
    QCOMPARE(w.m_pageNumEdit->text(), QStringLiteral("1/3"));
    QVERIFY(w.findChild<QMenu*>("menu_multiPages")->menuAction()->isEnabled());
    QVERIFY(w.findChild<QAction*>("act_nextPage")->isEnabled());
    QVERIFY(!w.findChild<QAction*>("act_previousPage")->isEnabled());

    // Scanning and signed-in together check that a scan hides the page field and locks device
    // changes, yet leaves the log and the scan menu usable.
    w.m_scanning = true;
    w.m_signedIn = true;
    w.on_itemSelectingChanged();
    QVERIFY(!w.m_pageNumAction->isVisible());
    QVERIFY(!w.m_acquireIntoCfg->isEnabled());
    // The Scan menu stays open for its stop command; device changes wait.
    QVERIFY(w.findChild<QMenu*>("menu_scan")->menuAction()->isEnabled());
    QVERIFY(!w.findChild<QAction*>("act_selectDevice")->isEnabled());
    QVERIFY(w.findChild<QAction*>("act_log")->isEnabled());
    QVERIFY(!w.findChild<QAction*>("act_signIn")->isEnabled());
    // The flag is reset so the window can close at the end of the slot; closeRefusedWhileScanning
    // shows that close is refused during a scan.
    w.m_scanning = false;
}

// The push button slides the adjustment side bar in; it shows with a page,
// and while the side bar is hidden it sits against the right edge, centred
// vertically, with the side bar just outside.
void TestMainWindow::sideBarButtonKeepsToTheRightEdge()
{
    const QString file = m_dir.filePath("sidebar.png");
    QImage page(40, 60, QImage::Format_RGB32);
    page.fill(Qt::white);
    QVERIFY(page.save(file));
    MainWindow w("english");
    w.show();
    // A return of 0 from addItems is taken as success, and the added file becomes the current one.
    QCOMPARE(w.m_thumb->addItems({file}, true), 0);
    QCOMPARE(w.currentFileName(), file);
    QVERIFY(w.m_pbtn_push->isVisible());
    // For each size, the button is 25 by 50 against the right edge and centred vertically. For
    // example, at 800x600 it sits at x 775, y 275.
    for (const QSize size : {QSize(800, 600), QSize(1000, 700)}) {
        w.resize(size);
        QTRY_COMPARE(w.size(), size);
        QCOMPARE(w.m_pbtn_push->geometry(),
                 QRect(size.width() - 25, size.height() / 2 - 25, 25, 50));
        // The side bar's x equals the window width, so it waits just outside the visible area.
        QCOMPARE(w.m_sideBar->x(), size.width());
    }
    // Removing every item hides the button again. QTRY waits, because the hide may happen later.
    QCOMPARE(w.m_thumb->removeAllItems(0), 0);
    QTRY_VERIFY(!w.m_pbtn_push->isVisible());
}

void TestMainWindow::autoSaveSettingIsRead()
{
    // The setting is written before construction, which is when the window reads it.
    setConfigBool("save", "autoSave", true);
    MainWindow w("english");
    auto* action = w.findChild<QAction*>("act_autoSave");
    QVERIFY(action->isChecked());
    QVERIFY(w.m_autoSave);
    QVERIFY(!action->toolTip().isEmpty());
    // Not signed in, so the device log and password change stay off whatever the auto-save
    // setting.
    QVERIFY(!w.findChild<QAction*>("act_device_log")->isEnabled());
    QVERIFY(!w.findChild<QAction*>("act_passwordChange")->isEnabled());
}

void TestMainWindow::everyActionIsTranslated_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::newRow("english") << ":/translation/Scanner_zh_EN.qm";
    QTest::newRow("chinese") << ":/translation/Scanner_zh_CN.qm";
}

void TestMainWindow::everyActionIsTranslated()
{
    QFETCH(QString, catalogue);
    // The translator is installed application-wide before the window is built, so its texts are
    // translated as it is constructed. It is removed afterwards so later slots are not affected.
    QTranslator translator;
    QVERIFY(translator.load(catalogue));
    QCoreApplication::installTranslator(&translator);
    {
        // The data tag, "english" or "chinese", is passed on as the window's language.
        MainWindow w(QTest::currentDataTag());
        const auto actions = w.findChildren<QAction*>();
        for (QAction* a : actions) {
            const QString name = a->objectName();
            if (!name.startsWith("act"))
                continue;
            // An "act" object whose text is empty or still starts with "act" has no translation.
            QVERIFY2(!a->text().isEmpty() && !a->text().startsWith("act"), qPrintable(name));
        }
        const auto menus = w.findChildren<QMenu*>();
        for (QMenu* m : menus)
            if (m->objectName().startsWith("menu"))
                QVERIFY2(!m->title().startsWith("menu"), qPrintable(m->objectName()));
        QVERIFY(w.windowTitle() != "TalomaScan");
        QVERIFY(w.findChild<QToolBar*>("toolBar")->windowTitle() != "toolBar");
        // Exact strings are checked only for the English catalogue.
        if (QTest::currentDataTag() == QLatin1String("english")) {
            QCOMPARE(w.findChild<QAction*>("act_open")->text(), QStringLiteral("Open..."));
            QCOMPARE(w.findChild<QAction*>("actionact_update")->text(),
                     QStringLiteral("Check for updates..."));
            QCOMPARE(w.findChild<QMenu*>("menu_Rotate")->title(), QStringLiteral("Rotate"));
            QCOMPARE(w.windowTitle(), QStringLiteral("Taloma scanning software"));
            QCOMPARE(w.m_actMoveTo->text(), QStringLiteral("Move to..."));
            QCOMPARE(w.m_insertMenu->title(), QStringLiteral("Insert file"));
            QCOMPARE(w.m_actThumbGrid->text(), QStringLiteral("Multi-column display"));
        }
    }
    QCoreApplication::removeTranslator(&translator);
}

void TestMainWindow::closeRefusedWhileScanning()
{
    const QString cache = m_dir.filePath("scanning/Cache/");
    QVERIFY(QDir().mkpath(cache));
    setCache(cache);
    MainWindow w("english");
    w.show();
    w.m_scanning = true;
    // Asking is switched off, but the refusal still shows a warning, and the flag comes back true,
    // as checked below.
    w.m_askBeforeClosing = false;
    // The answerer replies Ok to the dialog and records its title and text for the checks below.
    ModalDialogAnswerer answer(QMessageBox::Ok);
    QVERIFY(!w.close());
    QVERIFY(answer.answered());
    QCOMPARE(answer.title(), QStringLiteral("Warning"));
    QCOMPARE(answer.text(), QStringLiteral("Device is Running!\nPlease finish scanning first."));
    QVERIFY(w.isVisible());
    QVERIFY(w.m_askBeforeClosing);
    // A refused close leaves the cache folder in place.
    QVERIFY(QFileInfo::exists(cache));
    w.m_scanning = false;
}

void TestMainWindow::closeAsks_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("closed");
    const QString unsaved = "There are pictures that have not been saved.\nAre you sure to close?";
    QTest::newRow("plain, yes") << false << int(QMessageBox::Yes) << "tips"
                                << "Are you sure to close?" << true;
    QTest::newRow("plain, no") << false << int(QMessageBox::No) << "tips"
                               << "Are you sure to close?" << false;
    QTest::newRow("modified, yes")
        << true << int(QMessageBox::Yes) << "Question" << unsaved << true;
    QTest::newRow("modified, no") << true << int(QMessageBox::No) << "Question" << unsaved << false;
}

void TestMainWindow::closeAsks()
{
    QFETCH(bool, modified);
    QFETCH(int, button);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, closed);
    // Each row gets its own cache folder, named by its data tag.
    const QString cache =
        m_dir.filePath(QStringLiteral("ask%1/Cache/").arg(QTest::currentDataTag()));
    // makeFolder returns 0 on success. The extra sub-folder means that removing the cache on close
    // must remove its contents too.
    QCOMPARE(CachePath::makeFolder(cache), 0);
    QVERIFY(QDir().mkpath(cache + "sub"));
    setCache(cache);
    MainWindow w("english");
    w.show();
    w.m_modified = modified;
    ModalDialogAnswerer answer(static_cast<QMessageBox::StandardButton>(button));
    QCOMPARE(w.close(), closed);
    QVERIFY(answer.answered());
    QCOMPARE(answer.title(), title);
    QCOMPARE(answer.text(), text);
    QCOMPARE(w.isVisible(), !closed);
    // The cache folder is gone exactly when the window closed.
    QCOMPARE(QFileInfo::exists(cache), !closed);
}

void TestMainWindow::closeWithUnsavedScanAsksStrongly()
{
    const QString cache = m_dir.filePath("unsaved/Cache/");
    const QString saved = m_dir.filePath("unsaved/saved.png");
    QVERIFY(QDir().mkpath(cache));
    QImage page(40, 60, QImage::Format_RGB32);
    page.fill(Qt::white);
    QVERIFY(page.save(saved));
    QVERIFY(page.save(cache + "scan1.png"));
    setCache(cache);
    MainWindow w("english");
    w.show();
    // m_modified is not set here. The unsaved-pictures question comes from the page under the
    // cache folder being in the list.
    QCOMPARE(w.m_thumb->addItems({saved, cache + "scan1.png"}, false), 0);
    ModalDialogAnswerer answer(QMessageBox::No);
    QVERIFY(!w.close());
    QCOMPARE(answer.title(), QStringLiteral("Question"));
    QVERIFY(answer.text().startsWith("There are pictures that have not been saved."));
    // Answering No keeps the scanned page on disk.
    QVERIFY(QFile::exists(cache + "scan1.png"));
}

void TestMainWindow::closeWithoutAskingRemovesCache()
{
    const QString cache = m_dir.filePath("quiet/Cache/");
    QCOMPARE(CachePath::makeFolder(cache), 0);
    setCache(cache);
    MainWindow w("english");
    w.show();
    // With asking off, close neither asks nor waits, even when modified, and the cache made by
    // makeFolder is removed.
    w.m_askBeforeClosing = false;
    w.m_modified = true;
    QVERIFY(w.close());
    QVERIFY(!QFileInfo::exists(cache));
}

void TestMainWindow::foreignCacheFolderSurvivesClose()
{
    // Unlike the cache folders above, this folder is not created through CachePath::makeFolder,
    // and its file must survive the close.
    const QString folder = m_dir.filePath("MyScans/");
    QVERIFY(QDir().mkpath(folder));
    QFile page(folder + "page.jpg");
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.close();
    setCache(folder);
    MainWindow w("english");
    w.show();
    w.m_askBeforeClosing = false;
    QVERIFY(w.close());
    QVERIFY(QFile::exists(folder + "page.jpg"));
}

void TestMainWindow::startRemovesExpiredLogsAndInstallers()
{
    const QString logs = baseFolder(XMBase_GetLogFilePath);
    const QString config = baseFolder(XMBase_GetConfigPath);
    QVERIFY(QDir().mkpath(logs));
    QVERIFY(QDir().mkpath(config));
    const QDateTime now = QDateTime::currentDateTime();
    // Ages are in days: the log 15 days old is removed and the one 14 days old is kept, so the
    // limit lies between them. The installer is removed at age 0.
    const QList<QPair<QString, int>> files{
        {logs + "old.log", 15}, {logs + "kept.log", 14}, {config + "2.0.exe", 0}};
    for (const auto& f : files) {
        QFile file(f.first);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Backdating the modification time is what makes a file look old to the housekeeping.
        QVERIFY(file.setFileTime(now.addDays(-f.second), QFileDevice::FileModificationTime));
    }
    // The housekeeping runs during construction, so the checks follow it directly, without show().
    MainWindow w("english");
    QVERIFY(!QFile::exists(logs + "old.log"));
    QVERIFY(QFile::exists(logs + "kept.log"));
    QVERIFY(!QFile::exists(config + "2.0.exe"));
    QVERIFY(QFile::exists(configFilePath()));
}

void TestMainWindow::crashHandlerWritesDump()
{
    const QString dump = baseFolder(XMBase_GetLogFilePath) + "crash.dmp";
    // The dump is removed first, so finding it afterwards proves this call wrote it.
    QFile::remove(dump);
    MainWindow w("english");
    // A zeroed int is passed as the first argument. The test checks only that a non-empty dump
    // appears in the log folder.
    int record = 0;
    MainWindow::crashHandler(&record, &w);
    QVERIFY(QFile::exists(dump));
    QVERIFY(QFileInfo(dump).size() > 0);
}

TALOMA_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

// The administrator commands of the main window with the built-in virtual
// scanner: signing in (and the driver with it) and out, changing the
// password, the scanner's logs and roller count, and the cache commands.
#include "AdminPassword.h"
#include "CachePath.h"
#include "ConfigStore.h"
#include "DeviceUser.h"
#include "MainWindow.h"
#include "ModalDialogAnswerer.h"
#include "TestMain.h"
#include "XMBase.h"
#include "XMImgThumb.h"
#include "XMTwain.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

using Step = ModalDialogAnswerer::Step;

// init stores this string as the virtual scanner's password, and it is also the administrator
// password that every sign-in types.
const QString kPassword = QStringLiteral("razedurizu");

// Presses a button of the dialog once the answerer has returned, so a
// message box the button opens is answered by the next step.
Step clickLater(const char* button, std::function<void(QWidget*)> fill = {})
{
    const QString name = QString::fromLatin1(button);
    return Step::custom([name, fill](QWidget* dialog) {
        auto* target = dialog->findChild<QPushButton*>(name);
        // Returns false without running fill when the dialog has no button of that name.
        if (!target)
            return false;
        if (fill)
            fill(dialog);
        QTimer::singleShot(0, target, &QPushButton::click);
        return true;
    });
}

// Types into the sign-in dialog and presses Sign In.
Step typeAndSignIn(const QString& password)
{
    return clickLater("btn_signIn", [password](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("lineEdit")->setText(password);
    });
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // Gives an empty array when the file cannot be opened, so any contains() check on a missing
    // file fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Registers itself as the handler for file URLs, so a local file the window asks QDesktopServices
// to open is recorded in urls and not launched. The destructor removes the handler again, which
// ties the catching to the object's scope.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

} // namespace

class TestMainWindowAdmin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void signInSignsTheDriverIn();
    void wrongPasswordThenCancel();
    void signOutOnlyOnYes();
    void changePassword();
    void scannerLogs_data();
    void scannerLogs();
    void clearRoller_data();
    void clearRoller();
    void clearCacheClosesOnlyCachedPages();
    void closeKeepsAForeignCacheFolder();

private:
    bool openWindow();
    void signIn();
    QString driverLog();
    bool enabled(const char* action) const
    {
        // Finds the action by object name and returns whether it is enabled; the lookup gives null
        // for a name with no matching action.
        return m_window->findChild<QAction*>(QString::fromLatin1(action))->isEnabled();
    }

    QTemporaryDir m_saneConfig;
    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;
};

void TestMainWindowAdmin::initTestCase()
{
    // No SANE back-end: the virtual scanner is the default device at once.
    QVERIFY(m_saneConfig.isValid() && m_dir.isValid());
    QFile dll(m_saneConfig.filePath("dll.conf"));
    QVERIFY(dll.open(QIODevice::WriteOnly));
    dll.close();
    // The variable points SANE at the empty dll.conf. It is set here, before any test creates a
    // window.
    qputenv("SANE_CONFIG_DIR", m_saneConfig.path().toUtf8());
}

void TestMainWindowAdmin::init()
{
    removeConfigSection("login");
    removeConfigSection("save");
    // The login and save sections are cleared, and the virtual password is reset to kPassword, so
    // each test starts signed out with the known password.
    setConfigString("device", "virtualPassword", kPassword);
}

void TestMainWindowAdmin::cleanup()
{
    if (m_window) {
        // Turns off the close confirmation so that close() opens no dialog that no answerer is
        // waiting for.
        m_window->m_askBeforeClosing = false;
        m_window->close();
        m_window.reset();
    }
}

bool TestMainWindowAdmin::openWindow()
{
    m_window = std::make_unique<MainWindow>(QStringLiteral("english"));
    m_window->show();
    // Polls for up to 20 seconds until the window has a device, and returns false if none appears.
    return QTest::qWaitFor([this] { return m_window->device() != nullptr; }, 20000);
}

void TestMainWindowAdmin::signIn()
{
    // A single step types kPassword into the sign-in dialog and presses Sign In.
    ModalDialogAnswerer answer(QVector<Step>{typeAndSignIn(kPassword)});
    m_window->on_act_signIn_triggered();
    QVERIFY(m_window->m_signedIn);
}

// The driver's own log, which records its user signing in and out.
QString TestMainWindowAdmin::driverLog()
{
    // The static counter gives every call a new file name, so a log from an earlier call is never
    // read again.
    static int written = 0;
    const QString file = m_dir.filePath(QStringLiteral("driver-%1.txt").arg(++written));
    // On failure it returns a placeholder that contains neither the signed-in nor the signed-out
    // phrase.
    if (XMTwain_GetDSDriverLog(m_window->device()->handle(), file.toLocal8Bit().constData()) !=
        XM_OK)
        return QStringLiteral("<not written>");
    return QString::fromUtf8(readFile(file));
}

void TestMainWindowAdmin::signInSignsTheDriverIn()
{
    // Stores the scrambled form of the password before the window opens, so the sign-in below
    // finds it in that form.
    setConfigString("login", "password", AdminPassword::scramble(kPassword));
    QVERIFY(openWindow());
    QVERIFY(enabled("act_signIn"));
    QVERIFY(!enabled("act_signOut"));
    QVERIFY(!enabled("act_passwordChange"));
    QVERIFY(!enabled("act_driver_log"));
    signIn();
    QVERIFY(!enabled("act_signIn"));
    // Signing in enables every administrator action in this list.
    for (const char* action : {"act_signOut", "act_passwordChange", "act_log", "act_clrCache",
                               "act_device_log", "act_driver_log"})
        QVERIFY2(enabled(action), action);
    QVERIFY(driverLog().contains("user signed in"));
    // The old reversible form is gone, a hash took its place.
    QVERIFY(AdminPassword::isHashed());
    QCOMPARE(getConfigString("login", "password", QString()), QString());
    // The password appears in no log of the program.
    XMBase_FlushInfo();
    // The buffer receives the program's log folder, and every file in that folder is searched for
    // the password.
    char folder[4096] = {};
    XMBase_GetLogFilePath(folder, sizeof folder);
    for (const QFileInfo& log : QDir(QString::fromLocal8Bit(folder)).entryInfoList(QDir::Files))
        QVERIFY2(!readFile(log.absoluteFilePath()).contains(kPassword.toUtf8()),
                 qPrintable(log.fileName()));
    // Nor in the settings, apart from the virtual scanner's own setting.
    const QByteArray settings = readFile(configFilePath());
    // The password appears exactly once in the settings file, as the virtualPassword value.
    QCOMPARE(settings.count(kPassword.toUtf8()), 1);
    QVERIFY(settings.contains("virtualPassword=" + kPassword.toUtf8()));
}

void TestMainWindowAdmin::wrongPasswordThenCancel()
{
    QVERIFY(openWindow());
    ModalDialogAnswerer answers(
        QVector<Step>{typeAndSignIn("wrong_one"), Step(QMessageBox::Ok), Step("btn_cancel")});
    m_window->on_act_signIn_triggered();
    QCOMPARE(answers.waiting(), 0);
    QCOMPARE(answers.seen().at(1),
             QStringLiteral("Warning: Password incorrect. Please try again."));
    QVERIFY(!m_window->m_signedIn);
    QVERIFY(enabled("act_signIn"));
    QVERIFY(!driverLog().contains("user signed in"));
    QVERIFY(!AdminPassword::isHashed()); // nothing changes on a failed sign-in
}

void TestMainWindowAdmin::signOutOnlyOnYes()
{
    QVERIFY(openWindow());
    signIn();
    {
        // Answering No keeps the administrator signed in, and the driver log records no sign-out.
        ModalDialogAnswerer answer(QMessageBox::No);
        m_window->on_act_signOut_triggered();
        QCOMPARE(answer.text(), QStringLiteral("Sure to sign out administrator account?"));
    }
    QVERIFY(m_window->m_signedIn);
    QVERIFY(!driverLog().contains("user signed out"));
    {
        ModalDialogAnswerer answer(QMessageBox::Yes);
        m_window->on_act_signOut_triggered();
    }
    QVERIFY(!m_window->m_signedIn);
    QVERIFY(driverLog().contains("user signed out"));
    QVERIFY(enabled("act_signIn"));
    QVERIFY(!enabled("act_log"));
}

void TestMainWindowAdmin::changePassword()
{
    QVERIFY(openWindow());
    {
        // NoDialog expects the command to open nothing while the administrator is signed out.
        ModalDialogAnswerer none(ModalDialogAnswerer::NoDialog);
        m_window->on_act_passwordChange_triggered(); // signed out: nothing
    }
    signIn();
    ModalDialogAnswerer answer(QVector<Step>{clickLater("btn_ok", [](QWidget* dialog) {
        // The dialog is given the old password, then the new one twice, and OK is pressed after
        // the answerer returns.
        dialog->findChild<QLineEdit*>("lineEdit_oldPassword")->setText(kPassword);
        dialog->findChild<QLineEdit*>("lineEdit_newPassword")->setText("N3w_pass_word");
        dialog->findChild<QLineEdit*>("lineEdit_confirmPassword")->setText("N3w_pass_word");
    })});
    m_window->on_act_passwordChange_triggered();
    QVERIFY(answer.answered());
    QVERIFY(AdminPassword::matches("N3w_pass_word"));
    QVERIFY(!AdminPassword::matches(kPassword));
    // The new password is not kept in plain text in the settings.
    QVERIFY(!readFile(configFilePath()).contains("N3w_pass_word"));
}

void TestMainWindowAdmin::scannerLogs_data()
{
    QTest::addColumn<bool>("driver");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("device log") << false << false;
    QTest::newRow("driver log") << true << false;
    QTest::newRow("device log, cancelled") << false << true;
}

void TestMainWindowAdmin::scannerLogs()
{
    QFETCH(bool, driver);
    QFETCH(bool, cancel);
    QVERIFY(openWindow());
    signIn();
    const QString target = m_dir.filePath(QStringLiteral("%1.txt").arg(QTest::currentDataTag()));
    UrlCatcher catcher;
    {
        // The step either cancels the dialog or answers it with the target path.
        ModalDialogAnswerer answer(
            QVector<Step>{cancel ? Step(QMessageBox::Cancel) : Step(target)});
        if (driver)
            m_window->on_act_driver_log_triggered();
        else
            m_window->on_act_device_log_triggered();
        QCOMPARE(answer.waiting(), 0);
    }
    if (cancel) {
        QVERIFY(catcher.urls.isEmpty());
        QVERIFY(!QFile::exists(target));
        return;
    }
    // A successful save opens exactly one URL, the saved file.
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(target)});
    QVERIFY(QFile::exists(target));
    if (driver)
        QVERIFY(readFile(target).contains("user signed in"));
}

void TestMainWindowAdmin::clearRoller_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(QMessageBox::Yes);
    QTest::newRow("no") << int(QMessageBox::No);
}

void TestMainWindowAdmin::clearRoller()
{
    QFETCH(int, answer);
    QVERIFY(openWindow());
    signIn();
    QVector<Step> steps{QMessageBox::StandardButton(answer)};
    // After Yes the program shows a tip message that needs OK. After No the confirmation is the
    // only dialog.
    if (answer == QMessageBox::Yes)
        steps << Step(QMessageBox::Ok);
    ModalDialogAnswerer answers(steps);
    m_window->on_act_clearRoller_triggered();
    QCOMPARE(answers.waiting(), 0);
    QCOMPARE(answers.seen().first(),
             QStringLiteral("confirm operation: are you sure to clear the roller count?"));
    if (answer == QMessageBox::Yes) {
        QCOMPARE(answers.seen().last(),
                 QStringLiteral("tips: Roller scanned count has been set to 0."));
        int64_t pages = -1;
        // The count is read back from the device and must now be 0.
        QCOMPARE(XMTwain_GetDSRollerCount(m_window->device()->handle(), &pages), 0);
        QCOMPARE(pages, int64_t(0));
    } else {
        QCOMPARE(answers.seen().size(), 1);
    }
}

void TestMainWindowAdmin::clearCacheClosesOnlyCachedPages()
{
    const QString cache = m_dir.filePath("pages/Cache/");
    // The cache folder is named Cache and holds one of the two pages, while the other page lives
    // outside it.
    QCOMPARE(CachePath::makeFolder(cache), 0);
    setCachePath(cache);
    QImage page(40, 30, QImage::Format_RGB888);
    page.fill(Qt::gray);
    const QString cached = cache + "scan1.png";
    const QString own = m_dir.filePath("own.png");
    QVERIFY(page.save(cached) && page.save(own));
    QVERIFY(openWindow());
    auto* thumb = m_window->findChild<XMImgThumb*>();
    // Both files are inserted at index 0, and itemFiles is polled until both show.
    QCOMPARE(thumb->insertItems({cached, own}, 0, true, true), 0);
    QTRY_COMPARE(m_window->itemFiles(), (QStringList{cached, own}));
    signIn();
    // The steps are: press clear in the cache dialog, Yes to confirm, OK on the result message,
    // then cancel to close the cache dialog.
    ModalDialogAnswerer answers(QVector<Step>{clickLater("btn_clr"), Step(QMessageBox::Yes),
                                              Step(QMessageBox::Ok), Step("pbtn_cancel")});
    m_window->on_act_clrCache_triggered();
    QCOMPARE(answers.waiting(), 0);
    // Only the cached page is closed, the cache folder is deleted, and the page outside it stays
    // open with its file kept.
    QTRY_COMPARE(m_window->itemFiles(), QStringList{own});
    QVERIFY(!QFileInfo::exists(cache));
    QVERIFY(QFile::exists(own));
}

// A cache path the operator pointed at their own folder that happens to be
// named "Cache": closing the window leaves it and its files alone.
void TestMainWindowAdmin::closeKeepsAForeignCacheFolder()
{
    const QString folder = m_dir.filePath("Mine/Cache/");
    QVERIFY(QDir().mkpath(folder));
    QFile own(folder + "letter.jpg");
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.close();
    setCachePath(folder);
    QVERIFY(openWindow());
    // Closes without the confirmation so the test needs no answerer.
    m_window->m_askBeforeClosing = false;
    QVERIFY(m_window->close());
    QVERIFY(QFile::exists(folder + "letter.jpg"));
}

TALOMA_TEST_MAIN(TestMainWindowAdmin)
#include "tst_mainwindowadmin.moc"

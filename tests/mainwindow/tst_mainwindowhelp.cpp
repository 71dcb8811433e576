// The help menu of the main window with a stand-in service library and the
// built-in virtual scanner: feedback, the help manual and the about box.
#include "ConfigStore.h"
#include "MainWindow.h"
#include "ModalDialogAnswerer.h"
#include "ServiceLibrary.h"
#include "TestMain.h"
#include "XMBase.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

using Step = ModalDialogAnswerer::Step;

// Fills the feedback form and presses submit once the answerer has returned,
// so the message box that follows is answered by the next step.
Step fillAndSubmit(const QString& comments, const QString& contact)
{
    // Any dialog without pbtn_submit makes the step return false and wait, so only the feedback
    // form is filled.
    return Step::custom([comments, contact](QWidget* dialog) {
        auto* submit = dialog->findChild<QPushButton*>("pbtn_submit");
        if (!submit)
            return false;
        dialog->findChild<QTextEdit*>("textEdit")->setPlainText(comments);
        dialog->findChild<QLineEdit*>("lineEdit")->setText(contact);
        QTimer::singleShot(0, submit, &QPushButton::click);
        return true;
    });
}

// While an instance lives, file URLs given to QDesktopServices::openUrl land in urls instead of
// being opened; the handler is set in the constructor and removed in the destructor, so the
// object's scope bounds the catch.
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

// Presses a button of the dialog once the answerer has returned.
// OK on the message box that ends a download, never on the download dialog
// itself (an OK step accepts a plain dialog, which would end the download
// early when the dialog is still up at the answerer's poll).
Step okOnMessageBox()
{
    return Step::custom([](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        // A widget that is not a message box, or a box with no OK button, makes the step return
        // false and wait for the next poll.
        QAbstractButton* ok = box ? box->button(QMessageBox::Ok) : nullptr;
        if (!ok)
            return false;
        ok->click();
        return true;
    });
}

Step clickLater(const char* button)
{
    const QString name = QString::fromLatin1(button);
    return Step::custom([name](QWidget* dialog) {
        auto* target = dialog->findChild<QPushButton*>(name);
        // A hidden button counts as not found, so a step for pbtn_upgrade waits until the dialog
        // shows that button; the click is deferred until the step has returned.
        if (!target || !target->isVisible())
            return false;
        QTimer::singleShot(0, target, &QPushButton::click);
        return true;
    });
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // True only when the file opened and every byte of content was written.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The ar archive header followed by 50000 bytes of 'd'; its hashes are offered by offerVersion and
// the download copy must equal it byte for byte.
const QByteArray kPackage = QByteArray("!<arch>\n") + QByteArray(50000, 'd');

// The about box text is expected to begin with this line; PROJECT_VERSION_TEXT is joined at
// compile time, so it must expand to a string literal.
const QString kVersionLine =
    QStringLiteral("<p><b>TalomaScan</b></p><p>Version: " PROJECT_VERSION_TEXT "</p>");

} // namespace

class TestMainWindowHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void feedbackIsPostedThroughTheService();
    void aboutNamesVersionAndDriver();
    void aboutWithoutScannerPrompts();
    void helpOpensTheManualOrWarns();
    void upgradeWithoutVersions();
    void upgradeWhenLatestOffersNothing();
    void upgradeDownloadsChecksAndLaunches();
    void upgradeReusesAMatchingPackage();
    void upgradeRemovesADamagedPackage();
    void upgradeStoppedStartsNothing();
    void upgradeProgramMissing();
    void upgradeAsksAboutUnsavedPages();
    void onlineServiceSettings();

private:
    bool openWindow();
    QStringList recorded() const;
    void offerVersion(const QByteArray& md5);
    QString package() const;
    QStringList launched() const;
    QTemporaryDir m_upgradeProgram;

    // Holds only an empty dll.conf for SANE_CONFIG_DIR.
    QTemporaryDir m_saneConfig;
    // Scratch folder for the call record, the source package, launched.txt and the upgrade
    // program's TMPDIR.
    QTemporaryDir m_dir;
    // Path of the record file, which recorded() reads back as one call per line.
    QString m_record;
    std::unique_ptr<MainWindow> m_window;
};

void TestMainWindowHelp::initTestCase()
{
    // No SANE back-end: the virtual scanner is the default device at once.
    QVERIFY(m_saneConfig.isValid() && m_dir.isValid());
    QFile dll(m_saneConfig.filePath("dll.conf"));
    QVERIFY(dll.open(QIODevice::WriteOnly));
    dll.close();
    // Set before any window is made, so the scanner setup in openWindow finds no back-end listed.
    qputenv("SANE_CONFIG_DIR", m_saneConfig.path().toUtf8());
}

void TestMainWindowHelp::init()
{
    m_record = m_dir.filePath(QStringLiteral("calls.txt"));
    // Removed for each test so recorded() sees only the calls of the current test.
    QFile::remove(m_record);
    qputenv("TALOMA_STUB_RECORD", QFile::encodeName(m_record));
    // The upgrade program's private folders go where the test cleans up.
    qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    // Each test starts with no offered versions, no download step delay and current version 1.0.0;
    // tests change these before calling openWindow.
    qunsetenv("TALOMA_STUB_VERSIONS");
    qunsetenv("TALOMA_STUB_STEP_MS");
    qputenv("TALOMA_STUB_CURRENT", "1.0.0");
    const QString source = m_dir.filePath("source.deb");
    QVERIFY(writeFile(source, kPackage));
    // Downloads are served from this copy of kPackage, so a finished download equals kPackage.
    qputenv("TALOMA_STUB_DOWNLOAD_FROM", QFile::encodeName(source));
    // A package left from an earlier test would otherwise be found as already present.
    QFile::remove(package());
    // A stand-in upgrade program that writes down its arguments.
    const QString program = m_upgradeProgram.filePath("XMUpgradeApp");
    // The script writes each argument on its own line into the file named by
    // TALOMA_UPGRADE_RECORD, which launched() splits back into a list.
    QVERIFY(writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$TALOMA_UPGRADE_RECORD\"\n"));
    // Owner execute permission lets the window start the script.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::remove(m_dir.filePath("launched.txt"));
    qputenv("TALOMA_UPGRADE_RECORD", QFile::encodeName(m_dir.filePath("launched.txt")));
}

void TestMainWindowHelp::offerVersion(const QByteArray& md5)
{
    // Only the MD5 varies between tests; the SHA-256 is always that of kPackage.
    const QByteArray sha = QCryptographicHash::hash(kPackage, QCryptographicHash::Sha256).toHex();
    // Entries are split by ';' and fields by '|': version 2.0.1 with its notes, URL, the given MD5
    // and kPackage's SHA-256, then an older 1.5.0 entry.
    qputenv("TALOMA_STUB_VERSIONS", "2.0.1|Faster scanning|https://e.org/dl/talomascan.deb|" + md5 +
                                        "|" + sha + ";1.5.0||https://e.org/old.deb|00|");
}

QString TestMainWindowHelp::package() const
{
    // XMBase_GetConfigPath fills a C buffer; it starts zeroed so the string ends inside the 4096
    // bytes.
    char folder[4096] = {};
    XMBase_GetConfigPath(folder, sizeof folder);
    // The folder is made so tests can write a package there themselves.
    QDir().mkpath(QString::fromLocal8Bit(folder));
    return QString::fromLocal8Bit(folder) + "2.0.1.deb";
}

QStringList TestMainWindowHelp::launched() const
{
    // Empty when the upgrade program never ran, since a missing file reads as nothing and empty
    // parts are skipped.
    return QString::fromUtf8(readFile(m_dir.filePath("launched.txt")))
        .split('\n', Qt::SkipEmptyParts);
}

void TestMainWindowHelp::cleanup()
{
    if (m_window) {
        // Turned off before close() so the window shuts without asking about unsaved pages with no
        // answerer present.
        m_window->m_askBeforeClosing = false;
        m_window->close();
        m_window.reset();
    }
}

bool TestMainWindowHelp::openWindow()
{
    m_window = std::make_unique<MainWindow>(QStringLiteral("english"));
    // The stub service library replaces the window's own, so service calls are written to the
    // record file.
    m_window->m_service = std::make_unique<ServiceLibrary>(UPGRADE_SERVICE_STUB_DIR);
    m_window->m_upgradeProgramFolder = m_upgradeProgram.path();
    m_window->m_serviceFolder = UPGRADE_SERVICE_STUB_DIR;
    m_window->show();
    // True only when the stub loaded and a device, the virtual scanner, appeared within 20
    // seconds.
    return m_window->m_service->isLoaded() &&
           QTest::qWaitFor([this] { return m_window->device() != nullptr; }, 20000);
}

QStringList TestMainWindowHelp::recorded() const
{
    QFile f(m_record);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A missing record gives an empty list; otherwise one entry per call with empty lines dropped.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestMainWindowHelp::feedbackIsPostedThroughTheService()
{
    QVERIFY(openWindow());
    auto* action = m_window->findChild<QAction*>("act_feedback");
    QVERIFY(action->isVisible() && action->isEnabled());
    ModalDialogAnswerer answers(QVector<Step>{
        fillAndSubmit("Double feed on thin paper", "ops@example.org"), Step(QMessageBox::Ok)});
    action->trigger();
    // Zero waiting steps means both the form step and the OK step were used.
    QCOMPARE(answers.waiting(), 0);
    QCOMPARE(answers.seen().last(), QStringLiteral("tip: submit succeed."));
    // The stub writes the call name and fixed fields, with the comments and contact text in
    // brackets.
    QCOMPARE(recorded(), QStringList{"PostUserFeedback Scanner Taloma feedback [Double feed on "
                                     "thin paper] [ops@example.org]"});
}

void TestMainWindowHelp::aboutNamesVersionAndDriver()
{
    QVERIFY(openWindow());
    ModalDialogAnswerer answer(QMessageBox::Ok);
    m_window->findChild<QAction*>("act_about")->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(answer.title(), QStringLiteral("about TalomaScan"));
    // With a device held, the DriverVer paragraph follows the version line directly.
    QVERIFY2(answer.text().startsWith(kVersionLine + "<p>DriverVer: "), qPrintable(answer.text()));
    QVERIFY(answer.text().contains("<p>Vendor: "));
    QVERIFY(!answer.text().contains("select a device"));
}

void TestMainWindowHelp::aboutWithoutScannerPrompts()
{
    QVERIFY(openWindow());
    // Dropping the virtual scanner leaves the about box with no driver to name.
    m_window->releaseDevice();
    ModalDialogAnswerer answer(QMessageBox::Ok);
    m_window->findChild<QAction*>("act_about")->trigger();
    QCOMPARE(answer.text(), kVersionLine + "<p>Please go to 'Menu Bar ->Scan' to select a "
                                           "device</p>");
}

void TestMainWindowHelp::helpOpensTheManualOrWarns()
{
    QVERIFY(openWindow());
    const QString manual =
        QDir(QCoreApplication::applicationDirPath()).filePath("TalomaScan_App_Help_manual.pdf");
    // The manual must be absent so the first trigger warns instead of opening it.
    QVERIFY(!QFile::exists(manual));
    UrlCatcher catcher;
    {
        ModalDialogAnswerer answer(QMessageBox::Ok);
        m_window->findChild<QAction*>("act_help")->trigger();
        QCOMPARE(answer.seen(),
                 QStringList{"Error: Document missing! It would be deleted or renamed."});
    }
    QFile file(manual);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // With the file present, the action hands its file URL to QDesktopServices, where UrlCatcher
    // takes it.
    m_window->findChild<QAction*>("act_help")->trigger();
    // Removed before the comparison so a failing check still leaves no file next to the
    // application.
    QFile::remove(manual);
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(manual)});
}

void TestMainWindowHelp::upgradeWithoutVersions()
{
    QVERIFY(openWindow());
    auto* action = m_window->findChild<QAction*>("actionact_update");
    QVERIFY(action->isVisible() && action->isEnabled());
    ModalDialogAnswerer answer(QMessageBox::Ok);
    action->trigger();
    // With TALOMA_STUB_VERSIONS unset, only this tip box appears.
    QCOMPARE(answer.seen(), QStringList{"tip: Other versions not available"});
}

void TestMainWindowHelp::upgradeWhenLatestOffersNothing()
{
    offerVersion("00");
    // The current version equals the newest offered one, so the dialog opens without an upgrade
    // button and no download starts.
    qputenv("TALOMA_STUB_CURRENT", "2.0.1");
    QVERIFY(openWindow());
    bool buttonShown = true;
    ModalDialogAnswerer answer(QVector<Step>{Step::custom([&buttonShown](QWidget* dialog) {
        buttonShown = dialog->findChild<QPushButton*>("pbtn_upgrade")->isVisible();
        // The visibility is read first; the reject is deferred so the dialog closes after the step
        // returns.
        QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->reject(); });
        return true;
    })});
    m_window->on_actionact_update_triggered();
    QCOMPARE(answer.seen(), QStringList{"Dialog_upgrade"});
    QVERIFY(!buttonShown);
    QVERIFY(recorded().contains("ReleaseVersionList 2"));
    // Rejecting the dialog must not have started any download.
    QVERIFY(!recorded().join('\n').contains("HttpDownload"));
}

void TestMainWindowHelp::upgradeDownloadsChecksAndLaunches()
{
    // The offered MD5 matches kPackage, so the downloaded copy passes its check.
    offerVersion(QCryptographicHash::hash(kPackage, QCryptographicHash::Md5).toHex());
    QVERIFY(openWindow());
    ModalDialogAnswerer answer(QVector<Step>{clickLater("pbtn_upgrade")});
    // An empty rule keeps the answerer off the download dialog, which closes itself once the copy
    // is done.
    answer.setRule([](QWidget*) { return QString(); }); // the download ends by itself
    m_window->on_actionact_update_triggered();
    QCOMPARE(readFile(package()), kPackage);
    QVERIFY(recorded().contains("HttpDownload https://e.org/dl/talomascan.deb"));
    QVERIFY(recorded().contains("ReleaseVersionList 2"));
    // The window is hidden once the upgrade program has been started.
    QVERIFY(!m_window->isVisible());
    // The script runs as a separate process, so launched.txt is polled until it shows the
    // arguments in this order.
    QTRY_COMPARE(launched(),
                 (QStringList{"-appName=Scanner", "-oemName=Taloma", "-pkgpath=" + package(),
                              "-type=upgrade", "-language=english"}));
}

void TestMainWindowHelp::upgradeReusesAMatchingPackage()
{
    offerVersion(QCryptographicHash::hash(kPackage, QCryptographicHash::Md5).toHex());
    QVERIFY(openWindow()); // the window clears old packages as it starts
    // A package whose MD5 matches is used as it is, so no HttpDownload call is recorded.
    QVERIFY(writeFile(package(), kPackage));
    ModalDialogAnswerer answer(QVector<Step>{clickLater("pbtn_upgrade")});
    m_window->on_actionact_update_triggered();
    QCOMPARE(answer.seen(), QStringList{"Dialog_upgrade"});
    QVERIFY2(!recorded().join('\n').contains("HttpDownload"), qPrintable(recorded().join('\n')));
    QTRY_VERIFY(launched().contains("-pkgpath=" + package()));
}

void TestMainWindowHelp::upgradeRemovesADamagedPackage()
{
    // An MD5 of 32 'f' digits matches neither the stale file nor the fresh download, so the check
    // fails after downloading.
    offerVersion(QByteArray(32, 'f'));
    QVERIFY(openWindow());
    QVERIFY(writeFile(package(), "stale"));
    ModalDialogAnswerer answer(QVector<Step>{clickLater("pbtn_upgrade"), okOnMessageBox()});
    answer.setRule([](QWidget*) { return QString(); });
    m_window->on_actionact_update_triggered();
    QCOMPARE(answer.seen().last(),
             QStringLiteral("error: The downloaded upgrade package is damaged and was removed."));
    QVERIFY(recorded().contains("HttpDownload https://e.org/dl/talomascan.deb"));
    QVERIFY(!QFile::exists(package()));
    QVERIFY(m_window->isVisible());
    // The wait gives a wrongly started program time to write launched.txt before it is checked.
    QTest::qWait(200);
    QVERIFY(launched().isEmpty());
}

void TestMainWindowHelp::upgradeStoppedStartsNothing()
{
    offerVersion(QCryptographicHash::hash(kPackage, QCryptographicHash::Md5).toHex());
    // Each download step takes 150 ms, so the stop button can be pressed while the bar is moving.
    qputenv("TALOMA_STUB_STEP_MS", "150");
    QVERIFY(openWindow());
    ModalDialogAnswerer answer(QVector<Step>{clickLater("pbtn_upgrade")});
    // Stop once the bar has moved, as the operator would.
    answer.setRule([](QWidget* dialog) {
        auto* bar = dialog->findChild<QProgressBar*>("progressBar");
        // Until progressBar leaves 0 the rule does nothing; then it presses pushButton on the
        // download dialog.
        if (!bar || bar->value() == 0)
            return QString();
        dialog->findChild<QPushButton*>("pushButton")->click();
        return QStringLiteral("stopped");
    });
    m_window->on_actionact_update_triggered();
    QVERIFY(answer.seen().contains("stopped"));
    QVERIFY(!QFile::exists(package()));
    // Neither the package nor its partial .part file may remain after stopping.
    QVERIFY(!QFile::exists(package() + ".part"));
    QVERIFY(m_window->isVisible());
    QVERIFY(launched().isEmpty());
}

void TestMainWindowHelp::upgradeProgramMissing()
{
    offerVersion(QCryptographicHash::hash(kPackage, QCryptographicHash::Md5).toHex());
    QVERIFY(openWindow()); // the window clears old packages as it starts
    QVERIFY(writeFile(package(), kPackage));
    // The matching package skips the download, and the missing folder makes starting the program
    // fail.
    m_window->m_upgradeProgramFolder = m_dir.filePath("nowhere");
    ModalDialogAnswerer answer(QVector<Step>{clickLater("pbtn_upgrade"), Step(QMessageBox::Ok)});
    m_window->on_actionact_update_triggered();
    QCOMPARE(answer.seen().last(), QStringLiteral("error: start failed!"));
    QVERIFY(m_window->isVisible());
}

void TestMainWindowHelp::upgradeAsksAboutUnsavedPages()
{
    offerVersion(QCryptographicHash::hash(kPackage, QCryptographicHash::Md5).toHex());
    QVERIFY(openWindow());
    QVERIFY(writeFile(package(), kPackage));
    // Unsaved pages make the upgrade ask before closing the window; the No step declines.
    m_window->m_modified = true;
    ModalDialogAnswerer answer(QVector<Step>{clickLater("pbtn_upgrade"), Step(QMessageBox::No)});
    m_window->on_actionact_update_triggered();
    QCOMPARE(answer.seen().last(),
             QStringLiteral("Question: There are pictures that have not been saved.\nAre you "
                            "sure to close?"));
    QVERIFY(m_window->isVisible());
    QTest::qWait(200);
    QVERIFY(launched().isEmpty());
    // The package stays for the next attempt.
    QVERIFY(QFile::exists(package()));
    // Cleared again so the window can close at cleanup.
    m_window->m_modified = false;
}

void TestMainWindowHelp::onlineServiceSettings()
{
    // Without a stored service section, the dialog starts with consent unticked.
    removeConfigSection("service");
    QVERIFY(openWindow());
    auto* action = m_window->findChild<QAction*>("act_onlineService");
    QVERIFY(action->isVisible() && action->isEnabled());
    const auto fill = [](const QString& address) {
        return Step::custom([address](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>("lineEdit_address");
            if (!edit)
                return false;
            // Consent is off until the operator gives it.
            if (dialog->findChild<QCheckBox*>("cbtn_usageConsent")->isChecked())
                return false;
            edit->setText(address);
            dialog->findChild<QCheckBox*>("cbtn_usageConsent")->setChecked(true);
            QTimer::singleShot(0, dialog->findChild<QPushButton*>("pbtn_ok"), &QPushButton::click);
            return true;
        });
    };
    // A bad address is refused and nothing is stored; a good one is stored.
    ModalDialogAnswerer answers(QVector<Step>{
        fill("ftp://example.org"), Step(QMessageBox::Ok), Step::custom([](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>("lineEdit_address");
            if (!edit)
                return false;
            // The surrounding spaces are trimmed before storing, as the comparison below shows.
            edit->setText(" https://service.example.org/api ");
            QTimer::singleShot(0, dialog->findChild<QPushButton*>("pbtn_ok"), &QPushButton::click);
            return true;
        })});
    action->trigger();
    QCOMPARE(answers.waiting(), 0);
    // Entry 0 is the first dialog; entry 1 is the warning box.
    QVERIFY(answers.seen().at(1).startsWith("Warning: The service address must be"));
    QCOMPARE(getConfigString("service", "address", "none"),
             QStringLiteral("https://service.example.org/api"));
    QCOMPARE(getConfigBool("service", "usage_consent", false), true);
    // The library was started again with the new settings.
    QVERIFY(m_window->m_service->isLoaded());
}

TALOMA_TEST_MAIN(TestMainWindowHelp)
#include "tst_mainwindowhelp.moc"

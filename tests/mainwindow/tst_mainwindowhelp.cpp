// The help menu of the main window with a stand-in service library and the
// built-in virtual scanner: feedback, the help manual and the about box.
#include "MainWindow.h"
#include "ModalDialogAnswerer.h"
#include "ServiceLibrary.h"
#include "TestMain.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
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

private:
    bool openWindow();
    QStringList recorded() const;

    QTemporaryDir m_saneConfig;
    QTemporaryDir m_dir;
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
    qputenv("SANE_CONFIG_DIR", m_saneConfig.path().toUtf8());
}

void TestMainWindowHelp::init()
{
    m_record = m_dir.filePath(QStringLiteral("calls.txt"));
    QFile::remove(m_record);
    qputenv("TALOMA_STUB_RECORD", QFile::encodeName(m_record));
}

void TestMainWindowHelp::cleanup()
{
    if (m_window) {
        m_window->m_askBeforeClosing = false;
        m_window->close();
        m_window.reset();
    }
}

bool TestMainWindowHelp::openWindow()
{
    m_window = std::make_unique<MainWindow>(QStringLiteral("english"));
    m_window->m_service = std::make_unique<ServiceLibrary>(UPGRADE_SERVICE_STUB_DIR);
    m_window->show();
    return m_window->m_service->isLoaded() &&
           QTest::qWaitFor([this] { return m_window->device() != nullptr; }, 20000);
}

QStringList TestMainWindowHelp::recorded() const
{
    QFile f(m_record);
    if (!f.open(QIODevice::ReadOnly))
        return {};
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
    QCOMPARE(answers.waiting(), 0);
    QCOMPARE(answers.seen().last(), QStringLiteral("tip: submit succeed."));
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
    QVERIFY2(answer.text().startsWith(kVersionLine + "<p>DriverVer: "), qPrintable(answer.text()));
    QVERIFY(answer.text().contains("<p>Vendor: "));
    QVERIFY(!answer.text().contains("select a device"));
}

void TestMainWindowHelp::aboutWithoutScannerPrompts()
{
    QVERIFY(openWindow());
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
    m_window->findChild<QAction*>("act_help")->trigger();
    QFile::remove(manual);
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(manual)});
}

TALOMA_TEST_MAIN(TestMainWindowHelp)
#include "tst_mainwindowhelp.moc"

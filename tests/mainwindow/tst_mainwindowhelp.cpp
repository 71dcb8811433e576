// The help menu of the main window with a stand-in service library and the
// built-in virtual scanner: feedback, the help manual and the about box.
#include "MainWindow.h"
#include "ModalDialogAnswerer.h"
#include "ServiceLibrary.h"
#include "TestMain.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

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

} // namespace

class TestMainWindowHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void feedbackIsPostedThroughTheService();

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

TALOMA_TEST_MAIN(TestMainWindowHelp)
#include "tst_mainwindowhelp.moc"

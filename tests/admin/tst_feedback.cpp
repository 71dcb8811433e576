// The feedback form against a stand-in service library: the required fields,
// what is posted, and what the operator is told for each answer.
#include "Dialog_Feedback.h"
#include "ModalDialogAnswerer.h"
#include "ServiceLibrary.h"
#include "TestMain.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

// Each test drives a real Dialog_Feedback against the library in UPGRADE_SERVICE_STUB_DIR. The
// outcome is steered through environment variables, and what the library received is read back
// from a record file.
class TestFeedback : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void requiredFieldsAreChecked_data();
    void requiredFieldsAreChecked();
    void answersAreTold_data();
    void answersAreTold();
    void formStaysOpenWhilePosting();

private:
    QStringList recorded() const;
    void fill(Dialog_Feedback& dialog, const QString& comments, const QString& contact);
    QTemporaryDir m_dir;
    QString m_record;
};

// Each test starts with no record file and with the result, outbox and delay variables unset, so
// settings from one test cannot leak into the next.
void TestFeedback::init()
{
    m_record = m_dir.filePath(QStringLiteral("calls.txt"));
    QFile::remove(m_record);
    // The record file's path is handed over in TALOMA_STUB_RECORD; recorded() reads back whatever
    // was written there.
    qputenv("TALOMA_STUB_RECORD", QFile::encodeName(m_record));
    qunsetenv("TALOMA_STUB_FEEDBACK_RESULT");
    qunsetenv("TALOMA_STUB_OUTBOX");
    qunsetenv("TALOMA_STUB_DELAY_MS");
}

// If no record file exists, no call was made, and the result is an empty list.
QStringList TestFeedback::recorded() const
{
    QFile f(m_record);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestFeedback::fill(Dialog_Feedback& dialog, const QString& comments, const QString& contact)
{
    dialog.findChild<QTextEdit*>("textEdit")->setPlainText(comments);
    dialog.findChild<QLineEdit*>("lineEdit")->setText(contact);
}

// Comments made only of spaces, newlines and tabs count as empty, just like no comments at all.
void TestFeedback::requiredFieldsAreChecked_data()
{
    QTest::addColumn<QString>("comments");
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("told");
    QTest::newRow("no comments") << ""
                                 << "me@example.org"
                                 << "error: Comments and suggestions cannot be empty.";
    QTest::newRow("blank comments") << " \n\t"
                                    << "me@example.org"
                                    << "error: Comments and suggestions cannot be empty.";
    QTest::newRow("no contact") << "Scans are slow"
                                << ""
                                << "error: The contact information column cannot be empty.";
}

void TestFeedback::requiredFieldsAreChecked()
{
    QFETCH(QString, comments);
    QFETCH(QString, contact);
    QFETCH(QString, told);
    ServiceLibrary service(UPGRADE_SERVICE_STUB_DIR);
    QVERIFY(service.isLoaded());
    Dialog_Feedback dialog(&service);
    dialog.show();
    fill(dialog, comments, contact);
    ModalDialogAnswerer answer(QMessageBox::Ok);
    dialog.findChild<QPushButton*>("pbtn_submit")->click();
    QCOMPARE(answer.seen(), QStringList{told});
    // A refused form leaves the dialog open and posts nothing, so the record stays empty.
    QVERIFY(dialog.isVisible()); // the operator can correct it
    QVERIFY(recorded().isEmpty());
}

// The result column sets what the library answers. Per the row names, "0" is a success and "3" a
// refusal. With an outbox set, the success text also says where the feedback was kept. A library
// that cannot be loaded is told as a failure.
void TestFeedback::answersAreTold_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<QByteArray>("outbox");
    QTest::addColumn<QString>("told");
    QTest::newRow("sent") << true << QByteArray("0") << QByteArray() << "tip: submit succeed.";
    QTest::newRow("kept in the outbox")
        << true << QByteArray("0") << QByteArray("/var/spool/outbox")
        << "tip: submit succeed.\nIt has not been sent yet: it was kept in "
           "/var/spool/outbox and will be sent when the service can be reached.";
    QTest::newRow("refused") << true << QByteArray("3") << QByteArray() << "error: submit failed.";
    QTest::newRow("no service library")
        << false << QByteArray("0") << QByteArray() << "error: submit failed.";
}

void TestFeedback::answersAreTold()
{
    QFETCH(bool, loaded);
    QFETCH(QByteArray, result);
    QFETCH(QByteArray, outbox);
    QFETCH(QString, told);
    qputenv("TALOMA_STUB_FEEDBACK_RESULT", result);
    if (!outbox.isEmpty())
        qputenv("TALOMA_STUB_OUTBOX", outbox);
    // The temporary folder holds no library, so for the unloaded row loading fails.
    ServiceLibrary service(loaded ? QStringLiteral(UPGRADE_SERVICE_STUB_DIR) : m_dir.path());
    QCOMPARE(service.isLoaded(), loaded);
    Dialog_Feedback dialog(&service);
    dialog.show();
    // Text beyond ASCII must reach the library as UTF-8.
    fill(dialog, QStringLiteral("扫描很慢 – slow"), QStringLiteral("张三 138"));
    ModalDialogAnswerer answer(QMessageBox::Ok);
    dialog.findChild<QPushButton*>("pbtn_submit")->click();
    // The post finishes on a worker, so the box is polled for instead of being expected at once.
    QTRY_VERIFY(answer.answered());
    QCOMPARE(answer.seen(), QStringList{told});
    QTRY_VERIFY(!dialog.isVisible());
    // The record holds the call name followed by the fields in brackets, with the non-ASCII text
    // intact.
    if (loaded)
        QCOMPARE(recorded(), QStringList{"PostUserFeedback Scanner Taloma feedback [扫描很慢 – "
                                         "slow] [张三 138]"});
}

// A 400 ms delay keeps the post running. During that time reject() must not close the form and
// submit stays disabled. Once the post finishes, success is told and the form closes.
void TestFeedback::formStaysOpenWhilePosting()
{
    qputenv("TALOMA_STUB_DELAY_MS", "400");
    ServiceLibrary service(UPGRADE_SERVICE_STUB_DIR);
    Dialog_Feedback dialog(&service);
    dialog.show();
    fill(dialog, QStringLiteral("Paper jams"), QStringLiteral("me@example.org"));
    ModalDialogAnswerer answer(QMessageBox::Ok);
    dialog.findChild<QPushButton*>("pbtn_submit")->click();
    // The click returned at once: the post runs on the worker.
    QVERIFY(dialog.isSending());
    QVERIFY(!answer.answered());
    dialog.reject();
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.findChild<QPushButton*>("pbtn_submit")->isEnabled());
    QTRY_VERIFY(answer.answered());
    QCOMPARE(answer.seen(), QStringList{"tip: submit succeed."});
    QVERIFY(!dialog.isVisible());
}

TALOMA_TEST_MAIN(TestFeedback)
#include "tst_feedback.moc"

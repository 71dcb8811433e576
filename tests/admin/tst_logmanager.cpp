// The log manager against a real log folder: which files it lists, export
// that says which files did not make it, and clearing that names the files
// it could not delete.
#include "Dialog_LogManager.h"
#include "FilePermissionsEnforced.h"
#include "LogFiles.h"
#include "ModalDialogAnswerer.h"
#include "TestMain.h"
#include "XMBase.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Asks XMBase for the log folder in a zeroed 4096-byte buffer. One trailing slash is dropped so
// that paths built with "/" get no doubled separator.
QString logFolder()
{
    char buffer[4096] = {};
    XMBase_GetLogFilePath(buffer, sizeof buffer);
    QString folder = QString::fromLocal8Bit(buffer);
    if (folder.endsWith('/'))
        folder.chop(1);
    return folder;
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(content);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names are sorted, so comparisons do not depend on the list's own order.
QStringList listed(QWidget* dialog)
{
    QStringList names;
    auto* list = dialog->findChild<QListWidget*>("listWidget");
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    names.sort();
    return names;
}

QPushButton* button(QWidget* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Catches what the dialog hands to the desktop, instead of opening it.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Registering a handler for "file" sends file URLs given to QDesktopServices::openUrl to
    // open() instead. The destructor unregisters it, so later tests get the usual handling.
    UrlCatcher() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

} // namespace

class TestLogManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void listsOnlyLogFiles();
    void emptyFolderDisablesExport();
    void doubleClickOpensTheFile();
    void exportCopiesAndNamesWhatFailed();
    void exportWithoutSelectionWarns();
    void clear_data();
    void clear();

private:
    QString m_logs;
};

// Before each test the log folder is emptied and made again, so every test sees only the files it
// writes.
void TestLogManager::init()
{
    XMBase_DisableInfo(); // the test's own log would be listed too
    m_logs = logFolder();
    QDir(m_logs).removeRecursively();
    QVERIFY(QDir().mkpath(m_logs));
}

// Only regular files ending in .log are listed; the .dmp, the .txt and a folder named old.log are
// left out. The type box has seven entries and is disabled on the seventh, log(*.log).
void TestLogManager::listsOnlyLogFiles()
{
    writeFile(m_logs + "/2026-01-01.log", "a");
    writeFile(m_logs + "/2026-01-02.log", "b");
    writeFile(m_logs + "/crash.dmp", "c");
    writeFile(m_logs + "/notes.txt", "d");
    QVERIFY(QDir(m_logs).mkdir("old.log")); // a folder, not a file
    Dialog_LogManager dialog;
    QCOMPARE(listed(&dialog), (QStringList{"2026-01-01.log", "2026-01-02.log"}));
    QCOMPARE(dialog.findChild<QLineEdit*>("lineEdit_directory")->text(), m_logs);
    auto* types = dialog.findChild<QComboBox*>("cbox_fileType");
    QCOMPARE(types->count(), 7);
    QCOMPARE(types->currentIndex(), 6);
    QCOMPARE(types->currentText(), QStringLiteral("log(*.log)"));
    QVERIFY(!types->isEnabled());
    QVERIFY(button(&dialog, "btn_export")->isEnabled());
}

// With no .log file, nothing is listed and export is disabled.
void TestLogManager::emptyFolderDisablesExport()
{
    writeFile(m_logs + "/notes.txt", "d");
    Dialog_LogManager dialog;
    QVERIFY(listed(&dialog).isEmpty());
    QVERIFY(!button(&dialog, "btn_export")->isEnabled());
}

void TestLogManager::doubleClickOpensTheFile()
{
    writeFile(m_logs + "/2026-01-01.log", "a");
    UrlCatcher catcher;
    Dialog_LogManager dialog;
    auto* list = dialog.findChild<QListWidget*>("listWidget");
    // The signal is emitted directly instead of simulating a mouse double click.
    emit list->itemDoubleClicked(list->item(0));
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(m_logs + "/2026-01-01.log")});
}

// A file of the same name already in the target is left as it is, and the
// operator hears which files were not exported.
void TestLogManager::exportCopiesAndNamesWhatFailed()
{
    writeFile(m_logs + "/a.log", "new a");
    writeFile(m_logs + "/b.log", "new b");
    QTemporaryDir target;
    writeFile(target.filePath("b.log"), "old b");
    Dialog_LogManager dialog;
    dialog.findChild<QListWidget*>("listWidget")->selectAll();
    // Two answers are queued: the target folder for the folder picker, then Ok for the report.
    ModalDialogAnswerer answers({ModalDialogAnswerer::Step(target.path()), QMessageBox::Ok});
    button(&dialog, "btn_export")->click();
    QCOMPARE(answers.waiting(), 0);
    QCOMPARE(answers.seen().last(),
             QStringLiteral("Warning: These log files were not exported:\nb.log (a file of this "
                            "name is already there)"));
    QCOMPARE(readFile(target.filePath("a.log")), QByteArray("new a"));
    QCOMPARE(readFile(target.filePath("b.log")), QByteArray("old b"));

    // All copied: the plain finish message.
    QTemporaryDir fresh;
    // The same dialog is reused with the same selection, exporting this time into an empty folder.
    ModalDialogAnswerer again({ModalDialogAnswerer::Step(fresh.path()), QMessageBox::Ok});
    button(&dialog, "btn_export")->click();
    QCOMPARE(again.seen().last(), QStringLiteral("Information: Log files export finished."));
    QCOMPARE(readFile(fresh.filePath("b.log")), QByteArray("new b"));
}

void TestLogManager::exportWithoutSelectionWarns()
{
    writeFile(m_logs + "/a.log", "a");
    Dialog_LogManager dialog;
    ModalDialogAnswerer answer(QMessageBox::Ok);
    button(&dialog, "btn_export")->click();
    QCOMPARE(answer.title(), QStringLiteral("Warning"));
    QCOMPARE(answer.text(), QStringLiteral("Please select file in the list."));
}

// "no" deletes nothing and shows no message. "folder locked" removes write permission from the
// folder, so both deletions fail and the warning must name each file. Messages are compared by
// their start only.
void TestLogManager::clear_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("message");
    QTest::newRow("yes") << int(QMessageBox::Yes) << false << QStringList{}
                         << "Information: All log files cleared.";
    QTest::newRow("no") << int(QMessageBox::No) << false << QStringList{"a.log", "b.log"} << "";
    QTest::newRow("folder locked") << int(QMessageBox::Yes) << true << QStringList{"a.log", "b.log"}
                                   << "Warning: These log files could not be deleted:\n";
}

void TestLogManager::clear()
{
    QFETCH(int, answer);
    QFETCH(bool, locked);
    QFETCH(QStringList, left);
    QFETCH(QString, message);
    writeFile(m_logs + "/a.log", "a");
    writeFile(m_logs + "/b.log", "b");
    writeFile(m_logs + "/keep.txt", "c");
    // A folder without write permission blocks deleting the files inside it.
    if (locked)
        QVERIFY(QFile::setPermissions(m_logs, QFile::ReadOwner | QFile::ExeOwner));
    {
        FilePermissionsEnforced enforced;
        QVERIFY(enforced.active());
        Dialog_LogManager dialog;
        QVector<ModalDialogAnswerer::Step> steps{QMessageBox::StandardButton(answer)};
        if (!message.isEmpty())
            steps << ModalDialogAnswerer::Step(QMessageBox::Ok);
        ModalDialogAnswerer answers(steps);
        button(&dialog, "btn_clear")->click();
        QCOMPARE(answers.waiting(), 0);
        QCOMPARE(answers.seen().first(),
                 QStringLiteral("Question: All log files will be cleared.\nContinue to clear?"));
        if (!message.isEmpty())
            QVERIFY2(answers.seen().last().startsWith(message), qPrintable(answers.seen().last()));
        if (locked) {
            QVERIFY(answers.seen().last().contains("a.log"));
            QVERIFY(answers.seen().last().contains("b.log"));
        }
        QCOMPARE(listed(&dialog), left);
        // Export stays enabled only while log files remain listed.
        QCOMPARE(button(&dialog, "btn_export")->isEnabled(), !left.isEmpty());
    }
    // Permission is restored so the files can be listed here and the next init can remove the
    // folder.
    QFile::setPermissions(m_logs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // What is left on disk must match what the dialog lists. keep.txt always survives, because
    // clearing deletes only log files.
    QStringList onDisk = LogFiles::list(m_logs, "log");
    onDisk.sort();
    QCOMPARE(onDisk, left);
    QVERIFY(QFile::exists(m_logs + "/keep.txt"));
}

TALOMA_TEST_MAIN(TestLogManager)
#include "tst_logmanager.moc"

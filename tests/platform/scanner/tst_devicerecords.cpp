// The scan log export: written beside the chosen file and renamed over it,
// never through anything already lying beside it.
#include "DeviceRecords.h"
#include "TestMain.h"
#include "XMBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test uses its own temporary folder and checks every file left in it after exportLog.
class TestDeviceRecords : public QObject
{
    Q_OBJECT

private slots:
    void exportReplacesTheFileWhole();
    void plantedLinkBesideTheExportIsNotFollowed();
    void failedExportLeavesNothing();
};

void TestDeviceRecords::exportReplacesTheFileWhole()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("scanner-log.txt");
    // Start from no file; the older and longer content is then written so that an export which
    // only overwrote the start would leave that content's tail behind.
    QFile::remove(target);
    xmscan::DeviceRecords records("export device");
    QCOMPARE(records.appendLog("scan of 3 pages"), int(XM_OK));
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("an older export that is much longer than the new one\n");
    }
    // The check is endsWith on the log line, and comparing with logFilePath shows the export holds
    // exactly what the device's own log holds.
    QCOMPARE(records.exportLog(QFile::encodeName(target).toStdString()), int(XM_OK));
    const QByteArray log = contents(target);
    QVERIFY(log.endsWith(" scan of 3 pages\n"));
    QCOMPARE(log, contents(QString::fromStdString(records.logFilePath())));
    // Hidden files are listed too, so a temporary left next to the export would make the list
    // longer than the single name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"scanner-log.txt"});
}

// Someone who can write into the folder placed a link at the name a fixed
// temporary would have; the export must neither write through it nor
// replace the file it points to.
void TestDeviceRecords::plantedLinkBesideTheExportIsNotFollowed()
{
    // victim stands for any file the link could reach; its content is checked byte for byte
    // afterwards.
    QTemporaryDir dir;
    const QString victim = dir.filePath("victim.txt");
    {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not yours");
    }
    const QString target = dir.filePath("scanner-log.txt");
    // The link sits at the name "scanner-log.txt.tmp", next to the target.
    QVERIFY(QFile::link(victim, target + ".tmp"));
    xmscan::DeviceRecords records("planted device");
    QCOMPARE(records.appendLog("one scan"), int(XM_OK));
    QCOMPARE(records.exportLog(QFile::encodeName(target).toStdString()), int(XM_OK));
    // The victim is unchanged, the link is still a link, and the target is a regular file holding
    // the new log, so the export neither wrote through the link nor renamed it over the target.
    QCOMPARE(contents(victim), QByteArray("not yours"));
    QVERIFY(QFileInfo(target + ".tmp").isSymLink());
    QVERIFY(!QFileInfo(target).isSymLink());
    QVERIFY(contents(target).endsWith(" one scan\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{"scanner-log.txt", "scanner-log.txt.tmp", "victim.txt"}));
}

void TestDeviceRecords::failedExportLeavesNothing()
{
    QTemporaryDir dir;
    xmscan::DeviceRecords records("failing device");
    // The parent folder does not exist, so the export has nowhere to write.
    QVERIFY(records.exportLog(QFile::encodeName(dir.filePath("missing/log.txt")).toStdString()) !=
            XM_OK);
    // A path that ends in a slash names the folder itself, not a file; it must fail too.
    QVERIFY(records.exportLog(QFile::encodeName(dir.path() + "/").toStdString()) != XM_OK);
    // AllEntries also lists folders, so this shows that neither failed export created a file or a
    // folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

TALOMA_TEST_GUILESS_MAIN(TestDeviceRecords)
#include "tst_devicerecords.moc"

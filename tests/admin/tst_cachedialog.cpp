// The cache dialog against real folders: what it shows, moving the cache,
// and clearing it - never a folder the program did not make, and a clear
// that fails part-way said to have failed.
#include "CachePath.h"
#include "CacheUsage.h"
#include "ConfigStore.h"
#include "Dialog_ClrCache.h"
#include "FilePermissionsEnforced.h"
#include "ModalDialogAnswerer.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Creates any missing parent folders, then writes a file of the given size, stopping the run if it
// cannot be opened.
void writeFile(const QString& path, qint64 bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(QByteArray(int(bytes), 'x'));
}

// A missing label yields "<missing>" rather than a crash, so a renamed label shows up as a failed
// comparison.
QString text(QWidget* dialog, const char* name)
{
    auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

// This returns null when no button has the name, unlike child() in the account tests.
QPushButton* button(QWidget* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

} // namespace

class TestCacheDialog : public QObject
{
    Q_OBJECT

private slots:
    // Removes the "save" section before each test, so no stored setting from an earlier test
    // carries over.
    void init() { removeConfigSection("save"); }
    void shownSize_data();
    void shownSize();
    void cachePathFor_data();
    void cachePathFor();
    void showsSizeAndCount_data();
    void showsSizeAndCount();
    void clear_data();
    void clear();
    void partlyFailedClearIsReported();
    void movingTheCache();
    void emptyPathIsRefused();

private:
    // One temporary folder serves every test of the class; each test or row works in its own
    // subfolder of it.
    QTemporaryDir m_dir;
};

// A value moves up a unit only once it is above 1024 of the current unit. 1024 stays "1024.00 B",
// while 1025 becomes 1025/1024, shown as 1.00 KB. 1048576 stays at 1024.00 KB. 1234567/1048576 ≈
// 1.177 shows as 1.18 MB. The exact column separates every thousand with commas.
void TestCacheDialog::shownSize_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("exact");
    QTest::newRow("empty") << qint64(0) << "0.00"
                           << "B"
                           << "(0 Byte)";
    QTest::newRow("999") << qint64(999) << "999.00"
                         << "B"
                         << "(999 Byte)";
    QTest::newRow("1000") << qint64(1000) << "1000.00"
                          << "B"
                          << "(1,000 Byte)";
    QTest::newRow("1023") << qint64(1023) << "1023.00"
                          << "B"
                          << "(1,023 Byte)";
    QTest::newRow("1024 stays") << qint64(1024) << "1024.00"
                                << "B"
                                << "(1,024 Byte)";
    QTest::newRow("1025") << qint64(1025) << "1.00"
                          << "KB"
                          << "(1,025 Byte)";
    QTest::newRow("1048576") << qint64(1048576) << "1024.00"
                             << "KB"
                             << "(1,048,576 Byte)";
    QTest::newRow("1234567") << qint64(1234567) << "1.18"
                             << "MB"
                             << "(1,234,567 Byte)";
    // 3·1024³ = 3221225472 bytes is exactly 3.00 GB. 2048 GB is above 1024 GB, so it moves up to
    // 2.00 TB.
    QTest::newRow("3 GB") << qint64(3) * 1024 * 1024 * 1024 << "3.00"
                          << "GB"
                          << "(3,221,225,472 Byte)";
    QTest::newRow("beyond GB") << qint64(2048) * 1024 * 1024 * 1024 << "2.00"
                               << "TB"
                               << "(2,199,023,255,552 Byte)";
}

void TestCacheDialog::shownSize()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, value);
    QFETCH(QString, unit);
    QFETCH(QString, exact);
    const CacheUsage::ShownSize shown = CacheUsage::shownSize(bytes);
    QCOMPARE(shown.value, value);
    QCOMPARE(shown.unit, unit);
    QCOMPARE(CacheUsage::exactBytes(bytes), exact);
}

// A chosen folder gets "Cache/" appended. If its name already ends in "cache" in any case, even as
// part of a word such as "MyCache", it gets only a trailing slash.
void TestCacheDialog::cachePathFor_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain folder") << "/data/Scans"
                                  << "/data/Scans/Cache/";
    QTest::newRow("with slash") << "/data/Scans/"
                                << "/data/Scans/Cache/";
    QTest::newRow("already cache, other case") << "/data/scans/cache"
                                               << "/data/scans/cache/";
    QTest::newRow("already Cache/") << "/data/Cache/"
                                    << "/data/Cache/";
    QTest::newRow("ends in Cache as part") << "/data/MyCache"
                                           << "/data/MyCache/";
}

void TestCacheDialog::cachePathFor()
{
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    QCOMPARE(CacheUsage::cachePathFor(chosen), path);
}

// The expected figures add up the three files: 1000 + 200000 + 1048576 = 1,249,576 bytes, and
// divided by 1048576 that gives about 1.192, shown as 1.19 MB. A folder that does not exist shows
// zero size and zero files.
void TestCacheDialog::showsSizeAndCount_data()
{
    QTest::addColumn<QList<qint64>>("sizes");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("exact");
    QTest::addColumn<QString>("count");
    QTest::newRow("missing folder") << QList<qint64>{} << "0.00"
                                    << "B"
                                    << "(0 Byte)"
                                    << "0";
    QTest::newRow("three files, one nested") << QList<qint64>{1000, 200000, 1048576} << "1.19"
                                             << "MB"
                                             << "(1,249,576 Byte)"
                                             << "3";
}

void TestCacheDialog::showsSizeAndCount()
{
    QFETCH(QList<qint64>, sizes);
    QFETCH(QString, size);
    QFETCH(QString, unit);
    QFETCH(QString, exact);
    QFETCH(QString, count);
    // Each row writes under a folder named after its data tag, so rows never see each other's
    // files.
    const QString cache = m_dir.filePath(QTest::currentDataTag()) + "/Cache/";
    // The third file (i == 2) goes into sub/, so the size and the count must include nested files.
    for (int i = 0; i < sizes.size(); ++i)
        writeFile(cache + (i == 2 ? "sub/" : "") + QString("page%1.jpg").arg(i), sizes.at(i));
    setCachePath(cache);
    Dialog_ClrCache dialog;
    QCOMPARE(dialog.findChild<QLineEdit*>("lineEdit")->text(), cache);
    // The path is shown in a disabled field, so it can change only through the folder picker.
    QVERIFY(!dialog.findChild<QLineEdit*>("lineEdit")->isEnabled());
    QCOMPARE(text(&dialog, "lab_size"), size);
    QCOMPARE(text(&dialog, "lab_unit"), unit);
    QCOMPARE(text(&dialog, "lab_sizeByB"), exact);
    QCOMPARE(text(&dialog, "lab_num"), count);
}

// A clear happens only with a Yes, a folder marked by CachePath::makeFolder, and a last folder
// part named Cache. An unmarked "Cache", an unmarked "MyCache" and a marked "Scans" are all kept,
// even after Yes.
void TestCacheDialog::clear_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("madeByProgram");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("program's cache") << "a/Cache/" << true << int(QMessageBox::Yes) << true;
    QTest::newRow("answered no") << "b/Cache/" << true << int(QMessageBox::No) << false;
    QTest::newRow("operator's folder named Cache")
        << "c/Cache/" << false << int(QMessageBox::Yes) << false;
    QTest::newRow("operator's folder ending in Cache")
        << "d/MyCache/" << false << int(QMessageBox::Yes) << false;
    QTest::newRow("marked, not named Cache")
        << "e/Scans/" << true << int(QMessageBox::Yes) << false;
}

void TestCacheDialog::clear()
{
    QFETCH(QString, folder);
    QFETCH(bool, madeByProgram);
    QFETCH(int, answer);
    QFETCH(bool, cleared);
    const QString cache = m_dir.filePath(folder);
    // makeFolder returns 0 when it succeeds; a folder made this way counts as made by the program.
    if (madeByProgram)
        QCOMPARE(CachePath::makeFolder(cache), 0);
    writeFile(cache + "page.jpg", 2000);
    writeFile(cache + "sub/page.jpg", 100);
    setCachePath(cache);
    Dialog_ClrCache dialog;
    QSignalSpy signal(&dialog, &Dialog_ClrCache::clearCache);
    // The first step answers the question. After Yes, a second Ok is queued for the result box,
    // which comes on success and on refusal alike.
    QVector<ModalDialogAnswerer::Step> steps{QMessageBox::StandardButton(answer)};
    if (answer == QMessageBox::Yes)
        steps << ModalDialogAnswerer::Step(QMessageBox::Ok);
    ModalDialogAnswerer answers(steps);
    button(&dialog, "btn_clr")->click();
    // Zero waiting answers means every queued answer was used, so no expected box was skipped.
    QCOMPARE(answers.waiting(), 0);
    QCOMPARE(answers.seen().first(),
             QStringLiteral("Question: Main window contains temporary files, clear cache would "
                            "remove all of them.\n Continue to clear?"));
    QCOMPARE(signal.count(), cleared ? 1 : 0);
    // A full clear removes the cache folder itself, not only the files inside it.
    QCOMPARE(QFileInfo::exists(cache), !cleared);
    if (cleared) {
        QCOMPARE(answers.seen().last(), QStringLiteral("Information: Cache clear successfully."));
        QCOMPARE(text(&dialog, "lab_num"), QStringLiteral("0"));
    } else {
        QVERIFY(QFile::exists(cache + "page.jpg"));
        QVERIFY(QFile::exists(cache + "sub/page.jpg"));
        if (answer == QMessageBox::Yes)
            QCOMPARE(answers.seen().last(),
                     QStringLiteral("Warning: Cache clear failed or incompletely clear."));
    }
    // Nothing left to clear.
    if (cleared) {
        // Once the cache is gone, a second click skips the question and shows only an Ok box
        // saying there is nothing to clear.
        ModalDialogAnswerer none(QMessageBox::Ok);
        button(&dialog, "btn_clr")->click();
        QCOMPARE(none.text(), QStringLiteral("No cached file is available"));
    }
}

// A file the program may not delete: the clear reports failure, emits
// nothing (so the list keeps its pages), and the folder stays marked so a
// later clear can finish the job.
void TestCacheDialog::partlyFailedClearIsReported()
{
    // The folder is marked, and one page sits inside "held", whose write permission is removed so
    // that page cannot be deleted.
    const QString cache = m_dir.filePath("locked/Cache/");
    QCOMPARE(CachePath::makeFolder(cache), 0);
    writeFile(cache + "page.jpg", 10);
    writeFile(cache + "held/page.jpg", 10);
    QVERIFY(QFile::setPermissions(cache + "held", QFile::ReadOwner | QFile::ExeOwner));
    setCachePath(cache);
    {
        // The expectations below depend on the permission change taking effect, so the test first
        // requires active() to be true.
        FilePermissionsEnforced enforced;
        QVERIFY(enforced.active());
        Dialog_ClrCache dialog;
        QSignalSpy signal(&dialog, &Dialog_ClrCache::clearCache);
        ModalDialogAnswerer answers(
            QVector<ModalDialogAnswerer::Step>{QMessageBox::Yes, QMessageBox::Ok});
        button(&dialog, "btn_clr")->click();
        QCOMPARE(answers.seen().last(),
                 QStringLiteral("Warning: Cache clear failed or incompletely clear."));
        QCOMPARE(signal.count(), 0);
        QVERIFY(QFile::exists(cache + "held/page.jpg"));
        QVERIFY(CachePath::isProgramMade(cache));
        QCOMPARE(text(&dialog, "lab_num"), QStringLiteral("2")); // the held page and the marker
    }
    // Write permission is restored so that removeFolder can delete everything and the temporary
    // folder can be removed afterwards.
    QVERIFY(QFile::setPermissions(cache + "held",
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(CachePath::removeFolder(cache));
    QVERIFY(!QFileInfo::exists(cache));
}

// Picking a folder changes only the shown path, with Cache/ appended. The stored path, the single
// changed() signal carrying the new path, and the folder's marking all come only with OK.
void TestCacheDialog::movingTheCache()
{
    const QString old = m_dir.filePath("old/Cache/");
    setCachePath(old);
    const QString chosen = m_dir.filePath("new place");
    QVERIFY(QDir().mkpath(chosen));
    QSignalSpy notified(CachePathNotifier::instance(), &CachePathNotifier::changed);
    Dialog_ClrCache dialog;
    dialog.show();
    {
        // The answerer supplies the chosen folder to the folder picker. Its scope ends before OK,
        // so it cannot answer anything that OK brings up.
        ModalDialogAnswerer answer(chosen);
        button(&dialog, "btn_directory")->click();
        QVERIFY(answer.answered());
    }
    const QString moved = chosen + "/Cache/";
    QCOMPARE(dialog.findChild<QLineEdit*>("lineEdit")->text(), moved);
    QCOMPARE(getCachePath(), old); // only OK stores it
    ModalDialogAnswerer none(ModalDialogAnswerer::NoDialog);
    button(&dialog, "pbtn_ok")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(getCachePath(), moved);
    QCOMPARE(notified.count(), 1);
    QCOMPARE(notified.first().first().toString(), moved);
    QVERIFY(CachePath::isProgramMade(moved)); // so it can be cleared later
}

// OK with an empty path field is refused with a message box. The dialog stays open and the stored
// path keeps its earlier value.
void TestCacheDialog::emptyPathIsRefused()
{
    setCachePath(m_dir.filePath("x/Cache/"));
    Dialog_ClrCache dialog;
    dialog.show();
    dialog.findChild<QLineEdit*>("lineEdit")->clear();
    ModalDialogAnswerer answer(QMessageBox::Ok);
    button(&dialog, "pbtn_ok")->click();
    QCOMPARE(answer.text(), QStringLiteral("directory can not be empty"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(getCachePath(), m_dir.filePath("x/Cache/"));
}

TALOMA_TEST_MAIN(TestCacheDialog)
#include "tst_cachedialog.moc"

// The window's small rules: which old files go at start, which cache folders
// may be removed, which items are unsaved scans, and the stored password.
#include "AdminPassword.h"
#include "CachePath.h"
#include "ConfigStore.h"
#include "StartupHousekeeping.h"
#include "TestMain.h"
#include "XMBase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Writes a one-byte file and sets its modification time to the given moment, so the housekeeping
// tests can place files on either side of an age cut-off.
void makeFile(const QString& path, const QDateTime& written)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    // Unflushed data would be written at close and stamp the file "now".
    QVERIFY(f.flush());
    QVERIFY(f.setFileTime(written, QFileDevice::FileModificationTime));
}

// The inverse of the stored form: padded to whole groups of four with "+",
// written in four interleaved quarters.
QString scramble(QString plain)
{
    // Pads to a whole number of groups of four; an empty string stays empty, and "abc" becomes
    // "abc+" and is returned as it is, since one group has only one quarter.
    while (plain.size() % 4)
        plain += QLatin1Char('+');
    const int n = plain.size() / 4;
    QString stored(plain.size(), QLatin1Char(' '));
    // Character k of group i goes into quarter k. For "secret": it is padded to "secret++", so n
    // is 2; group 0 "secr" fills positions 0, 2, 4, 6 and group 1 "et++" fills 1, 3, 5, 7, giving
    // "seetc+r+".
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k)
            stored[i + k * n] = plain.at(4 * i + k);
    return stored;
}

} // namespace

// Checks the window's rules through their static helpers, with no window shown; the cases that
// read or write the config store clear their section afterwards so later cases see defaults.
class TestMainWindowRules : public QObject
{
    Q_OBJECT

private slots:
    void expiredLogs();
    void leftoverInstallers();
    void missingFoldersAreSkipped();
    void removableCacheFolder_data();
    void removableCacheFolder();
    void removeFolderHonoursTheGuard();
    void firstCachedItem_data();
    void firstCachedItem();
    void defaultCachePath();
    void unscramble_data();
    void unscramble();
    void loadPassword();
};

// Only a regular file whose name ends exactly in lower-case ".log" and that is older than the
// cut-off is deleted. A 14-day-old log stays and a 15-day-old one goes. Upper case, an extra
// suffix, a folder and a symlink are all kept, even when the symlink's 40-day-old target would
// qualify.
void TestMainWindowRules::expiredLogs()
{
    QTemporaryDir dir;
    const QDateTime now = QDateTime::currentDateTime();
    makeFile(dir.filePath("15days.log"), now.addDays(-15));
    makeFile(dir.filePath("14days.log"), now.addDays(-14));
    makeFile(dir.filePath("today.log"), now);
    makeFile(dir.filePath("old.txt"), now.addDays(-40));
    makeFile(dir.filePath("old.LOG"), now.addDays(-40));
    makeFile(dir.filePath("old.log.1"), now.addDays(-40));
    QVERIFY(QDir(dir.path()).mkdir("folder.log"));
    makeFile(dir.filePath("target.txt"), now.addDays(-40));
    QVERIFY(QFile::link(dir.filePath("target.txt"), dir.filePath("link.log")));

    // The same "now" that stamped the files is passed in, so the 14-day file sits exactly at its
    // age, and the return value counts the files removed.
    QCOMPARE(StartupHousekeeping::deleteExpiredLogs(dir.path(), now), 1);
    QVERIFY(!QFile::exists(dir.filePath("15days.log")));
    for (const char* kept : {"14days.log", "today.log", "old.txt", "old.LOG", "old.log.1",
                             "folder.log", "target.txt", "link.log"})
        QVERIFY2(QFileInfo::exists(dir.filePath(kept)), kept);
}

// Lower-case ".exe", ".deb" and ".run" files go whatever their age; "notes.EXE", a bare "exe" and
// "setup.exe.part" do not match and stay.
void TestMainWindowRules::leftoverInstallers()
{
    QTemporaryDir dir;
    const QDateTime now = QDateTime::currentDateTime();
    for (const char* name : {"2.0.1.exe", "2.0.1.deb", "2.0.1.run", "config.ini", "notes.EXE",
                             "exe", "setup.exe.part"})
        makeFile(dir.filePath(name), now);
    QCOMPARE(StartupHousekeeping::deleteLeftoverInstallers(dir.path()), 3);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
             (QStringList{"config.ini", "exe", "notes.EXE", "setup.exe.part"}));
}

// A folder that does not exist and an empty path both count as nothing removed rather than as an
// error.
void TestMainWindowRules::missingFoldersAreSkipped()
{
    QCOMPARE(StartupHousekeeping::deleteExpiredLogs("/nonexistent/taloma/log/",
                                                    QDateTime::currentDateTime()),
             0);
    QCOMPARE(StartupHousekeeping::deleteLeftoverInstallers(QString()), 0);
}

// A folder is removable only when its last component is "Cache", spelled with that case and
// followed by a separator, either "/" or "\".
void TestMainWindowRules::removableCacheFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("removable");
    QTest::newRow("default") << "/home/u/Documents/TalomaScan/Cache/" << true;
    QTest::newRow("backslash") << "D:\\Scans\\Cache\\" << true;
    QTest::newRow("no separator") << "/home/u/Cache" << false;
    QTest::newRow("lower case") << "/home/u/cache/" << false;
    QTest::newRow("documents") << "/home/u/Documents/" << false;
    QTest::newRow("home") << "/home/u/" << false;
    QTest::newRow("root") << "/" << false;
    QTest::newRow("empty") << "" << false;
}

void TestMainWindowRules::removableCacheFolder()
{
    QFETCH(QString, folder);
    QFETCH(bool, removable);
    QCOMPARE(CachePath::isRemovable(folder), removable);
}

// removeFolder deletes only a correctly named folder that makeFolder created (makeFolder returns 0
// when it succeeds); a folder made with mkpath is refused even when it is named Cache.
void TestMainWindowRules::removeFolderHonoursTheGuard()
{
    QTemporaryDir dir;
    QDir root(dir.path());
    QCOMPARE(CachePath::makeFolder(dir.filePath("Scans/Cache/")), 0);
    QCOMPARE(CachePath::makeFolder(dir.filePath("Scans/Kept/")), 0);
    QVERIFY(root.mkpath("Scans/Cache/sub"));
    QVERIFY(root.mkpath("Scans/Kept/sub"));
    QVERIFY(root.mkpath("Own/Cache/sub"));
    makeFile(dir.filePath("Own/Cache/sub/page.jpg"), QDateTime::currentDateTime());
    makeFile(dir.filePath("Scans/Cache/sub/page.jpg"), QDateTime::currentDateTime());
    makeFile(dir.filePath("Scans/Kept/sub/page.jpg"), QDateTime::currentDateTime());

    QVERIFY(!CachePath::removeFolder(dir.filePath("Scans/Kept/")));
    QVERIFY(QFile::exists(dir.filePath("Scans/Kept/sub/page.jpg")));
    // Named right, but the operator's own folder: the program did not make it.
    QVERIFY(!CachePath::removeFolder(dir.filePath("Own/Cache/")));
    QVERIFY(QFile::exists(dir.filePath("Own/Cache/sub/page.jpg")));
    QVERIFY(CachePath::removeFolder(dir.filePath("Scans/Cache/")));
    QVERIFY(!QFileInfo::exists(dir.filePath("Scans/Cache")));
    // Removing the folder again after it is gone still reports success.
    QVERIFY(CachePath::removeFolder(dir.filePath("Scans/Cache/")));
}

void TestMainWindowRules::firstCachedItem_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("cache");
    QTest::addColumn<int>("first");
    const QString cache = "/home/u/Documents/TalomaScan/Cache/";
    // The result is the index of the first path that starts with the cache path, compared
    // case-sensitively, or -1.
    QTest::newRow("none") << QStringList{"/home/u/a.jpg", "/home/u/b.pdf"} << cache << -1;
    QTest::newRow("second") << QStringList{"/home/u/a.jpg", cache + "x.jpg", cache + "y.jpg"}
                            << cache << 1;
    QTest::newRow("case differs") << QStringList{"/home/u/documents/TalomaScan/Cache/x.jpg"}
                                  << cache << -1;
    QTest::newRow("only contained, not at start")
        << QStringList{"/mnt" + cache + "x.jpg"} << cache << -1;
    // Every string starts with an empty prefix, yet an empty cache path matches nothing.
    QTest::newRow("empty cache path matches nothing") << QStringList{"/a.jpg"} << "" << -1;
    QTest::newRow("empty list") << QStringList{} << cache << -1;
}

void TestMainWindowRules::firstCachedItem()
{
    QFETCH(QStringList, files);
    QFETCH(QString, cache);
    QFETCH(int, first);
    QCOMPARE(CachePath::firstCachedItem(files, cache), first);
}

// With no "save" section, the path falls back to a folder under home ending in "<process
// name>/Cache/", the same as defaultPath. A configured cachePath is returned verbatim, and the
// section is cleared again at the end.
void TestMainWindowRules::defaultCachePath()
{
    removeConfigSection("save");
    const QString path = getCachePath();
    char process[256] = {};
    XMBase_GetProcessName(process, sizeof process);
    QVERIFY2(path.endsWith(QLatin1Char('/') + QLatin1String(process) + "/Cache/"),
             qPrintable(path));
    QVERIFY(path.startsWith(TestEnvironment::home()));
    QCOMPARE(path, CachePath::defaultPath());
    setConfigString("save", "cachePath", "/srv/scans/Cache/");
    QCOMPARE(getCachePath(), QStringLiteral("/srv/scans/Cache/"));
    removeConfigSection("save");
}

// The stored text is read in whole groups of four and the "+" padding is dropped. "seetc+r+"
// becomes "secret++" and then "secret". Characters past the last whole group are ignored, so three
// characters give an empty password.
void TestMainWindowRules::unscramble_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("password");
    QTest::newRow("one group") << "abc+"
                               << "abc";
    QTest::newRow("two groups, written out") << "seetc+r+"
                                             << "secret";
    QTest::newRow("tail beyond groups ignored") << "seetc+r+XY"
                                                << "secret";
    QTest::newRow("shorter than a group") << "abc"
                                          << "";
    QTest::newRow("empty") << ""
                           << "";
    // Fourteen characters are padded to sixteen, so n is 4 and the round trip crosses all four
    // quarters.
    QTest::newRow("long") << scramble("Admin-2024!xyz") << "Admin-2024!xyz";
    // A length that is already a multiple of four gets no padding, so nothing is stripped on the
    // way back.
    QTest::newRow("exact multiple") << scramble("12345678") << "12345678";
}

void TestMainWindowRules::unscramble()
{
    QFETCH(QString, stored);
    QFETCH(QString, password);
    QCOMPARE(AdminPassword::unscramble(stored), password);
}

// With no "login" section, load returns its built-in default. Once a scrambled value is stored,
// load returns it unscrambled.
void TestMainWindowRules::loadPassword()
{
    removeConfigSection("login");
    QCOMPARE(AdminPassword::load(), QStringLiteral("razedurizu"));
    setConfigString("login", "password", scramble("n3wPass"));
    QCOMPARE(AdminPassword::load(), QStringLiteral("n3wPass"));
    removeConfigSection("login");
}

TALOMA_TEST_GUILESS_MAIN(TestMainWindowRules)
#include "tst_mainwindowrules.moc"

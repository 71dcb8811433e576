// The shared cache-folder rules: the default folder for long and non-ASCII
// documents folders, the cached-scan rule and the change notification.
#include "CachePath.h"
#include "ConfigStore.h"
#include "TestMain.h"

#include "XMBase.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

class TestCachePath : public QObject
{
    Q_OBJECT

private slots:
    void defaultFolderKeepsLongAndNonAsciiPaths();
    void cachedScan_data();
    void cachedScan();
    void settingTheFolderNotifies();
    void folderIsPrivate();
    void linkedFolderIsNotFollowed();
};

// A documents folder longer than any fixed buffer, in Chinese, as the
// desktop's user-dirs file names it.
void TestCachePath::defaultFolderKeepsLongAndNonAsciiPaths()
{
    const QString home = TestEnvironment::home();
    QString documents = home;
    for (int i = 0; i < 60; ++i)
        documents += QStringLiteral("/扫描文档目录%1").arg(i);
    QVERIFY(documents.toUtf8().size() > 1100);
    QVERIFY(QDir().mkpath(documents));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QVERIFY(QDir().mkpath(config));
    QFile dirs(config + "/user-dirs.dirs");
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
    dirs.close();
    if (QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) != documents)
        QFAIL("Qt did not take the documents folder from user-dirs.dirs");
    const QString path = CachePath::defaultPath();
    QCOMPARE(path, documents + "/tst_cachepath/Cache/");
    removeConfigSection("save");
    QCOMPARE(getCachePath(), path);
    QVERIFY(QFile::remove(dirs.fileName()));
}

void TestCachePath::cachedScan_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("cache");
    QTest::addColumn<bool>("cached");
    QTest::newRow("inside") << "/d/Cache/a.jpg"
                            << "/d/Cache/" << true;
    QTest::newRow("deeper") << "/d/Cache/x/a.jpg"
                            << "/d/Cache/" << true;
    QTest::newRow("beside") << "/d/Cache2/a.jpg"
                            << "/d/Cache/" << false;
    QTest::newRow("case differs") << "/d/cache/a.jpg"
                                  << "/d/Cache/" << false;
    QTest::newRow("no cache folder") << "/d/Cache/a.jpg" << QString() << false;
}

void TestCachePath::cachedScan()
{
    QFETCH(QString, file);
    QFETCH(QString, cache);
    QFETCH(bool, cached);
    QCOMPARE(isCachedScan(file, cache), cached);
    QCOMPARE(CachePath::firstCachedItem({"/elsewhere/b.png", file}, cache), cached ? 1 : -1);
    setConfigString("save", "cachePath", cache);
    if (!cache.isEmpty())
        QCOMPARE(isCachedScan(file), cached);
    removeConfigSection("save");
}

void TestCachePath::settingTheFolderNotifies()
{
    QSignalSpy changed(CachePathNotifier::instance(), &CachePathNotifier::changed);
    setCachePath("/srv/scans/Cache/");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("/srv/scans/Cache/"));
    QCOMPARE(getCachePath(), QStringLiteral("/srv/scans/Cache/"));
    removeConfigSection("save");
}

// Cached scans are readable by their user alone: a new cache folder is made
// 0700, and so is one the program made earlier with wider rights. A folder of
// the user's own keeps its rights.
void TestCachePath::folderIsPrivate()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString fresh = root.filePath("docs/Taloma/Cache/");
    QCOMPARE(CachePath::makeFolder(fresh), int(XM_OK));
    QCOMPARE(QFileInfo(fresh).permissions() & 0x0077, QFile::Permissions());
    QVERIFY(CachePath::isProgramMade(fresh));

    QVERIFY(::chmod(QFile::encodeName(fresh).constData(), 0755) == 0);
    QCOMPARE(CachePath::makeFolder(fresh), int(XM_OK));
    QCOMPARE(QFileInfo(fresh).permissions() & 0x0077, QFile::Permissions());

    const QString own = root.filePath("mine/Cache/");
    QVERIFY(QDir().mkpath(own));
    QVERIFY(::chmod(QFile::encodeName(own).constData(), 0755) == 0);
    QCOMPARE(CachePath::makeFolder(own), int(XM_OK));
    QVERIFY(QFileInfo(own).permissions() & QFile::ReadOther);
}

// A cache path that is a symbolic link to another folder (even one holding
// the marker) is not emptied through the link when the cache is removed.
void TestCachePath::linkedFolderIsNotFollowed()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString real = root.filePath("real/Cache/");
    QCOMPARE(CachePath::makeFolder(real), int(XM_OK));
    QFile page(real + "page.jpg");
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("kept");
    page.close();
    QVERIFY(QFile::link(root.filePath("real/Cache"), root.filePath("Cache")));
    QVERIFY(!CachePath::removeFolder(root.filePath("Cache/")));
    QVERIFY(QFile::exists(real + "page.jpg"));
    QVERIFY(CachePath::isProgramMade(real));
    QVERIFY(QFileInfo(root.filePath("Cache")).isSymLink());
    // The real folder itself is still removed as before.
    QVERIFY(CachePath::removeFolder(real));
    QVERIFY(!QFileInfo::exists(real));
}

TALOMA_TEST_GUILESS_MAIN(TestCachePath)
#include "tst_cachepath.moc"

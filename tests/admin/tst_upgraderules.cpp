// The upgrade's rules: the offer's text, the package file's name and the
// check of a package against the service's digests.
#include "TestMain.h"
#include "UpgradeRules.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

// Table-driven checks of three pure rules: the offer's label text, the package file name built
// from version and URL, and the digest check of a downloaded file.
class TestUpgradeRules : public QObject
{
    Q_OBJECT

private slots:
    void labelText_data();
    void labelText();
    void targetFile_data();
    void targetFile();
    void matches_data();
    void matches();
};

void TestUpgradeRules::labelText_data()
{
    QTest::addColumn<bool>("newer");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("text");
    // When no newer version exists the description is ignored; note the two spaces after
    // "latest!".
    QTest::newRow("latest") << false << "ignored"
                            << "The current version is the latest!  The current version number "
                               "is : 1.0.0";
    // Newer with no description gives only the first sentence; with one, "\n\nupgrade contents:
    // \n", the description and a final newline follow.
    QTest::newRow("newer") << true << ""
                           << "Discover the new version : 2.0.1 ,the current version is : 1.0.0";
    QTest::newRow("newer with contents")
        << true << "Faster scanning"
        << "Discover the new version : 2.0.1 ,the current version is : 1.0.0\n\nupgrade "
           "contents: \nFaster scanning\n";
}

void TestUpgradeRules::labelText()
{
    QFETCH(bool, newer);
    QFETCH(QString, description);
    QFETCH(QString, text);
    QCOMPARE(UpgradeOffer::labelText(newer, "1.0.0", "2.0.1", description), text);
}

void TestUpgradeRules::targetFile_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    // The name is the version plus the suffix of the URL's path, e.g. 2.0.1 and
    // .../talomascan_2.0.1_amd64.deb give 2.0.1.deb.
    QTest::newRow("plain") << "2.0.1"
                           << "https://example.org/dl/talomascan_2.0.1_amd64.deb"
                           << "2.0.1.deb";
    // The query is not part of the path, so its .deb?token=a/b leaves the suffix as .deb.
    QTest::newRow("query ignored") << "2.0.1"
                                   << "https://example.org/get.deb?token=a/b"
                                   << "2.0.1.deb";
    // A path with no suffix yields the bare version.
    QTest::newRow("no suffix") << "2.0.1"
                               << "https://example.org/latest"
                               << "2.0.1";
    // A version with path separators must still yield one file name inside the folder, here
    // _.._etc_x.deb.
    QTest::newRow("version leaving the folder") << "../../etc/x"
                                                << "https://e.org/p.deb"
                                                << "_.._etc_x.deb";
    // A version of only dots falls back to upgrade.deb.
    QTest::newRow("hidden name") << "..."
                                 << "https://e.org/p.deb"
                                 << "upgrade.deb";
    // The percent-encoded space in the suffix becomes an underscore: p.d%20eb gives 2.0.d_eb.
    QTest::newRow("suffix with a space") << "2.0"
                                         << "https://e.org/p.d%20eb"
                                         << "2.0.d_eb";
}

void TestUpgradeRules::targetFile()
{
    QFETCH(QString, version);
    QFETCH(QString, url);
    QFETCH(QString, name);
    // The expected path is the folder, a slash and the name from the row.
    QCOMPARE(UpgradePackage::targetFile("/home/u/.config/TalomaScan", version, url),
             "/home/u/.config/TalomaScan/" + name);
}

void TestUpgradeRules::matches_data()
{
    const QByteArray content("a package");
    // The real digests of the bytes matches() writes, as lowercase hex from toHex.
    const QString md5 = QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex();
    const QString sha = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
    // Strings of the right lengths that differ from the real digests.
    const QString otherMd5 = QString(32, '0');
    const QString otherSha = QString(64, '0');
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("md5");
    QTest::addColumn<QString>("sha256");
    QTest::addColumn<bool>("matches");
    // Either digest alone is enough and case is ignored; when both are given both must match; no
    // digest at all or no file is a refusal.
    QTest::newRow("md5 only") << true << md5 << "" << true;
    QTest::newRow("md5 in capitals") << true << md5.toUpper() << "" << true;
    QTest::newRow("both") << true << md5 << sha << true;
    QTest::newRow("sha-256 only") << true << "" << sha << true;
    QTest::newRow("md5 wrong") << true << otherMd5 << "" << false;
    QTest::newRow("md5 right, sha-256 wrong") << true << md5 << otherSha << false;
    QTest::newRow("sha-256 right, md5 wrong") << true << otherMd5 << sha << false;
    QTest::newRow("nothing to check against") << true << ""
                                              << "" << false;
    QTest::newRow("no file") << false << md5 << sha << false;
}

void TestUpgradeRules::matches()
{
    QFETCH(bool, exists);
    QFETCH(QString, md5);
    QFETCH(QString, sha256);
    QFETCH(bool, matches);
    QTemporaryDir dir;
    const QString file = dir.filePath("2.0.1.deb");
    // For rows without a file the temporary folder exists but 2.0.1.deb is never created.
    if (exists) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("a package");
    }
    QCOMPARE(UpgradePackage::matches(file, md5, sha256), matches);
}

TALOMA_TEST_GUILESS_MAIN(TestUpgradeRules)
#include "tst_upgraderules.moc"

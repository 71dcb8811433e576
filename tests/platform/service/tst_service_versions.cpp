// The service library's version list, version comparison and address rules,
// and the program's loader binding the real library.
#include "HttpClient.h"
#include "ServiceApi.h"
#include "ServiceLibrary.h"
#include "ServiceTestServer.h"
#include "TestMain.h"

#include <cstring>

class TestServiceVersions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void loaderBindsTheRealLibrary();
    void compareVersion_data();
    void compareVersion();
    void currentVersionIsTheProjectVersion();
    void versionListAsServed();
    void malformedFeedIsRefusedWhole_data();
    void malformedFeedIsRefusedWhole();
    void addressRules_data();
    void addressRules();
    void plainHttpElsewhereIsNeverSent();
};

void TestServiceVersions::init()
{
    ServiceApi::setSetting("address", nullptr);
    ServiceApi::useShortTimeouts();
}

void TestServiceVersions::loaderBindsTheRealLibrary()
{
    // The program's own loader is pointed at the same folder. Its calls take no manager argument.
    ServiceLibrary service(ServiceApi::binFolder());
    QVERIFY(service.isLoaded());
    char version[64] = {};
    QCOMPARE(service.getCurrVersion("Scanner", "Taloma", version, sizeof version), 0);
    QCOMPARE(QByteArray(version), QByteArray(TALOMA_VERSION));
    int32_t order = 0;
    // Compared as numbers, 9 < 10, so "1.9" is older than "1.10".
    QCOMPARE(service.compareVersion("1.9", "1.10", &order), 0);
    QVERIFY(order < 0);
    // Offline, the list is empty and that is no failure.
    XMVersionInfo* list = nullptr;
    // A nonzero start value shows that offline the library writes 0 and still returns success.
    uint32_t count = 7;
    QCOMPARE(service.getVersionList("Scanner", "Taloma", &list, &count), 0);
    QCOMPARE(count, 0u);
    // Releasing an empty list also succeeds.
    QCOMPARE(service.releaseVersionList(list, count), 0);
}

void TestServiceVersions::compareVersion_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<int>("expected");
    QTest::newRow("numeric, not text") << QByteArray("1.10") << QByteArray("1.9") << 1;
    QTest::newRow("equal") << QByteArray("2.0.1") << QByteArray("2.0.1") << 0;
    // Missing parts count as 0, so "1.2" equals "1.2.0". Leading zeros, a "v" prefix, blanks and
    // text after the digits do not change the value.
    QTest::newRow("missing part is zero") << QByteArray("1.2") << QByteArray("1.2.0") << 0;
    QTest::newRow("longer is newer") << QByteArray("1.2") << QByteArray("1.2.1") << -1;
    QTest::newRow("major wins") << QByteArray("2.0") << QByteArray("1.99.99") << 1;
    QTest::newRow("leading zeros") << QByteArray("1.02") << QByteArray("1.2") << 0;
    QTest::newRow("v prefix and blanks") << QByteArray(" v1.3 ") << QByteArray("1.3") << 0;
    QTest::newRow("suffix counts by digits") << QByteArray("1.3-beta") << QByteArray("1.3") << 0;
    // "x" is no number, so "1.x.5" reads as 1.0.5.
    QTest::newRow("junk part is zero") << QByteArray("1.x.5") << QByteArray("1.0.5") << 0;
    QTest::newRow("empty is oldest") << QByteArray("") << QByteArray("0.0.1") << -1;
    QTest::newRow("empty parts") << QByteArray("1..2") << QByteArray("1.0.2") << 0;
    // The long part is far beyond 4294967296 (2^32) yet still compares as larger, so it neither
    // wraps around nor ties.
    QTest::newRow("huge part saturates")
        << QByteArray("1.99999999999999999999999999") << QByteArray("1.4294967296") << 1;
}

void TestServiceVersions::compareVersion()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(int, expected);
    ServiceApi api;
    QVERIFY(api.isLoaded());
    int32_t result = 99;
    QCOMPARE(api.compareVersion(a.constData(), b.constData(), &result), 0);
    QCOMPARE(result, expected);
    // Swapping the arguments must negate the result, which checks that the order is antisymmetric.
    QCOMPARE(api.compareVersion(b.constData(), a.constData(), &result), 0);
    QCOMPARE(result, -expected);
    // A null argument is refused with a nonzero result.
    QVERIFY(api.compareVersion(nullptr, b.constData(), &result) != 0);
}

void TestServiceVersions::currentVersionIsTheProjectVersion()
{
    ServiceApi api;
    QVERIFY(api.isLoaded());
    char buffer[64];
    // Filling with 'x' means a correct result shows that the library wrote the terminator itself.
    std::memset(buffer, 'x', sizeof buffer);
    QCOMPARE(api.getCurrVersion("Scanner", "Taloma", buffer, sizeof buffer), 0);
    QCOMPARE(QByteArray(buffer), QByteArray(TALOMA_VERSION));
    // Too small: an empty text and a failure, never a cut version.
    QVERIFY(api.getCurrVersion("Scanner", "Taloma", buffer, 3) != 0);
    QCOMPARE(buffer[0], '\0');
}

void TestServiceVersions::versionListAsServed()
{
    ServiceTestServer server;
    QVERIFY(server.start());
    const QByteArray md5 = "0123456789abcdef0123456789abcdef";
    // The sha256 value is 64 hex characters (8 × 8), and the md5 is 32.
    const QByteArray sha = QByteArray("a1b2c3d4").repeated(8);
    QVERIFY(server.writeFile(
        "feed.json", "[{\"version\":\"2.1.0\",\"description\":\"Faster \\u626b\\u63cf\","
                     "\"url\":\"https://example.org/p-2.1.0.deb\",\"md5\":\"" +
                         md5 + "\",\"sha256\":\"" + sha +
                         "\"},"
                         "{\"version\":\"2.0.0\",\"url\":\"https://example.org/p-2.0.0.deb\"}]"));
    ServiceApi::setSetting("address", server.address().toUtf8().constData());
    ServiceApi api;
    XMVersionInfo* list = nullptr;
    uint32_t count = 0;
    // Blanks and an ampersand in the brand check the query encoding: "Taloma & Co" becomes
    // "Taloma%20%26%20Co".
    QCOMPARE(api.getVersionList(api.mgr(), "Scanner", "Taloma & Co", &list, &count), 0);
    QCOMPARE(count, 2u);
    // This pins the struct size that the program and the library share.
    QCOMPARE(sizeof(XMVersionInfo), size_t(48));
    QCOMPARE(QByteArray(list[0].version), QByteArray("2.1.0"));
    QCOMPARE(QString::fromUtf8(list[0].description), QString::fromUtf8("Faster 扫描"));
    QCOMPARE(QByteArray(list[0].url), QByteArray("https://example.org/p-2.1.0.deb"));
    QCOMPARE(QByteArray(list[0].md5), md5);
    // The sha256 text is returned in reserved1.
    QCOMPARE(QByteArray(list[0].reserved1), sha);
    QVERIFY(list[0].reserved2 == nullptr);
    QCOMPARE(QByteArray(list[1].version), QByteArray("2.0.0"));
    QVERIFY(list[1].md5 == nullptr && list[1].description == nullptr);
    QCOMPARE(api.releaseVersionList(list, count), 0);
    const auto seen = server.requests();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].value("path").toString(),
             QStringLiteral("/versions?app=Scanner&brand=Taloma%20%26%20Co"));
}

void TestServiceVersions::malformedFeedIsRefusedWhole_data()
{
    QTest::addColumn<QByteArray>("feed");
    // Each row breaks the feed in one way, and any single fault must reject the whole list rather
    // than return the good entries.
    QTest::newRow("not JSON") << QByteArray("<html>oops</html>");
    QTest::newRow("object, not array") << QByteArray("{\"version\":\"2.0\"}");
    QTest::newRow("entry without version")
        << QByteArray("[{\"version\":\"2.0\",\"url\":\"https://a/b\"},{\"url\":\"https://a/c\"}]");
    QTest::newRow("short md5") << QByteArray("[{\"version\":\"2.0\",\"url\":\"https://a/b\","
                                             "\"md5\":\"abc\"}]");
    QTest::newRow("number as text") << QByteArray("[{\"version\":2.0,\"url\":\"https://a/b\"}]");
    QByteArray many = "[";
    // 300 copies of a valid entry: each is fine on its own, and only the count is too large.
    for (int i = 0; i < 300; ++i)
        many += QByteArray(i ? "," : "") + "{\"version\":\"1\",\"url\":\"https://a/b\"}";
    QTest::newRow("too many entries") << many + "]";
    // A single string of 1100 KiB makes the body too large as a whole.
    QTest::newRow("too large") << "[\"" + QByteArray(1100 * 1024, 'a') + "\"]";
}

void TestServiceVersions::malformedFeedIsRefusedWhole()
{
    QFETCH(QByteArray, feed);
    ServiceTestServer server;
    QVERIFY(server.start());
    QVERIFY(server.writeFile("feed.json", feed));
    ServiceApi::setSetting("address", server.address().toUtf8().constData());
    ServiceApi api;
    // The pointer is pre-set to a non-null value that is never dereferenced, so the test sees the
    // library reset it to null.
    XMVersionInfo* list = reinterpret_cast<XMVersionInfo*>(this);
    uint32_t count = 5;
    QVERIFY(api.getVersionList(api.mgr(), "Scanner", "Taloma", &list, &count) != 0);
    QCOMPARE(count, 0u);
    QVERIFY(list == nullptr);
}

void TestServiceVersions::addressRules_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    // https is allowed to any host. Plain http is allowed only when the host is exactly a loopback
    // name or address, and the case of "LocalHost" does not matter.
    QTest::newRow("https anywhere") << "https://updates.example.org/v" << true;
    QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:8080/v" << true;
    QTest::newRow("http to ::1") << "http://[::1]:8080/v" << true;
    QTest::newRow("http to localhost") << "http://LocalHost/v" << true;
    QTest::newRow("http elsewhere") << "http://updates.example.org/v" << false;
    QTest::newRow("http to other loopback-looking name")
        << "http://127.0.0.1.example.org/" << false;
    QTest::newRow("http with loopback user part") << "http://127.0.0.1@example.org/" << false;
    QTest::newRow("ftp") << "ftp://127.0.0.1/v" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("no scheme") << "127.0.0.1/v" << false;
    QTest::newRow("blank inside") << "https://a b/" << false;
    QTest::newRow("empty") << "" << false;
}

void TestServiceVersions::addressRules()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    // This checks the program's own rule function directly, with no library and no network
    // involved.
    QCOMPARE(addressAllowed(url.toStdString()), allowed);
}

void TestServiceVersions::plainHttpElsewhereIsNeverSent()
{
    // 192.0.2.1 is reserved for documentation: were anything sent, the
    // attempt would hang until the connect time-out instead of failing at once.
    ServiceApi::setSetting("address", "http://192.0.2.1:9");
    ServiceApi api;
    QElapsedTimer clock;
    clock.start();
    XMVersionInfo* list = nullptr;
    uint32_t count = 0;
    QCOMPARE(api.getVersionList(api.mgr(), "Scanner", "Taloma", &list, &count),
             int(XMVERSION_REFUSED));
    QTemporaryDir dir;
    const QByteArray target = QFile::encodeName(dir.filePath("p.deb"));
    QCOMPARE(api.httpDownload(api.mgr(), "http://192.0.2.1:9/p.deb", target.constData(), nullptr,
                              nullptr),
             int(XMVERSION_REFUSED));
    // ftp is refused even to the loopback address.
    QCOMPARE(
        api.httpDownload(api.mgr(), "ftp://127.0.0.1/p.deb", target.constData(), nullptr, nullptr),
        int(XMVERSION_REFUSED));
    // Refusals happen before any connect, so all three calls finish well inside the 2 s connect
    // time-out.
    QVERIFY(clock.elapsed() < 1500);
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TALOMA_TEST_GUILESS_MAIN(TestServiceVersions)
#include "tst_service_versions.moc"

// Feedback, crash and usage reports: kept in the outbox while there is no
// service, sent oldest first once it answers, and usage only with consent.
#include "ServiceApi.h"
#include "ServiceTestServer.h"
#include "TestMain.h"

#include <sys/stat.h>

namespace {

// Hidden files are included so that the dot-named crash marker is counted. The list is sorted by
// name, and the order checks below rely on that sort.
QStringList outboxFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QJsonObject readJson(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty object, so the field checks fail cleanly.
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                          : QJsonObject();
}

QJsonObject bodyOf(const QJsonObject& request)
{
    // The server logs each body as a JSON string, so it is parsed a second time.
    return QJsonDocument::fromJson(request.value("body").toString().toUtf8()).object();
}

int mode(const QString& path)
{
    struct stat info;
    // Only the permission bits are kept, so a regular file with st_mode 0100600 gives 0600. A
    // failed stat gives -1.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// Non-ASCII text, quotes and a newline check that the report's JSON escaping round-trips exactly.
const QByteArray kComments = QString::fromUtf8("扫描太慢 \"quoted\"\nline two").toUtf8();

} // namespace

class TestServiceReports : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void noAddressKeepsEverythingHere();
    void outboxSentOldestFirstWhenServiceAnswers();
    void rejectedReportIsNotKept();
    void usageNeedsConsent_data();
    void usageNeedsConsent();
    void withdrawnConsentDropsKeptUsage();

private:
    void clearOutbox(const ServiceApi& api);
};

void TestServiceReports::init()
{
    // config.ini persists across tests and ServiceApi objects, so each test starts with no address
    // and no consent.
    ServiceApi::setSetting("address", nullptr);
    ServiceApi::setSetting("usage_consent", nullptr);
    ServiceApi::useShortTimeouts();
}

void TestServiceReports::clearOutbox(const ServiceApi& api)
{
    // Reports left by earlier tests would change the file counts checked below.
    QDir(api.outboxPath()).removeRecursively();
}

void TestServiceReports::noAddressKeepsEverythingHere()
{
    ServiceTestServer server; // running, so a stray request would be seen
    QVERIFY(server.start());
    // Consent makes the login event kept as a usage report, giving the third outbox file.
    ServiceApi::setSetting("usage_consent", "1");
    ServiceApi api;
    QVERIFY(api.isLoaded());
    clearOutbox(api);
    QVERIFY(api.keptReportFolder().isEmpty()); // nothing kept yet

    QTemporaryDir dir;
    const QString dump = dir.filePath("crash.dmp");
    {
        QFile file(dump);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Ten bytes with an embedded NUL check that the dump is stored as binary and not cut at
        // the zero.
        file.write("dump\0bytes", 10);
    }
    // With no address this still returns 0: the report is kept, not failed.
    QCOMPARE(api.postUserFeedback(api.mgr(), "Scanner", "Taloma", "feedback", kComments.constData(),
                                  "me@example.org"),
             0);
    QCOMPARE(api.keptReportFolder(), api.outboxPath());
    QCOMPARE(api.postCrashInfo(api.mgr(), "Scanner", "Taloma", "crash",
                               QFile::encodeName(dump).constData(), "0x00000000deadbeef"),
             0);
    QCOMPARE(api.postUserLoginInfo(api.mgr(), "Scanner", "Taloma"), 0);
    XMVersionInfo* list = nullptr;
    // A nonzero start value shows that the library writes 0 itself.
    uint32_t count = 4;
    QCOMPARE(api.getVersionList(api.mgr(), "Scanner", "Taloma", &list, &count), 0);
    QCOMPARE(count, 0u);
    QVERIFY(list == nullptr);

    // The crash call runs in a signal handler: it only leaves a marker, which
    // the next start turns into the report.
    QStringList files = outboxFiles(api.outboxPath());
    // There are three files: the crash marker, which sorts first because of its leading dot, plus
    // the feedback and usage reports.
    QCOMPARE(files.size(), 3);
    QVERIFY(files[0].startsWith(".crash-") && files[0].endsWith(".mark"));
    QVERIFY(api.restart());
    // No address is set, so the running server sees nothing even though reports are waiting.
    QVERIFY(server.requests().isEmpty());
    files = outboxFiles(api.outboxPath());
    QCOMPARE(files.size(), 3); // no marker or temporary file left beside them
    // The outbox folder is private to the user (0700), and each report is 0600.
    QCOMPARE(mode(api.outboxPath()), 0700);
    QVERIFY(files[0].endsWith("-feedback.json") && files[1].endsWith("-usage.json") &&
            files[2].endsWith("-crash.json"));
    for (const QString& name : files)
        QCOMPARE(mode(api.outboxPath() + name), 0600);
    const QJsonObject feedback = readJson(api.outboxPath() + files[0]);
    QCOMPARE(feedback.value("comments").toString().toUtf8(), kComments);
    QCOMPARE(feedback.value("contact").toString(), QStringLiteral("me@example.org"));
    QCOMPARE(feedback.value("brand").toString(), QStringLiteral("Taloma"));
    const QJsonObject crash = readJson(api.outboxPath() + files[2]);
    QCOMPARE(crash.value("crashInfo").toString(), QStringLiteral("0x00000000deadbeef"));
    // The dump travels as base64 text and decodes back to all ten bytes, NUL included.
    QCOMPARE(QByteArray::fromBase64(crash.value("dump").toString().toLatin1()),
             QByteArray("dump\0bytes", 10));
    QCOMPARE(readJson(api.outboxPath() + files[1]).value("event").toString(),
             QStringLiteral("user_login"));
}

void TestServiceReports::outboxSentOldestFirstWhenServiceAnswers()
{
    ServiceTestServer server;
    // The server is started only to obtain a port and then stopped, so the address points at a
    // known closed port that a later start() reuses.
    QVERIFY(server.start());
    QVERIFY(server.writeFile("feed.json", "[]"));
    server.stop(); // the service is down
    ServiceApi::setSetting("address", server.address().toUtf8().constData());
    ServiceApi api;
    QVERIFY(api.isLoaded());
    clearOutbox(api);
    QCOMPARE(api.postUserFeedback(api.mgr(), "Scanner", "Taloma", "feedback", "first", ""), 0);
    // A dump path that does not exist still yields a kept crash report.
    QCOMPARE(api.postCrashInfo(api.mgr(), "Scanner", "Taloma", "crash", "/no/such.dmp", "0x1"), 0);
    // The restart turns the crash marker into its report, leaving two files.
    QVERIFY(api.restart());
    QCOMPARE(outboxFiles(api.outboxPath()).size(), 2);

    // Back on the same port: the next answered request sends what waited.
    QVERIFY(server.start());
    XMVersionInfo* list = nullptr;
    uint32_t count = 0;
    QCOMPARE(api.getVersionList(api.mgr(), "Scanner", "Taloma", &list, &count), 0);
    const auto seen = server.requests();
    // The answered version request comes first; after it, the waiting reports go out in the order
    // they were made: feedback, then crash.
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[0].value("path").toString(),
             QStringLiteral("/versions?app=Scanner&brand=Taloma"));
    QCOMPARE(seen[1].value("path").toString(), QStringLiteral("/feedback"));
    QCOMPARE(bodyOf(seen[1]).value("comments").toString(), QStringLiteral("first"));
    QCOMPARE(seen[2].value("path").toString(), QStringLiteral("/crash"));
    QVERIFY(outboxFiles(api.outboxPath()).isEmpty());

    // A service that answers with a server error keeps the report, too.
    QVERIFY(server.writeFile("post.status", "503"));
    QCOMPARE(api.postUserFeedback(api.mgr(), "Scanner", "Taloma", "feedback", "later", ""), 0);
    QCOMPARE(outboxFiles(api.outboxPath()).size(), 1);
    QCOMPARE(api.keptReportFolder(), api.outboxPath()); // the dialog can say where it waits
    QVERIFY(server.writeFile("post.status", "200"));
    // The fresh report goes out first and the waiting one follows it, so the last request carries
    // "later".
    QCOMPARE(api.postUserFeedback(api.mgr(), "Scanner", "Taloma", "feedback", "now", ""), 0);
    QVERIFY(outboxFiles(api.outboxPath()).isEmpty());
    QVERIFY(api.keptReportFolder().isEmpty()); // sent, so nothing to point at
    const auto after = server.requests();
    QCOMPARE(bodyOf(after.last()).value("comments").toString(), QStringLiteral("later"));
}

void TestServiceReports::rejectedReportIsNotKept()
{
    ServiceTestServer server;
    QVERIFY(server.start());
    QVERIFY(server.writeFile("post.status", "400"));
    ServiceApi::setSetting("address", server.address().toUtf8().constData());
    ServiceApi api;
    QVERIFY(api.isLoaded());
    clearOutbox(api);
    // A 400 answer is a rejection: the call reports XMVERSION_SERVER and nothing is kept for a
    // retry.
    QCOMPARE(api.postUserFeedback(api.mgr(), "Scanner", "Taloma", "feedback", "bad", ""),
             int(XMVERSION_SERVER));
    QVERIFY(outboxFiles(api.outboxPath()).isEmpty());
}

void TestServiceReports::usageNeedsConsent_data()
{
    QTest::addColumn<QByteArray>("consent");
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("kept");
    // Rows give consent (an empty value leaves the key unset), whether an address is set, and how
    // many of the two events are sent or kept.
    QTest::newRow("no consent, online") << QByteArray() << true << 0 << 0;
    QTest::newRow("consent 0, offline") << QByteArray("0") << false << 0 << 0;
    QTest::newRow("consent, online") << QByteArray("1") << true << 2 << 0;
    QTest::newRow("consent, offline") << QByteArray("1") << false << 0 << 2;
}

void TestServiceReports::usageNeedsConsent()
{
    QFETCH(QByteArray, consent);
    QFETCH(bool, online);
    QFETCH(int, sent);
    QFETCH(int, kept);
    ServiceTestServer server;
    QVERIFY(server.start());
    // An empty consent leaves the key that init() removed unset.
    if (!consent.isEmpty())
        ServiceApi::setSetting("usage_consent", consent.constData());
    // Offline means no address at all; the server still runs so any stray request would show.
    if (online)
        ServiceApi::setSetting("address", server.address().toUtf8().constData());
    ServiceApi api;
    QVERIFY(api.isLoaded());
    clearOutbox(api);
    QCOMPARE(api.postUserLoginInfo(api.mgr(), "Scanner", "Taloma"), 0);
    QCOMPARE(api.postDeviceOpenInfo(api.mgr(), "Scanner", "Taloma"), 0);
    const auto seen = server.requests();
    QCOMPARE(seen.size(), sent);
    if (sent) {
        // Both events go to /usage, in the order they were posted.
        QCOMPARE(seen[0].value("path").toString(), QStringLiteral("/usage"));
        QCOMPARE(bodyOf(seen[0]).value("event").toString(), QStringLiteral("user_login"));
        QCOMPARE(bodyOf(seen[1]).value("event").toString(), QStringLiteral("device_open"));
    }
    QCOMPARE(outboxFiles(api.outboxPath()).size(), kept);
}

void TestServiceReports::withdrawnConsentDropsKeptUsage()
{
    ServiceTestServer server;
    QVERIFY(server.start());
    QVERIFY(server.writeFile("feed.json", "[]"));
    ServiceApi::setSetting("usage_consent", "1");
    ServiceApi api;
    QVERIFY(api.isLoaded());
    clearOutbox(api);
    // With consent and no address, the login event and the feedback both wait in the outbox.
    QCOMPARE(api.postUserLoginInfo(api.mgr(), "Scanner", "Taloma"), 0);
    QCOMPARE(api.postUserFeedback(api.mgr(), "Scanner", "Taloma", "feedback", "kept", ""), 0);
    QCOMPARE(outboxFiles(api.outboxPath()).size(), 2);
    // Both settings change while the manager lives; the version request below runs with the new
    // ones.
    ServiceApi::setSetting("usage_consent", "0");
    ServiceApi::setSetting("address", server.address().toUtf8().constData());
    XMVersionInfo* list = nullptr;
    uint32_t count = 0;
    QCOMPARE(api.getVersionList(api.mgr(), "Scanner", "Taloma", &list, &count), 0);
    const auto seen = server.requests();
    // The two requests are the version list and the feedback: the kept usage report was dropped,
    // not sent, once consent became 0.
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[1].value("path").toString(), QStringLiteral("/feedback"));
    QVERIFY(outboxFiles(api.outboxPath()).isEmpty());
}

TALOMA_TEST_GUILESS_MAIN(TestServiceReports)
#include "tst_service_reports.moc"

// The service library's transfers against a loopback server: package
// downloads with progress, stop and resume, and a service that is down or
// never answers.
#include "ServiceApi.h"
#include "ServiceTestServer.h"
#include "TestMain.h"

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A loopback socket that listens but never accepts: the kernel completes
// connections and takes requests, and nothing ever answers.
class SilentListener
{
public:
    SilentListener()
    {
        // Binding to port 0, as left by the zeroed address, lets the kernel pick a free port,
        // which getsockname then reads back. On any failure m_port stays 0, and the tests check
        // for that.
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The backlog of 8 lets the kernel complete connections that are never accepted, so
        // clients connect and then wait.
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_fd, 8) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~SilentListener() { close(); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        // Resetting to -1 lets the destructor run after an explicit close() without closing the
        // descriptor twice.
        m_fd = -1;
    }
    quint16 port() const { return m_port; }
    QByteArray address() const { return "http://127.0.0.1:" + QByteArray::number(m_port); }

private:
    int m_fd = -1;
    quint16 m_port = 0;
};

QByteArray package(int size)
{
    // Deterministic pseudo-random bytes from a fixed seed: each step keeps the top byte of the
    // state, so a chunk written at the wrong offset would not compare equal.
    QByteArray data(size, Qt::Uninitialized);
    quint32 state = 12345;
    for (char& c : data) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return data;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // The marker text never equals a generated package, so a missing file fails the comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Progress as the download worker sees it; stops once past stopAfter bytes.
struct Progress
{
    std::atomic<uint64_t> total{0};
    std::atomic<uint64_t> done{0};
    std::atomic<int> calls{0};
    std::atomic<bool> backwards{false};
    uint64_t stopAfter = UINT64_MAX;

    // Called by the download on its worker thread, hence the atomics. A total of 0 is taken as
    // unknown, so only a drop in done or done past a known total sets backwards. Returning 1 once
    // done exceeds stopAfter asks the download to stop, which the stop test sees as
    // XMVERSION_STOPPED.
    static int report(uint64_t total, uint64_t done, void* param)
    {
        auto* p = static_cast<Progress*>(param);
        if (done < p->done.load() || (total != 0 && done > total))
            p->backwards = true;
        p->total = total;
        p->done = done;
        ++p->calls;
        return done > p->stopAfter ? 1 : 0;
    }
};

} // namespace

class TestServiceTransport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void downloadOnWorkerWithProgress();
    void stopLeavesNoFile();
    void resumeFromPart_data();
    void resumeFromPart();
    void writeFailureLeavesNoFile();
    void closedPortFailsAtOnce();
    void silentServerTimesOut();

private:
    QTemporaryDir m_dir;
};

void TestServiceTransport::init()
{
    // Downloads take their URL directly; clearing the address keeps version requests from reaching
    // an earlier test's server.
    ServiceApi::setSetting("address", nullptr);
    ServiceApi::useShortTimeouts();
}

void TestServiceTransport::downloadOnWorkerWithProgress()
{
    ServiceTestServer server;
    QVERIFY(server.start());
    // The size is three MiB plus 17 bytes, so it is not a round number of bytes.
    const QByteArray data = package(3 * 1024 * 1024 + 17);
    QVERIFY(server.writeFile("p.deb", data));
    QVERIFY(server.writeFile("feed.json", "[]"));
    ServiceApi::setSetting("address", server.address().toUtf8().constData());
    ServiceApi api;
    QVERIFY(api.isLoaded());
    const QString target = m_dir.filePath("worker.deb");
    const QByteArray url = (server.address() + "/files/p.deb?slow=1").toUtf8();
    const QByteArray path = QFile::encodeName(target);
    Progress progress;
    std::atomic<int> result{-1};
    // The worker downloads while this thread calls getVersionList on the same manager.
    std::thread worker([&] {
        result = api.httpDownload(api.mgr(), url.constData(), path.constData(), Progress::report,
                                  &progress);
    });
    // The user-interface thread keeps using the library meanwhile.
    XMVersionInfo* list = nullptr;
    // A nonzero start value shows that the library sets count to 0 for the empty feed.
    uint32_t count = 9;
    QCOMPARE(api.getVersionList(api.mgr(), "Scanner", "Taloma", &list, &count), 0);
    QCOMPARE(count, 0u);
    worker.join();
    QCOMPARE(result.load(), 0);
    QVERIFY(readAll(target) == data);
    QVERIFY(!QFile::exists(target + ".part"));
    // More than two calls show that progress arrives during the transfer, not only at its ends.
    QVERIFY(progress.calls > 2);
    QVERIFY(!progress.backwards);
    QCOMPARE(progress.total.load(), uint64_t(data.size()));
    QCOMPARE(progress.done.load(), uint64_t(data.size()));
}

void TestServiceTransport::stopLeavesNoFile()
{
    ServiceTestServer server;
    QVERIFY(server.start());
    QVERIFY(server.writeFile("p.deb", package(2 * 1024 * 1024)));
    ServiceApi api;
    QVERIFY(api.isLoaded());
    const QString target = m_dir.filePath("stopped.deb");
    // A file already at the target name is replaced only by a complete package.
    {
        QFile older(target);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older package");
    }
    Progress progress;
    // The first report past 102400 bytes returns 1 and stops the transfer.
    progress.stopAfter = 100 * 1024;
    const QByteArray url = (server.address() + "/files/p.deb?slow=1").toUtf8();
    QCOMPARE(api.httpDownload(api.mgr(), url.constData(), QFile::encodeName(target).constData(),
                              Progress::report, &progress),
             int(XMVERSION_STOPPED));
    QVERIFY(progress.done.load() < uint64_t(2 * 1024 * 1024));
    // The stopped download left the older file exactly as it was.
    QCOMPARE(readAll(target), QByteArray("older package"));
    QVERIFY(!QFile::exists(target + ".part"));
    QFile::remove(target);
    // Without an older file, nothing at all is left.
    QCOMPARE(api.httpDownload(api.mgr(), url.constData(), QFile::encodeName(target).constData(),
                              Progress::report, &progress),
             int(XMVERSION_STOPPED));
    // The pattern also matches stopped.deb.part, and Hidden covers dot files, so nothing of the
    // download is left.
    QVERIFY(QDir(m_dir.path()).entryList({"stopped*"}, QDir::Files | QDir::Hidden).isEmpty());
}

void TestServiceTransport::resumeFromPart_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("partSize");
    QTest::addColumn<bool>("rangeSent");
    QTest::addColumn<bool>("partIsGarbage");
    // 206: the server continues the .part.
    QTest::newRow("range honoured") << "" << 1024 * 1024 << true << false;
    // 200: the whole file comes again and the .part starts over.
    QTest::newRow("range ignored") << "?norange=1" << 1024 * 1024 << true << true;
    // 416: the .part is longer than the package; it is dropped and fetched anew.
    QTest::newRow("part too long") << "" << 2 * 1024 * 1024 << true << true;
}

void TestServiceTransport::resumeFromPart()
{
    QFETCH(QString, query);
    QFETCH(int, partSize);
    QFETCH(bool, rangeSent);
    QFETCH(bool, partIsGarbage);
    ServiceTestServer server;
    QVERIFY(server.start());
    const QByteArray data = package(1536 * 1024);
    QVERIFY(server.writeFile("p.deb", data));
    const QString target =
        m_dir.filePath(QStringLiteral("resume-%1.deb").arg(QTest::currentDataTag()));
    {
        QFile part(target + ".part");
        QVERIFY(part.open(QIODevice::WriteOnly));
        // Rows where the server will not continue the .part get 'x' filler, so keeping any of it
        // would make the final file differ.
        part.write(partIsGarbage ? QByteArray(partSize, 'x') : data.left(partSize));
    }
    ServiceApi api;
    QVERIFY(api.isLoaded());
    Progress progress;
    const QByteArray url = (server.address() + "/files/p.deb" + query).toUtf8();
    QCOMPARE(api.httpDownload(api.mgr(), url.constData(), QFile::encodeName(target).constData(),
                              Progress::report, &progress),
             0);
    QVERIFY(readAll(target) == data);
    QVERIFY(!QFile::exists(target + ".part"));
    // The final count includes the bytes resumed from the .part, so it reaches the full size.
    QCOMPARE(progress.done.load(), uint64_t(data.size()));
    const auto seen = server.requests();
    QVERIFY(!seen.isEmpty());
    // For a 1 MiB .part the first request must carry "bytes=1048576-".
    QCOMPARE(seen.first().value("range").toString() == QStringLiteral("bytes=%1-").arg(partSize),
             rangeSent);
}

void TestServiceTransport::writeFailureLeavesNoFile()
{
    ServiceTestServer server;
    QVERIFY(server.start());
    QVERIFY(server.writeFile("p.deb", package(3 * 1024 * 1024)));
    ServiceApi api;
    QVERIFY(api.isLoaded());
    const QByteArray url = (server.address() + "/files/p.deb").toUtf8();
    // A folder that is not there.
    const QString lost = m_dir.filePath("missing/p.deb");
    // Null progress arguments are accepted, and a missing parent folder is reported as
    // XMVERSION_DISK.
    QCOMPARE(api.httpDownload(api.mgr(), url.constData(), QFile::encodeName(lost).constData(),
                              nullptr, nullptr),
             int(XMVERSION_DISK));
    QVERIFY(!QFile::exists(lost) && !QFile::exists(lost + ".part"));
    // A disk that fills up after 1 MiB (a file size limit fails writes the
    // same way, also for root).
    const QString full = m_dir.filePath("full.deb");
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 1024 * 1024;
    // Writing past the file size limit raises SIGXFSZ, which by default ends the process; ignoring
    // it makes the write fail instead. The limit is set after the handler and restored before it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The three MiB package cannot fit under the one MiB limit, so the write fails partway
    // through.
    const int result = api.httpDownload(api.mgr(), url.constData(),
                                        QFile::encodeName(full).constData(), nullptr, nullptr);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(result, int(XMVERSION_DISK));
    QVERIFY(!QFile::exists(full) && !QFile::exists(full + ".part"));
}

void TestServiceTransport::closedPortFailsAtOnce()
{
    SilentListener probe;
    QVERIFY(probe.port() != 0);
    const QByteArray address = probe.address();
    // The port was free a moment ago and nothing listens now, so connects are refused at once.
    probe.close(); // nobody listens there now
    ServiceApi::setSetting("address", address.constData());
    ServiceApi api;
    QVERIFY(api.isLoaded());
    XMVersionInfo* list = nullptr;
    // A nonzero start value shows that a failed request also resets count to 0.
    uint32_t count = 3;
    QCOMPARE(api.getVersionList(api.mgr(), "Scanner", "Taloma", &list, &count),
             int(XMVERSION_NETWORK));
    QCOMPARE(count, 0u);
    const QString target = m_dir.filePath("closed.deb");
    QCOMPARE(api.httpDownload(api.mgr(), (address + "/files/p.deb").constData(),
                              QFile::encodeName(target).constData(), nullptr, nullptr),
             int(XMVERSION_NETWORK));
    QVERIFY(!QFile::exists(target) && !QFile::exists(target + ".part"));
}

void TestServiceTransport::silentServerTimesOut()
{
    // The listener stays open for the whole test, so connects succeed and every request waits for
    // an answer that never comes.
    SilentListener silent;
    QVERIFY(silent.port() != 0);
    const QByteArray address = silent.address();
    ServiceApi::setSetting("address", address.constData());
    ServiceApi api;
    QVERIFY(api.isLoaded());
    QElapsedTimer clock;
    clock.start();
    XMVersionInfo* list = nullptr;
    uint32_t count = 3;
    QCOMPARE(api.getVersionList(api.mgr(), "Scanner", "Taloma", &list, &count),
             int(XMVERSION_NETWORK));
    const QString target = m_dir.filePath("silent.deb");
    QCOMPARE(api.httpDownload(api.mgr(), (address + "/files/p.deb").constData(),
                              QFile::encodeName(target).constData(), nullptr, nullptr),
             int(XMVERSION_NETWORK));
    QVERIFY(!QFile::exists(target) && !QFile::exists(target + ".part"));
    // Time-outs of 1 to 3 s each; a hang would run into the minutes.
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
}

TALOMA_TEST_GUILESS_MAIN(TestServiceTransport)
#include "tst_service_transport.moc"

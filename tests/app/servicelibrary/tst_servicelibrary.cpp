// The service library loader against three stand-in libraries: a complete one
// that records every call, one that gives no manager, one that lacks an entry
// point; and a folder with no library at all.
#include "ServiceLibrary.h"
#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Gives FAKE_SERVICE_ROOT/variant/ with a trailing slash, e.g. variantFolder("complete") ends in
// /complete/.
QString variantFolder(const char* variant)
{
    return QStringLiteral(FAKE_SERVICE_ROOT "/") + QLatin1String(variant) + QLatin1Char('/');
}

int stopAfterTwo(uint64_t, uint64_t done, void* param)
{
    static_cast<QList<quint64>*>(param)->append(done);
    return done >= 2 ? 1 : 0;
}

int neverStop(uint64_t, uint64_t done, void* param)
{
    static_cast<QList<quint64>*>(param)->append(done);
    return 0;
}

} // namespace

class TestServiceLibrary : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void failedLoadsLeaveEveryOperationFailing_data();
    void failedLoadsLeaveEveryOperationFailing();
    void completeLibraryPassesCallsThrough();
    void secondLoadIsRefused();
    void downloadReportsProgressAndStops();
    void versionListRoundTrip();

private:
    QStringList recorded() const;
    QTemporaryDir m_dir;
    QString m_record;
};

void TestServiceLibrary::init()
{
    m_record = m_dir.filePath(QStringLiteral("calls.txt"));
    QFile::remove(m_record);
    qputenv("TALOMA_SERVICE_RECORD", QFile::encodeName(m_record));
}

QStringList TestServiceLibrary::recorded() const
{
    QFile f(m_record);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // SkipEmptyParts drops the empty piece after the final newline.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestServiceLibrary::failedLoadsLeaveEveryOperationFailing_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("calls");
    // The temporary folder holds no library; the incomplete variant lacks the logout entry point.
    QTest::newRow("no library") << m_dir.path() + "/" << QStringList{};
    QTest::newRow("missing entry point") << variantFolder("incomplete") << QStringList{};
    // The manager call happened, but with no manager nothing must be destroyed.
    QTest::newRow("no manager") << variantFolder("nomanager") << QStringList{"CreateMgr"};
}

void TestServiceLibrary::failedLoadsLeaveEveryOperationFailing()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, calls);
    {
        // On a service that failed to load every operation must return 1 and leave its outputs
        // alone: the buffer stays "untouched" and the list stays null.
        ServiceLibrary service(folder);
        QVERIFY(!service.isLoaded());
        char version[64] = "untouched";
        XMVersionInfo* list = nullptr;
        uint32_t count = 0;
        int32_t order = 0;
        QCOMPARE(service.postCrashInfo("Scanner", "Taloma", "crash", "/x", "0x0"), 1);
        QCOMPARE(service.postUserFeedback("Scanner", "Taloma", "feedback", "a", "b"), 1);
        QCOMPARE(service.getVersionList("Scanner", "Taloma", &list, &count), 1);
        QCOMPARE(service.httpDownload("u", "p", neverStop, nullptr), 1);
        QCOMPARE(service.releaseVersionList(nullptr, 0), 1);
        QCOMPARE(service.getCurrVersion("Scanner", "Taloma", version, sizeof version), 1);
        QCOMPARE(service.compareVersion("1", "2", &order), 1);
        QCOMPARE(service.postUserCloseInfo("Scanner", "Taloma"), 1);
        QCOMPARE(service.postUserLoginInfo("Scanner", "Taloma"), 1);
        QCOMPARE(service.postUserLogoutInfo("Scanner", "Taloma"), 1);
        QCOMPARE(QByteArray(version), QByteArray("untouched"));
        QVERIFY(!list);
    }
    // Checked after the block so destruction has run: with no manager only CreateMgr may appear
    // and no DestroyMgr, and the other two variants must record nothing.
    QCOMPARE(recorded(), calls);
}

void TestServiceLibrary::completeLibraryPassesCallsThrough()
{
    {
        // The calls run inside a block so the destructor's DestroyMgr line is written before the
        // record is read.
        ServiceLibrary service(variantFolder("complete"));
        QVERIFY(service.isLoaded());
        QCOMPARE(service.postUserCloseInfo("Scanner", "Taloma"), 0);
        QCOMPARE(service.postUserLoginInfo("Scanner", "Taloma"), 0);
        QCOMPARE(service.postUserLogoutInfo("Scanner", "Taloma"), 0);
        QCOMPARE(service.postCrashInfo("Scanner", "Taloma", "crash", "/log/crash.dmp",
                                       "0x00007f0000001000"),
                 0);
        QCOMPARE(service.postUserFeedback("Scanner", "Taloma", "feedback", "slow", "me@x"), 0);
        char version[64] = {};
        QCOMPARE(service.getCurrVersion("Scanner", "Taloma", version, sizeof version), 0);
        QCOMPARE(QByteArray(version), QByteArray("1.0.0"));
        int32_t order = 0;
        QCOMPARE(service.compareVersion("1.0.0", "2.0.1", &order), 0);
        QVERIFY(order < 0);
    }
    // CreateMgr comes from the load, each call follows in order with a valid manager (1),
    // GetCurrVersion shows the 64-byte buffer size, and DestroyMgr 1 closes the list.
    const QStringList expected{
        "CreateMgr",
        "PostUserCloseInfo 1 Scanner Taloma",
        "PostUserLoginInfo 1 Scanner Taloma",
        "PostUserLogoutInfo 1 Scanner Taloma",
        "PostCrashInfo 1 Scanner Taloma crash /log/crash.dmp 0x00007f0000001000",
        "PostUserFeedback 1 Scanner Taloma feedback slow me@x",
        "GetCurrVersion Scanner Taloma 64",
        "CompareVersion 1.0.0 2.0.1",
        "DestroyMgr 1",
    };
    QCOMPARE(recorded(), expected);
}

void TestServiceLibrary::secondLoadIsRefused()
{
    ServiceLibrary service(variantFolder("complete"));
    QVERIFY(service.isLoaded());
    // A second load returns 1, leaves the library loaded and must not create a second manager.
    QCOMPARE(service.load(), 1);
    QVERIFY(service.isLoaded());
    QCOMPARE(recorded().count(QStringLiteral("CreateMgr")), 1);
}

void TestServiceLibrary::downloadReportsProgressAndStops()
{
    ServiceLibrary service(variantFolder("complete"));
    const QString target = m_dir.filePath(QStringLiteral("pkg.deb"));
    QList<quint64> progress;
    // stopAfterTwo stops at done 2, so the download returns nonzero and writes no file.
    QVERIFY(service.httpDownload("http://example.invalid/p.deb", QFile::encodeName(target),
                                 stopAfterTwo, &progress) != 0);
    QCOMPARE(progress, (QList<quint64>{0, 1, 2}));
    QVERIFY(!QFile::exists(target));

    progress.clear();
    QCOMPARE(service.httpDownload("http://example.invalid/p.deb", QFile::encodeName(target),
                                  neverStop, &progress),
             0);
    // neverStop sees all five values, and the file is written.
    QCOMPARE(progress.size(), 5);
    QVERIFY(QFile::exists(target));
}

void TestServiceLibrary::versionListRoundTrip()
{
    ServiceLibrary service(variantFolder("complete"));
    XMVersionInfo* list = nullptr;
    uint32_t count = 0;
    QCOMPARE(service.getVersionList("Scanner", "Taloma", &list, &count), 0);
    QCOMPARE(count, 1u);
    QCOMPARE(QByteArray(list[0].version), QByteArray("2.0.1"));
    QCOMPARE(QByteArray(list[0].md5).size(), 32);
    QCOMPARE(service.releaseVersionList(list, count), 0);
    QVERIFY(recorded().contains(QStringLiteral("ReleaseVersionList 1")));
}

TALOMA_TEST_GUILESS_MAIN(TestServiceLibrary)
#include "tst_servicelibrary.moc"

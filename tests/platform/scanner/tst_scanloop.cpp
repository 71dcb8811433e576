// The layer's scan loop, device selection and remembered options over a
// scripted scanner: every way a scan can end, which device opens by default,
// and how remembered values go back to a device.
#include "DeviceManager.h"
#include "FakeScanner.h"
#include "ScanRecorder.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>

using namespace xmscan;

namespace {

// Drives the scanner layer through fake back-ends to check how a scan ends, which device opens by
// default, and how stored options are applied when a device opens. Each test builds a FakeSession
// and opens a device through the manager. Most tests then start a scan with a ScanRecorder, which
// collects events and pages until the finished event. init deletes config.ini, scanners.ini and
// the per-device log folder before every test, so remembered devices, options and log text never
// carry from one test to the next. The data tables pair each scripted failure or device list with
// the outcome the layer must report.
QString configFolder()
{
    // Zero-filled so the result stays an empty string if the call writes nothing, since fromUtf8
    // reads up to the first zero byte.
    char buffer[1024] = {};
    XMBase_GetConfigPath(buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

// Reads back the name the layer reports for an open device, so tests can compare it with a string
// such as "fake:b".
QString deviceName(XMTwainDS ds)
{
    char buffer[256] = {};
    XMTwain_GetDSDeviceName(ds, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

// A manager over fake back-ends: scanners first, the virtual one last, as
// the real manager orders them.
struct FakeSession
{
    // Holds the counters the tests read after acting through the layer, such as listings,
    // cancelCalls and setCalls; both back-ends are built over it.
    FakeState state;
    XMTwainDSM dsm = nullptr;
    XMTwainDS ds = nullptr;
    // Non-owning pointer taken with get() before the unique_ptr moves into the manager, so a test
    // can still mark names as failing after construction.
    FakeBackend* scanners = nullptr;

    // Builds the scanner back-end from names and script, then optionally a back-end with the
    // single name virtual:fake; the order of push_back is the order the manager receives them in.
    explicit FakeSession(std::vector<std::string> names, FakeScript script = {},
                         bool withVirtual = true)
    {
        std::vector<std::unique_ptr<ScanBackend>> backends;
        auto real = std::make_unique<FakeBackend>(std::move(names), state, script);
        scanners = real.get();
        backends.push_back(std::move(real));
        if (withVirtual)
            backends.push_back(std::make_unique<FakeBackend>(
                std::vector<std::string>{"virtual:fake"}, state, script));
        dsm = createDeviceManager(std::move(backends), 0);
    }
    // Closes any device still open before destroying the manager, so a test that leaves s.ds set
    // needs no cleanup; a test that closes the device itself must null ds first.
    ~FakeSession()
    {
        if (ds)
            XMTwain_CloseDS(ds);
        XMTwain_DestroyDSM(dsm);
    }
};

// Returns the whole text of devices/<name>.log under the log folder, or an empty string when the
// file cannot be opened, because readAll on an unopened file gives nothing; tests pass "fake_1"
// for the device opened as "fake:1".
QString deviceLog(const char* name)
{
    char folder[1024] = {};
    XMBase_GetLogFilePath(folder, sizeof folder);
    QFile file(QString::fromUtf8(folder) + "devices/" + name + ".log");
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Each private slot is a test; QtTest runs init before every one and runs a test once per row of
// its matching _data table.
class TestScanLoop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void scanEndsWithTheDevicesOutcome_data();
    void scanEndsWithTheDevicesOutcome();
    void flatbedGivesOnePage();
    void defaultDevice_data();
    void defaultDevice();
    void rememberedDeviceOpensWithoutListing();
    void rememberedOptionsGoBackInOptionOrder();
    void nextScanMayStartFromTheFinishedEvent();
    void noDeviceAtAll();
    void cancelInMidSheetKeepsEarlierSheets();
    void secondScanIsRefusedWhileOneRuns();
    void closeDuringAScanWaitsForItsEnd();
};

void TestScanLoop::init()
{
    QFile::remove(configFolder() + "config.ini");
    QFile::remove(configFolder() + "scanners.ini");
    char folder[1024] = {};
    XMBase_GetLogFilePath(folder, sizeof folder);
    // Removing the whole folder clears logs for every device name a previous test used, not just
    // fake_1.
    QDir(QString::fromUtf8(folder) + "devices").removeRecursively();
}

// Columns: the zero-based sheet that fails (-1 for none), whether it fails while that sheet is
// being read rather than before it, the failure code, the sheets in the feeder, then the pages
// expected, the result expected and a substring the device log must contain.
void TestScanLoop::scanEndsWithTheDevicesOutcome_data()
{
    QTest::addColumn<int>("failPage");
    QTest::addColumn<bool>("failInRead");
    QTest::addColumn<int>("failCode");
    QTest::addColumn<int>("sheets");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("logged");

    QTest::newRow("all sheets, then the feeder runs empty")
        << -1 << false << 0 << 3 << 3 << 0 << "pages=3 result=0 (ok)";
    // With no sheets at all the result is XMTWAIN_NO_DOCS and no page arrives, unlike the first
    // row, where the feeder running empty after three sheets counts as success.
    QTest::newRow("feeder empty from the start")
        << -1 << false << 0 << 0 << 0 << int(XMTWAIN_NO_DOCS) << "feeder empty";
    // failPage counts from zero, so 1 is the second sheet and only the first sheet is delivered.
    QTest::newRow("jam on the second sheet")
        << 1 << false << int(XMTWAIN_PAPER_JAM) << 3 << 1 << int(XMTWAIN_PAPER_JAM)
        << "pages=1 result=16389 (paper jam)";
    QTest::newRow("cover open before the first") << 0 << false << int(XMTWAIN_COVER_OPEN) << 3 << 0
                                                 << int(XMTWAIN_COVER_OPEN) << "cover open";
    // A failure while reading sheet index 2, the third sheet, keeps the two finished sheets and
    // drops the partial one, so pages is 2.
    QTest::newRow("jam in the middle of a sheet")
        << 2 << true << int(XMTWAIN_PAPER_JAM) << 3 << 2 << int(XMTWAIN_PAPER_JAM) << "pages=2";
    QTest::newRow("lost in the middle of the first")
        << 0 << true << int(XMTWAIN_DEVICE_LOST) << 3 << 0 << int(XMTWAIN_DEVICE_LOST)
        << "device lost";
    QTest::newRow("busy") << 0 << false << int(XMTWAIN_BUSY) << 3 << 0 << int(XMTWAIN_BUSY)
                          << "device busy";
    QTest::newRow("access denied") << 0 << false << int(XMTWAIN_ACCESS_DENIED) << 3 << 0
                                   << int(XMTWAIN_ACCESS_DENIED) << "access denied";
    QTest::newRow("input/output error") << 1 << true << int(XMTWAIN_IO_ERROR) << 3 << 1
                                        << int(XMTWAIN_IO_ERROR) << "input/output error";
}

// Selects the feeder source so the script's sheet count applies, scans once, then checks the
// delivered pages, the stored result and count, the cancel call, the roller counter and the log.
void TestScanLoop::scanEndsWithTheDevicesOutcome()
{
    QFETCH(int, failPage);
    QFETCH(bool, failInRead);
    QFETCH(int, failCode);
    QFETCH(int, sheets);
    QFETCH(int, pages);
    QFETCH(int, result);
    QFETCH(QString, logged);

    FakeScript script;
    script.sheets = sheets;
    script.failPage = failPage;
    script.failInRead = failInRead;
    script.failCode = failCode;
    FakeSession s({"fake:1"}, script);
    QCOMPARE(XMTwain_OpenDSByName(s.dsm, "fake:1", &s.ds), int(XM_OK));
    QCOMPARE(XMTwain_SetDSOption(s.ds, "source", "ADF Front"), int(XM_OK));
    ScanRecorder recorder;
    QCOMPARE(recorder.enable(s.ds), int(XM_OK));
    QVERIFY(recorder.waitFinished());
    // The finished event always comes, and only once, after the start.
    QCOMPARE(recorder.events(), (QVector<int>{1, 2}));
    const QVector<ScannedPage> delivered = recorder.pages();
    QCOMPARE(delivered.size(), pages);
    for (int i = 0; i < delivered.size(); ++i) {
        QCOMPARE(int(delivered[i].info.type), 2);
        QCOMPARE(int(delivered[i].info.height), FakeDevice::kLines);
        // The test expects each fake page's first pixel byte to be its 1-based sheet number, so
        // page i must start with i + 1; a dropped or reordered sheet fails here.
        QCOMPARE(int(uint8_t(delivered[i].pixels[0])), i + 1); // in order
        QCOMPARE(int(delivered[i].xDpi), 100);
    }
    int32_t got = -1, count = -1;
    XMTwain_GetDSScanResult(s.ds, &got, &count);
    QCOMPARE(int(got), result);
    QCOMPARE(int(count), pages);
    // The device was told the batch is over.
    QVERIFY(s.state.cancelCalls >= 1);
    int64_t counted = -1;
    // The roller count must equal the pages delivered in every row, so a sheet that fails before
    // or during its read is not counted.
    XMTwain_GetDSRollerCount(s.ds, &counted);
    QCOMPARE(int(counted), pages);
    QVERIFY2(deviceLog("fake_1").contains(logged), qPrintable(deviceLog("fake_1")));
}

// Without choosing the feeder source, one scan gives exactly one page and result 0; passing
// nullptr for the count shows that output is optional.
void TestScanLoop::flatbedGivesOnePage()
{
    FakeSession s({"fake:1"});
    QCOMPARE(XMTwain_OpenDSByName(s.dsm, "fake:1", &s.ds), int(XM_OK));
    ScanRecorder recorder;
    QCOMPARE(recorder.enable(s.ds), int(XM_OK));
    QVERIFY(recorder.waitFinished());
    QCOMPARE(recorder.pages().size(), 1);
    int32_t got = -1;
    XMTwain_GetDSScanResult(s.ds, &got, nullptr);
    QCOMPARE(int(got), 0);
}

// busy names a listed device set to fail its open with XMTWAIN_BUSY; expected is the device the
// default open must reach and then store as lastDevice.
void TestScanLoop::defaultDevice_data()
{
    QTest::addColumn<QStringList>("scanners");
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("busy"); // listed but refuses to open
    QTest::addColumn<QString>("expected");

    // With no real scanners, the virtual back-end, added last, is the only choice.
    QTest::newRow("no scanner: the virtual one") << QStringList{} << ""
                                                 << ""
                                                 << "virtual:fake";
    QTest::newRow("the first scanner") << QStringList{"fake:a", "fake:b"} << ""
                                       << ""
                                       << "fake:a";
    QTest::newRow("the one used last") << QStringList{"fake:a", "fake:b"} << "fake:b"
                                       << ""
                                       << "fake:b";
    QTest::newRow("the virtual one used last") << QStringList{"fake:a"} << "virtual:fake"
                                               << ""
                                               << "virtual:fake";
    // A remembered name that is no longer listed falls back to the first listed scanner.
    QTest::newRow("the one used last is gone") << QStringList{"fake:a"} << "fake:old"
                                               << ""
                                               << "fake:a";
    // A remembered device that refuses to open also falls back to the first scanner that opens.
    QTest::newRow("the one used last is busy") << QStringList{"fake:a", "fake:b"} << "fake:b"
                                               << "fake:b"
                                               << "fake:a";
    QTest::newRow("the first scanner is busy") << QStringList{"fake:a", "fake:b"} << ""
                                               << "fake:a"
                                               << "fake:b";
}

// Writes lastDevice to config.ini before the session is built; because init removed the file, rows
// with an empty remembered value start with nothing stored.
void TestScanLoop::defaultDevice()
{
    QFETCH(QStringList, scanners);
    QFETCH(QString, remembered);
    QFETCH(QString, busy);
    QFETCH(QString, expected);

    if (!remembered.isEmpty()) {
        QDir().mkpath(configFolder());
        XMBase_SetProfileString((configFolder() + "config.ini").toUtf8(), "device", "lastDevice",
                                remembered.toUtf8());
    }
    std::vector<std::string> names;
    for (const QString& name : scanners)
        names.push_back(name.toStdString());
    FakeSession s(names);
    if (!busy.isEmpty())
        s.scanners->failing[busy.toStdString()] = XMTWAIN_BUSY;
    QCOMPARE(XMTwain_OpenDefaultDS(s.dsm, &s.ds), int(XM_OK));
    QCOMPARE(deviceName(s.ds), expected);
    // The device that opened is the one remembered for next time.
    char last[256] = {};
    // The "" default means a missing key reads as empty, which fails every row because expected is
    // never empty.
    XMBase_GetProfileString((configFolder() + "config.ini").toUtf8(), "device", "lastDevice", "",
                            last, sizeof last);
    QCOMPARE(QString(last), expected);
}

// The inner block opens fake:b explicitly, and leaving the block closes it and destroys the first
// manager; the second session's default open must then reach fake:b without listing devices.
void TestScanLoop::rememberedDeviceOpensWithoutListing()
{
    {
        FakeSession s({"fake:a", "fake:b"});
        QCOMPARE(XMTwain_OpenDSByName(s.dsm, "fake:b", &s.ds), int(XM_OK));
    }
    FakeSession s({"fake:a", "fake:b"});
    QCOMPARE(XMTwain_OpenDefaultDS(s.dsm, &s.ds), int(XM_OK));
    QCOMPARE(deviceName(s.ds), QString("fake:b"));
    // Network discovery can take seconds: the remembered device skips it.
    QCOMPARE(int(s.state.listings), 0);
}

// Stores five options for fake:1 in an order different from the device's, then checks the sets the
// open sends and the values that result.
void TestScanLoop::rememberedOptionsGoBackInOptionOrder()
{
    const QByteArray file = (configFolder() + "scanners.ini").toUtf8();
    QDir().mkpath(configFolder());
    // Stored in another order; three-pass is only active once mode is Color.
    XMBase_SetProfileString(file, "fake:1", "three-pass", "yes");
    XMBase_SetProfileString(file, "fake:1", "mode", "Color");
    XMBase_SetProfileString(file, "fake:1", "source", "ADF Front");
    XMBase_SetProfileString(file, "fake:1", "resolution", "300");
    // An option the device does not have is never sent: it does not appear in setCalls.
    XMBase_SetProfileString(file, "fake:1", "no-such-option", "1");
    FakeScript script;
    // The refusal leaves the device on its own source, which reads back below as Flatbed.
    script.refuse["source"] = XMTWAIN_INVALID_OPTION; // the device says no
    FakeSession s({"fake:1"}, script);
    QCOMPARE(XMTwain_OpenDSByName(s.dsm, "fake:1", &s.ds), int(XM_OK));
    QStringList calls;
    for (const std::string& call : s.state.setCalls)
        calls << QString::fromStdString(call);
    // The refused source is still recorded as an attempt, and the stored "yes" is sent as "1".
    QCOMPARE(calls,
             (QStringList{"source=ADF Front", "resolution=300", "mode=Color", "three-pass=1"}));
    char value[64] = {};
    QCOMPARE(XMTwain_GetDSOption(s.ds, "source", value, sizeof value), int(XM_OK));
    QCOMPARE(QString(value), QString("Flatbed"));
    QCOMPARE(XMTwain_GetDSOption(s.ds, "three-pass", value, sizeof value), int(XM_OK));
    QCOMPARE(QString(value), QString("yes"));
    // A buffer too small gets nothing rather than a cut value.
    char tiny[2] = {'x', 'x'};
    QCOMPARE(XMTwain_GetDSOption(s.ds, "mode", tiny, sizeof tiny), int(XM_BUFFER_TOO_SMALL));
    QCOMPARE(tiny[0], '\0');
}

namespace {

// Carries what the finished-event callback needs: the device, a second recorder started from
// inside the callback, and the code that start returned, which stays -1 until the callback runs.
struct Chain
{
    XMTwainDS ds = nullptr;
    ScanRecorder second;
    // Atomic because the callback writes it on the scan thread while the test thread reads it
    // after waiting.
    std::atomic<int> startedAgain{-1};
};

// Ignores every event except the finished one; on that event it disables the device and starts a
// second scan, which the test requires to succeed.
void chainEvent(XMTwainDS ds, int32_t event, void* param)
{
    auto* chain = static_cast<Chain*>(param);
    if (event != XMTWAIN_EVENT_SCAN_FINISHED)
        return;
    // What the device user does on the finished event, then a new scan from
    // the same thread.
    XMTwain_DisableDS(ds);
    chain->startedAgain = chain->second.enable(ds);
}

} // namespace

// Passes chainEvent and the Chain as callback and parameter, so the second scan starts from the
// first scan's thread; the test then waits only on the second recorder.
void TestScanLoop::nextScanMayStartFromTheFinishedEvent()
{
    FakeSession s({"fake:1"});
    QCOMPARE(XMTwain_OpenDSByName(s.dsm, "fake:1", &s.ds), int(XM_OK));
    Chain chain;
    QCOMPARE(XMTwain_EnableDS(s.ds, 0, 0, chainEvent, &chain, nullptr, nullptr), int(XM_OK));
    QVERIFY(chain.second.waitFinished());
    QCOMPARE(int(chain.startedAgain), int(XM_OK));
    QCOMPARE(chain.second.pages().size(), 1);
    XMTwain_DisableDS(s.ds); // joins both threads from here
}

// With no scanners and no virtual back-end, the default open fails with XMTWAIN_NO_DEVICE and
// leaves ds null, so the destructor skips the close; count goes in as the array's capacity, 5, and
// must come back as 0.
void TestScanLoop::noDeviceAtAll()
{
    FakeSession s({}, {}, false);
    QCOMPARE(XMTwain_OpenDefaultDS(s.dsm, &s.ds), int(XMTWAIN_NO_DEVICE));
    QVERIFY(!s.ds);
    int32_t count = 5;
    XMTwainDeviceEntry entries[5];
    QCOMPARE(XMTwain_GetDSList(s.dsm, entries, &count), int(XM_OK));
    QCOMPARE(count, 0);
}

// Five slowly read sheets, cancelled after the first page: the pages kept must be whole sheets,
// the result XMTWAIN_CANCELLED, and the delivered count equal to the pages kept.
void TestScanLoop::cancelInMidSheetKeepsEarlierSheets()
{
    FakeScript script;
    script.sheets = 5;
    script.readDelayMs = 20; // a line every 20 ms
    FakeSession s({"fake:1"}, script);
    QCOMPARE(XMTwain_OpenDSByName(s.dsm, "fake:1", &s.ds), int(XM_OK));
    QCOMPARE(XMTwain_SetDSOption(s.ds, "source", "ADF Front"), int(XM_OK));
    ScanRecorder recorder;
    QCOMPARE(recorder.enable(s.ds), int(XM_OK));
    // waitPages(1) returns once a full first sheet is in, so at least one page must survive the
    // cancel.
    QVERIFY(recorder.waitPages(1));
    // From this thread, while the scan thread waits in a read.
    QTest::qWait(30);
    QCOMPARE(XMTwain_CancelDS(s.ds), int(XM_OK));
    QVERIFY(recorder.waitFinished());
    QCOMPARE(recorder.events(), (QVector<int>{1, 2}));
    const int kept = recorder.pages().size();
    // Fewer than 5 shows the cancel stopped the batch; at least 1 shows earlier sheets are kept.
    QVERIFY2(kept >= 1 && kept < 5, qPrintable(QString::number(kept)));
    for (const ScannedPage& page : recorder.pages())
        QCOMPARE(int(page.info.height), FakeDevice::kLines); // no half sheet
    int32_t result = -1, delivered = -1;
    XMTwain_GetDSScanResult(s.ds, &result, &delivered);
    QCOMPARE(int(result), int(XMTWAIN_CANCELLED));
    QCOMPARE(int(delivered), kept);
    QVERIFY2(deviceLog("fake_1").contains("cancelled"), qPrintable(deviceLog("fake_1")));
}

// readDelayMs keeps the first scan running, and while it runs every call that would start another
// scan or change an option must return XMTWAIN_BUSY.
void TestScanLoop::secondScanIsRefusedWhileOneRuns()
{
    FakeScript script;
    script.readDelayMs = 20;
    FakeSession s({"fake:1"}, script);
    QCOMPARE(XMTwain_OpenDSByName(s.dsm, "fake:1", &s.ds), int(XM_OK));
    ScanRecorder recorder, second;
    QCOMPARE(recorder.enable(s.ds), int(XM_OK));
    QCOMPARE(second.enable(s.ds), int(XMTWAIN_BUSY));
    QCOMPARE(second.enableSingle(s.ds), int(XMTWAIN_BUSY));
    QCOMPARE(XMTwain_SetDSOption(s.ds, "resolution", "300"), int(XMTWAIN_BUSY));
    QCOMPARE(XMTwain_EnableDSUIOnly(s.ds, 0, nullptr, nullptr), int(XMTWAIN_BUSY));
    QVERIFY(recorder.waitFinished());
    QCOMPARE(recorder.pages().size(), 1);
    // The refused recorder saw no events, so a refused start begins nothing.
    QVERIFY(second.events().isEmpty());
    // Idle again: the option takes.
    QCOMPARE(XMTwain_SetDSOption(s.ds, "resolution", "300"), int(XM_OK));
}

// Fifty slow sheets keep the scan running when the device is closed after the first page.
void TestScanLoop::closeDuringAScanWaitsForItsEnd()
{
    FakeScript script;
    script.sheets = 50;
    script.readDelayMs = 20;
    FakeSession s({"fake:1"}, script);
    QCOMPARE(XMTwain_OpenDSByName(s.dsm, "fake:1", &s.ds), int(XM_OK));
    QCOMPARE(XMTwain_SetDSOption(s.ds, "source", "ADF Front"), int(XM_OK));
    ScanRecorder recorder;
    QCOMPARE(recorder.enable(s.ds), int(XM_OK));
    QVERIFY(recorder.waitPages(1));
    XMTwain_CloseDS(s.ds); // cancels, waits for the thread, releases
    // Nulled so the FakeSession destructor does not close the handle a second time.
    s.ds = nullptr;
    // Checked right after close returns, so the finished event must already have arrived, and only
    // once.
    QCOMPARE(recorder.events(), (QVector<int>{1, 2}));
    QVERIFY(recorder.pages().size() < 50);
}

TALOMA_TEST_GUILESS_MAIN(TestScanLoop)
#include "tst_scanloop.moc"

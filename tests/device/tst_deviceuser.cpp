// DeviceUserMgr and DeviceUser over the scanner layer's virtual scanner: the
// order and threads of the scan signals, stopping a scan, device problems,
// log export and the default device found off the user-interface thread.
#include "DeviceUser.h"
#include "DeviceUserMgr.h"
#include "ModalDialogAnswerer.h"
#include "TestMain.h"
#include "XMBase.h"
#include "XMTwain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <mutex>

namespace {

// The tests expect the device opened by this name to report the same name back.
const char kVirtual[] = "virtual:TalomaScan";

// What arrived, in order, and on which thread; filled from the layer's
// thread (newImage) and the test's thread (the queued events).
struct Record
{
    // The mutex guards events and both counters, because newImage handlers write from the layer's
    // thread while the test thread adds queued events and reads all().
    std::mutex mutex;
    QStringList events;
    int pagesOffMainThread = 0;
    int pageWidthSum = 0;

    void add(const QString& event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        events << event;
    }
    // Returns a copy taken under the lock, so the caller may inspect it while pages are still
    // arriving.
    QStringList all()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
};

// A failing QCOMPARE here returns only from this helper; the calling test keeps running, with the
// failure already recorded.
void setOption(DeviceUser* device, const char* name, const QByteArray& value)
{
    QCOMPARE(XMTwain_SetDSOption(device->handle(), name, value.constData()), int(XM_OK));
}

} // namespace

class TestDeviceUser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void scanSignalsComeInOrderOnTheirThreads();
    void stopMidScanKeepsDeliveredPages();
    void deviceProblems_data();
    void deviceProblems();
    void logExport_data();
    void logExport();
    void defaultDeviceOpensWithoutBlockingTheEventLoop();
    void managerDestroyedWhileSearchingClosesCleanly();
    void selectionCancelledOpensNothing();

private:
    // Connects the device's signals the way the main window does and scans.
    void scan(DeviceUser* device, Record* record, bool single = false);

    std::unique_ptr<DeviceUserMgr> m_mgr;
};

void TestDeviceUser::initTestCase()
{
    // The test environment loads no SANE back-end: only the virtual scanner
    // is found, at once.
}

void TestDeviceUser::init()
{
    // Each test starts without remembered devices and option values.
    char folder[1024] = {};
    // The file names are appended straight onto the folder the layer reports, with no separator of
    // their own.
    XMBase_GetConfigPath(folder, sizeof folder);
    QFile::remove(QString::fromUtf8(folder) + "config.ini");
    QFile::remove(QString::fromUtf8(folder) + "scanners.ini");
    // Each test gets a fresh manager; defaultDeviceOpensWithoutBlockingTheEventLoop checks that
    // this password reaches the opened device.
    m_mgr = std::make_unique<DeviceUserMgr>(QStringLiteral("pw"), nullptr);
}

void TestDeviceUser::scan(DeviceUser* device, Record* record, bool single)
{
    // This is taken on the test thread, so the page handler can count pages delivered on any other
    // thread.
    QThread* mainThread = QThread::currentThread();
    // newImage is connected directly, so its handler runs on the emitting thread; the other three
    // signals are queued and are recorded by the test thread's event loop.
    connect(
        device, &DeviceUser::newImage, this,
        [record, mainThread](void* image) {
            XMImageInfo info{};
            XMBase_GetImageInfo(static_cast<XMImage>(image), &info);
            // The handler locks once to add the event and update both counters together, instead
            // of going through add().
            std::lock_guard<std::mutex> lock(record->mutex);
            record->events << QStringLiteral("page");
            record->pageWidthSum += int(info.width);
            if (QThread::currentThread() != mainThread)
                ++record->pagesOffMainThread;
        },
        Qt::DirectConnection);
    connect(
        device, &DeviceUser::scanWorkingEvent, this, [record] { record->add("working"); },
        Qt::QueuedConnection);
    connect(
        device, &DeviceUser::scanProblem, this,
        [record](int code) { record->add(QStringLiteral("problem %1").arg(code)); },
        Qt::QueuedConnection);
    // Every finish signal is counted, so a second finish for the same scan fails the check below.
    QSignalSpy finished(device, &DeviceUser::scanFinishEvent);
    connect(
        device, &DeviceUser::scanFinishEvent, this, [record] { record->add("finish"); },
        Qt::QueuedConnection);
    QCOMPARE(single ? device->startSingleScan() : device->startScan(), int(XM_OK));
    // This spins the event loop so the queued events get recorded, and waits up to 30 s for
    // "finish".
    QTRY_VERIFY_WITH_TIMEOUT(record->all().contains("finish"), 30000);
    QCOMPARE(finished.count(), 1);
}

void TestDeviceUser::scanSignalsComeInOrderOnTheirThreads()
{
    std::unique_ptr<DeviceUser> device(m_mgr->openDeviceByName(kVirtual));
    QVERIFY(device);
    QCOMPARE(device->name(), QString::fromLatin1(kVirtual));
    setOption(device.get(), "page-count", "3");
    Record record;
    scan(device.get(), &record);
    // "working" must come before the pages even though it is queued and the pages are recorded
    // directly.
    QCOMPARE(record.all(), (QStringList{"working", "page", "page", "page", "finish"}));
    QCOMPARE(record.pagesOffMainThread, 3);
    QVERIFY(record.pageWidthSum > 0);

    Record single;
    // The single scan reuses the same open device and must give exactly one page.
    scan(device.get(), &single, true);
    QCOMPARE(single.all(), (QStringList{"working", "page", "finish"}));
}

void TestDeviceUser::stopMidScanKeepsDeliveredPages()
{
    std::unique_ptr<DeviceUser> device(m_mgr->openDeviceByName(kVirtual));
    QVERIFY(device);
    setOption(device.get(), "page-count", "50");
    // Fifty pages, each read with a 30 ms delay, give the stop time to end the scan well before
    // the last page.
    setOption(device.get(), "read-delay-ms", "30");
    DeviceUser* raw = device.get();
    // The second page asks to stop from the layer's thread, as a full disk does.
    int pages = 0;
    // This handler is connected before scan() adds its own, so on each page it runs first; the
    // page that calls stopScan is still recorded after it.
    connect(
        raw, &DeviceUser::newImage, this,
        [&pages, raw](void*) {
            if (++pages == 2)
                raw->stopScan();
        },
        Qt::DirectConnection);
    Record record;
    scan(raw, &record);
    const QStringList events = record.all();
    QCOMPARE(events.first(), QStringLiteral("working"));
    QCOMPARE(events.last(), QStringLiteral("finish"));
    const int delivered = events.count("page");
    // At least the two pages up to the stop must arrive, and the scan must end before all 50.
    QVERIFY2(delivered >= 2 && delivered < 50, qPrintable(QString::number(delivered)));
    QVERIFY(!events.join(',').contains("problem")); // a stop is no device problem
    int32_t result = -1, count = -1;
    // The layer's own result must agree: cancelled, with a count equal to the pages the signals
    // delivered.
    QCOMPARE(XMTwain_GetDSScanResult(raw->handle(), &result, &count), int(XM_OK));
    QCOMPARE(int(result), int(XMTWAIN_CANCELLED));
    QCOMPARE(int(count), delivered);
}

void TestDeviceUser::deviceProblems_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QStringList>("events");

    // Each row sets the virtual scanner's script option and lists, in order, the events scan()
    // must record, with a problem written as "problem" followed by its code.
    const QStringList twoThenJam{"working", "page", "page",
                                 QStringLiteral("problem %1").arg(XMTWAIN_PAPER_JAM), "finish"};
    QTest::newRow("jam on the third sheet")
        << QByteArray("content,gray,content,jam@3") << twoThenJam;
    QTest::newRow("cover opened after one page")
        << QByteArray("content,cover-open")
        << QStringList{"working", "page", QStringLiteral("problem %1").arg(XMTWAIN_COVER_OPEN),
                       "finish"};
    QTest::newRow("device lost")
        << QByteArray("device-lost")
        << QStringList{"working", QStringLiteral("problem %1").arg(XMTWAIN_DEVICE_LOST), "finish"};
    // An empty feeder before any page is reported as a problem, unlike the same event after pages
    // in the next row.
    QTest::newRow("empty feeder at the start")
        << QByteArray("no-docs")
        << QStringList{"working", QStringLiteral("problem %1").arg(XMTWAIN_NO_DOCS), "finish"};
    // Running out of paper after pages is how a feeder scan ends.
    QTest::newRow("feeder runs empty after pages")
        << QByteArray("content,content,no-docs")
        << QStringList{"working", "page", "page", "finish"};
}

void TestDeviceUser::deviceProblems()
{
    QFETCH(QByteArray, script);
    QFETCH(QStringList, events);
    std::unique_ptr<DeviceUser> device(m_mgr->openDeviceByName(kVirtual));
    QVERIFY(device);
    setOption(device.get(), "script", script);
    Record record;
    scan(device.get(), &record);
    QCOMPARE(record.all(), events);
}

void TestDeviceUser::logExport_data()
{
    QTest::addColumn<bool>("driverLog");
    QTest::newRow("device log") << false;
    QTest::newRow("driver log") << true;
}

void TestDeviceUser::logExport()
{
    QFETCH(bool, driverLog);
    std::unique_ptr<DeviceUser> device(m_mgr->openDeviceByName(kVirtual));
    QVERIFY(device);
    // This picks the export under test, so both rows run the same three dialog cases.
    auto exportLog = [&] {
        return driverLog ? device->exportDriverLog() : device->exportDeviceLog();
    };
    QTemporaryDir dir;
    const QString good = dir.filePath("scanner-log.txt");
    {
        ModalDialogAnswerer answer(good);
        // The path given to the answerer is the one the export must return and write to.
        QCOMPARE(exportLog(), good);
        QVERIFY(answer.answered());
    }
    QVERIFY(QFile(good).size() > 0);

    // No file can be made in /proc, also not by root.
    {
        ModalDialogAnswerer answer(QStringLiteral("/proc/taloma-scanner-log.txt"));
        // A path that cannot be written yields "Fail"; a cancelled dialog, in the next block,
        // yields an empty string.
        QCOMPARE(exportLog(), QStringLiteral("Fail"));
        QVERIFY(answer.answered());
    }
    {
        ModalDialogAnswerer answer(QMessageBox::Cancel);
        QCOMPARE(exportLog(), QString());
        QVERIFY(answer.answered());
    }
}

void TestDeviceUser::defaultDeviceOpensWithoutBlockingTheEventLoop()
{
    QSignalSpy opened(m_mgr.get(), &DeviceUserMgr::defaultDeviceOpened);
    // A zero-interval timer fires on each pass of the event loop, so a positive ticks shows that
    // the loop ran during the search.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(0);
    DeviceUser* received = nullptr;
    connect(m_mgr.get(), &DeviceUserMgr::defaultDeviceOpened, this,
            [&received](DeviceUser* device) { received = device; });
    m_mgr->openDefaultDeviceAsync();
    // Nothing is delivered from inside the call: the result comes through
    // the event loop, which keeps running meanwhile.
    QCOMPARE(opened.count(), 0);
    // The search must be running right after the call and must be over once the signal has come.
    QVERIFY(m_mgr->isSearching());
    QVERIFY(opened.wait(30000));
    QVERIFY(ticks > 0);
    QVERIFY(!m_mgr->isSearching());
    QVERIFY(received);
    // The signal hands the device to the receiver, which takes ownership of it here.
    std::unique_ptr<DeviceUser> device(received);
    QCOMPARE(device->name(), QString::fromLatin1(kVirtual));
    QCOMPARE(device->password(), QStringLiteral("pw"));
}

void TestDeviceUser::managerDestroyedWhileSearchingClosesCleanly()
{
    // The loop runs five times, so destroying the manager at different moments of the search gets
    // several chances to fail.
    for (int i = 0; i < 5; ++i) {
        auto mgr = std::make_unique<DeviceUserMgr>(QStringLiteral("pw"), nullptr);
        bool delivered = false;
        connect(mgr.get(), &DeviceUserMgr::defaultDeviceOpened, this,
                [&delivered](DeviceUser* device) {
                    delivered = true;
                    delete device;
                });
        mgr->openDefaultDeviceAsync();
        QElapsedTimer clock;
        clock.start();
        mgr.reset(); // joins the search; a found device is closed, not leaked
        QVERIFY(clock.elapsed() < 10000);
        // This lets any queued defaultDeviceOpened arrive; none may, since its manager is gone.
        QCoreApplication::processEvents();
        QVERIFY(!delivered);
    }
    // The device is free again for the next user.
    std::unique_ptr<DeviceUser> device(m_mgr->openDeviceByName(kVirtual));
    QVERIFY(device);
    Record record;
    // A one-page scan shows the device can still be opened and used after the destroyed searches.
    setOption(device.get(), "page-count", "1");
    scan(device.get(), &record);
    QCOMPARE(record.all().count("page"), 1);
}

void TestDeviceUser::selectionCancelledOpensNothing()
{
    ModalDialogAnswerer answer(QMessageBox::Cancel);
    // Cancelling the selection dialog must return nullptr and open no device.
    QCOMPARE(m_mgr->openSelectedDevice(), nullptr);
    QVERIFY(answer.answered());
}

TALOMA_TEST_MAIN(TestDeviceUser)
#include "tst_deviceuser.moc"

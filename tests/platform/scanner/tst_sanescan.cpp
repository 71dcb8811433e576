// Whole scans through the layer's C calls and SANE's "test" back-end: page
// types, sizes and resolutions, the feeder, cancelling, options that reach
// the device and are remembered, the default device, and the device records.
#include "ScanRecorder.h"
#include "TestEnvironment.h"
#include "TestMain.h"
#include "XMTwain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

namespace {

// File names are appended to the result directly, as in configFolder() + "config.ini".
QString configFolder()
{
    char buffer[1024] = {};
    XMBase_GetConfigPath(buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

QString deviceName(XMTwainDS ds)
{
    char buffer[256] = {};
    XMTwain_GetDSDeviceName(ds, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

// On failure, gives "error <code>" instead of a value, so a failed read shows up in the QCOMPARE
// message rather than as an empty string.
QString option(XMTwainDS ds, const char* name)
{
    char buffer[512] = {};
    const int rc = XMTwain_GetDSOption(ds, name, buffer, sizeof buffer);
    return rc == XM_OK ? QString::fromUtf8(buffer) : QStringLiteral("error %1").arg(rc);
}

// Manager and device released on every path of a test.
struct Session
{
    // The manager is created in the constructor and destroyed in the destructor, with any open
    // device closed first.
    XMTwainDSM dsm = nullptr;
    XMTwainDS ds = nullptr;
    Session() { XMTwain_CreateDSM(0, &dsm); }
    ~Session()
    {
        close();
        XMTwain_DestroyDSM(dsm);
    }
    int open(const char* name)
    {
        // A device still open is closed before the next one is opened, so one Session can open
        // devices one after another.
        close();
        return XMTwain_OpenDSByName(dsm, name, &ds);
    }
    void close()
    {
        if (ds)
            XMTwain_CloseDS(ds);
        // Cleared, so that a second close, or the destructor after close, does not close the same
        // device again.
        ds = nullptr;
    }
    int set(const char* name, const char* value) { return XMTwain_SetDSOption(ds, name, value); }
};

} // namespace

class TestSaneScan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void pageHasTypeSizeAndResolution_data();
    void pageHasTypeSizeAndResolution();
    void pagePixelsFollowTheDevice_data();
    void pagePixelsFollowTheDevice();
    void feederGivesEveryPageThenFinishes();
    void singleScanTakesOnePageFromTheFeeder();
    void cancelMidScanKeepsEarlierPages();
    void optionValuesReachTheDeviceAndAreRemembered();
    void badOptionValuesAreRefused_data();
    void badOptionValuesAreRefused();
    void rememberedValueTheDeviceRefusesIsSkipped();
    void defaultDeviceIsTheLastUsedElseTheFirstScanner();
    void deviceListHasTheScannersThenTheVirtualOne();
    void deviceRecordsCountPagesAndLogScans();
    void customInfoNamesVendorAndSane();

private:
};

void TestSaneScan::initTestCase()
{
    // Small pages keep the test quick; the rest are the back-end's defaults.
    QVERIFY(TestEnvironment::useSaneTestBackend(
        "number_of_devices 2\nresolution 100.0\nbr_x 20.0\nbr_y 30.0\n"));
}

void TestSaneScan::init()
{
    // Each test starts without remembered devices, options or counts.
    QFile::remove(configFolder() + "config.ini");
    // Removing both ini files and the devices log folder clears the remembered default device, the
    // option values and the page counts.
    QFile::remove(configFolder() + "scanners.ini");
    char logFolder[1024] = {};
    XMBase_GetLogFilePath(logFolder, sizeof logFolder);
    QDir(QString::fromUtf8(logFolder) + "devices").removeRecursively();
}

void TestSaneScan::pageHasTypeSizeAndResolution_data()
{
    QTest::addColumn<QStringList>("settings"); // name=value pairs
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("dpi");

    // Sixteen-bit modes still give 8-bit types 2 and 4. At 200 dpi, 20 mm and 30 mm come to 157 x
    // 236, and the hand scanner's 110 mm at 100 dpi comes to 433.07, so it is 433 wide.
    QTest::newRow("colour") << QStringList{"mode=Color"} << 4 << 78 << 118 << 100;
    QTest::newRow("grey") << QStringList{"mode=Gray"} << 2 << 78 << 118 << 100;
    QTest::newRow("line-art") << QStringList{"mode=Gray", "depth=1"} << 1 << 78 << 118 << 100;
    QTest::newRow("grey 16 bit") << QStringList{"mode=Gray", "depth=16"} << 2 << 78 << 118 << 100;
    QTest::newRow("colour 16 bit, 200 dpi")
        << QStringList{"mode=Color", "depth=16", "resolution=200"} << 4 << 157 << 236 << 200;
    QTest::newRow("three-pass colour")
        << QStringList{"mode=Color", "three-pass=yes"} << 4 << 78 << 118 << 100;
    QTest::newRow("three-pass line-art colour")
        << QStringList{"mode=Color", "depth=1", "three-pass=yes"} << 4 << 78 << 118 << 100;
    // A hand scanner does not know its page length and is 11 cm wide.
    QTest::newRow("hand scanner") << QStringList{"hand-scanner=yes"} << 2 << 433 << -1 << 100;
}

void TestSaneScan::pageHasTypeSizeAndResolution()
{
    QFETCH(QStringList, settings);
    QFETCH(int, type);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, dpi);

    Session s;
    QCOMPARE(s.open("test:0"), int(XM_OK));
    for (const QString& setting : settings) {
        const QStringList pair = setting.split('=');
        // Each "name=value" is split at '=' and set in list order, so mode comes before the
        // options that depend on it.
        QCOMPARE(s.set(pair[0].toUtf8(), pair[1].toUtf8()), int(XM_OK));
    }
    ScanRecorder recorder;
    QCOMPARE(recorder.enable(s.ds), int(XM_OK));
    QVERIFY(recorder.waitFinished());
    // Exactly two events, code 1 and then code 2, in that order.
    QCOMPARE(recorder.events(), (QVector<int>{1, 2}));
    const QVector<ScannedPage> pages = recorder.pages();
    QCOMPARE(pages.size(), 1); // the flatbed gives one page
    QCOMPARE(int(pages[0].info.type), type);
    QCOMPARE(int(pages[0].info.width), width);
    // A height of -1 marks a page whose length the device does not know; any positive height is
    // accepted then.
    if (height > 0)
        QCOMPARE(int(pages[0].info.height), height);
    else
        QVERIFY(pages[0].info.height > 0);
    QCOMPARE(int(pages[0].xDpi), dpi);
    QCOMPARE(int(pages[0].yDpi), dpi);
    int32_t result = -1, delivered = -1;
    // Result 0 with one page delivered is what a complete flatbed scan reports.
    XMTwain_GetDSScanResult(s.ds, &result, &delivered);
    QCOMPARE(result, 0);
    QCOMPARE(delivered, 1);
}

void TestSaneScan::pagePixelsFollowTheDevice_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<int>("expectedByte"); // every pixel byte of the page

    // Line-art black is 1 in SANE and in our images: no inversion.
    QTest::newRow("line-art black") << QStringList{"mode=Gray", "depth=1"} << 0xFF;
    // Without a test-picture setting, every expectation here is black, so line-art pages come out
    // 0xFF and grey pages 0x00.
    QTest::newRow("line-art white")
        << QStringList{"mode=Gray", "depth=1", "test-picture=Solid white"} << 0x00;
    QTest::newRow("grey black") << QStringList{"mode=Gray"} << 0x00;
    QTest::newRow("grey 16 white")
        << QStringList{"mode=Gray", "depth=16", "test-picture=Solid white"} << 0xFF;
    QTest::newRow("colour white") << QStringList{"mode=Color", "test-picture=Solid white"} << 0xFF;
    QTest::newRow("colour 1 bit white")
        << QStringList{"mode=Color", "depth=1", "test-picture=Solid white"} << 0xFF;
    QTest::newRow("colour 1 bit black") << QStringList{"mode=Color", "depth=1"} << 0x00;
    QTest::newRow("three-pass white")
        << QStringList{"mode=Color", "three-pass=yes", "test-picture=Solid white"} << 0xFF;
}

void TestSaneScan::pagePixelsFollowTheDevice()
{
    QFETCH(QStringList, settings);
    QFETCH(int, expectedByte);

    Session s;
    QCOMPARE(s.open("test:0"), int(XM_OK));
    for (const QString& setting : settings) {
        const QStringList pair = setting.split('=');
        QCOMPARE(s.set(pair[0].toUtf8(), pair[1].toUtf8()), int(XM_OK));
    }
    ScanRecorder recorder;
    QCOMPARE(recorder.enable(s.ds), int(XM_OK));
    QVERIFY(recorder.waitFinished());
    QCOMPARE(recorder.pages().size(), 1);
    const ScannedPage page = recorder.pages().front();
    // Line-art rows compare only whole bytes: with a width of 78 that is 78 / 8 = 9 bytes, or 72
    // pixels, and the last 6 pixels are not checked.
    const int bytesPerPixel = page.info.type == 4 ? 3 : 1;
    const int rowBytes =
        page.info.type == 1 ? int(page.info.width) / 8 : int(page.info.width) * bytesPerPixel;
    for (uint32_t y = 0; y < page.info.height; ++y) {
        const QByteArray row = page.pixels.mid(int(y * page.info.widthStep), rowBytes);
        QCOMPARE(row, QByteArray(rowBytes, char(expectedByte)));
    }
}

void TestSaneScan::feederGivesEveryPageThenFinishes()
{
    Session s;
    QCOMPARE(s.open("test:0"), int(XM_OK));
    QCOMPARE(s.set("source", "Automatic Document Feeder"), int(XM_OK));
    ScanRecorder recorder;
    QCOMPARE(recorder.enable(s.ds), int(XM_OK));
    QVERIFY(recorder.waitFinished());
    // The device is disabled once the scan has finished, before the result is read.
    XMTwain_DisableDS(s.ds);
    // The test back-end's feeder holds ten sheets; running empty after them
    // is the normal end, not an error.
    QCOMPARE(recorder.pages().size(), 10);
    QCOMPARE(recorder.events(), (QVector<int>{1, 2}));
    int32_t result = -1, delivered = -1;
    XMTwain_GetDSScanResult(s.ds, &result, &delivered);
    QCOMPARE(result, 0);
    QCOMPARE(delivered, 10);
}

void TestSaneScan::singleScanTakesOnePageFromTheFeeder()
{
    Session s;
    QCOMPARE(s.open("test:0"), int(XM_OK));
    QCOMPARE(s.set("source", "Automatic Document Feeder"), int(XM_OK));
    ScanRecorder recorder;
    QCOMPARE(recorder.enableSingle(s.ds), int(XM_OK));
    QVERIFY(recorder.waitFinished());
    QCOMPARE(recorder.pages().size(), 1);
    QCOMPARE(recorder.events(), (QVector<int>{1, 2}));
}

void TestSaneScan::cancelMidScanKeepsEarlierPages()
{
    // Cancelled between sheets. (A cancel in the middle of a sheet is tested
    // over a scripted device: this back-end stops its reader thread
    // asynchronously then, which now and then deadlocks inside malloc.)
    Session s;
    QCOMPARE(s.open("test:0"), int(XM_OK));
    QCOMPARE(s.set("source", "Automatic Document Feeder"), int(XM_OK));
    ScanRecorder recorder;
    // Runs on the scan thread after each page is recorded; it acts only when the second page is
    // recorded.
    recorder.afterPage = [&](int pages) {
        if (pages != 2)
            return;
        // The layer scans one sheet ahead; a moment lets the third sheet
        // finish, so the cancel finds the device between sheets.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Called on the scan thread from inside the image callback, after the pause.
        XMTwain_CancelDS(s.ds);
    };
    QCOMPARE(recorder.enable(s.ds), int(XM_OK));
    QVERIFY(recorder.waitFinished());
    QCOMPARE(recorder.events(), (QVector<int>{1, 2}));
    QCOMPARE(recorder.pages().size(), 2);
    int32_t result = -1, delivered = -1;
    XMTwain_GetDSScanResult(s.ds, &result, &delivered);
    // The cancelled scan reports XMTWAIN_CANCELLED with 2 delivered, so the sheet scanned ahead is
    // not delivered.
    QCOMPARE(result, int32_t(XMTWAIN_CANCELLED));
    QCOMPARE(int(delivered), 2);
    // The device is usable again afterwards.
    XMTwain_DisableDS(s.ds);
    // A fresh recorder, so these pages and events are not mixed with those of the cancelled scan.
    ScanRecorder next;
    QCOMPARE(next.enableSingle(s.ds), int(XM_OK));
    QVERIFY(next.waitFinished());
    QCOMPARE(next.pages().size(), 1);
    XMTwain_GetDSScanResult(s.ds, &result, &delivered);
    QCOMPARE(result, 0);
}

void TestSaneScan::optionValuesReachTheDeviceAndAreRemembered()
{
    Session s;
    QCOMPARE(s.open("test:1"), int(XM_OK));
    // Set first because three-pass can be set only in colour.
    QCOMPARE(s.set("mode", "color"), int(XM_OK)); // the list's spelling is used
    QCOMPARE(s.set("resolution", "150"), int(XM_OK));
    QCOMPARE(s.set("three-pass", "TRUE"), int(XM_OK)); // active in colour only
    // 25.5 mm goes onto the 1 mm steps as 26, and 26 mm at 150 dpi is 153.5, so the page is 153
    // pixels wide.
    QCOMPARE(s.set("br-x", "25.5"), int(XM_OK));       // onto the 1 mm steps
    QCOMPARE(option(s.ds, "mode"), QString("Color"));
    QCOMPARE(option(s.ds, "three-pass"), QString("yes"));
    QCOMPARE(option(s.ds, "br-x"), QString("26"));

    // Closed and opened again, even after SANE itself went away.
    s.close();
    // The manager is destroyed and created again, so the values read back below come from
    // scanners.ini, not from the session.
    XMTwain_DestroyDSM(s.dsm);
    XMTwain_CreateDSM(0, &s.dsm);
    QCOMPARE(s.open("test:1"), int(XM_OK));
    QCOMPARE(option(s.ds, "mode"), QString("Color"));
    QCOMPARE(option(s.ds, "resolution"), QString("150"));
    QCOMPARE(option(s.ds, "three-pass"), QString("yes"));
    QCOMPARE(option(s.ds, "br-x"), QString("26"));
    // Another device keeps its own values.
    Session other;
    // init cleared scanners.ini, so test:0 still has the back-end's default mode, Gray.
    QCOMPARE(other.open("test:0"), int(XM_OK));
    QCOMPARE(option(other.ds, "mode"), QString("Gray"));

    ScanRecorder recorder;
    QCOMPARE(recorder.enable(s.ds), int(XM_OK));
    QVERIFY(recorder.waitFinished());
    QCOMPARE(recorder.pages().size(), 1);
    QCOMPARE(int(recorder.pages()[0].info.type), 4);
    QCOMPARE(int(recorder.pages()[0].xDpi), 150);
    QCOMPARE(int(recorder.pages()[0].info.width), 153); // 26 mm at 150 dpi
}

void TestSaneScan::badOptionValuesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("unknown option") << "no-such-option"
                                    << "1";
    QTest::newRow("not in the list") << "mode"
                                     << "Sepia";
    QTest::newRow("above the range") << "resolution"
                                     << "5000";
    QTest::newRow("not a number") << "resolution"
                                  << "high";
    QTest::newRow("number with rubbish") << "resolution"
                                         << "300dpi";
    QTest::newRow("not a yes or no") << "hand-scanner"
                                     << "perhaps";
    // In grey mode three-pass is inactive, so even a valid yes is refused.
    QTest::newRow("inactive option") << "three-pass"
                                     << "yes"; // grey mode
    QTest::newRow("not in the word list") << "depth"
                                          << "12";
    QTest::newRow("empty") << "depth"
                           << "";
}

void TestSaneScan::badOptionValuesAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    Session s;
    QCOMPARE(s.open("test:0"), int(XM_OK));
    // Resolution is read before and after for every row, even where another option is refused, to
    // show that a refused set changes nothing.
    const QString before = option(s.ds, "resolution");
    QCOMPARE(s.set(name.toUtf8(), value.toUtf8()), int(XMTWAIN_INVALID_OPTION));
    QCOMPARE(option(s.ds, "resolution"), before);
    // Nothing was remembered for it.
    char buffer[64] = {};
    // "none" comes back only when scanners.ini has no such key under test:0.
    XMBase_GetProfileString((configFolder() + "scanners.ini").toUtf8(), "test:0", name.toUtf8(),
                            "none", buffer, sizeof buffer);
    QCOMPARE(QString(buffer), QString("none"));
}

void TestSaneScan::rememberedValueTheDeviceRefusesIsSkipped()
{
    const QByteArray file = (configFolder() + "scanners.ini").toUtf8();
    // The folder is created so the profile writes below have somewhere to go.
    QDir().mkpath(configFolder());
    // Written by hand or by an older driver: one value out of range, one for
    // an option the device does not have, one good.
    XMBase_SetProfileString(file, "test:0", "resolution", "99999");
    XMBase_SetProfileString(file, "test:0", "gone-option", "1");
    XMBase_SetProfileString(file, "test:0", "mode", "Color");
    Session s;
    QCOMPARE(s.open("test:0"), int(XM_OK));
    QCOMPARE(option(s.ds, "mode"), QString("Color"));
    // The out-of-range 99999 and the unknown option are skipped without failing the open, so
    // resolution stays at the back-end's 100, and mode is applied.
    QCOMPARE(option(s.ds, "resolution"), QString("100"));
}

// The blocks depend on their order: the second block's open writes test:1 as the last device, and
// the third block reads it back.
void TestSaneScan::defaultDeviceIsTheLastUsedElseTheFirstScanner()
{
    {
        Session s;
        QCOMPARE(XMTwain_OpenDefaultDS(s.dsm, &s.ds), int(XM_OK));
        QCOMPARE(deviceName(s.ds), QString("test:0")); // nothing remembered
    }
    {
        Session s;
        QCOMPARE(s.open("test:1"), int(XM_OK)); // remembered on open
    }
    {
        Session s;
        QCOMPARE(XMTwain_OpenDefaultDS(s.dsm, &s.ds), int(XM_OK));
        QCOMPARE(deviceName(s.ds), QString("test:1"));
    }
    // The remembered device is gone: the first scanner again.
    XMBase_SetProfileString((configFolder() + "config.ini").toUtf8(), "device", "lastDevice",
                            "test:7");
    {
        // config.ini now names test:7, which the back-end does not have, so the default falls back
        // to test:0.
        Session s;
        QCOMPARE(XMTwain_OpenDefaultDS(s.dsm, &s.ds), int(XM_OK));
        QCOMPARE(deviceName(s.ds), QString("test:0"));
    }
}

void TestSaneScan::deviceListHasTheScannersThenTheVirtualOne()
{
    Session s;
    int32_t count = 0;
    // A null array only asks for the count: two test devices plus the virtual one make 3.
    QCOMPARE(XMTwain_GetDSList(s.dsm, nullptr, &count), int(XM_OK));
    QCOMPARE(count, 3);
    XMTwainDeviceEntry entries[3];
    int32_t room = 1;
    // Room for one is too little; the call fails and writes the needed 3 into room, so the second
    // call, with room 3, succeeds.
    QCOMPARE(XMTwain_GetDSList(s.dsm, entries, &room), int(XM_BUFFER_TOO_SMALL));
    QCOMPARE(room, 3);
    QCOMPARE(XMTwain_GetDSList(s.dsm, entries, &room), int(XM_OK));
    QCOMPARE(QString(entries[0].name), QString("test:0"));
    QCOMPARE(QString(entries[0].vendor), QString("Noname"));
    QCOMPARE(entries[0].isVirtual, 0);
    QCOMPARE(QString(entries[1].name), QString("test:1"));
    QCOMPARE(entries[2].isVirtual, 1);
    // Each of them opens by the name listed.
    for (const XMTwainDeviceEntry& entry : entries) {
        // The virtual device opens by its listed name as well.
        QCOMPARE(s.open(entry.name), int(XM_OK));
        QCOMPARE(deviceName(s.ds), QString(entry.name));
    }
    // An unknown name gives XMTWAIN_NO_DEVICE and leaves ds null, because open closed the previous
    // device first.
    QCOMPARE(s.open("test:9"), int(XMTWAIN_NO_DEVICE));
    QVERIFY(!s.ds);
}

void TestSaneScan::deviceRecordsCountPagesAndLogScans()
{
    QTemporaryDir out;
    Session s;
    QCOMPARE(s.open("test:0"), int(XM_OK));
    int64_t pages = -1;
    QCOMPARE(XMTwain_GetDSRollerCount(s.ds, &pages), int(XM_OK));
    // The count starts at 0 because init removed the devices folder.
    QCOMPARE(pages, int64_t(0));
    // Nothing logged yet: an empty file, not a failure.
    const QString empty = out.filePath("empty.txt");
    // An empty log still produces a file of zero bytes.
    QCOMPARE(XMTwain_GetDSDeviceLog(s.ds, empty.toUtf8()), int(XM_OK));
    QCOMPARE(QFileInfo(empty).size(), 0);

    QCOMPARE(s.set("source", "Automatic Document Feeder"), int(XM_OK));
    ScanRecorder feeder;
    QCOMPARE(feeder.enable(s.ds), int(XM_OK));
    QVERIFY(feeder.waitFinished());
    ScanRecorder single;
    QCOMPARE(single.enableSingle(s.ds), int(XM_OK));
    QVERIFY(single.waitFinished());
    QCOMPARE(XMTwain_GetDSRollerCount(s.ds, &pages), int(XM_OK));
    // 10 feeder sheets plus 1 single scan make 11.
    QCOMPARE(pages, int64_t(11));

    const QString logPath = out.filePath("device.txt");
    QCOMPARE(XMTwain_GetDSDeviceLog(s.ds, logPath.toUtf8()), int(XM_OK));
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // One line per scan, in the order the scans ran; empty parts are skipped, so a trailing
    // newline does not add a line.
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].contains("pages=10 result=0"), qPrintable(lines[0]));
    QVERIFY2(lines[1].contains("scan single pages=1 result=0"), qPrintable(lines[1]));
    // No temporary is left next to the exported log.
    QVERIFY(!QFile::exists(logPath + ".tmp"));

    // A folder that is not there: an error and nothing written.
    const QString missing = out.filePath("no/such/folder/device.txt");
    QVERIFY(XMTwain_GetDSDeviceLog(s.ds, missing.toUtf8()) != XM_OK);
    QVERIFY(!QFile::exists(missing));
    // An empty path is refused as well.
    QVERIFY(XMTwain_GetDSDeviceLog(s.ds, "") != XM_OK);

    // The cleared count persists, since it reads 0 again after the device is closed and opened.
    QCOMPARE(XMTwain_ClearDSRollerCount(s.ds), int(XM_OK));
    s.close();
    QCOMPARE(s.open("test:0"), int(XM_OK));
    QCOMPARE(XMTwain_GetDSRollerCount(s.ds, &pages), int(XM_OK));
    QCOMPARE(pages, int64_t(0));
    // SANE devices have no driver log or sign-in of their own.
    QCOMPARE(XMTwain_GetDSDriverLog(s.ds, logPath.toUtf8()), int(XMTWAIN_NOT_SUPPORTED));
    // Both calls return XMTWAIN_NOT_SUPPORTED for a SANE device.
    QCOMPARE(XMTwain_LoginDS(s.ds, "user", "secret"), int(XMTWAIN_NOT_SUPPORTED));
}

void TestSaneScan::customInfoNamesVendorAndSane()
{
    Session s;
    int32_t count = 0;
    // Listed first, before the device is opened.
    XMTwain_GetDSList(s.dsm, nullptr, &count); // as the chooser would
    QCOMPARE(s.open("test:0"), int(XM_OK));
    XMTwainDeviceCustomInfo info;
    memset(&info, 0, sizeof info);
    QCOMPARE(XMTwain_GetDSDeviceCustomInfo(s.ds, &info), int(XM_OK));
    QCOMPARE(QString(info.vendor), QString("Noname frontend-tester"));
    QVERIFY2(QString(info.driverVersion).startsWith("SANE 1."), info.driverVersion);
    // The website field stays empty.
    QCOMPARE(QString(info.website), QString());

    // Opened straight by name in a later run: the description is kept.
    s.close();
    // A new manager with no listing: the default device, test:0 as remembered by the open above,
    // still has the vendor description.
    XMTwain_DestroyDSM(s.dsm);
    XMTwain_CreateDSM(0, &s.dsm);
    QCOMPARE(XMTwain_OpenDefaultDS(s.dsm, &s.ds), int(XM_OK));
    memset(&info, 0, sizeof info);
    QCOMPARE(XMTwain_GetDSDeviceCustomInfo(s.ds, &info), int(XM_OK));
    QCOMPARE(QString(info.vendor), QString("Noname frontend-tester"));
}

TALOMA_TEST_GUILESS_MAIN(TestSaneScan)
#include "tst_sanescan.moc"

// The built-in virtual scanner, driven as the layer's scan loop drives it.
#include "TestMain.h"
#include "VirtualBackend.h"
#include "VirtualDevice.h"
#include "VirtualScanHelpers.h"
#include "XMBase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

using xmscan::FrameFormat;
using xmscan::VirtualDevice;

// Each slot builds its own VirtualDevice, and most configure it through the setText helper, so no
// scanner state carries from one test to the next. Only the shared config file written in the
// sign-in test outlives a device.
class TestVirtualScanner : public QObject
{
    Q_OBJECT

private slots:
    void backendListsOneVirtualDevice();
    void frameFollowsModeResolutionAndArea_data();
    void frameFollowsModeResolutionAndArea();
    void pageKindsLookTheirPart();
    void pagesAreDeterministic();
    void flatbedGivesOnePagePerScan();
    void feederGivesPageCountThenNoDocs();
    void duplexGivesFrontAndBackPerSheet();
    void folderPagesComeInNameOrder();
    void folderThatCannotBeReadIsAnError();
    void scriptedFaultsKeepEarlierPages_data();
    void scriptedFaultsKeepEarlierPages();
    void unknownScriptEntryIsRefused();
    void cancelFromAnotherThreadStopsAtOnce();
    void optionsFollowSourceModeAndContent();
    void valuesAreConstrainedLikeSane();
    void signInUsesTheConfiguredPassword();
    void driverLogIsWrittenWhole();
};

void TestVirtualScanner::backendListsOneVirtualDevice()
{
    // The backend lists exactly one device. Opening any other name fails with XMTWAIN_NO_DEVICE
    // and leaves the out pointer empty.
    xmscan::VirtualBackend backend;
    const auto devices = backend.devices();
    QCOMPARE(devices.size(), size_t(1));
    QCOMPARE(devices[0].name, std::string("virtual:TalomaScan"));
    QCOMPARE(devices[0].vendor, std::string("Taloma"));
    QCOMPARE(devices[0].model, std::string("Virtual scanner"));
    QCOMPARE(devices[0].type, std::string("virtual device"));
    QCOMPARE(devices[0].connection, std::string("virtual"));
    QVERIFY(devices[0].isVirtual);

    std::unique_ptr<xmscan::ScanDevice> device;
    QCOMPARE(backend.open("virtual:Other", &device), int(XMTWAIN_NO_DEVICE));
    QVERIFY(!device);
    QCOMPARE(backend.open("virtual:TalomaScan", &device), int(XM_OK));
    QVERIFY(device);
    QCOMPARE(device->driverVersion(), std::string("1.0"));
}

void TestVirtualScanner::frameFollowsModeResolutionAndArea_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<double>("heightMm");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("bytesPerLine");

    // The expected sizes are millimetres / 25.4 × dpi, rounded to the nearest pixel: 210 / 25.4 ×
    // 100 = 826.8 gives 827 pixels, and 297 / 25.4 × 100 = 1169.3 gives 1169 lines. RGB uses three
    // bytes per pixel, so 827 × 3 bytes per line.
    QTest::newRow("colour A4 100 dpi")
        << "Color" << 100 << 210.0 << 297.0 << int(FrameFormat::Rgb) << 8 << 827 << 1169 << 827 * 3;
    QTest::newRow("grey A5 150 dpi")
        << "Gray" << 150 << 148.0 << 210.0 << int(FrameFormat::Gray) << 8 << 874 << 1240 << 874;
    // Line art packs eight pixels per byte and rounds up. 620 pixels at 75 dpi need 77.5 bytes,
    // stored as 78.
    QTest::newRow("line art A4 75 dpi")
        << "Lineart" << 75 << 210.0 << 297.0 << int(FrameFormat::Gray) << 1 << 620 << 877 << 78;
    // With 10 mm at 100 dpi, 39.37 rounds to 39 pixels, and 39 / 8 = 4.875 rounds up to 5 bytes.
    // The last byte is only partly used.
    QTest::newRow("line art odd width")
        << "Lineart" << 100 << 10.0 << 20.0 << int(FrameFormat::Gray) << 1 << 39 << 79 << 5;
    // A width of 25.4 mm is exactly one inch, so the pixel count equals the dpi. 5 mm gives 118.1
    // lines, rounded down to 118.
    QTest::newRow("grey 600 dpi strip")
        << "Gray" << 600 << 25.4 << 5.0 << int(FrameFormat::Gray) << 8 << 600 << 118 << 600;
}

void TestVirtualScanner::frameFollowsModeResolutionAndArea()
{
    QFETCH(QString, mode);
    QFETCH(int, dpi);
    QFETCH(double, widthMm);
    QFETCH(double, heightMm);
    VirtualDevice device;
    QCOMPARE(setText(device, "mode", mode.toStdString()), int(XM_OK));
    QCOMPARE(setText(device, "resolution", std::to_string(dpi)), int(XM_OK));
    QCOMPARE(setText(device, "tl-x", "0"), int(XM_OK));
    // std::to_string on a double yields six decimals, such as "210.000000". The option must accept
    // that form.
    QCOMPARE(setText(device, "br-x", std::to_string(widthMm)), int(XM_OK));
    QCOMPARE(setText(device, "br-y", std::to_string(heightMm)), int(XM_OK));

    xmscan::FrameParameters before;
    // The parameters are read before any scan starts, so they can be checked against what the scan
    // later delivers.
    QCOMPARE(device.parameters(&before), int(XM_OK));
    ScannedPage page;
    QCOMPARE(scanPage(device, &page), int(XM_OK));
    const auto& p = page.parameters;
    QTEST(int(p.format), "format");
    QTEST(p.depth, "depth");
    QTEST(p.pixelsPerLine, "pixels");
    QTEST(p.lines, "lines");
    QTEST(p.bytesPerLine, "bytesPerLine");
    QVERIFY(p.lastFrame);
    // The page buffer holds exactly bytesPerLine × lines bytes, with nothing extra at the end.
    QCOMPARE(page.bytes.size(), size_t(p.bytesPerLine) * p.lines);
    // What the device announces before the scan is what it delivers.
    QCOMPARE(before.pixelsPerLine, p.pixelsPerLine);
    QCOMPARE(before.lines, p.lines);
    QCOMPARE(before.bytesPerLine, p.bytesPerLine);
}

void TestVirtualScanner::pageKindsLookTheirPart()
{
    VirtualDevice device;
    QCOMPARE(setText(device, "mode", "Gray"), int(XM_OK));
    QCOMPARE(setText(device, "resolution", "100"), int(XM_OK));
    // Each script entry is one sheet, so three entries give three pages. After that the feeder
    // reports XMTWAIN_NO_DOCS, which scanAll passes back as its result.
    QCOMPARE(setText(device, "script", "content,blank,gray"), int(XM_OK));
    std::vector<ScannedPage> pages;
    QCOMPARE(scanAll(device, &pages), int(XMTWAIN_NO_DOCS));
    QCOMPARE(pages.size(), size_t(3));
    // Text: mostly paper, some ink.
    QVERIFY2(pages[0].darkShare() > 0.02 && pages[0].darkShare() < 0.3,
             qPrintable(QString::number(pages[0].darkShare())));
    // Blank: near-white with grain, not a flat 255.
    QVERIFY(pages[1].mean() > 240);
    QVERIFY(pages[1].darkShare() < 0.001);
    QVERIFY(std::any_of(pages[1].bytes.begin(), pages[1].bytes.end(),
                        [](uint8_t b) { return b < 252; }));
    // Photograph: far from paper white.
    QVERIFY(pages[2].mean() < 200);

    // Colour and line art.
    QCOMPARE(setText(device, "mode", "Color"), int(XM_OK));
    QCOMPARE(setText(device, "script", "color,gray"), int(XM_OK));
    pages.clear();
    QCOMPARE(scanAll(device, &pages), int(XMTWAIN_NO_DOCS));
    // This assumes interleaved RGB triples. It measures the largest gap between the first and
    // third byte of any pixel. The i + 2 bound skips a trailing partial triple.
    auto spread = [](const ScannedPage& page) {
        int most = 0;
        for (size_t i = 0; i + 2 < page.bytes.size(); i += 3)
            most = std::max(most, std::abs(page.bytes[i] - page.bytes[i + 2]));
        return most;
    };
    QVERIFY(spread(pages[0]) > 60); // a colour photograph has colour
    // A grey script entry scanned in colour mode still has equal channels, so its largest gap
    // stays small.
    QVERIFY(spread(pages[1]) < 10); // a grey one has none, also in colour mode
    QCOMPARE(setText(device, "mode", "Lineart"), int(XM_OK));
    QCOMPARE(setText(device, "script", "lineart,blank"), int(XM_OK));
    pages.clear();
    QCOMPARE(scanAll(device, &pages), int(XMTWAIN_NO_DOCS));
    QVERIFY(pages[0].darkShare() > 0.02 && pages[0].darkShare() < 0.4);
    QCOMPARE(pages[1].darkShare(), 0.0); // white is 0 bits
}

void TestVirtualScanner::pagesAreDeterministic()
{
    VirtualDevice first, second;
    // Both devices get identical settings. Their output must depend only on those settings and the
    // page position, not on which instance scans.
    for (VirtualDevice* d : {&first, &second}) {
        QCOMPARE(setText(*d, "resolution", "75"), int(XM_OK));
        QCOMPARE(setText(*d, "page-count", "2"), int(XM_OK));
    }
    std::vector<ScannedPage> a, b;
    QCOMPARE(scanAll(first, &a), int(XMTWAIN_NO_DOCS));
    QCOMPARE(scanAll(second, &b), int(XMTWAIN_NO_DOCS));
    QCOMPARE(a.size(), size_t(2));
    QVERIFY(a[0].bytes == b[0].bytes);
    QVERIFY(a[1].bytes == b[1].bytes);
    // Two pages of the same kind still differ, so content varies with the page number.
    QVERIFY(a[0].bytes != a[1].bytes); // each page its own
}

void TestVirtualScanner::flatbedGivesOnePagePerScan()
{
    VirtualDevice device;
    QCOMPARE(setText(device, "source", "Flatbed"), int(XM_OK));
    QCOMPARE(setText(device, "resolution", "75"), int(XM_OK));
    std::vector<ScannedPage> pages;
    QCOMPARE(scanAll(device, &pages), int(XMTWAIN_NO_DOCS));
    QCOMPARE(pages.size(), size_t(1));
    // scanAll ended the scan with cancel(): the next scan gives a page again.
    QCOMPARE(scanAll(device, &pages), int(XMTWAIN_NO_DOCS));
    QCOMPARE(pages.size(), size_t(2));
}

void TestVirtualScanner::feederGivesPageCountThenNoDocs()
{
    VirtualDevice device;
    QCOMPARE(setText(device, "resolution", "75"), int(XM_OK));
    QCOMPARE(setText(device, "page-count", "3"), int(XM_OK));
    // scanPage runs one page without ending the scan, so the feeder's position carries on to the
    // next call.
    for (int i = 0; i < 3; ++i) {
        ScannedPage page;
        QCOMPARE(scanPage(device, &page), int(XM_OK));
    }
    // The feeder stays empty until the scan is ended.
    QCOMPARE(device.start(), int(XMTWAIN_NO_DOCS));
    QCOMPARE(device.start(), int(XMTWAIN_NO_DOCS));
    // Ending the scan refills the feeder, and the following scanAll gets all three sheets again.
    device.cancel();
    std::vector<ScannedPage> pages;
    QCOMPARE(scanAll(device, &pages), int(XMTWAIN_NO_DOCS));
    QCOMPARE(pages.size(), size_t(3));
}

void TestVirtualScanner::duplexGivesFrontAndBackPerSheet()
{
    VirtualDevice device;
    QCOMPARE(setText(device, "source", "ADF Duplex"), int(XM_OK));
    QCOMPARE(setText(device, "mode", "Gray"), int(XM_OK));
    QCOMPARE(setText(device, "resolution", "75"), int(XM_OK));
    QCOMPARE(setText(device, "page-count", "2"), int(XM_OK));
    std::vector<ScannedPage> pages;
    QCOMPARE(scanAll(device, &pages), int(XMTWAIN_NO_DOCS));
    // Two sheets in duplex give four pages, ordered front, back, front, back.
    QCOMPARE(pages.size(), size_t(4));
    for (int sheet = 0; sheet < 2; ++sheet) {
        // Pages at even indices are fronts and the ones after them are backs. Both sides of a
        // sheet must have the same line count.
        const ScannedPage& front = pages[2 * sheet];
        const ScannedPage& back = pages[2 * sheet + 1];
        QCOMPARE(back.parameters.lines, front.parameters.lines);
        QVERIFY(front.darkShare() > 0.02);
        // The back is near-white, yet not empty: a faint page number shows.
        QVERIFY(back.mean() > 240);
        QVERIFY(
            std::any_of(back.bytes.begin(), back.bytes.end(), [](uint8_t b) { return b < 230; }));
        QVERIFY(back.darkShare() < 0.001);
    }
}

namespace {

void writeImage(const QString& path, int width, int dpi)
{
    // The image is a flat mid-grey, 30 lines tall, so its scanned mean and size are easy to
    // predict.
    QImage image(width, 30, QImage::Format_RGB32);
    image.fill(QColor(90, 90, 90));
    // QImage stores resolution per metre, so dpi is divided by 0.0254. 100 dpi becomes 3937 dots
    // per metre.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    QVERIFY(image.save(path));
}

} // namespace

void TestVirtualScanner::folderPagesComeInNameOrder()
{
    QTemporaryDir dir;
    // The files are written out of order. page10 must come after page2, so a plain
    // character-by-character sort would not pass this test.
    writeImage(dir.filePath("page10.png"), 30, 100);
    writeImage(dir.filePath("page2.png"), 20, 100);
    writeImage(dir.filePath("page1.png"), 10, 100);
    // Scanned at 100 dpi, a 40 × 30 image marked 50 dpi must grow to 80 × 60.
    writeImage(dir.filePath("scaled.png"), 40, 50); // half the resolution: doubled
    QFile notes(dir.filePath("notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a page");
    notes.close();

    VirtualDevice device;
    // The folder option is refused while content is still generated. It only takes a value once
    // content is "folder".
    QCOMPARE(setText(device, "folder", dir.path().toStdString()), int(XMTWAIN_INVALID_OPTION));
    QCOMPARE(setText(device, "content", "folder"), int(XM_OK));
    QCOMPARE(setText(device, "folder", dir.path().toStdString()), int(XM_OK));
    QCOMPARE(setText(device, "mode", "Gray"), int(XM_OK));
    QCOMPARE(setText(device, "resolution", "100"), int(XM_OK));
    std::vector<ScannedPage> pages;
    QCOMPARE(scanAll(device, &pages), int(XMTWAIN_NO_DOCS));
    // Five files are in the folder, but notes.txt is not an image, so only four pages come out.
    QCOMPARE(pages.size(), size_t(4));
    QCOMPARE(pages[0].parameters.pixelsPerLine, 10);
    QCOMPARE(pages[1].parameters.pixelsPerLine, 20);
    QCOMPARE(pages[2].parameters.pixelsPerLine, 30);
    QCOMPARE(pages[3].parameters.pixelsPerLine, 80);
    QCOMPARE(pages[3].parameters.lines, 60);
    QCOMPARE(int(pages[0].parameters.format), int(FrameFormat::Gray));
    // The 90/90/90 fill should read back as about 90 in grey mode, within 2.
    QVERIFY(qAbs(pages[0].mean() - 90) < 2);

    // The flatbed walks through the folder, one image per scan.
    QCOMPARE(setText(device, "source", "Flatbed"), int(XM_OK));
    // Although the feeder run above used up the folder, the first flatbed scan gets the first
    // image again. Each later scan moves one image on.
    for (int expected : {10, 20}) {
        pages.clear();
        QCOMPARE(scanAll(device, &pages), int(XMTWAIN_NO_DOCS));
        QCOMPARE(pages.size(), size_t(1));
        QCOMPARE(pages[0].parameters.pixelsPerLine, expected);
    }
}

void TestVirtualScanner::folderThatCannotBeReadIsAnError()
{
    QTemporaryDir dir;
    VirtualDevice device;
    QCOMPARE(setText(device, "content", "folder"), int(XM_OK));
    // Setting a folder that does not exist is accepted. The failure only shows when a scan tries
    // to read it.
    QCOMPARE(setText(device, "folder", dir.filePath("missing").toStdString()), int(XM_OK));
    ScannedPage page;
    QCOMPARE(scanPage(device, &page), int(XMTWAIN_IO_ERROR));
    // An empty folder is an empty feeder.
    QCOMPARE(setText(device, "folder", dir.path().toStdString()), int(XM_OK));
    // The previous scan ended in an error and was not cancelled. Here the empty, existing folder
    // yields XMTWAIN_NO_DOCS, not an I/O error.
    QCOMPARE(scanPage(device, &page), int(XMTWAIN_NO_DOCS));
    // A damaged image stops the scan after the good ones.
    writeImage(dir.filePath("a.png"), 10, 100);
    QFile damaged(dir.filePath("b.png"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // The file starts with the eight-byte PNG signature followed by junk, so it looks like a PNG
    // by name and header but cannot be decoded.
    damaged.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'x'));
    damaged.close();
    // This ends the scan left open by scanPage above, so scanAll starts from the first file.
    device.cancel();
    std::vector<ScannedPage> pages;
    // a.png sorts before b.png, so the good page is delivered before the damaged one stops the
    // scan with XMTWAIN_IO_ERROR.
    QCOMPARE(scanAll(device, &pages), int(XMTWAIN_IO_ERROR));
    QCOMPARE(pages.size(), size_t(1));
}

void TestVirtualScanner::scriptedFaultsKeepEarlierPages_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("result");

    QTest::newRow("jam after two") << "ADF Front"
                                   << "content,blank,jam" << 5 << 2 << int(XMTWAIN_PAPER_JAM);
    QTest::newRow("cover open") << "ADF Front"
                                << "content,cover-open,content" << 5 << 1
                                << int(XMTWAIN_COVER_OPEN);
    QTest::newRow("device lost at once") << "ADF Front"
                                         << "device-lost" << 5 << 0 << int(XMTWAIN_DEVICE_LOST);
    QTest::newRow("empty feeder") << "ADF Front"
                                  << "no-docs" << 5 << 0 << int(XMTWAIN_NO_DOCS);
    QTest::newRow("every kind") << "ADF Front"
                                << "content, Blank ,gray,color,lineart" << 5 << 5
                                << int(XMTWAIN_NO_DOCS);
    QTest::newRow("jam at sheet 3 of generated") << "ADF Front"
                                                 << "jam@3" << 5 << 2 << int(XMTWAIN_PAPER_JAM);
    QTest::newRow("jam beyond the load") << "ADF Front"
                                         << "jam@9" << 3 << 3 << int(XMTWAIN_NO_DOCS);
    QTest::newRow("jam at sheet 2 of script")
        << "ADF Front"
        << "content,gray,color,jam@2" << 5 << 1 << int(XMTWAIN_PAPER_JAM);
    QTest::newRow("duplex jam keeps both sides") << "ADF Duplex"
                                                 << "jam@2" << 3 << 2 << int(XMTWAIN_PAPER_JAM);
    QTest::newRow("flatbed takes the first")
        << "Flatbed"
        << "gray,device-lost" << 5 << 1 << int(XMTWAIN_NO_DOCS);
}

void TestVirtualScanner::scriptedFaultsKeepEarlierPages()
{
    QFETCH(QString, source);
    QFETCH(QString, script);
    QFETCH(int, pageCount);
    VirtualDevice device;
    QCOMPARE(setText(device, "source", source.toStdString()), int(XM_OK));
    QCOMPARE(setText(device, "resolution", "75"), int(XM_OK));
    // page-count is inactive for the flatbed, and setting an inactive option is refused, so it is
    // only set for feeder sources.
    if (source != "Flatbed")
        QCOMPARE(setText(device, "page-count", std::to_string(pageCount)), int(XM_OK));
    QCOMPARE(setText(device, "script", script.toStdString()), int(XM_OK));
    std::vector<ScannedPage> pages;
    QTEST(scanAll(device, &pages), "result");
    QTEST(int(pages.size()), "pages");
    for (const ScannedPage& page : pages)
        QCOMPARE(page.bytes.size(), size_t(page.parameters.bytesPerLine) * page.parameters.lines);
}

void TestVirtualScanner::unknownScriptEntryIsRefused()
{
    VirtualDevice device;
    QCOMPARE(setText(device, "script", "content,jam"), int(XM_OK));
    // Each bad value must be refused, including an unknown word and jam@ with no sheet number, a
    // zero, or a non-number.
    for (const char* bad : {"content,explode", "jam@", "jam@0", "jam@x"})
        QCOMPARE(setText(device, "script", bad), int(XMTWAIN_INVALID_OPTION));
    // A refused script leaves the last accepted value in place.
    QCOMPARE(value(device, "script").text, std::string("content,jam"));
}

void TestVirtualScanner::cancelFromAnotherThreadStopsAtOnce()
{
    VirtualDevice device;
    QCOMPARE(setText(device, "resolution", "75"), int(XM_OK));
    // A short delay keeps this first page quick. It is the reference for the page scanned after
    // the cancels.
    QCOMPARE(setText(device, "read-delay-ms", "100"), int(XM_OK));
    ScannedPage first;
    QCOMPARE(scanPage(device, &first), int(XM_OK));

    // A page that would take ten minutes: cancelled while it scans.
    QCOMPARE(setText(device, "read-delay-ms", "600000"), int(XM_OK));
    // The result is written from the scanning thread, so it is atomic. -1 marks that start() has
    // not yet returned.
    std::atomic<int> result{-1};
    QElapsedTimer clock;
    clock.start();
    std::thread scanner([&] { result = device.start(); });
    // Keep asking until the page gives up, since a cancel that comes before
    // start() only ends the previous scan.
    while (result.load() == -1 && clock.elapsed() < 20000) {
        // Cancel is sent again every 10 ms. One that lands before start() begins would only end
        // the previous scan, as the comment above says. The 20-second cap keeps a hung start()
        // from hanging the test.
        device.cancel();
        QTest::qWait(10);
    }
    scanner.join();
    QCOMPARE(result.load(), int(XMTWAIN_CANCELLED));
    // Ending well before the ten-minute delay shows the wait itself reacts to cancel.
    QVERIFY(clock.elapsed() < 20000);

    // Cancelled while its lines are read.
    QCOMPARE(setText(device, "read-delay-ms", "0"), int(XM_OK));
    QCOMPARE(device.start(), int(XM_OK));
    uint8_t buffer[64];
    int length = 0;
    QCOMPARE(device.read(buffer, sizeof buffer, &length), int(XM_OK));
    // The thread is joined at once, so the cancel has finished before the next read.
    std::thread([&device] { device.cancel(); }).join();
    QCOMPARE(device.read(buffer, sizeof buffer, &length), int(XMTWAIN_CANCELLED));
    // A cancelled read reports zero bytes.
    QCOMPARE(length, 0);
    // The next scan starts afresh.
    ScannedPage again;
    QCOMPARE(scanPage(device, &again), int(XM_OK));
    // After the cancel, the new scan starts again at its first page. That page matches the
    // reference, since the read delay does not change content.
    QVERIFY(again.bytes == first.bytes);
}

void TestVirtualScanner::optionsFollowSourceModeAndContent()
{
    VirtualDevice device;
    // With the default content and source, folder is inactive while page-count and contrast are
    // active.
    QVERIFY(!descriptor(device, "folder").active);
    QVERIFY(descriptor(device, "page-count").active);
    QVERIFY(descriptor(device, "contrast").active);
    QVERIFY(descriptor(device, "script").advanced);
    QVERIFY(!descriptor(device, "mode").advanced);

    int info = 0;
    QCOMPARE(setText(device, "content", "folder", &info), int(XM_OK));
    // Switching content changes which options are active, so the caller is told to reload the
    // option list.
    QVERIFY(info & xmscan::kInfoReloadOptions);
    QVERIFY(descriptor(device, "folder").active);
    QVERIFY(!descriptor(device, "page-count").active);
    // An inactive option refuses new values.
    QCOMPARE(setText(device, "page-count", "9"), int(XMTWAIN_INVALID_OPTION));

    QCOMPARE(setText(device, "content", "generated", &info), int(XM_OK));
    QCOMPARE(setText(device, "source", "Flatbed", &info), int(XM_OK));
    QVERIFY(info & xmscan::kInfoReloadOptions);
    QVERIFY(!descriptor(device, "page-count").active);
    // Line art changes the frame format and disables contrast, so both reload flags are set.
    QCOMPARE(setText(device, "mode", "Lineart", &info), int(XM_OK));
    QVERIFY(info & xmscan::kInfoReloadOptions);
    QVERIFY(info & xmscan::kInfoReloadParams);
    QVERIFY(!descriptor(device, "contrast").active);
    QCOMPARE(setText(device, "resolution", "300", &info), int(XM_OK));
    // Resolution only changes the frame size, so only the parameter reload flag is set.
    QCOMPARE(info & xmscan::kInfoReloadOptions, 0);
    QVERIFY(info & xmscan::kInfoReloadParams);

    // Groups come before their options, each option names its group.
    const auto all = device.options();
    // Index 0 is a group, and each option's index equals its position in the list.
    QCOMPARE(int(all[0].type), int(xmscan::OptionType::Group));
    for (size_t i = 0; i < all.size(); ++i)
        QCOMPARE(all[i].index, int(i));
    // folder and script report the same group.
    QCOMPARE(descriptor(device, "folder").group, descriptor(device, "script").group);
}

void TestVirtualScanner::valuesAreConstrainedLikeSane()
{
    VirtualDevice device;
    int info = 0;
    QCOMPARE(setText(device, "brightness", "150", &info), int(XM_OK));
    // Out-of-range values are clamped, not refused, and kInfoInexact tells the caller the stored
    // value differs. 150 becomes 100.
    QVERIFY(info & xmscan::kInfoInexact);
    QCOMPARE(value(device, "brightness").numbers.at(0), 100.0);
    QCOMPARE(setText(device, "resolution", "290", &info), int(XM_OK));
    QVERIFY(info & xmscan::kInfoInexact);
    // 290 is not an allowed resolution, and the stored value becomes 300.
    QCOMPARE(value(device, "resolution").numbers.at(0), 300.0);
    QCOMPARE(setText(device, "br-x", "400", &info), int(XM_OK));
    // br-x is capped at 215.9 mm, which is 8.5 inches × 25.4.
    QCOMPARE(value(device, "br-x").numbers.at(0), 215.9);
    QCOMPARE(setText(device, "mode", "gray", &info), int(XM_OK));
    // A choice is matched ignoring case and stored in its listed spelling.
    QCOMPARE(value(device, "mode").text, std::string("Gray"));
    QCOMPARE(setText(device, "mode", "Sepia", &info), int(XMTWAIN_INVALID_OPTION));
    QCOMPARE(value(device, "mode").text, std::string("Gray"));
    xmscan::OptionValue none;
    // Calls with an empty OptionValue are refused for a group, for contrast and for an index past
    // the end.
    QCOMPARE(device.setOption(0, none, &info), int(XMTWAIN_INVALID_OPTION)); // a group
    QCOMPARE(device.setOption(descriptor(device, "contrast").index, none, &info),
             int(XMTWAIN_INVALID_OPTION));
    QCOMPARE(device.setOption(999, none, &info), int(XMTWAIN_INVALID_OPTION));
}

void TestVirtualScanner::signInUsesTheConfiguredPassword()
{
    VirtualDevice device;
    // With no password configured, "user" with 123456 signs in. A wrong password or another user
    // name is refused.
    QCOMPARE(device.login("user", "123456"), int(XM_OK));
    QCOMPARE(device.logout(), int(XM_OK));
    QCOMPARE(device.login("user", "12345"), int(XMTWAIN_ACCESS_DENIED));
    QCOMPARE(device.login("admin", "123456"), int(XMTWAIN_ACCESS_DENIED));

    char folder[1024] = {};
    QCOMPARE(XMBase_GetConfigPath(folder, sizeof folder), int(XM_OK));
    QCOMPARE(XMBase_CreateDir(folder), int(XM_OK));
    // The config path is used as a directory prefix, so it already ends with a separator.
    const std::string config = std::string(folder) + "config.ini";
    QCOMPARE(XMBase_SetProfileString(config.c_str(), "device", "virtualPassword", "s3cret"),
             int(XM_OK));
    // The same device, with no reopen, now refuses the old password. The configured one is read
    // when login is called.
    QCOMPARE(device.login("user", "123456"), int(XMTWAIN_ACCESS_DENIED));
    QCOMPARE(device.login("user", "s3cret"), int(XM_OK));
    // The config file is shared, so the test undoes its write by passing null for both key and
    // value.
    QCOMPARE(XMBase_SetProfileString(config.c_str(), "device", nullptr, nullptr), int(XM_OK));
}

void TestVirtualScanner::driverLogIsWrittenWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("driver.txt");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // A large old file is placed at the target path. The log must replace it, not append to it or
    // overwrite only its start.
    old.write(QByteArray(100000, 'x'));
    old.close();

    VirtualDevice device;
    QCOMPARE(setText(device, "resolution", "75"), int(XM_OK));
    QCOMPARE(setText(device, "script", "content,jam"), int(XM_OK));
    std::vector<ScannedPage> pages;
    QCOMPARE(scanAll(device, &pages), int(XMTWAIN_PAPER_JAM));
    QCOMPARE(device.login("user", "wrong-password"), int(XMTWAIN_ACCESS_DENIED));
    QCOMPARE(device.writeDriverLog(path.toStdString()), int(XM_OK));
    QFile log(path);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // Any run of eleven x's would be left over from the old file.
    QVERIFY(!text.contains('x' + QByteArray(10, 'x')));
    QVERIFY(text.contains("scan started"));
    QVERIFY(text.contains("paper jam"));
    QVERIFY(text.contains("refused"));
    // The failed sign-in is logged as refused, but the password that was tried must not appear.
    QVERIFY(!text.contains("wrong-password"));
    // Only driver.txt remains in the directory, so the write leaves no second file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1); // nothing left beside it

    // A path in a missing directory fails with XMTWAIN_IO_ERROR, and an empty path is rejected as
    // XM_INVALID_ARG.
    QCOMPARE(device.writeDriverLog(dir.filePath("missing/driver.txt").toStdString()),
             int(XMTWAIN_IO_ERROR));
    QCOMPARE(device.writeDriverLog(""), int(XM_INVALID_ARG));
}

TALOMA_TEST_GUILESS_MAIN(TestVirtualScanner)
#include "tst_virtualscanner.moc"

// Frames as SANE delivers them, turned into base-layer images.
#include "FrameAssembler.h"
#include "TestMain.h"
#include "XMHandles.h"

#include <cstring>

using namespace xmscan;

namespace {

// One frame as the device would send it: its parameters and its raw bytes, with line padding.
struct Frame
{
    FrameParameters parameters;
    QByteArray data;
};

// last defaults to true, so a page of one frame is complete after that frame; the planes of a
// three-pass page set it only on their final frame.
FrameParameters params(FrameFormat format, int depth, int width, int lines, int bytesPerLine,
                       bool last = true)
{
    FrameParameters p;
    p.format = format;
    p.depth = depth;
    p.pixelsPerLine = width;
    p.lines = lines;
    p.bytesPerLine = bytesPerLine;
    p.lastFrame = last;
    return p;
}

// Lines of `bytesPerLine` bytes whose first `used` bytes come from `pattern`
// and whose padding is 0xEE (never to appear in the image).
QByteArray lines(int count, int bytesPerLine, int used, const std::function<uint8_t(int, int)>& f)
{
    // For example lines(2, 8, 3, grey) gives 16 bytes: in each row, 3 bytes from the pattern and
    // then five 0xEE.
    QByteArray data(count * bytesPerLine, char(0xEE));
    for (int y = 0; y < count; ++y)
        for (int i = 0; i < used; ++i)
            data[y * bytesPerLine + i] = char(f(y, i));
    return data;
}

// Each sample is memcpy'd in host byte order, so the assembler has to read words as host-order
// numbers; the bytes after 2 * samples in a line keep 0xEE.
QByteArray words16(int count, int bytesPerLine, int samples, uint16_t (*f)(int, int))
{
    QByteArray data(count * bytesPerLine, char(0xEE));
    for (int y = 0; y < count; ++y) {
        for (int i = 0; i < samples; ++i) {
            const uint16_t v = f(y, i); // host byte order, as SANE sends it
            std::memcpy(data.data() + y * bytesPerLine + 2 * i, &v, 2);
        }
    }
    return data;
}

} // namespace

// Lets QList<Frame> and FrameParameters be columns of the data-driven tests.
Q_DECLARE_METATYPE(QList<Frame>)
Q_DECLARE_METATYPE(FrameParameters)

class TestFrameAssembler : public QObject
{
    Q_OBJECT

private slots:
    void assemblesPage_data();
    void assemblesPage();
    void refusesFramesThatDoNotFit_data();
    void refusesFramesThatDoNotFit();
    void unknownLineCountGrowsInSmallReads();
    void pageWithoutAWholeLineIsAnError();
};

void TestFrameAssembler::assemblesPage_data()
{
    // The type column takes the base-layer codes used in these rows: 1 for line art, 2 for grey
    // and 4 for colour.
    QTest::addColumn<QList<Frame>>("frames");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Expected rows (width * channels bytes each, or packed bits for type 1).
    QTest::addColumn<QByteArray>("expected");

    // Byte y*10+x: row 0 is 00 01 02 and row 1 is 0a 0b 0c, and the five 0xEE padding bytes of
    // each 8-byte line must not show in the image.
    const auto grey = [](int y, int x) { return uint8_t(y * 10 + x); };
    QTest::newRow("grey 8, padded lines")
        << QList<Frame>{{params(FrameFormat::Gray, 8, 3, 2, 8), lines(2, 8, 3, grey)}} << 2 << 3
        << 2 << QByteArray("\x00\x01\x02\x0a\x0b\x0c", 6);

    const auto rgb = [](int y, int i) { return uint8_t(100 + y * 20 + i); };
    // Two RGB pixels fill the 6-byte line exactly, so the expected rows are the input itself.
    QTest::newRow("rgb 8") << QList<Frame>{{params(FrameFormat::Rgb, 8, 2, 2, 6),
                                            lines(2, 6, 6, rgb)}}
                           << 4 << 2 << 2 << lines(2, 6, 6, rgb);

    // SANE's one-bit grey uses 1 = black like the base layer: bits stay as
    // they are; the bits after the last pixel are cleared.
    QTest::newRow("line-art 10 pixels, padded")
        << QList<Frame>{{params(FrameFormat::Gray, 1, 10, 2, 4),
                         lines(2, 4, 2,
                               [](int y, int i) { return uint8_t(i ? 0xFF : (y ? 0x81 : 0xF0)); })}}
        << 1 << 10 << 2 << QByteArray("\xF0\xC0\x81\xC0", 4);

    // The samples 0x12FF and 0xABCD keep only their high bytes, 12 and AB; the low bytes are
    // dropped.
    QTest::newRow("grey 16 takes the high byte")
        << QList<Frame>{{params(FrameFormat::Gray, 16, 2, 1, 6),
                         words16(1, 6, 2,
                                 [](int, int i) { return uint16_t(i ? 0xABCD : 0x12FF); })}}
        << 2 << 2 << 1 << QByteArray("\x12\xAB", 2);

    // The samples are 0x1177, 0x2277 and 0x3377, so their high bytes give 11 22 33 as one RGB
    // pixel.
    QTest::newRow("rgb 16") << QList<Frame>{{params(FrameFormat::Rgb, 16, 1, 1, 6),
                                             words16(1, 6, 3,
                                                     [](int, int i) {
                                                         return uint16_t((i + 1) * 0x1100 + 0x77);
                                                     })}}
                            << 4 << 1 << 1 << QByteArray("\x11\x22\x33", 3);

    // One-bit colour: a set bit is full intensity.
    QTest::newRow("rgb 1") << QList<Frame>{{params(FrameFormat::Rgb, 1, 2, 1, 1),
                                            lines(1, 1, 1, [](int, int) { return uint8_t(0xA0); })}}
                           << 4 << 2 << 1 << QByteArray("\xFF\x00\xFF\x00\x00\x00", 6);

    // plane(base) gives base + y*2 + x; the planes arrive blue, red, green, and the output
    // interleaves R, G, B per pixel: pixel (0,0) is 10, 20, 30, which is 0a 14 1e, and row 1 ends
    // with 0d 17 21.
    const auto plane = [](uint8_t base) {
        return [base](int y, int x) { return uint8_t(base + y * 2 + x); };
    };
    QTest::newRow("three-pass, blue first")
        << QList<Frame>{{params(FrameFormat::Blue, 8, 2, 2, 4, false), lines(2, 4, 2, plane(30))},
                        {params(FrameFormat::Red, 8, 2, 2, 4, false), lines(2, 4, 2, plane(10))},
                        {params(FrameFormat::Green, 8, 2, 2, 4, true), lines(2, 4, 2, plane(20))}}
        << 4 << 2 << 2 << QByteArray("\x0a\x14\x1e\x0b\x15\x1f\x0c\x16\x20\x0d\x17\x21", 12);

    // Each plane keeps the high byte of its one sample: 0x10FF, 0x20FF and 0x30FF give 10 20 30.
    QTest::newRow("three-pass 16 bit")
        << QList<Frame>{{params(FrameFormat::Red, 16, 1, 1, 2, false),
                         words16(1, 2, 1, [](int, int) { return uint16_t(0x10FF); })},
                        {params(FrameFormat::Green, 16, 1, 1, 2, false),
                         words16(1, 2, 1, [](int, int) { return uint16_t(0x20FF); })},
                        {params(FrameFormat::Blue, 16, 1, 1, 2, true),
                         words16(1, 2, 1, [](int, int) { return uint16_t(0x30FF); })}}
        << 4 << 1 << 1 << QByteArray("\x10\x20\x30", 3);

    // With lines -1 the height comes from the data: 10 bytes of 2-byte lines give a height of 5.
    QTest::newRow("unknown line count")
        << QList<Frame>{{params(FrameFormat::Gray, 8, 2, -1, 2), lines(5, 2, 2, grey)}} << 2 << 2
        << 5 << lines(5, 2, 2, grey);

    // A device that sends more lines than it announced: the announced height
    // holds.
    QTest::newRow("more lines than announced")
        << QList<Frame>{{params(FrameFormat::Gray, 8, 2, 2, 2), lines(3, 2, 2, grey)}} << 2 << 2
        << 2 << lines(2, 2, 2, grey);

    // A page cut short (the feeder lost the sheet): what came is kept.
    QTest::newRow("fewer lines than announced")
        << QList<Frame>{{params(FrameFormat::Gray, 8, 2, 4, 2), lines(3, 2, 2, grey).left(5)}} << 2
        << 2 << 2 << lines(2, 2, 2, grey);
}

void TestFrameAssembler::assemblesPage()
{
    // Rows come from assemblesPage_data, one page per row.
    QFETCH(QList<Frame>, frames);
    QFETCH(int, type);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QByteArray, expected);

    FrameAssembler assembler;
    for (const Frame& frame : frames) {
        // pageComplete must stay false until the frame marked last has ended, three-pass pages
        // included.
        QVERIFY(!assembler.pageComplete());
        QCOMPARE(assembler.beginFrame(frame.parameters), int(XM_OK));
        // In uneven pieces, as reads come.
        for (int at = 0; at < frame.data.size(); at += 3)
            assembler.addData(reinterpret_cast<const uint8_t*>(frame.data.constData()) + at,
                              size_t(qMin(3, frame.data.size() - at)));
        // Pieces of 3 bytes make lines and 16-bit words straddle addData calls; a 2-byte line, for
        // instance, arrives split across two pieces.
        QCOMPARE(assembler.endFrame(), int(XM_OK));
    }
    QVERIFY(assembler.pageComplete());
    XMImage raw = nullptr;
    // For "fewer lines than announced" the 5 bytes hold two whole 2-byte lines and half of a
    // third; the half line is dropped and the image is 2 high although 4 lines were announced.
    QCOMPARE(assembler.takeImage(&raw), int(XM_OK));
    xm::ImagePtr image(raw);
    XMImageInfo info{};
    XMBase_GetImageInfo(raw, &info);
    QCOMPARE(int(info.type), type);
    QCOMPARE(int(info.width), width);
    QCOMPARE(int(info.height), height);
    // The image's stride must be the base layer's own stride for that width and type, whatever
    // bytesPerLine the device sent.
    QCOMPARE(info.widthStep, XMBase_ImageWidthStep(info.width, info.type));
    unsigned char* pixels = nullptr;
    XMBase_GetImageData(raw, &pixels);
    // rowBytes is derived from the expected data; for the line-art row that is 4 / 2 = 2 packed
    // bytes, and row 0's F0 FF must come out as F0 C0 because only the top two bits of the second
    // byte hold pixels 8 and 9.
    const int rowBytes = expected.size() / height;
    for (int y = 0; y < height; ++y) {
        // Only the first rowBytes bytes of each row are compared, so the image's own row padding
        // goes unchecked. For "rgb 1" the byte 0xA0 is 1010 0000: pixel 0 takes bits 1, 0, 1 as
        // full or no intensity, FF 00 FF, and pixel 1 takes 0, 0, 0.
        const QByteArray row(reinterpret_cast<const char*>(pixels) + y * info.widthStep, rowBytes);
        // toHex makes a failing comparison print readable bytes.
        QCOMPARE(row.toHex(), expected.mid(y * rowBytes, rowBytes).toHex());
    }
}

void TestFrameAssembler::refusesFramesThatDoNotFit_data()
{
    QTest::addColumn<FrameParameters>("first");
    QTest::addColumn<FrameParameters>("second");

    // A default FrameParameters goes in as second in the rows whose first frame must already be
    // refused, where the second is never used.
    const FrameParameters bad;
    QTest::newRow("depth 4") << params(FrameFormat::Gray, 4, 4, 1, 2) << bad;
    // Four 8-bit RGB pixels need 12 bytes, so a line of 11 cannot hold them.
    QTest::newRow("line shorter than its pixels") << params(FrameFormat::Rgb, 8, 4, 1, 11) << bad;
    QTest::newRow("no pixels") << params(FrameFormat::Gray, 8, 0, 1, 1) << bad;
    // After a red plane, only the other colour planes may follow; a grey frame, a plane of another
    // width and a second red plane are each refused.
    QTest::newRow("grey after a plane")
        << params(FrameFormat::Red, 8, 4, 1, 4, false) << params(FrameFormat::Gray, 8, 4, 1, 4);
    QTest::newRow("plane of another width")
        << params(FrameFormat::Red, 8, 4, 1, 4, false) << params(FrameFormat::Green, 8, 5, 1, 5);
    QTest::newRow("same colour twice")
        << params(FrameFormat::Red, 8, 4, 1, 4, false) << params(FrameFormat::Red, 8, 4, 1, 4);
}

void TestFrameAssembler::refusesFramesThatDoNotFit()
{
    QFETCH(FrameParameters, first);
    QFETCH(FrameParameters, second);
    FrameAssembler assembler;
    // If the first frame is accepted, it is fed whole and ended before the second is tried; either
    // way the refused frame must report XM_INVALID_ARG.
    int rc = assembler.beginFrame(first);
    if (rc == XM_OK) {
        QByteArray data(first.bytesPerLine * first.lines, 0);
        assembler.addData(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
        assembler.endFrame();
        rc = assembler.beginFrame(second);
    }
    QCOMPARE(rc, int(XM_INVALID_ARG));
}

void TestFrameAssembler::unknownLineCountGrowsInSmallReads()
{
    // A hand scanner's long page arriving in reads smaller than a line.
    FrameAssembler assembler;
    // 1000 RGB pixels make a 3000-byte line with no padding, and the line count is unknown, so the
    // buffer has to grow as data comes.
    QCOMPARE(assembler.beginFrame(params(FrameFormat::Rgb, 8, 1000, -1, 3000)), int(XM_OK));
    const int height = 2000;
    for (int y = 0; y < height; ++y) {
        // Each line is filled with y % 251, which keeps neighbouring lines apart; the last line,
        // 1999, holds 1999 - 7*251 = 242.
        QByteArray line(3000, char(y % 251));
        for (int at = 0; at < line.size(); at += 1024) {
            // Pieces of 1024, 1024 and 952 bytes per line, written through reserve and commit
            // rather than addData; 2000 lines make 6,000,000 bytes.
            const size_t n = size_t(qMin(1024, line.size() - at));
            std::memcpy(assembler.reserve(n), line.constData() + at, n);
            assembler.commit(n);
        }
    }
    assembler.endFrame();
    XMImage raw = nullptr;
    QCOMPARE(assembler.takeImage(&raw), int(XM_OK));
    xm::ImagePtr image(raw);
    XMImageInfo info{};
    XMBase_GetImageInfo(raw, &info);
    QCOMPARE(int(info.height), height);
    unsigned char* pixels = nullptr;
    XMBase_GetImageData(raw, &pixels);
    // The last byte of the last row, reached through widthStep.
    QCOMPARE(int(pixels[size_t(1999) * info.widthStep + 2999]), 1999 % 251);
}

void TestFrameAssembler::pageWithoutAWholeLineIsAnError()
{
    FrameAssembler assembler;
    QCOMPARE(assembler.beginFrame(params(FrameFormat::Gray, 8, 10, -1, 10)), int(XM_OK));
    // Five bytes of a 10-byte line with the height unknown give no complete line, so takeImage
    // fails with XM_FILE_DATA_ERROR and leaves raw null.
    const uint8_t half[5] = {};
    assembler.addData(half, sizeof half);
    assembler.endFrame();
    XMImage raw = nullptr;
    QCOMPARE(assembler.takeImage(&raw), int(XM_FILE_DATA_ERROR));
    QVERIFY(!raw);
}

TALOMA_TEST_GUILESS_MAIN(TestFrameAssembler)
#include "tst_frameassembler.moc"

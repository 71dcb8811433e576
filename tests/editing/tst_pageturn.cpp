// The turn of a page image and the choice of files for a multiple
// rotation: turns and their combinations, resolution, the page choices on
// lists of several lengths, and the EXIF facts a lossless JPEG turn reads.
#include "ImageFixtures.h"
#include "JpegExif.h"
#include "MultiRotatePlan.h"
#include "PageTurn.h"
#include "TestMain.h"

#include <QtTest>

#include <vector>

// Tests turnedImage on pages of every type, how turns combine, pageTurnFromInt, multiRotateFiles
// on lists of several lengths, and the jpegexif reader and thumbnail unlinker on JPEG headers
// built in memory. The helper turned() chains turns, and jpegWithExif() builds a header whose byte
// offsets the damaged-input cases cut into. Registering std::vector<int> as a metatype lets it
// serve as a QTest data column.
Q_DECLARE_METATYPE(std::vector<int>)

class TestPageTurn : public QObject
{
    Q_OBJECT

private slots:
    void turnKeepsTypeAndExchangesSides_data();
    void turnKeepsTypeAndExchangesSides();
    void turnsCombine_data();
    void turnsCombine();
    void choiceFromInt_data();
    void choiceFromInt();
    void filesForPageChoice_data();
    void filesForPageChoice();
    void exifOrientationAndThumbnail();
    void damagedExifIsLeftAlone_data();
    void damagedExifIsLeftAlone();
};

namespace {

// Each turn is applied to the result of the previous one. The first failure returns null. An empty
// list also yields null, which is why turnsCombine compares with the page itself when same is
// empty.
xm::ImagePtr turned(XMImage image, const QList<int>& turns)
{
    xm::ImagePtr current;
    XMImage source = image;
    for (int value : turns) {
        xm::ImagePtr next;
        if (turnedImage(source, static_cast<PageTurn>(value), &next) != XM_OK)
            return nullptr;
        current = std::move(next);
        source = current.get();
    }
    return current;
}

} // namespace

void TestPageTurn::turnKeepsTypeAndExchangesSides_data()
{
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<int>("turn");
    for (uint32_t type : {1u, 2u, 3u, 4u, 5u, 6u})
        for (int turn : {0, 1, 2})
            QTest::addRow("type%u turn%d", type, turn) << type << turn;
}

void TestPageTurn::turnKeepsTypeAndExchangesSides()
{
    QFETCH(uint32_t, type);
    QFETCH(int, turn);
    // Odd sizes, so rows of 1-bit pages end inside a byte.
    xm::ImagePtr page = Fixtures::makeImage(type, 37, 21, 5);
    XMBase_SetImageDpi(page.get(), 300, 150);
    xm::ImagePtr out;
    QCOMPARE(turnedImage(page.get(), static_cast<PageTurn>(turn), &out), int(XM_OK));
    XMImageInfo info{};
    XMBase_GetImageInfo(out.get(), &info);
    QCOMPARE(info.type, type);
    // Turns 0 and 2 are quarter turns, so they swap width and height and swap the two resolutions.
    // For example, 37x21 at 300x150 becomes 21x37 at 150x300.
    const bool quarter = turn != 1;
    QCOMPARE(info.width, quarter ? 21u : 37u);
    QCOMPARE(info.height, quarter ? 37u : 21u);
    uint32_t x = 0, y = 0;
    XMBase_GetImageDpi(out.get(), &x, &y);
    QCOMPARE(x, quarter ? 150u : 300u);
    QCOMPARE(y, quarter ? 300u : 150u);
    // The source is untouched.
    QVERIFY(Fixtures::samePixels(page.get(), Fixtures::makeImage(type, 37, 21, 5).get()));
}

void TestPageTurn::turnsCombine_data()
{
    QTest::addColumn<QList<int>>("turns");
    QTest::addColumn<QList<int>>("same");
    QTest::newRow("right, left") << QList<int>{0, 2} << QList<int>{};
    QTest::newRow("left, right") << QList<int>{2, 0} << QList<int>{};
    QTest::newRow("half, half") << QList<int>{1, 1} << QList<int>{};
    QTest::newRow("four rights") << QList<int>{0, 0, 0, 0} << QList<int>{};
    QTest::newRow("right, right") << QList<int>{0, 0} << QList<int>{1};
    QTest::newRow("left, left") << QList<int>{2, 2} << QList<int>{1};
    // Three right turns equal one left turn, and a right turn followed by a half turn also equals
    // one left turn.
    QTest::newRow("three rights") << QList<int>{0, 0, 0} << QList<int>{2};
    QTest::newRow("right, half") << QList<int>{0, 1} << QList<int>{2};
    QTest::newRow("half, left") << QList<int>{1, 2} << QList<int>{0};
}

void TestPageTurn::turnsCombine()
{
    QFETCH(QList<int>, turns);
    QFETCH(QList<int>, same);
    for (uint32_t type : {1u, 2u, 4u}) {
        xm::ImagePtr page = Fixtures::makeImage(type, 45, 19, 9);
        xm::ImagePtr a = turned(page.get(), turns);
        QVERIFY(a);
        if (same.isEmpty()) {
            QVERIFY2(Fixtures::samePixels(a.get(), page.get()), qPrintable(QString::number(type)));
        } else {
            xm::ImagePtr b = turned(page.get(), same);
            QVERIFY2(Fixtures::samePixels(a.get(), b.get()), qPrintable(QString::number(type)));
        }
    }
    // A right turn puts the bottom-left pixel at the top-left.
    xm::ImagePtr grey = Fixtures::makeImage(2, 3, 2, 0);
    unsigned char* data = nullptr;
    XMBase_GetImageData(grey.get(), &data);
    XMImageInfo info{};
    XMBase_GetImageInfo(grey.get(), &info);
    // In the 3x2 grey page, the top-left is 10 and the bottom-left is 200. After a right turn, the
    // first byte must be 200.
    data[0] = 10;
    data[info.widthStep * 1 + 0] = 200;
    xm::ImagePtr right = turned(grey.get(), {0});
    unsigned char* out = nullptr;
    XMBase_GetImageData(right.get(), &out);
    QCOMPARE(int(out[0]), 200);
}

void TestPageTurn::choiceFromInt_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("0 clockwise") << 0 << true;
    QTest::newRow("1 half") << 1 << true;
    QTest::newRow("2 anticlockwise") << 2 << true;
    QTest::newRow("3") << 3 << false;
}

void TestPageTurn::choiceFromInt()
{
    QFETCH(int, value);
    QFETCH(bool, valid);
    // The start value is Half, so a valid call must set the turn to the value given. Only 0, 1 and
    // 2 are accepted.
    PageTurn turn = PageTurn::Half;
    QCOMPARE(pageTurnFromInt(value, &turn), valid);
    if (valid)
        QCOMPARE(int(turn), value);
}

void TestPageTurn::filesForPageChoice_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<std::vector<int>>("selected");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("expected");
    const std::vector<int> none;
    // Choice 2 takes odd positions counted from 1, which are indices 0, 2 and 4. Choice 3 takes
    // even positions.
    QTest::newRow("odd of five: 1, 3, 5") << 5 << none << 0 << 2 << "a,c,e";
    QTest::newRow("even of five: 2, 4") << 5 << none << 0 << 3 << "b,d";
    QTest::newRow("odd of one") << 1 << none << 0 << 2 << "a";
    QTest::newRow("even of one: nothing") << 1 << none << 0 << 3 << "";
    QTest::newRow("even of six") << 6 << none << 0 << 3 << "b,d,f";
    // Choice 0 takes only the current item, and yields nothing when current is -1 or past the end
    // of the list.
    QTest::newRow("current") << 5 << none << 3 << 0 << "d";
    QTest::newRow("no current: nothing") << 5 << none << -1 << 0 << "";
    QTest::newRow("current out of range") << 2 << none << 2 << 0 << "";
    // Choice 1 takes the selection, but in list order, so the selection 4, 0, 2 gives a,c,e.
    QTest::newRow("selected in list order") << 5 << std::vector<int>{4, 0, 2} << 1 << 1 << "a,c,e";
    QTest::newRow("nothing selected") << 5 << none << 1 << 1 << "";
    // Choice 4 takes every item whatever current is. Unknown choices and empty lists give nothing.
    QTest::newRow("all") << 4 << none << -1 << 4 << "a,b,c,d";
    QTest::newRow("unknown choice") << 4 << none << 0 << 7 << "";
    QTest::newRow("empty list") << 0 << none << -1 << 4 << "";
}

void TestPageTurn::filesForPageChoice()
{
    QFETCH(int, count);
    QFETCH(std::vector<int>, selected);
    QFETCH(int, current);
    QFETCH(int, choice);
    QFETCH(QString, expected);
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << QString(QChar('a' + i));
    QCOMPARE(multiRotateFiles(items, selected, current, choice).join(','), expected);
}

namespace {

// A JPEG head with an EXIF block: IFD0 with the orientation tag and a link
// to IFD1 (the preview), then a scan marker.
std::vector<uint8_t> jpegWithExif(bool bigEndian, int orientation, bool preview)
{
    // Multi-byte values are written in the byte order the header declares, II for little-endian
    // and MM for big-endian.
    std::vector<uint8_t> tiff;
    auto put16 = [&](uint32_t v) {
        if (bigEndian) {
            tiff.push_back(uint8_t(v >> 8));
            tiff.push_back(uint8_t(v));
        } else {
            tiff.push_back(uint8_t(v));
            tiff.push_back(uint8_t(v >> 8));
        }
    };
    auto put32 = [&](uint32_t v) {
        if (bigEndian) {
            put16(v >> 16);
            put16(v & 0xFFFF);
        } else {
            put16(v & 0xFFFF);
            put16(v >> 16);
        }
    };
    tiff.push_back(bigEndian ? 'M' : 'I');
    tiff.push_back(bigEndian ? 'M' : 'I');
    put16(42);
    put32(8);
    // Offsets are from the TIFF start: 8 bytes of header, then a 2-byte count and one 12-byte
    // entry, ending at 22. The 4-byte next-IFD link ends at 26.
    put16(1);      // one entry
    put16(0x0112); // orientation
    put16(3);      // SHORT
    put32(1);      // count
    put16(uint32_t(orientation));
    put16(0);
    // IFD1 begins right after the link, at offset 26. With no preview, the link is zero.
    put32(preview ? 26 : 0); // next IFD
    put16(0);                // IFD1: no entries
    put32(0);
    std::vector<uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00};
    // The APP1 length counts its own two bytes and the six-byte Exif header. With the 32-byte TIFF
    // block it is 40.
    const size_t length = 2 + 6 + tiff.size();
    jpeg.insert(jpeg.end(), {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)});
    for (char c : {'E', 'x', 'i', 'f', '\0', '\0'})
        jpeg.push_back(uint8_t(c));
    jpeg.insert(jpeg.end(), tiff.begin(), tiff.end());
    // A minimal start-of-scan and end-of-image follow, so a reader meets a scan marker after the
    // EXIF block.
    jpeg.insert(jpeg.end(), {0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9});
    return jpeg;
}

} // namespace

void TestPageTurn::exifOrientationAndThumbnail()
{
    for (bool bigEndian : {false, true}) {
        std::vector<uint8_t> jpeg = jpegWithExif(bigEndian, 6, true);
        QCOMPARE(jpegexif::orientation(jpeg.data(), jpeg.size()), 6);
        // The first call unlinks the preview. A second call finds nothing left to unlink and
        // returns false.
        QVERIFY(jpegexif::unlinkThumbnail(jpeg.data(), jpeg.size()));
        // Unlinked once; the orientation is untouched.
        QVERIFY(!jpegexif::unlinkThumbnail(jpeg.data(), jpeg.size()));
        QCOMPARE(jpegexif::orientation(jpeg.data(), jpeg.size()), 6);
        std::vector<uint8_t> upright = jpegWithExif(bigEndian, 1, false);
        QCOMPARE(jpegexif::orientation(upright.data(), upright.size()), 1);
        // The upright header has a zero next-IFD link, so there is no preview to unlink.
        QVERIFY(!jpegexif::unlinkThumbnail(upright.data(), upright.size()));
    }
}

void TestPageTurn::damagedExifIsLeftAlone_data()
{
    QTest::addColumn<int>("cut");
    QTest::newRow("no SOI") << 0;
    // The header runs: start-of-image at 0 to 2, APP0 at 2 to 8, APP1 marker and length at 8 to
    // 12, "Exif" at 12 to 18, then the TIFF block. So 5 cuts into APP0, 16 into the Exif header,
    // and 30 into the IFD0 entry.
    QTest::newRow("cut in APP0") << 5;
    QTest::newRow("cut in EXIF header") << 16;
    QTest::newRow("cut in IFD0") << 30;
}

void TestPageTurn::damagedExifIsLeftAlone()
{
    QFETCH(int, cut);
    std::vector<uint8_t> jpeg = jpegWithExif(false, 3, true);
    if (cut == 0)
        jpeg[0] = 0;
    else
        jpeg.resize(size_t(cut));
    const std::vector<uint8_t> before = jpeg;
    // A damaged header must give orientation 0, refuse to unlink, and leave every byte as it was.
    QCOMPARE(jpegexif::orientation(jpeg.data(), jpeg.size()), 0);
    QVERIFY(!jpegexif::unlinkThumbnail(jpeg.data(), jpeg.size()));
    QVERIFY(jpeg == before);
}

TALOMA_TEST_GUILESS_MAIN(TestPageTurn)
#include "tst_pageturn.moc"

// Thumbnail loads (the least work for a picture of at least 240 pixels on
// its long side, with the full page size in the information) and EXIF
// orientation.
#include "ImageFixtures.h"
#include "ReadTestSupport.h"
#include "TestMain.h"
#include "XMImgFmt.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>

#include <tiffio.h>

using namespace ReadTest;

namespace {

// Encodes the image as JPEG into memory at the given quality. If QImage::save fails, the returned
// array is empty.
QByteArray jpegBytes(const QImage& image, int quality = 95)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

// Builds one 12-byte IFD entry: tag, type, count and a four-byte value field, which is the size
// the offsets in exifSegment assume. Type 3 (SHORT) puts the value in the first two bytes and pads
// the rest with zero. Any other type fills all four bytes.
QByteArray ifdEntry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
{
    // SHORT values sit in the first two bytes of the value field.
    return be16(tag) + be16(type) + be32(count) +
           (type == 3 ? be16(uint16_t(value)) + be16(0) : be32(value));
}

// An APP1 segment: IFD0 with the orientation, and IFD1 pointing at an
// embedded JPEG thumbnail when one is given.
QByteArray exifSegment(int orientation, const QByteArray& thumbnail = QByteArray())
{
    // The TIFF header is 8 bytes: "MM" for big-endian order, the magic 42, and the offset of IFD0,
    // which starts right after it. All later offsets count from the "MM", not from the APP1
    // marker.
    QByteArray tiff = "MM" + be16(42) + be32(8);
    // IFD1 follows IFD0 directly: 8 header bytes + 2 for the entry count + 12 for the single entry
    // + 4 for the next-IFD pointer = 26.
    const uint32_t ifd1 = 8 + 2 + 12 + 4;
    // IFD0 holds one entry, Orientation (0x0112, SHORT). Its next-IFD pointer is 0 without a
    // thumbnail, which ends the chain, or 26 to reach IFD1.
    tiff += be16(1) + ifdEntry(0x0112, 3, 1, uint32_t(orientation)) +
            be32(thumbnail.isEmpty() ? 0 : ifd1);
    if (!thumbnail.isEmpty()) {
        // The thumbnail bytes start right after IFD1: 26 + 2 + 2 × 12 + 4 = 56.
        const uint32_t data = ifd1 + 2 + 2 * 12 + 4;
        // Tags 0x0201 and 0x0202 (LONG) give the thumbnail's offset and byte length, and the
        // trailing 0 ends the IFD chain.
        tiff += be16(2) + ifdEntry(0x0201, 4, 1, data) +
                ifdEntry(0x0202, 4, 1, uint32_t(thumbnail.size())) + be32(0);
        tiff += thumbnail;
    }
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // APP1 marker FF E1, then a length that counts its own two bytes and the payload but not the
    // marker.
    return QByteArray("\xFF\xE1", 2) + be16(uint16_t(payload.size() + 2)) + payload;
}

QByteArray withExif(const QByteArray& jpeg, const QByteArray& segment)
{
    // Splices the segment in after the first two bytes (the SOI marker), so the APP1 segment comes
    // before the rest of the JPEG.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// Turns stored pixels into the upright picture for an EXIF orientation. rotate(90) is clockwise in
// Qt's y-down coordinates, 5 and 7 combine a turn with a horizontal mirror, and 1 or any value
// outside 2..8 returns the image unchanged. For cases 5 to 8 a 32 x 16 input comes back 16 x 32.
QImage upright(const QImage& stored, int orientation)
{
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.transformed(QTransform().rotate(180));
    case 4:
        return stored.mirrored(false, true);
    case 5:
        return stored.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return stored.transformed(QTransform().rotate(90));
    case 7:
        return stored.transformed(QTransform().rotate(270)).mirrored(true, false);
    case 8:
        return stored.transformed(QTransform().rotate(270));
    default:
        return stored;
    }
}

// A grey page for the TIFF thumbnail cases, optionally followed by a reduced
// image (SubfileType 1) of another grey level.
bool writeTiff(const QString& path, uint32_t w, uint32_t h, uint8_t level, uint32_t rw, uint32_t rh,
               uint8_t reducedLevel)
{
    // Returns false only when the file cannot be opened; results of the field and scanline writes
    // are not checked.
    TIFF* tif = TIFFOpen(path.toUtf8().constData(), "w");
    if (!tif)
        return false;
    // Writes one uniform 8-bit grey directory with LZW, 16 rows per strip and 300 dpi.
    // TIFFWriteDirectory closes it, so a second call starts the next directory.
    auto page = [&](uint32_t pw, uint32_t ph, uint8_t value, bool reduced) {
        // The reduced image carries FILETYPE_REDUCEDIMAGE, which is what keeps it from being
        // counted as a page in tiffReducedImage.
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, reduced ? FILETYPE_REDUCEDIMAGE : 0);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, pw);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, ph);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, 300.0f);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, 300.0f);
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        std::vector<uint8_t> row(pw, value);
        for (uint32_t y = 0; y < ph; ++y)
            TIFFWriteScanline(tif, row.data(), y, 0);
        TIFFWriteDirectory(tif);
    };
    page(w, h, level, false);
    // A reduced width of 0 means no reduced image; rh and reducedLevel are then ignored.
    if (rw)
        page(rw, rh, reducedLevel, true);
    TIFFClose(tif);
    return true;
}

} // namespace

class TestImgFmtThumbnail : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Loads page 0 with XM_LOAD_THUMBNAIL. The pointer is wrapped even when null, so callers test
    // success with QVERIFY on it; rc, when given, receives the return code.
    xm::ImagePtr thumbnail(const QString& file, XMImgFmtPageInfo* info, int* rc = nullptr)
    {
        XMImage raw = nullptr;
        const int result =
            XMImgFmt_LoadImage(file.toUtf8().constData(), 0, info, XM_LOAD_THUMBNAIL, 1, &raw);
        if (rc)
            *rc = result;
        return xm::ImagePtr(raw);
    }

    static QSize sizeOf(XMImage image)
    {
        // ii starts zeroed, so fields the call leaves unfilled read as 0.
        XMImageInfo ii{};
        XMBase_GetImageInfo(image, &ii);
        return QSize(int(ii.width), int(ii.height));
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void exifOrientation_data()
    {
        QTest::addColumn<int>("orientation");
        // One row per EXIF orientation value, named "1" to "8".
        for (int o = 1; o <= 8; ++o)
            QTest::newRow(qPrintable(QString::number(o))) << o;
    }

    void exifOrientation()
    {
        QFETCH(int, orientation);
        // 32 x 16 in 8 x 8 blocks of distinct colours: any wrong turn shows.
        QImage stored(32, 16, QImage::Format_RGB888);
        const QColor colours[] = {Qt::red,   Qt::green, Qt::blue, Qt::yellow,
                                  Qt::white, Qt::black, Qt::cyan, Qt::magenta};
        // Two rows of four 8 x 8 blocks; block (bx, by) takes colour by*4 + bx, using all eight
        // colours once.
        for (int by = 0; by < 2; ++by)
            for (int bx = 0; bx < 4; ++bx)
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x)
                        stored.setPixelColor(bx * 8 + x, by * 8 + y, colours[by * 4 + bx]);
        const QString file = m_dir.filePath(QStringLiteral("o%1.jpg").arg(orientation));
        // Quality 100 keeps the blocks close to their colours. plain is encoded before the EXIF
        // segment is added, so decoding it gives the stored, unturned picture.
        const QByteArray plain = jpegBytes(stored, 100);
        QVERIFY(writeFile(file, withExif(plain, exifSegment(orientation))));
        // The reference is the stored picture as decoded (colour blocks bleed
        // in JPEG), turned the way the orientation says.
        const QImage decoded =
            QImage::fromData(plain, "JPEG").convertToFormat(QImage::Format_RGB888);

        XMImgFmtPageInfo info{};
        XMImage raw = nullptr;
        QCOMPARE(XMImgFmt_LoadImage(file.toUtf8().constData(), 0, &info, XM_LOAD_FULL, 0, &raw), 0);
        xm::ImagePtr image(raw);
        const QImage expected = upright(decoded, orientation);
        // The reported page size must already be the upright one, e.g. 16 x 32 for orientation 6.
        QCOMPARE(QSize(int(info.width), int(info.height)), expected.size());
        QCOMPARE(sizeOf(raw), expected.size());
        const Difference d = compare(toRgba(raw), expected);
        // The reference comes from the same JPEG data, so a mean difference below 1 allows only
        // rounding and catches any wrong turn.
        QVERIFY2(d.mean < 1, qPrintable(QString("mean %1").arg(d.mean)));
    }

    // A large enough EXIF thumbnail is used as it is; a too small one is not.
    void exifThumbnail()
    {
        // The page is blue and both thumbnails red, so the colour at one pixel shows which source
        // was decoded.
        QImage big(2000, 1500, QImage::Format_RGB888);
        big.fill(QColor(0, 0, 255));
        QImage small(320, 240, QImage::Format_RGB888);
        small.fill(QColor(255, 0, 0));
        QImage tiny(160, 120, QImage::Format_RGB888);
        tiny.fill(QColor(255, 0, 0));
        const QByteArray main = jpegBytes(big, 80);
        const QString withLarge = m_dir.filePath("exif-large.jpg");
        const QString withTiny = m_dir.filePath("exif-tiny.jpg");
        QVERIFY(writeFile(withLarge, withExif(main, exifSegment(1, jpegBytes(small)))));
        QVERIFY(writeFile(withTiny, withExif(main, exifSegment(1, jpegBytes(tiny)))));

        XMImgFmtPageInfo info{};
        xm::ImagePtr a = thumbnail(withLarge, &info);
        QVERIFY(a);
        QCOMPARE(info.width, 2000u);
        QCOMPARE(info.height, 1500u);
        QCOMPARE(sizeOf(a.get()), QSize(320, 240));
        // 320 on the long side reaches 240, so the EXIF thumbnail is taken as it is, while info
        // still reports the 2000 x 1500 page.
        QVERIFY(toRgba(a.get()).pixelColor(100, 100).red() > 200);

        // 160 on the long side is below 240, so this embedded thumbnail must be passed over.
        xm::ImagePtr b = thumbnail(withTiny, &info);
        QVERIFY(b);
        QCOMPARE(info.width, 2000u);
        // 1/8 DCT scaling of the page itself.
        QCOMPARE(sizeOf(b.get()), QSize(250, 188));
        // The blue shows the page itself was decoded; 1500 / 8 = 187.5 rounds up to 188.
        QVERIFY(toRgba(b.get()).pixelColor(100, 100).blue() > 200);
    }

    void tiffReducedImage()
    {
        const QString withReduced = m_dir.filePath("reduced.tif");
        const QString plain = m_dir.filePath("plain.tif");
        // Page 1000 x 800 at grey 50, reduced image 250 x 200 at grey 200, so the grey level tells
        // the two apart.
        QVERIFY(writeTiff(withReduced, 1000, 800, 50, 250, 200, 200));
        QVERIFY(writeTiff(plain, 1000, 800, 50, 0, 0, 0));

        XMImgReader reader = nullptr;
        QCOMPARE(XMImgFmt_OpenImageReader(withReduced.toUtf8().constData(), 0, &reader), 0);
        uint32_t count = 0;
        QCOMPARE(XMImgFmt_GetImagePageCount(reader, &count), 0);
        QCOMPARE(count, 1u); // the reduced image is no page
        XMImgFmt_CloseImageReader(reader);

        XMImgFmtPageInfo info{};
        xm::ImagePtr a = thumbnail(withReduced, &info);
        QVERIFY(a);
        QCOMPARE(info.width, 1000u);
        QCOMPARE(info.xDpi, 300u);
        QCOMPARE(sizeOf(a.get()), QSize(250, 200));
        // Grey 200 proves the reduced image was read, while info keeps the page's width and
        // resolution.
        QCOMPARE(qGray(toRgba(a.get()).pixel(10, 10)), 200);

        xm::ImagePtr b = thumbnail(plain, &info);
        QVERIFY(b);
        QCOMPARE(info.height, 800u);
        QCOMPARE(sizeOf(b.get()), QSize(250, 200));
        // Without a reduced image the page is shrunk by 4: 1000 / 4 = 250 still reaches 240, where
        // 5 would give 200. Grey 50 shows the page's own pixels.
        QCOMPARE(qGray(toRgba(b.get()).pixel(10, 10)), 50);
    }

    void shrinkOnLoad_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("qtFormat");
        QTest::newRow("png") << "t.png"
                             << "PNG";
        QTest::newRow("bmp") << "t.bmp"
                             << "BMP";
        QTest::newRow("ppm") << "t.ppm"
                             << "PPM";
        QTest::newRow("jpeg") << "t.jpg"
                              << "JPEG";
    }

    // Thumbnails are at least 240 on the long side and carry the page's
    // colours; the information is the full page's.
    void shrinkOnLoad()
    {
        QFETCH(QString, name);
        QFETCH(QString, qtFormat);
        const QString file = m_dir.filePath(name);
        // 1203 x 857 divides evenly by no common factor, so every scaling path has remainders to
        // handle.
        QImage page = testCard(1203, 857);
        QVERIFY(page.save(file, qPrintable(qtFormat)));
        XMImgFmtPageInfo info{};
        xm::ImagePtr small = thumbnail(file, &info);
        QVERIFY(small);
        QCOMPARE(info.width, 1203u);
        QCOMPARE(info.height, 857u);
        const QSize size = sizeOf(small.get());
        QVERIFY2(size.width() >= 240 && size.width() < 600,
                 qPrintable(QString::number(size.width())));
        // The proportions hold within one pixel.
        QVERIFY(std::abs(size.height() - size.width() * 857 / 1203) <= 1);
        // The reference is a smooth scale of the page to the same size, and the tolerance of 12
        // allows for different filters and JPEG loss.
        const QImage expected = page.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const Difference d = compare(toRgba(small.get()), expected);
        QVERIFY2(d.mean < 12, qPrintable(QString("mean %1").arg(d.mean)));

        // A full load with a null info pointer must also succeed and give the whole page.
        XMImage full = nullptr;
        QCOMPARE(XMImgFmt_LoadImage(file.toUtf8().constData(), 0, nullptr, XM_LOAD_FULL, 0, &full),
                 0);
        xm::ImagePtr fullPage(full);
        QCOMPARE(sizeOf(full), QSize(1203, 857));
    }

    // Files this layer writes carry a preview (EXIF thumbnail, TIFF reduced
    // SubIFD) that the thumbnail load takes instead of the page.
    void ownFilesUseTheirPreview_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("jpeg") << "own.jpg";
        QTest::newRow("tiff") << "own.tif";
    }

    void ownFilesUseTheirPreview()
    {
        QFETCH(QString, name);
        const QString file = m_dir.filePath(name);
        // 2480 x 3508 is A4 at 300 dpi, written by the library's own saver.
        xm::ImagePtr page = Fixtures::fromQImage(testCard(2480, 3508));
        QCOMPARE(XMImgFmt_SaveImage(page.get(), 0, nullptr, file.toUtf8().constData()), 0);
        // What a page decode would give: 1/8 DCT scaling or the box factor 14.
        const QSize fromPage = name.endsWith(".jpg") ? QSize(310, 439) : QSize(178, 251);
        XMImgFmtPageInfo info{};
        xm::ImagePtr small = thumbnail(file, &info);
        QVERIFY(small);
        QCOMPARE(info.width, 2480u);
        QCOMPARE(info.height, 3508u);
        const QSize size = sizeOf(small.get());
        // JPEG: 2480 / 8 = 310 and 3508 / 8 = 438.5, rounded up to 439. TIFF: 3508 / 14 ≈ 250.6,
        // and 15 would fall below 240 (233.9). A size different from these shows the preview was
        // taken.
        QVERIFY2(size != fromPage && std::max(size.width(), size.height()) >= 240,
                 qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        const QImage expected =
            testCard(2480, 3508).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY(compare(toRgba(small.get()), expected).mean < 12);
    }

    void smallPagesStayWhole()
    {
        const QString file = m_dir.filePath("small.png");
        // At 100 x 60 the page is already below 240, so it comes back whole rather than enlarged.
        QVERIFY(testCard(100, 60).save(file));
        XMImgFmtPageInfo info{};
        xm::ImagePtr image = thumbnail(file, &info);
        QVERIFY(image);
        QCOMPARE(sizeOf(image.get()), QSize(100, 60));
    }

    void pdfThumbnail()
    {
        // The PDF is built with the external img2pdf, so the test is skipped without it.
        if (!haveProgram("img2pdf"))
            QSKIP("img2pdf is not installed");
        const QString png = m_dir.filePath("page.png"), pdf = m_dir.filePath("page.pdf");
        QImage page = testCard(2480, 3508);
        // 11811 dots per metre is about 300 dpi, so the PDF page gets A4 dimensions.
        page.setDotsPerMeterX(11811);
        page.setDotsPerMeterY(11811);
        QVERIFY(page.save(png));
        QVERIFY(run("img2pdf", {png, "-o", pdf}));
        XMImgFmtPageInfo info{};
        xm::ImagePtr image = thumbnail(pdf, &info);
        QVERIFY(image);
        // The full page at 200 dpi; the thumbnail just above 240 pixels.
        QCOMPARE(info.width, 1653u);
        // 2480 × 200 / 300 ≈ 1653.3 and 3508 × 200 / 300 ≈ 2338.7, rounded to 1653 x 2339. The
        // thumbnail's long side (height) must land in 240..269.
        QCOMPARE(info.height, 2339u);
        const QSize size = sizeOf(image.get());
        QVERIFY2(size.height() >= 240 && size.height() < 270,
                 qPrintable(QString::number(size.height())));
    }
};

TALOMA_TEST_GUILESS_MAIN(TestImgFmtThumbnail)
#include "tst_imgfmt_thumbnail.moc"

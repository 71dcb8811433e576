// Every reader against files real peers wrote: ImageMagick for the raster
// formats, libtiff's tiffcp for the TIFF codecs, img2pdf for PDF and the
// SANE test backend for scanned pages. Pixels are checked against the
// peer's own decoding of the same file.
#include "FilePermissionsEnforced.h"
#include "ImageFixtures.h"
#include "ReadTestSupport.h"
#include "TestMain.h"
#include "XMImgFmt.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

using namespace ReadTest;

// Runs each image reader against files written by outside tools, by hand and by Qt, and checks
// what comes back. initTestCase saves two test cards into a temporary folder; most tests then turn
// one of them into a file with convert (and sometimes tiffcp). They load it through the format
// sniffer, the generic, TIFF or PDF readers, or loadPage. Then they compare the type, size,
// resolution and pixels with expected values, with the peer's decoding, or with a second file of
// the same picture. Tests skip when a needed outside program is missing.
class TestImgFmtRead : public QObject
{
    Q_OBJECT

private:
    // Holds every file the tests write; QTemporaryDir removes it and its contents when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // Set once in initTestCase and shared by later tests as the source for convert: a 61 x 43
    // card, without and with alpha.
    QString m_card, m_cardAlpha;
    // All files go through this so that each test name stays relative to the temporary folder.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Makes `name` from the test card with ImageMagick (and tiffcp when
    // tiffcpArgs is not empty); returns the file or "" (after QSKIP-worthy
    // failure text in *why).
    QString make(const QString& name, const QString& source, const QStringList& convertArgs,
                 const QStringList& tiffcpArgs, QString* why)
    {
        const QString target = path(name);
        // With tiffcp args, convert first writes an uncompressed "pre-" copy and tiffcp
        // recompresses it into the target; otherwise convert writes the target directly.
        const QString first = tiffcpArgs.isEmpty() ? target : path("pre-" + name);
        QStringList args{source};
        args += convertArgs;
        args << first;
        // On failure run fills *why, and the empty return tells the caller to report it.
        if (!run("convert", args, nullptr, why))
            return QString();
        if (!tiffcpArgs.isEmpty() &&
            !run("tiffcp", QStringList(tiffcpArgs) << first << target, nullptr, why))
            return QString();
        return target;
    }

private slots:
    void initTestCase()
    {
        // Every file path comes from this folder, so nothing can run if it could not be created.
        QVERIFY(m_dir.isValid());
        // A QSKIP in initTestCase skips every test in the class, since all of them rely on
        // ImageMagick.
        if (!haveProgram("convert") || !haveProgram("identify"))
            QSKIP("ImageMagick is not installed");
        m_card = path("card.png");
        m_cardAlpha = path("card-alpha.png");
        // The 61 x 43 size shows up again in later checks of width and height.
        QVERIFY(testCard(61, 43).save(m_card));
        QVERIFY(testCard(61, 43, true).save(m_cardAlpha));
    }

    void peerFiles_data()
    {
        // Output file name inside the temporary folder.
        QTest::addColumn<QString>("name");
        // Chooses the card with an alpha channel as the convert source.
        QTest::addColumn<bool>("alpha");
        // A last element ending in ':' is not an option but an ImageMagick coder prefix for the
        // output path; peerFiles splits it off.
        QTest::addColumn<QStringList>("convertArgs");
        // Empty for every non-TIFF row; otherwise the codec options passed to tiffcp.
        QTest::addColumn<QStringList>("tiffcpArgs");
        // Expected both from the name sniffer and in the page info.
        QTest::addColumn<uint32_t>("format");
        // The rows expect 1 for bilevel files, 2 for grey, 4 for colour (palette and 16-bit ones
        // included) and 6 for files with alpha.
        QTest::addColumn<uint32_t>("type");
        // Largest channel difference allowed against the peer's decoding.
        QTest::addColumn<int>("maxDiff");
        // Expected horizontal and vertical resolution; 0 where the format carries none.
        QTest::addColumn<uint32_t>("dpi");
        // Stores 150 pixels per inch in the file, which the dpi column of those rows then expects.
        const QStringList d150{"-units", "PixelsPerInch", "-density", "150"};
        const QStringList none;
        // Pushes the arguments in the same order as the columns above, so each row stays a single
        // call.
        auto row = [&](const char* tag, const QString& name, bool alpha, QStringList args,
                       QStringList tiffcp, uint32_t format, uint32_t type, int maxDiff,
                       uint32_t dpi) {
            QTest::newRow(tag) << name << alpha << args << tiffcp << format << type << maxDiff
                               << dpi;
        };
        // Lossless files must match to the bit; lossy ones within decoder rounding.
        row("png rgb", "rgb.png", false, d150 + QStringList{"PNG24:"}, none, XM_FMT_PNG, 4, 0, 150);
        row("png rgba", "rgba.png", true, d150 + QStringList{"PNG32:"}, none, XM_FMT_PNG, 6, 0,
            150);
        row("png grey", "grey.png", false, d150 + QStringList{"-colorspace", "Gray", "-depth", "8"},
            none, XM_FMT_PNG, 2, 0, 150);
        row("png palette", "pal.png", false, d150 + QStringList{"-colors", "50", "PNG8:"}, none,
            XM_FMT_PNG, 4, 0, 150);
        row("png 16 bit", "rgb16.png", false, d150 + QStringList{"-depth", "16", "PNG48:"}, none,
            XM_FMT_PNG, 4, 0, 150);
        row("png 1 bit", "mono.png", false, d150 + QStringList{"-monochrome"}, none, XM_FMT_PNG, 1,
            0, 150);
        row("png interlaced", "inter.png", false, d150 + QStringList{"-interlace", "PNG"}, none,
            XM_FMT_PNG, 4, 0, 150);
        row("jpeg rgb", "rgb.jpg", false, d150 + QStringList{"-quality", "95"}, none, XM_FMT_JPEG,
            4, 8, 150);
        row("jpeg grey", "grey.jpg", false, d150 + QStringList{"-colorspace", "Gray"}, none,
            XM_FMT_JPEG, 2, 8, 150);
        row("jpeg progressive", "prog.jpg", false, d150 + QStringList{"-interlace", "JPEG"}, none,
            XM_FMT_JPEG, 4, 8, 150);
        // CMYK goes through a colour-space conversion on both sides as well as the lossy codec, so
        // it gets the widest bound, 24.
        row("jpeg cmyk", "cmyk.jpg", false,
            d150 + QStringList{"-colorspace", "CMYK", "-quality", "95"}, none, XM_FMT_JPEG, 4, 24,
            150);
        row("bmp 24", "rgb.bmp", false, d150 + QStringList{"-type", "TrueColor", "BMP3:"}, none,
            XM_FMT_BMP, 4, 0, 150);
        row("bmp 32 alpha", "rgba.bmp", true, d150 + QStringList{"-type", "TrueColorAlpha"}, none,
            XM_FMT_BMP, 6, 0, 150);
        row("bmp 8", "pal.bmp", false,
            d150 + QStringList{"-colors", "60", "-type", "Palette", "BMP3:"}, none, XM_FMT_BMP, 4,
            0, 150);
        row("bmp rle8", "rle.bmp", false,
            d150 + QStringList{"-colors", "16", "-type", "Palette", "-compress", "RLE", "BMP3:"},
            none, XM_FMT_BMP, 4, 0, 150);
        row("bmp 1", "mono.bmp", false,
            d150 + QStringList{"-monochrome", "-type", "Bilevel", "BMP3:"}, none, XM_FMT_BMP, 1, 0,
            150);
        // No options: convert writes the raw binary variant by default, and the "plain" rows ask
        // for ASCII with -compress none.
        row("ppm raw", "raw.ppm", false, none, none, XM_FMT_PPM, 4, 0, 0);
        row("ppm plain", "plain.ppm", false, QStringList{"-compress", "none"}, none, XM_FMT_PPM, 4,
            0, 0);
        row("pgm raw", "raw.pgm", false, none, none, XM_FMT_PGM, 2, 0, 0);
        row("pgm plain", "plain.pgm", false, QStringList{"-compress", "none"}, none, XM_FMT_PGM, 2,
            0, 0);
        // A 16-bit maxval is scaled down to 8 bits, so a difference of 1 against the peer is
        // allowed.
        row("pgm 16 bit", "deep.pgm", false, QStringList{"-depth", "16"}, none, XM_FMT_PGM, 2, 1,
            0);
        row("pbm raw", "raw.pbm", false, none, none, XM_FMT_PBM, 1, 0, 0);
        row("pbm plain", "plain.pbm", false, QStringList{"-compress", "none"}, none, XM_FMT_PBM, 1,
            0, 0);
        // GIF stores no resolution, so 0 dpi is expected here, as for the PNM rows.
        row("gif", "still.gif", false, QStringList{"-colors", "64"}, none, XM_FMT_GIF, 4, 0, 0);
        // Lets convert write plain 8-bit data so that tiffcp alone chooses the codec being tested.
        const QStringList tif8 = d150 + QStringList{"-depth", "8", "-compress", "None"};
        row("tiff none", "none.tif", false, tif8, QStringList{"-c", "none"}, XM_FMT_TIFF, 4, 0,
            150);
        row("tiff lzw", "lzw.tif", false, tif8, QStringList{"-c", "lzw"}, XM_FMT_TIFF, 4, 0, 150);
        row("tiff deflate", "zip.tif", false, tif8, QStringList{"-c", "zip"}, XM_FMT_TIFF, 4, 0,
            150);
        row("tiff packbits", "pack.tif", false, tif8, QStringList{"-c", "packbits"}, XM_FMT_TIFF, 4,
            0, 150);
        row("tiff jpeg", "jpeg.tif", false, tif8, QStringList{"-c", "jpeg:95"}, XM_FMT_TIFF, 4, 8,
            150);
        // -t with -w and -l asks tiffcp for 16 x 16 tiles, which 61 x 43 does not fill evenly, so
        // the edge tiles are partial.
        row("tiff tiled", "tiled.tif", false, tif8,
            QStringList{"-t", "-w", "16", "-l", "16", "-c", "lzw"}, XM_FMT_TIFF, 4, 0, 150);
        // One-bit bilevel data is what the CCITT G3 and G4 codecs need.
        const QStringList bilevel{"-monochrome", "-type",     "Bilevel", "-depth",
                                  "1",           "-compress", "None"};
        row("tiff g3", "g3.tif", false, d150 + bilevel, QStringList{"-c", "g3"}, XM_FMT_TIFF, 1, 0,
            150);
        row("tiff g4", "g4.tif", false, d150 + bilevel, QStringList{"-c", "g4"}, XM_FMT_TIFF, 1, 0,
            150);
        row("tiff grey", "grey.tif", false,
            d150 + QStringList{"-colorspace", "Gray", "-depth", "8", "-compress", "None"},
            QStringList{"-c", "lzw"}, XM_FMT_TIFF, 2, 0, 150);
        row("tiff palette", "pal.tif", false,
            d150 + QStringList{"-colors", "40", "-type", "Palette", "-compress", "None"},
            QStringList{"-c", "lzw"}, XM_FMT_TIFF, 4, 1, 150);
        row("tiff rgba", "rgba.tif", true, d150 + QStringList{"-depth", "8", "-compress", "None"},
            QStringList{"-c", "zip"}, XM_FMT_TIFF, 6, 1, 150);
        row("tiff 16 bit", "rgb16.tif", false,
            d150 + QStringList{"-depth", "16", "-compress", "None"}, QStringList{"-c", "zip"},
            XM_FMT_TIFF, 4, 1, 150);
        row("tiff cmyk", "cmyk.tif", false,
            d150 + QStringList{"-colorspace", "CMYK", "-depth", "8", "-compress", "None"},
            QStringList{"-c", "lzw"}, XM_FMT_TIFF, 4, 2, 150);
    }

    void peerFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, alpha);
        QFETCH(QStringList, convertArgs);
        QFETCH(QStringList, tiffcpArgs);
        QFETCH(uint32_t, format);
        QFETCH(uint32_t, type);
        QFETCH(int, maxDiff);
        QFETCH(uint32_t, dpi);
        // Only the TIFF rows need tiffcp; the other rows still run without it.
        if (!tiffcpArgs.isEmpty() && !haveProgram("tiffcp"))
            QSKIP("tiffcp is not installed");
        // A trailing "FMT:" argument is a prefix of the output name.
        QString prefix;
        // takeLast removes the prefix from convertArgs, so make gets only real options and the
        // prefix can go in front of the output path.
        if (!convertArgs.isEmpty() && convertArgs.last().endsWith(':'))
            prefix = convertArgs.takeLast();
        QString why;
        // Writes the file without the coder prefix; for rows with a prefix the block below writes
        // it again.
        const QString plain =
            make(name, alpha ? m_cardAlpha : m_card, convertArgs, tiffcpArgs, &why);
        QString file = plain;
        // For "PNG24:" and similar rows, convert rewrites path(name) with the prefix in front of
        // the path, e.g. "PNG8:/tmp/.../pal.png", so ImageMagick uses that sub-format.
        if (!prefix.isEmpty()) {
            file = path(name);
            QStringList args{alpha ? m_cardAlpha : m_card};
            args += convertArgs;
            args << prefix + file;
            QVERIFY2(run("convert", args, nullptr, &why), qPrintable(why));
        }
        QVERIFY2(!file.isEmpty(), qPrintable(why));

        uint32_t sniffed = 0;
        // The sniffer returns 0 and writes the detected XM_FMT_* code into sniffed.
        QCOMPARE(XMImgFmt_GetImgFmtTypeFromFileName(file.toUtf8().constData(), &sniffed), 0);
        QCOMPARE(sniffed, format);

        XMImgFmtPageInfo info{};
        int rc = -1;
        // loadPage reports the reader's return code in rc and the page description in info, so
        // both can be checked against the decoded image.
        xm::ImagePtr image = loadPage(file, 0, &rc, &info);
        QCOMPARE(rc, 0);
        QVERIFY(image);
        XMImageInfo ii{};
        XMBase_GetImageInfo(image.get(), &ii);
        QCOMPARE(ii.type, type);
        // The page info must agree with the info of the decoded image: the same type, width and
        // height.
        QCOMPARE(info.type, type);
        QCOMPARE(info.width, ii.width);
        QCOMPARE(info.height, ii.height);
        QCOMPARE(info.format, format);
        uint32_t xDpi = 0, yDpi = 0;
        // The resolution is read back from the decoded image itself, not only from the page info.
        XMBase_GetImageDpi(image.get(), &xDpi, &yDpi);
        QCOMPARE(xDpi, dpi);
        QCOMPARE(yDpi, dpi);
        QCOMPARE(info.xDpi, dpi);

        // The peer's decoding of the same file is the reference, not the original card, since
        // palette and lossy rows change pixels.
        const QImage peer = peerDecode(file);
        QVERIFY(!peer.isNull());
        const Difference d = compare(toRgba(image.get()), peer);
        // Passes when every channel is within maxDiff; a lossy row (maxDiff above 0) also passes
        // when a few pixels exceed it but the mean difference stays under 1.5.
        QVERIFY2(d.max <= maxDiff || (maxDiff > 0 && d.mean < 1.5),
                 qPrintable(QString("max %1 mean %2").arg(d.max).arg(d.mean)));
    }

    // Samples scale from their maxval to 0..255; plain files may run their
    // PBM digits together and carry comments.
    void pnmByHand_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<uint32_t>("type");
        QTest::addColumn<QByteArray>("pixels"); // the image's rows, unpadded
        // 3 x 1 grey at maxval 15: samples 0, 15 and 7 scale to 0, 255 and 7 * 255 / 15 = 119,
        // that is 0x00, 0xff, 0x77.
        QTest::newRow("P2 maxval 15")
            << QByteArray("P2\n# grey\n3 1\n15\n0 15 7\n") << 2u << QByteArray("\x00\xff\x77", 3);
        // Maxval above 255 means two big-endian bytes per sample: 0x0000 and 0x03e8 = 1000 scale
        // to 0 and 255. The 16 is the 12-character header plus 4 sample bytes, given because the
        // data holds zero bytes.
        QTest::newRow("P5 maxval 1000")
            << QByteArray("P5 2 1 1000\n\x00\x00\x03\xe8", 16) << 2u << QByteArray("\x00\xff", 2);
        // One RGB pixel at maxval 3: 3, 0 and 1 scale to 255, 0 and 85 (0x55).
        QTest::newRow("P3 maxval 3")
            << QByteArray("P3 1 1 3 3 0 1") << 4u << QByteArray("\xff\x00\x55", 3);
        // Ten digits with no spaces are read one digit per pixel and packed first bit high:
        // 10110000 is 0xb0, and the last two digits 01 followed by six padding zeros give 0x40.
        QTest::newRow("P1 digits together")
            << QByteArray("P1 10 1 1011000001") << 1u << QByteArray("\xb0\x40", 2);
        // The same row in raw form. The second byte 0x7f has padding bits set after its first two
        // bits 01; the expected 0x40 shows those bits come out cleared.
        QTest::newRow("P4") << QByteArray("P4 10 1\n\xb0\x7f", 10) << 1u
                            << QByteArray("\xb0\x40", 2);
    }

    void pnmByHand()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(uint32_t, type);
        QFETCH(QByteArray, pixels);
        // Every row reuses one file name, so each row overwrites the last one's file.
        const QString file = path("hand.pnm");
        QVERIFY(writeFile(file, bytes));
        int rc = -1;
        xm::ImagePtr image = loadPage(file, 0, &rc);
        QCOMPARE(rc, 0);
        XMImageInfo ii{};
        unsigned char* data = nullptr;
        XMBase_GetImageInfo(image.get(), &ii);
        XMBase_GetImageData(image.get(), &data);
        QCOMPARE(ii.type, type);
        // Only the first pixels.size() bytes are compared, so the row length of the image buffer
        // past them does not matter.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(data), pixels.size()), pixels);
    }

    // A top-down BMP (negative height) is the bottom-up one with its rows
    // in the other order.
    void bmpTopDown()
    {
        // Qt writes a BMP with a positive height, which is the bottom-up row order, and the test
        // builds the top-down copy from it.
        const QString bottomUp = path("up.bmp"), topDown = path("down.bmp");
        QVERIFY(testCard(31, 17).save(bottomUp, "BMP"));
        QByteArray bytes = readFile(bottomUp);
        // Bytes 10..13 of the BMP file header give the offset of the pixel data, and bytes 22..25
        // of the info header give the signed height.
        const int offset = qFromLittleEndian<qint32>(bytes.constData() + 10);
        const int height = qFromLittleEndian<qint32>(bytes.constData() + 22);
        // Assumes 24-bit rows, which are padded to 4 bytes: 31 * 3 = 93 bytes round up to (93 + 3)
        // / 4 * 4 = 96.
        const int stride = (31 * 3 + 3) / 4 * 4;
        // A height of 17 is positive, so the file Qt wrote really is bottom-up and the flip below
        // is needed.
        QCOMPARE(height, 17);
        // Keeps both headers as they are and appends the rows from the last one to the first.
        QByteArray flipped = bytes.left(offset);
        for (int row = height - 1; row >= 0; --row)
            flipped += bytes.mid(offset + row * stride, stride);
        // Writing -17 into the height field marks the flipped rows as top-down.
        const qint32 negative = qToLittleEndian<qint32>(-height);
        flipped.replace(22, 4, QByteArray(reinterpret_cast<const char*>(&negative), 4));
        QVERIFY(writeFile(topDown, flipped));
        xm::ImagePtr a = loadPage(bottomUp, 0), b = loadPage(topDown, 0);
        QVERIFY(a && b);
        QVERIFY(Fixtures::samePixels(a.get(), b.get()));
        QCOMPARE(compare(toRgba(a.get()), testCard(31, 17)).max, 0);
    }

    void multiPage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("tiff") << "multi.tif" << QStringList{"-compress", "LZW"};
        QTest::newRow("gif") << "anim.gif" << QStringList{"-colors", "64"};
        QTest::newRow("pgm") << "multi.pgm" << QStringList{};
    }

    // Three pages, each one a different picture (frame n of the peer).
    void multiPage()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, extra);
        QStringList frames;
        for (int i = 0; i < 3; ++i) {
            // Each frame is saved as its own PNG, and convert joins them into one file of several
            // pages.
            const QString f = path(QStringLiteral("frame%1.png").arg(i));
            QImage card = testCard(40, 30, false);
            // fill paints over the whole card, so each frame is one flat colour: (0,255,90),
            // (50,195,90) and (100,135,90) for i = 0, 1 and 2.
            card.fill(QColor(50 * i, 255 - 60 * i, 90));
            QVERIFY(card.save(f));
            frames << f;
        }
        const QString file = path(name);
        QString why;
        QStringList args;
        // Only the GIF needs a frame delay and a disposal mode; the TIFF and PGM outputs just
        // stack pages.
        if (name.endsWith(".gif"))
            args << "-delay"
                 << "20"
                 << "-dispose"
                 << "None";
        args << frames << extra << file;
        QVERIFY2(run("convert", args, nullptr, &why), qPrintable(why));

        XMImgReader reader = nullptr;
        // Opens the file once; every page below is loaded from the same reader.
        QCOMPARE(XMImgFmt_OpenImageReader(file.toUtf8().constData(), 0, &reader), 0);
        uint32_t count = 0;
        QCOMPARE(XMImgFmt_GetImagePageCount(reader, &count), 0);
        QCOMPARE(count, 3u);
        // Out of order on purpose: the GIF reader composes from the start again.
        for (uint32_t page : {2u, 0u, 1u, 2u}) {
            XMImage raw = nullptr;
            // The null info pointer with 1 as the fifth argument asks for pixels; 0 there with a
            // null image fills only the info, as in the PDF test.
            QCOMPARE(XMImgFmt_LoadImageFromReader(reader, page, nullptr, 0, 1, &raw), 0);
            xm::ImagePtr image(raw);
            // peerDecode with a page index decodes that frame, so every page must match its own
            // frame exactly.
            const Difference d = compare(toRgba(raw), peerDecode(file, int(page)));
            QVERIFY2(d.max == 0, qPrintable(QString("page %1 max %2").arg(page).arg(d.max)));
        }
        XMImage none = nullptr;
        // With a count of 3 the pages are 0..2, so page 3 is rejected with XM_INVALID_ARG and no
        // image is written out.
        QCOMPARE(XMImgFmt_LoadImageFromReader(reader, 3, nullptr, 0, 1, &none),
                 int(XM_INVALID_ARG));
        QVERIFY(!none);
        // Closing comes last because every load above uses this reader handle.
        XMImgFmt_CloseImageReader(reader);
    }

    // Frames smaller than the screen, transparency and "restore to
    // background": the page is what a browser shows at that frame.
    void gifDisposal()
    {
        const QString file = path("dispose.gif");
        QString why;
        // 3 frames on a 20x10 screen: full red, then a blue 5x5 patch that is
        // cleared afterwards, then a green 4x4 patch elsewhere.
        QVERIFY2(run("convert", {"-size",     "20x10", "xc:red",   "-dispose", "Background",
                                 "(",         "-size", "5x5",      "xc:blue",  "-repage",
                                 "20x10+2+2", ")",     "-dispose", "None",     "(",
                                 "-size",     "4x4",   "xc:lime",  "-repage",  "20x10+12+4",
                                 ")",         "-set",  "delay",    "10",       file},
                     nullptr, &why),
                 qPrintable(why));
        // Page 0 is the full red frame; pages 1 and 2 show the patches drawn over it.
        xm::ImagePtr p1 = loadPage(file, 1);
        xm::ImagePtr p2 = loadPage(file, 2);
        QVERIFY(p1 && p2);
        const QImage a = toRgba(p1.get()), b = toRgba(p2.get());
        QCOMPARE(a.size(), QSize(20, 10));
        // (3,3) lies inside the blue patch at x 2..6 and y 2..6; (10,8) is outside it and stays
        // red.
        QCOMPARE(a.pixelColor(3, 3), QColor(0, 0, 255));
        QCOMPARE(a.pixelColor(10, 8), QColor(255, 0, 0));
        // Frame 1 was disposed to the background: transparent.
        QCOMPARE(b.pixelColor(3, 3).alpha(), 0);
        // (13,5) lies inside the lime patch at x 12..15 and y 4..7, and lime is (0,255,0).
        QCOMPARE(b.pixelColor(13, 5), QColor(0, 255, 0));
        // Only the area of the disposed blue patch is cleared; the red frame elsewhere remains.
        QCOMPARE(b.pixelColor(10, 8), QColor(255, 0, 0));
    }

    void pdfFromImg2pdf()
    {
        if (!haveProgram("img2pdf"))
            QSKIP("img2pdf is not installed");
        const QString a = path("p1.png"), b = path("p2.png"), pdf = path("two pages.pdf");
        // 11811 dots per metre is 300 / 0.0254; img2pdf turns pixels and resolution into the PDF
        // page size.
        QImage first = Fixtures::makePageQImage(620, 877);
        first.setDotsPerMeterX(11811); // 300 dpi
        first.setDotsPerMeterY(11811);
        QImage second = testCard(300, 200);
        second.setDotsPerMeterX(3937); // 100 dpi
        second.setDotsPerMeterY(3937);
        QVERIFY(first.save(a) && second.save(b));
        QString why;
        QVERIFY2(run("img2pdf", {a, b, "-o", pdf}, nullptr, &why), qPrintable(why));

        // The PDF-specific reader comes first, then the generic reader on the same file.
        XMPdfReader pdfReader = nullptr;
        QCOMPARE(XMImgFmt_OpenPdfReader(pdf.toUtf8().constData(), &pdfReader), 0);
        uint32_t count = 0;
        QCOMPARE(XMImgFmt_GetPdfPageCount(pdfReader, &count), 0);
        QCOMPARE(count, 2u);
        // PDF pages are measured at 72 points per inch, so a zoom of 200 / 72 renders at 200 dpi.
        const float zoom = 200.0f / 72.0f;
        XMImage raw = nullptr;
        // Page 1 is the second image, the 300 x 200 test card.
        QCOMPARE(XMImgFmt_LoadImageFromPdfReader(pdfReader, 1, zoom, zoom, 0, 1, &raw), 0);
        xm::ImagePtr page(raw);
        XMImageInfo ii{};
        XMBase_GetImageInfo(raw, &ii);
        // 300 x 200 pixels at 100 dpi are 3 x 2 inches: 600 x 400 at 200 dpi.
        QCOMPARE(ii.width, 600u);
        QCOMPARE(ii.height, 400u);
        // The rendered page is colour (type 4) although the first image was a greyscale-style
        // page.
        QCOMPARE(ii.type, 4u);
        uint32_t xDpi = 0, yDpi = 0;
        XMBase_GetImageDpi(raw, &xDpi, &yDpi);
        QCOMPARE(xDpi, 200u);
        // The red patch of the card, scaled by 2.
        const QImage shown = toRgba(raw);
        QCOMPARE(shown.pixelColor(20, 20), QColor(255, 0, 0));
        // Channel order across the page: red grows to the right, green down.
        const QColor topRight = shown.pixelColor(590, 6), bottomRight = shown.pixelColor(590, 394);
        QVERIFY(topRight.red() > 230 && topRight.green() < 25);
        QVERIFY(bottomRight.red() > 230 && bottomRight.green() > 230);
        QCOMPARE(shown.pixelColor(330, 230), QColor(0, 0, 0));
        // The PDF reader is closed before the generic reader opens the same file.
        XMImgFmt_ClosePdfReader(pdfReader);

        // The generic reader: same page count, pages at 200 dpi, info cheap.
        XMImgReader reader = nullptr;
        QCOMPARE(XMImgFmt_OpenImageReader(pdf.toUtf8().constData(), 0, &reader), 0);
        QCOMPARE(XMImgFmt_GetImagePageCount(reader, &count), 0);
        QCOMPARE(count, 2u);
        XMImgFmtPageInfo info{};
        // With 0 as the fifth argument and no image pointer the call only fills info, which makes
        // the size cheap to read.
        QCOMPARE(XMImgFmt_LoadImageFromReader(reader, 0, &info, 0, 0, nullptr), 0);
        QCOMPARE(info.width, 413u); // 620 px at 300 dpi = 148.8 pt -> 413.3
        XMImage full = nullptr;
        // The full render must give exactly the size that the info-only call promised.
        QCOMPARE(XMImgFmt_LoadImageFromReader(reader, 0, nullptr, 0, 1, &full), 0);
        xm::ImagePtr fullPage(full);
        XMBase_GetImageInfo(full, &ii);
        QCOMPARE(ii.width, info.width);
        QCOMPARE(ii.height, info.height);
        XMImgFmt_CloseImageReader(reader);
    }

    // The content decides: a TIFF named .pdf opens as TIFF, and the PDF
    // reader refuses it cleanly so callers fall back.
    void contentDecidesNotSuffix()
    {
        QString why;
        // The name ends in .pdf but convert writes TIFF content, because of the "TIFF:" prefix
        // below.
        const QString tiff = path("really a tiff.pdf");
        QVERIFY2(run("convert", {m_card, "-compress", "LZW", "TIFF:" + tiff}, nullptr, &why),
                 qPrintable(why));
        uint32_t type = 0;
        QCOMPARE(XMImgFmt_GetImgFmtTypeFromFileName(tiff.toUtf8().constData(), &type), 0);
        QCOMPARE(type, uint32_t(XM_FMT_TIFF));
        // Starting from a non-null value shows that the failed open below writes null rather than
        // leaving the handle as it was.
        XMPdfReader pdf = reinterpret_cast<XMPdfReader>(1);
        QCOMPARE(XMImgFmt_OpenPdfReader(tiff.toUtf8().constData(), &pdf), int(XM_FILE_DATA_ERROR));
        QVERIFY(!pdf);
        int rc = -1;
        QVERIFY(loadPage(tiff, 0, &rc));
        QCOMPARE(rc, 0);
        XMTiffReader tiffReader = nullptr;
        QCOMPARE(XMImgFmt_OpenTiffReader(tiff.toUtf8().constData(), &tiffReader), 0);
        XMTiffPageInfo ti{};
        QCOMPARE(XMImgFmt_LoadImageFromTiffReader(tiffReader, 0, &ti, 0, 0, nullptr), 0);
        // 5 is the TIFF compression tag value for LZW, which convert was asked for above.
        QCOMPARE(ti.compression, 5u);
        QCOMPARE(ti.width, 61u);
        XMImgFmt_CloseTiffReader(tiffReader);
        // A JPEG is no TIFF for the TIFF reader.
        const QString jpeg = path("photo.tif");
        // A JPEG named .tif: the TIFF reader must refuse it while the sniffer still reports JPEG.
        QVERIFY2(run("convert", {m_card, "JPEG:" + jpeg}, nullptr, &why), qPrintable(why));
        QCOMPARE(XMImgFmt_OpenTiffReader(jpeg.toUtf8().constData(), &tiffReader),
                 int(XM_FILE_DATA_ERROR));
        QCOMPARE(XMImgFmt_GetImgFmtTypeFromFileName(jpeg.toUtf8().constData(), &type), 0);
        QCOMPARE(type, uint32_t(XM_FMT_JPEG));
        // A file that does not exist is judged by its name; text is no image.
        QCOMPARE(
            XMImgFmt_GetImgFmtTypeFromFileName(path("missing.TIFF").toUtf8().constData(), &type),
            0);
        QCOMPARE(type, uint32_t(XM_FMT_TIFF));
        // An existing file with text in it and a .png name.
        QVERIFY(writeFile(path("notes.png"), "just some text\n"));
        QCOMPARE(XMImgFmt_GetImgFmtTypeFromFileName(path("notes.png").toUtf8().constData(), &type),
                 0);
        // Content beats the name: the call succeeds but reports 0, meaning no known format.
        QCOMPARE(type, 0u);
    }

    void tiffReaderInfo_data()
    {
        QTest::addColumn<QStringList>("tiffcp");
        QTest::addColumn<bool>("bilevel");
        QTest::addColumn<uint32_t>("compression");
        QTest::addColumn<uint32_t>("bits");
        // Expected values are the TIFF compression tag codes: 1 none, 5 LZW, 7 JPEG, 8 Deflate and
        // 4 CCITT G4; bits per pixel are 24 for 8-bit RGB and 1 for bilevel.
        QTest::newRow("none") << QStringList{"-c", "none"} << false << 1u << 24u;
        QTest::newRow("lzw") << QStringList{"-c", "lzw"} << false << 5u << 24u;
        QTest::newRow("jpeg") << QStringList{"-c", "jpeg"} << false << 7u << 24u;
        QTest::newRow("deflate") << QStringList{"-c", "zip"} << false << 8u << 24u;
        QTest::newRow("g4") << QStringList{"-c", "g4"} << true << 4u << 1u;
    }

    void tiffReaderInfo()
    {
        QFETCH(QStringList, tiffcp);
        QFETCH(bool, bilevel);
        QFETCH(uint32_t, compression);
        QFETCH(uint32_t, bits);
        if (!haveProgram("tiffcp"))
            QSKIP("tiffcp is not installed");
        QString why;
        // Each row writes its own file, named after its data tag.
        const QString file =
            make(QStringLiteral("info-%1.tif").arg(QTest::currentDataTag()), m_card,
                 bilevel ? QStringList{"-monochrome", "-type", "Bilevel", "-depth", "1",
                                       "-compress", "None"}
                         : QStringList{"-depth", "8", "-compress", "None", "-density", "240"},
                 tiffcp, &why);
        QVERIFY2(!file.isEmpty(), qPrintable(why));
        XMTiffReader reader = nullptr;
        QCOMPARE(XMImgFmt_OpenTiffReader(file.toUtf8().constData(), &reader), 0);
        XMTiffPageInfo info{};
        // Reads only the page info: no image pointer and 0 as the fifth argument.
        QCOMPARE(XMImgFmt_LoadImageFromTiffReader(reader, 0, &info, 0, 0, nullptr), 0);
        QCOMPARE(info.width, 61u);
        QCOMPARE(info.height, 43u);
        QCOMPARE(info.compression, compression);
        QCOMPARE(info.bitsPerPixel, bits);
        XMImage raw = nullptr;
        // The same reader then decodes pixels for the same page; bilevel files give type 1 and the
        // rest type 4.
        QCOMPARE(XMImgFmt_LoadImageFromTiffReader(reader, 0, nullptr, 0, 1, &raw), 0);
        xm::ImagePtr image(raw);
        XMImageInfo ii{};
        XMBase_GetImageInfo(raw, &ii);
        QCOMPARE(ii.type, bilevel ? 1u : 4u);
        // The file has one page, so page 1 is out of range.
        QCOMPARE(XMImgFmt_LoadImageFromTiffReader(reader, 1, &info, 0, 0, nullptr),
                 int(XM_INVALID_ARG));
        XMImgFmt_CloseTiffReader(reader);
    }

    // A page from the SANE test backend, as TIFF and as PNM: both decode to
    // the same pixels.
    void saneTestBackend()
    {
        if (!haveProgram("scanimage"))
            QSKIP("scanimage is not installed");
        // The test backend creates a colour pattern, so no scanner is needed; the same options are
        // used for both output formats.
        const QStringList common{"-d",
                                 "test",
                                 "--mode",
                                 "Color",
                                 "--resolution",
                                 "50",
                                 "--test-picture",
                                 "Color pattern",
                                 "-x",
                                 "60",
                                 "-y",
                                 "40"};
        QByteArray tiffBytes, pnmBytes;
        // Captures each scan in memory; if either call fails, the test is skipped rather than
        // failed, since the backend may be absent.
        if (!run("scanimage", QStringList(common) << "--format=tiff", &tiffBytes, nullptr, 30000) ||
            !run("scanimage", QStringList(common) << "--format=pnm", &pnmBytes, nullptr, 30000))
            QSKIP("the SANE test backend is not available");
        const QString tiff = path("scan.tif"), pnm = path("scan.pnm");
        QVERIFY(writeFile(tiff, tiffBytes) && writeFile(pnm, pnmBytes));
        int rc1 = -1, rc2 = -1;
        // The two files come from separate scans of the same synthetic pattern, so their decoded
        // pixels must match.
        xm::ImagePtr a = loadPage(tiff, 0, &rc1), b = loadPage(pnm, 0, &rc2);
        QCOMPARE(rc1, 0);
        QCOMPARE(rc2, 0);
        QVERIFY(Fixtures::samePixels(a.get(), b.get()));
        uint32_t xDpi = 0, yDpi = 0;
        // Only the TIFF page is checked for its resolution; PNM stores none.
        XMBase_GetImageDpi(a.get(), &xDpi, &yDpi);
        QCOMPARE(xDpi, 50u);
    }

    void infoCommand()
    {
        // The tool is looked up in the folder named by TALOMA_BIN_DIR.
        const QString tool = qEnvironmentVariable("TALOMA_BIN_DIR") + "/taloma-img";
        if (!QFile::exists(tool))
            QSKIP("taloma-img is not built");
        // A space and a Chinese character in the name also exercise how the tool handles
        // arguments.
        const QString file = path("three pages 页.tif");
        QString why;
        // Three pages: two copies of the plain card and then the alpha card, all at 300 dpi, which
        // gives the types 4, 4 and 6 expected below.
        QVERIFY2(run("convert",
                     {m_card, m_card, m_cardAlpha, "-units", "PixelsPerInch", "-density", "300",
                      "-compress", "LZW", file},
                     nullptr, &why),
                 qPrintable(why));
        QByteArray out;
        QVERIFY(run(tool, {"info", file}, &out));
        // The expected output is exact: one summary line, then one line per page with its index,
        // size, type and dpi.
        QCOMPARE(QString::fromUtf8(out),
                 QStringLiteral("format=TIFF pages=3\n"
                                "page=0 width=61 height=43 type=4 dpi=300x300\n"
                                "page=1 width=61 height=43 type=4 dpi=300x300\n"
                                "page=2 width=61 height=43 type=6 dpi=300x300\n"));
        QProcess process;
        // QProcess is used here instead of run because the exit code and standard error are
        // needed.
        process.start(tool, {"info", path("missing.png")});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 1);
        const QString error = QString::fromUtf8(process.readAllStandardError());
        // A missing file must exit with 1 and write a single line to standard error that names the
        // file.
        QVERIFY2(error.contains("missing.png") && error.count('\n') == 1, qPrintable(error));
    }

    // Names with spaces, Chinese characters and quotes.
    void awkwardNames()
    {
        const QString name = path(QStringLiteral("扫描 \"引号\" 'x' 页.png"));
        QVERIFY(testCard(30, 20).save(name, "PNG"));
        // The API takes UTF-8 bytes, so the path is converted once and the same bytes are used for
        // both calls.
        const QByteArray utf8 = name.toUtf8();
        uint32_t type = 0;
        QCOMPARE(XMImgFmt_GetImgFmtTypeFromFileName(utf8.constData(), &type), 0);
        QCOMPARE(type, uint32_t(XM_FMT_PNG));
        XMImage raw = nullptr;
        QCOMPARE(XMImgFmt_LoadImage(utf8.constData(), 0, nullptr, XM_LOAD_FULL, 0, &raw), 0);
        xm::ImagePtr image(raw);
        QVERIFY(image);
    }

    void missingAndForbidden()
    {
        XMImage raw = nullptr;
        // A missing file gives XM_FILE_NOT_EXIST, and the output image stays null.
        QCOMPARE(XMImgFmt_LoadImage(path("nope.png").toUtf8().constData(), 0, nullptr, 4, 1, &raw),
                 int(XM_FILE_NOT_EXIST));
        QVERIFY(!raw);
        XMImgReader reader = nullptr;
        // A missing folder in the path gives the same code as a missing file.
        QCOMPARE(XMImgFmt_OpenImageReader(path("no/such/dir.tif").toUtf8().constData(), 0, &reader),
                 int(XM_FILE_NOT_EXIST));
        QVERIFY(!reader);
        // A folder exists but holds no image data, so it gives a data error rather than "not
        // exist".
        QCOMPARE(XMImgFmt_LoadImage(m_dir.path().toUtf8().constData(), 0, nullptr, 0, 0, &raw),
                 int(XM_FILE_DATA_ERROR)); // a folder
        const QString locked = path("locked.png");
        QVERIFY(testCard(10, 10).save(locked));
        // Removes every permission bit from the file.
        QFile::setPermissions(locked, QFileDevice::Permissions());
        FilePermissionsEnforced enforced; // also as root
        QVERIFY(enforced.active());
        // Checks that the process itself really cannot open the file, so the next error comes from
        // permissions and not from anything else.
        QVERIFY(!QFile(locked).open(QIODevice::ReadOnly));
        // A file that exists but cannot be read must give XM_ACCESS_DENIED, not "not exist" or a
        // data error.
        QCOMPARE(XMImgFmt_OpenImageReader(locked.toUtf8().constData(), 0, &reader),
                 int(XM_ACCESS_DENIED));
    }
};

TALOMA_TEST_GUILESS_MAIN(TestImgFmtRead)
#include "tst_imgfmt_read.moc"

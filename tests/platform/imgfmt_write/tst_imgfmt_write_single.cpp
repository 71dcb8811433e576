// One page to one file in every format, judged by ImageMagick and libtiff's
// tools rather than by our own readers.
#include "Peers.h"
#include "TestMain.h"
#include "WriteFixtures.h"
#include "XMImgFmt.h"

#include <QTemporaryDir>
#include <QtTest>

using WriteFixtures::Seen;

// Registers Seen with the meta-type system so that it can be a QTest column and be read with
// QFETCH.
Q_DECLARE_METATYPE(Seen)

class TestImgFmtWriteSingle : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // identify and convert are needed throughout. tiffinfo is checked only in the tests that use
    // it.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        REQUIRE_PEER("identify");
        REQUIRE_PEER("convert");
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<uint>("type");
        QTest::addColumn<Seen>("seen");
        QTest::addColumn<double>("tolerance"); // mean absolute difference allowed
        const struct
        {
            const char* suffix;
            Seen seen[7];
            double tolerance[7];
        } table[] = {
            // types 1..6 (index 0 unused)
            {"png",
             {Seen::Grey, Seen::Grey, Seen::Grey, Seen::Rgb, Seen::Rgb, Seen::Rgba, Seen::Rgba},
             {0, 0, 0, 0, 0, 0, 0}},
            {"bmp",
             {Seen::Grey, Seen::Grey, Seen::Grey, Seen::Rgb, Seen::Rgb, Seen::Rgb, Seen::Rgb},
             {0, 0, 0, 0, 0, 0, 0}},
            {"ppm",
             {Seen::Rgb, Seen::Rgb, Seen::Rgb, Seen::Rgb, Seen::Rgb, Seen::Rgb, Seen::Rgb},
             {0, 0, 0, 0, 0, 0, 0}},
            {"pgm",
             {Seen::Grey, Seen::Grey, Seen::Grey, Seen::Grey, Seen::Grey, Seen::Grey, Seen::Grey},
             {0, 0, 0, 0, 0, 0, 0}},
            {"pbm",
             {Seen::Bits, Seen::Bits, Seen::Bits, Seen::Bits, Seen::Bits, Seen::Bits, Seen::Bits},
             {0, 0, 0, 0, 0, 0, 0}},
            {"tif",
             {Seen::Grey, Seen::Grey, Seen::Grey, Seen::Rgb, Seen::Rgb, Seen::Rgba, Seen::Rgba},
             {0, 0, 0, 0, 0, 0, 0}},
            {"jpg",
             {Seen::Grey, Seen::Grey, Seen::Grey, Seen::Rgb, Seen::Rgb, Seen::Rgb, Seen::Rgb},
             {0, 3, 3, 3, 3, 3, 3}},
            {"gif",
             {Seen::Grey, Seen::Grey, Seen::Grey, Seen::Rgb, Seen::Rgb, Seen::Rgb, Seen::Rgb},
             {0, 0, 0, 6, 6, 6, 6}},
        };
        // One row per suffix and type 1 to 6. For example, "png type 6" expects Rgba with
        // tolerance 0, "jpg type 2" expects Grey within 3, and "gif type 4" expects Rgb within 6.
        for (const auto& row : table)
            for (uint type = 1; type <= 6; ++type)
                QTest::addRow("%s type %u", row.suffix, type)
                    << QString(row.suffix) << type << row.seen[type] << row.tolerance[type];
    }

    // Odd sizes exercise row padding and partial bytes of 1-bit rows.
    void roundTrip()
    {
        QFETCH(QString, suffix);
        QFETCH(uint, type);
        QFETCH(Seen, seen);
        QFETCH(double, tolerance);
        // jpg counts as lossy even for type 1, whose tolerance is 0. So "jpg type 1" gets the
        // smooth page yet is still compared byte for byte.
        const bool lossy = tolerance > 0 || suffix == "jpg";
        xm::ImagePtr image = lossy ? WriteFixtures::smoothPage(type, 67, 41)
                                   : WriteFixtures::page(type, 67, 41, 150, type);
        // For example, type 3 and png give "round-3-png.png". The two-argument arg fills %2 and %3
        // together.
        const QString file = path(QString("round-%1-%2.%3").arg(type).arg(suffix, suffix));
        const ImageSaveInfo info{95, 5, 95};
        QCOMPARE(XMImgFmt_SaveImage(image.get(), 0, &info, file.toUtf8().constData()), int(XM_OK));

        // Grey and Bits both read back as gray, one byte per pixel, so 1-bit output is compared as
        // grey levels.
        const char* map = seen == Seen::Rgba ? "rgba" : seen == Seen::Rgb ? "rgb" : "gray";
        QSize size;
        const QByteArray got = Peers::pixels(file, map, &size);
        // 67 by 41 is odd in both directions, and no row width is a multiple of 8 pixels for 1-bit
        // rows.
        QCOMPARE(size, QSize(67, 41));
        const QByteArray want = WriteFixtures::expected(image.get(), seen);
        // A tolerance of 0 demands identical bytes. Otherwise the mean absolute difference is
        // checked and printed if it is too large.
        if (tolerance == 0)
            QVERIFY(got == want);
        else
            QVERIFY2(Peers::meanAbsDiff(got, want) <= tolerance,
                     qPrintable(QString::number(Peers::meanAbsDiff(got, want))));
    }

    // Our own readers get back exactly what was written, 1 = black included.
    void ourReadersGetPixelsBack_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<uint>("type");
        const struct
        {
            const char* suffix;
            std::initializer_list<uint> types;
        } table[] = {{"png", {1, 2, 4, 6}}, {"tif", {1, 2, 4, 6}}, {"bmp", {1, 2, 4}},
                     {"pbm", {1}},          {"pgm", {2}},          {"ppm", {4}}};
        // Only the formats and types listed per row are read back with the library's own readers,
        // for example pbm with type 1 only.
        for (const auto& row : table)
            for (uint type : row.types)
                QTest::addRow("%s type %u", row.suffix, type) << QString(row.suffix) << type;
    }

    void ourReadersGetPixelsBack()
    {
        QFETCH(QString, suffix);
        QFETCH(uint, type);
        xm::ImagePtr image = WriteFixtures::page(type, 53, 29, 300, 7);
        const QByteArray file = path(QString("ours-%1.%2").arg(type).arg(suffix)).toUtf8();
        QCOMPARE(XMImgFmt_SaveImage(image.get(), 0, nullptr, file.constData()), int(XM_OK));
        XMImgReader reader = nullptr;
        QCOMPARE(XMImgFmt_OpenImageReader(file.constData(), 0, &reader), int(XM_OK));
        XMImage raw = nullptr;
        const int rc = XMImgFmt_LoadImageFromReader(reader, 0, nullptr, 0, 1, &raw);
        // loaded owns the image from here on, so it is freed even when a later check returns
        // early. The reader is closed before rc is judged.
        xm::ImagePtr loaded(raw);
        XMImgFmt_CloseImageReader(reader);
        QCOMPARE(rc, int(XM_OK));
        QVERIFY(Fixtures::samePixels(loaded.get(), image.get()));
    }

    void greyJpegStaysGrey_data()
    {
        QTest::addColumn<uint>("type");
        QTest::addColumn<QString>("colorspace");
        // Both 1-bit and grey pages must come out as single-channel Gray JPEGs, while colour stays
        // sRGB.
        QTest::newRow("1-bit") << 1u << "Gray";
        QTest::newRow("grey") << 2u << "Gray";
        QTest::newRow("colour") << 4u << "sRGB";
    }

    void greyJpegStaysGrey()
    {
        QFETCH(uint, type);
        QFETCH(QString, colorspace);
        xm::ImagePtr image = WriteFixtures::page(type, 32, 32);
        const QString file = path(QString("space-%1.jpg").arg(type));
        QCOMPARE(XMImgFmt_SaveImage(image.get(), 0, nullptr, file.toUtf8().constData()),
                 int(XM_OK));
        QCOMPARE(QString(Peers::run("identify", {"-format", "%[colorspace]", file}).out),
                 colorspace);
    }

    void resolutionIsStored_data()
    {
        QTest::addColumn<QString>("suffix");
        for (const char* s : {"jpg", "png", "tif", "bmp"})
            QTest::newRow(s) << QString(s);
    }

    void resolutionIsStored()
    {
        QFETCH(QString, suffix);
        xm::ImagePtr image = WriteFixtures::page(4, 40, 30);
        // Different horizontal and vertical values show whether the two axes are swapped anywhere.
        XMBase_SetImageDpi(image.get(), 300, 150);
        const QString file = path("dpi." + suffix);
        QCOMPARE(XMImgFmt_SaveImage(image.get(), 0, nullptr, file.toUtf8().constData()),
                 int(XM_OK));
        const QList<QByteArray> dpi =
            Peers::run("identify", {"-units", "PixelsPerInch", "-format", "%x %y", file})
                .out.split(' ');
        QCOMPARE(dpi.size(), 2);
        // A margin of 0.5 absorbs unit conversion. BMP, for instance, stores pixels per metre, and
        // 300 dpi becomes 11811, which reads back as about 299.9994.
        QVERIFY2(qAbs(dpi[0].toDouble() - 300) < 0.5 && qAbs(dpi[1].toDouble() - 150) < 0.5,
                 dpi[0] + " " + dpi[1]);
    }

    void jpegQualityFollowsInfo_data()
    {
        QTest::addColumn<bool>("defaults");
        QTest::addColumn<uint>("quality");
        // With no info the quality is expected to be 80. In the other rows info's first field is
        // the expected quality.
        QTest::newRow("no info: 80") << true << 80u;
        QTest::newRow("100, as scanned pages") << false << 100u;
        QTest::newRow("30") << false << 30u;
    }

    void jpegQualityFollowsInfo()
    {
        QFETCH(bool, defaults);
        QFETCH(uint, quality);
        xm::ImagePtr image = WriteFixtures::page(4, 64, 64);
        const ImageSaveInfo info{quality, 5, 0};
        const QString file = path(QString("q%1.jpg").arg(quality));
        QCOMPARE(XMImgFmt_SaveImage(image.get(), 0, defaults ? nullptr : &info,
                                    file.toUtf8().constData()),
                 int(XM_OK));
        // identify's %Q reports the quality it estimates from the JPEG's quantisation tables.
        QCOMPARE(Peers::run("identify", {"-format", "%Q", file}).out.toUInt(), quality);
    }

    void tiffCompression_data()
    {
        QTest::addColumn<uint>("type");
        QTest::addColumn<bool>("defaults");
        QTest::addColumn<uint>("compression");
        QTest::addColumn<QString>("scheme");
        // The compression numbers are TIFF compression tag values: 1 none, 4 CCITT Group 4, 5 LZW,
        // 7 JPEG. Rows with defaults pass no info, and their 0 is not used.
        QTest::newRow("1-bit none") << 1u << false << 1u << "None";
        QTest::newRow("1-bit G4") << 1u << false << 4u << "CCITT Group 4";
        QTest::newRow("1-bit LZW") << 1u << false << 5u << "LZW";
        QTest::newRow("1-bit JPEG falls back to G4") << 1u << false << 7u << "CCITT Group 4";
        QTest::newRow("1-bit default G4") << 1u << true << 0u << "CCITT Group 4";
        QTest::newRow("grey none") << 2u << false << 1u << "None";
        QTest::newRow("grey JPEG") << 2u << false << 7u << "JPEG";
        QTest::newRow("grey default LZW") << 2u << true << 0u << "LZW";
        QTest::newRow("colour LZW") << 4u << false << 5u << "LZW";
        QTest::newRow("colour JPEG") << 3u << false << 7u << "JPEG";
        QTest::newRow("colour G4 falls back to LZW") << 4u << false << 4u << "LZW";
        QTest::newRow("RGBA LZW") << 6u << false << 5u << "LZW";
    }

    void tiffCompression()
    {
        QFETCH(uint, type);
        QFETCH(bool, defaults);
        QFETCH(uint, compression);
        QFETCH(QString, scheme);
        REQUIRE_PEER("tiffinfo");
        xm::ImagePtr image = WriteFixtures::page(type, 90, 70, 200, 3);
        const ImageSaveInfo info{80, compression, 90};
        const QString file = path(QString("comp-%1-%2.tif").arg(type).arg(compression));
        QCOMPARE(XMImgFmt_SaveImage(image.get(), 0, defaults ? nullptr : &info,
                                    file.toUtf8().constData()),
                 int(XM_OK));
        const QString report = Peers::run("tiffinfo", {file}).out;
        QVERIFY2(report.contains("Compression Scheme: " + scheme + "\n"), qPrintable(report));
        // The resolution is expected to be 200 pixels per inch, the same number passed to
        // WriteFixtures::page.
        QVERIFY2(report.contains("Resolution: 200, 200 pixels/inch"), qPrintable(report));
        // JPEG is lossy, so pixels are compared only for the other schemes. Type 6 reads as rgba,
        // 3 to 5 as rgb, and 1 and 2 as gray.
        if (scheme != "JPEG") {
            const Seen seen = type == 6 ? Seen::Rgba : type >= 3 ? Seen::Rgb : Seen::Grey;
            const char* map = type == 6 ? "rgba" : type >= 3 ? "rgb" : "gray";
            QVERIFY(Peers::pixels(file, map, nullptr) ==
                    WriteFixtures::expected(image.get(), seen));
        }
    }

    // Files for text recognition get TIFF data whatever their name says.
    void typeFourWritesTiff_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("pdf name") << "ocr.pdf";
        QTest::newRow("ofd name") << "ocr.ofd";
        QTest::newRow("tif name") << "ocr.tif";
    }

    void typeFourWritesTiff()
    {
        QFETCH(QString, name);
        xm::ImagePtr image = WriteFixtures::page(2, 50, 50);
        const QString file = path(name);
        // The second argument is 4 here, where every other save passes 0.
        QCOMPARE(XMImgFmt_SaveImage(image.get(), 4, nullptr, file.toUtf8().constData()),
                 int(XM_OK));
        // "II*\0" opens a little-endian TIFF, so the data is TIFF even when the name ends in .pdf
        // or .ofd. identify's %m confirms it.
        QVERIFY(WriteFixtures::readFile(file).startsWith(QByteArray("II*\0", 4)));
        QCOMPARE(Peers::run("identify", {"-format", "%m", file}).out, QByteArray("TIFF"));
    }

    void unsupportedTargetsAreRefused()
    {
        xm::ImagePtr image = WriteFixtures::page(4, 10, 10);
        // An unknown suffix and a missing suffix both give XM_IMGFMT_ERROR. A null image or a null
        // path gives XM_INVALID_ARG.
        QCOMPARE(XMImgFmt_SaveImage(image.get(), 0, nullptr, path("page.xyz").toUtf8().constData()),
                 int(XM_IMGFMT_ERROR));
        QCOMPARE(XMImgFmt_SaveImage(image.get(), 0, nullptr, path("noSuffix").toUtf8().constData()),
                 int(XM_IMGFMT_ERROR));
        QCOMPARE(XMImgFmt_SaveImage(nullptr, 0, nullptr, path("null.png").toUtf8().constData()),
                 int(XM_INVALID_ARG));
        QCOMPARE(XMImgFmt_SaveImage(image.get(), 0, nullptr, nullptr), int(XM_INVALID_ARG));
        // None of the refused calls may leave a file behind: nothing with page.xyz in its name,
        // and no null.png.
        QVERIFY(WriteFixtures::strayFiles(m_dir.path(), {}).filter("page.xyz").isEmpty());
        QVERIFY(!QFile::exists(path("null.png")));
    }

    void tiffWriterUsesItsSettings_data()
    {
        QTest::addColumn<uint>("type");
        QTest::addColumn<uint>("compression");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("grey JPEG 300 dpi") << 2u << 7u << "JPEG";
        QTest::newRow("1-bit G4") << 1u << 4u << "CCITT Group 4";
        QTest::newRow("colour LZW") << 4u << 5u << "LZW";
    }

    void tiffWriterUsesItsSettings()
    {
        QFETCH(uint, type);
        QFETCH(uint, compression);
        QFETCH(QString, scheme);
        REQUIRE_PEER("tiffinfo");
        xm::ImagePtr image = WriteFixtures::page(type, 120, 80, 100);
        const QString file = path(QString("writer-%1.tif").arg(type));
        XMTiffWriter writer = nullptr;
        QCOMPARE(XMImgFmt_OpenTiffWriter(file.toUtf8().constData(), &writer), int(XM_OK));
        // The resolution checked below, 300 by 240, comes from this info rather than from the
        // page's own 100.
        const TiffSaveInfo info{compression, 80, 2, 300.0f, 240.0f};
        QCOMPARE(XMImgFmt_SaveImageToTiffWriter(writer, image.get(), &info), int(XM_OK));
        // After a page has been saved the target still does not exist. The file appears only when
        // the writer is closed.
        QVERIFY(!QFile::exists(file)); // only on close
        QCOMPARE(XMImgFmt_CloseTiffWriter(writer), int(XM_OK));
        const QString report = Peers::run("tiffinfo", {file}).out;
        QVERIFY2(report.contains("Compression Scheme: " + scheme + "\n"), qPrintable(report));
        QVERIFY2(report.contains("Resolution: 300, 240 pixels/inch"), qPrintable(report));
    }

    // Our own files carry a preview for the thumbnail bar: EXIF IFD1 in JPEG,
    // a reduced-resolution SubIFD in TIFF (which other programs do not count
    // as a page).
    void largePagesCarryThumbnails()
    {
        REQUIRE_PEER("tiffinfo");
        xm::ImagePtr image = WriteFixtures::page(4, 1240, 1754, 150);
        const QString jpg = path("thumb.jpg"), tif = path("thumb.tif");
        QCOMPARE(XMImgFmt_SaveImage(image.get(), 0, nullptr, jpg.toUtf8().constData()), int(XM_OK));
        QCOMPARE(XMImgFmt_SaveImage(image.get(), 0, nullptr, tif.toUtf8().constData()), int(XM_OK));

        // ImageMagick's EXIF parser finds the preview; cut it out by its offsets.
        const auto property = [&](const char* name) {
            return Peers::run("identify",
                              {"-format", QString("%[EXIF:thumbnail:%1]").arg(name), jpg})
                .out.toInt();
        };
        const int offset = property("JPEGInterchangeFormat");
        const int length = property("JPEGInterchangeFormatLength");
        const QByteArray bytes = WriteFixtures::readFile(jpg);
        // The EXIF offsets count from the TIFF header that follows "Exif\0\0", so the preview
        // starts at tiffStart + offset. If the marker is missing, indexOf gives -1 and tiffStart
        // is 5, which fails the check below.
        const int tiffStart = bytes.indexOf(QByteArray("Exif\0\0", 6)) + 6;
        QVERIFY(offset > 0 && length > 0 && tiffStart > 6);
        const QString extracted = path("extracted.jpg");
        QFile out(extracted);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes.mid(tiffStart + offset, length));
        out.close();
        QSize size;
        QVERIFY(!Peers::pixels(extracted, "rgb", &size).isEmpty());
        // The preview's longer side must be at least 240 and its width under 400. For a 1240 by
        // 1754 page the height is the longer side.
        QVERIFY2(qMax(size.width(), size.height()) >= 240 && size.width() < 400,
                 qPrintable(QString("%1x%2").arg(size.width()).arg(size.height())));

        // identify prints "%w " once per image it counts. "1240" alone means the SubIFD preview is
        // not counted as a page, while tiffinfo -D still lists it.
        QCOMPARE(Peers::run("identify", {"-format", "%w ", tif}).out.trimmed(), QByteArray("1240"));
        const QString report = Peers::run("tiffinfo", {"-D", tif}).out;
        QVERIFY2(report.contains("SubIFD"), qPrintable(report));

        xm::ImagePtr small = WriteFixtures::page(4, 300, 200);
        const QString plain = path("small.jpg");
        QCOMPARE(XMImgFmt_SaveImage(small.get(), 0, nullptr, plain.toUtf8().constData()),
                 int(XM_OK));
        // A 300 by 200 page gets no preview: the string "Exif" appears nowhere in its file.
        QVERIFY(!WriteFixtures::readFile(plain).contains("Exif"));
    }
};

TALOMA_TEST_GUILESS_MAIN(TestImgFmtWriteSingle)
#include "tst_imgfmt_write_single.moc"

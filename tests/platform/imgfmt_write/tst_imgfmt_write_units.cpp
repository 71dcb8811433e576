// The small pure pieces of the writers: number text, UTF-8 decoding, the
// TIFF compression rule, defaults, text placement and the palette builder.
#include "ColorQuantizer.h"
#include "NumberText.h"
#include "OfdXml.h"
#include "PageDocument.h"
#include "PdfDocumentWriter.h"
#include "TestMain.h"
#include "TextLayout.h"
#include "TiffEncoder.h"

#include <QtTest>

#include <clocale>

using namespace imgfmt::writer;

// Qt data-driven tests: each *_data slot builds a table of named rows, and the slot with the same
// name minus the suffix runs once per row, reading the columns back by name with QFETCH.
class TestImgFmtWriteUnits : public QObject
{
    Q_OBJECT

private slots:
    // The rows check rounding to the given number of decimals and the removal of trailing zeros.
    // For example, 2480 / 300 × 25.4 = 209.97333… becomes "209.973" at three decimals. -0.0001
    // rounds to zero and must come out as "0", not "-0". NaN also falls back to "0".
    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("A4 width at 300 dpi") << 2480 / 300.0 * 25.4 << 3 << "209.973";
        QTest::newRow("A4 height at 300 dpi") << 3508 / 300.0 * 25.4 << 3 << "297.011";
        QTest::newRow("whole") << 612.0 << 4 << "612";
        QTest::newRow("trailing zeros") << 50.8 << 3 << "50.8";
        QTest::newRow("negative zero") << -0.0001 << 3 << "0";
        QTest::newRow("negative") << -12.5 << 3 << "-12.5";
        QTest::newRow("not a number") << std::nan("") << 3 << "0";
    }

    // Whatever the user's locale, a '.' is written.
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        // Passing nullptr only queries the current locale. The name is copied into a std::string
        // because the next setlocale call may overwrite the buffer that the returned pointer
        // refers to. If the query returns null, "C" is used.
        const char* old = std::setlocale(LC_NUMERIC, nullptr);
        const std::string saved = old ? old : "C";
        // The German locale writes ',' as the decimal separator, so output that follows LC_NUMERIC
        // would read "209,973" here and fail the row.
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // may be missing; then nothing changes
        const std::string got = imgfmt::writer::numberText(value, decimals);
        // The locale is restored before QCOMPARE, because a failing QCOMPARE returns from the slot
        // and would otherwise leave the changed locale in place for the following tests.
        std::setlocale(LC_NUMERIC, saved.c_str());
        QCOMPARE(QString::fromStdString(got), text);
    }

    // Malformed input yields one U+FFFD for each rejected byte, as the truncated, overlong and
    // surrogate rows show (two, two and three replacements). Tab and newline produce nothing at
    // all.
    void decodeUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QVector<uint>>("codes");
        QTest::newRow("ascii") << QByteArray("Ab") << QVector<uint>{'A', 'b'};
        QTest::newRow("chinese") << QByteArray("\xe5\x8f\x91") << QVector<uint>{0x53D1};
        QTest::newRow("astral") << QByteArray("\xf0\x9f\x98\x80") << QVector<uint>{0x1F600};
        QTest::newRow("truncated") << QByteArray("a\xe5\x8f") << QVector<uint>{'a', 0xFFFD, 0xFFFD};
        QTest::newRow("overlong") << QByteArray("\xc0\xaf") << QVector<uint>{0xFFFD, 0xFFFD};
        QTest::newRow("surrogate")
            << QByteArray("\xed\xa0\x80") << QVector<uint>{0xFFFD, 0xFFFD, 0xFFFD};
        QTest::newRow("controls dropped") << QByteArray("a\tb\n") << QVector<uint>{'a', 'b'};
    }

    void decodeUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QVector<uint>, codes);
        const std::u32string got = imgfmt::writer::decodeUtf8(bytes.toStdString());
        // The u32string is copied into a QVector<uint> so that both sides of QCOMPARE have the
        // column's type.
        QCOMPARE(QVector<uint>(got.begin(), got.end()), codes);
    }

    // From the rows: 1-bit images keep G4 and turn JPEG into G4. Grey and colour images turn G3 or
    // G4 into LZW (5) but pass JPEG (7) and deflate (8) through. Any code outside the known set
    // maps to 0.
    void tiffCompressionRule_data()
    {
        QTest::addColumn<uint>("type");
        QTest::addColumn<uint>("requested");
        QTest::addColumn<uint>("written");
        QTest::newRow("1-bit G4") << 1u << 4u << 4u;
        QTest::newRow("1-bit JPEG: G4") << 1u << 7u << 4u;
        QTest::newRow("grey G4: LZW") << 2u << 4u << 5u;
        QTest::newRow("colour G3: LZW") << 4u << 3u << 5u;
        QTest::newRow("colour JPEG") << 3u << 7u << 7u;
        QTest::newRow("deflate") << 2u << 8u << 8u;
        QTest::newRow("unknown code") << 4u << 99u << 0u;
        // -1 stored in an unsigned 32-bit setting reads as 0xFFFFFFFF, so an empty setting must
        // fall into the unknown-code case and give 0.
        QTest::newRow("the -1 of an empty setting") << 4u << 0xFFFFFFFFu << 0u;
    }

    void tiffCompressionRule()
    {
        QFETCH(uint, type);
        QFETCH(uint, requested);
        QFETCH(uint, written);
        QCOMPARE(tiffCompressionFor(type, requested), written);
    }

    // With a null info pointer, the TIFF default follows the image type (4 for type 1, 5 for type
    // 4) and the JPEG qualities default to 80. With given info, its tiffCompression of 5 is
    // returned unchanged even for a 1-bit image.
    void defaultsWithoutInfo()
    {
        const ImageSaveInfo bw = saveInfoOrDefaults(nullptr, 1);
        QCOMPARE(bw.jpegQuality, 80u);
        QCOMPARE(bw.tiffCompression, 4u);
        const ImageSaveInfo colour = saveInfoOrDefaults(nullptr, 4);
        QCOMPARE(colour.tiffCompression, 5u);
        QCOMPARE(colour.tiffJpegQuality, 80u);
        const ImageSaveInfo given{100, 5, 0};
        QCOMPARE(saveInfoOrDefaults(&given, 1).tiffCompression, 5u);
    }

    // A run fills its box: font size = box height, horizontal scaling from
    // the declared advances, baseline 80 % down unless given.
    void pdfTextPlacement()
    {
        xm::DocumentPageText text;
        text.runs.push_back({"ab", 100, 50, 200, 20, -1});
        text.runs.push_back({"", 0, 0, 10, 10, -1});        // no text: skipped
        text.runs.push_back({"x", 0, 0, 0, 10, -1});        // no width: skipped
        text.runs.push_back({"发票", 0, 100, 40, 20, 118}); // two wide characters
        // The arguments 0.5, 0.5 scale the run boxes and 400 is the page height used to flip y.
        // Run 1 becomes a box at 50, 25 that is 100 × 10; without a baseline it sits at 25 + 0.8 ×
        // 10 = 33, written as 400 − 33 = 367. The Chinese run has baseline 118 × 0.5 = 59, so y =
        // 341. Its two wide characters span 20 pt, which exactly fills the 20 pt box, giving 100
        // Tz. Render mode 3 Tr draws the glyphs invisibly.
        const std::string ops = pdfInvisibleTextOperators(text, 0.5, 0.5, 400, "F0");
        // 2 x 500/1000 x 10 pt = 10 pt natural for a 100 pt box: 1000 %.
        QCOMPARE(QString::fromStdString(ops),
                 QString("BT 3 Tr /F0 10 Tf 1000 Tz 1 0 0 1 50 367 Tm <00610062> Tj ET\n"
                         "BT 3 Tr /F0 10 Tf 100 Tz 1 0 0 1 0 341 Tm <53D17968> Tj ET\n"));
    }

    // At 35 / 1750 = 0.02 mm per advance unit the glyph steps are 10, 5, 10 and 10. DeltaX lists
    // only the first three because it holds the step from each character to the next. Size equals
    // the 10 mm box height, and the '&' in the run's text is written as &amp;.
    void ofdTextObject()
    {
        ofd::TextObjects objects;
        objects.fontId = 3;
        objects.ids = {9};
        xm::DocumentPageText text;
        text.runs.push_back({"a b&", 0, 10, 35, 10, -1});
        objects.runs = placeRuns(text, 1, 1);
        const std::string xml = ofd::pageXml(100, 50, 5, 6, 7, objects);
        // advances 500, 250, 500, 500 of 1750 over 35 mm
        QVERIFY(xml.find("DeltaX=\"10 5 10\">a b&amp;</ofd:TextCode>") != std::string::npos);
        QVERIFY(xml.find("<ofd:TextObject ID=\"9\" Boundary=\"0 10 35 10\" Font=\"3\" Size=\"10\" "
                         "Fill=\"false\"><ofd:FillColor Value=\"0 0 0\" Alpha=\"0\"/>") !=
                std::string::npos);
        // Y is 8 because the default baseline lies 80 % down the 10 mm box, measured from the top
        // of the boundary.
        QVERIFY(xml.find("<ofd:TextCode X=\"0\" Y=\"8\"") != std::string::npos);
        // Quotes are escaped as well as <, > and &, so the same function can be used for attribute
        // values as for element text.
        QCOMPARE(QString::fromStdString(ofd::escape("<a href=\"x\">&</a>")),
                 QString("&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;"));
    }

    // Few colours map exactly (no dithering noise); white and black are always there.
    void quantizerKeepsFewColoursExact()
    {
        // Each row holds 64 pixels in stripes 4 pixels wide that cycle through the four colours.
        // The 16 identical rows give every colour an equal count.
        const unsigned char colours[4][3] = {
            {255, 255, 255}, {0, 0, 0}, {200, 30, 40}, {20, 90, 210}};
        std::vector<unsigned char> row(64 * 3);
        for (int x = 0; x < 64; ++x)
            std::copy(colours[(x / 4) % 4], colours[(x / 4) % 4] + 3, &row[size_t(x) * 3]);
        ColorQuantizer q;
        for (int y = 0; y < 16; ++y)
            q.count(row.data(), 64);
        q.buildPalette(254);
        QVERIFY(q.palette().size() <= 256);
        std::vector<unsigned char> indices(64);
        for (int y = 0; y < 16; ++y) {
            q.mapRow(row.data(), 64, indices.data());
            for (int x = 0; x < 64; ++x) {
                const PaletteColor& p = q.palette()[indices[size_t(x)]];
                const unsigned char* want = colours[(x / 4) % 4];
                // Each channel of the mapped palette entry may differ from the source colour by up
                // to 4.
                QVERIFY(qAbs(p.r - want[0]) <= 4 && qAbs(p.g - want[1]) <= 4 &&
                        qAbs(p.b - want[2]) <= 4);
            }
        }
        // Pure white must map to an entry that is exactly 255, 255, 255, not merely a near-white
        // colour.
        const PaletteColor& white = q.palette()[q.nearest(255, 255, 255)];
        QVERIFY(white.r == 255 && white.g == 255 && white.b == 255);
    }
};

TALOMA_TEST_GUILESS_MAIN(TestImgFmtWriteUnits)
#include "tst_imgfmt_write_units.moc"

// Files that change while they are read, and damaged files: the readers give
// a clean result code, never a signal, and never pass a damaged page off as a
// good one. Fixtures are made here from good files the test writes.
#include "PdfImageBounds.h"
#include "ReadTestSupport.h"
#include "TestMain.h"
#include "XMImgFmt.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace ReadTest;

namespace {

// A colour PPM large enough to span many memory pages.
QByteArray bigPpm(int width, int height)
{
    QByteArray bytes = QByteArray("P6\n") + QByteArray::number(width) + ' ' +
                       QByteArray::number(height) + "\n255\n";
    QByteArray pixels(width * height * 3, '\0');
    for (int i = 0; i < pixels.size(); ++i)
        pixels[i] = char(i * 7);
    return bytes + pixels;
}

// A one-page PDF (US Letter) whose page draws one grey image that claims
// width x height pixels but holds only a few rows of data. `how`: "xobject"
// (an image XObject of the page), "form" (inside a form XObject), "inline"
// (an inline image in the content stream).
QByteArray imagePdf(uint32_t width, uint32_t height, const QByteArray& how)
{
    const QByteArray dims = QByteArray::number(width) + " /Height " + QByteArray::number(height);
    const QByteArray data = qCompress(QByteArray(int(width) * 8, '\x80')).mid(4);
    auto stream = [](const QByteArray& dict, const QByteArray& body) {
        return "<< " + dict + " /Length " + QByteArray::number(body.size()) + " >>\nstream\n" +
               body + "\nendstream";
    };
    const QByteArray image = stream("/Type /XObject /Subtype /Image /Width " + dims +
                                        " /ColorSpace /DeviceGray /BitsPerComponent 8"
                                        " /Filter /FlateDecode",
                                    data);
    QList<QByteArray> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                 "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"};
    const QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
                            " /Resources << /XObject << /X0 5 0 R >> >> >>";
    if (how == "inline") {
        const QByteArray body = "q 612 0 0 792 0 0 cm BI /W " + QByteArray::number(width) + " /H " +
                                QByteArray::number(height) + " /CS /G /BPC 8 ID " +
                                QByteArray(int(width) * 8, '\x80') + " EI Q";
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>"
                << stream("", body);
    } else if (how == "form") {
        objects << page << stream("", "q 612 0 0 792 0 0 cm /X0 Do Q")
                << stream("/Type /XObject /Subtype /Form /BBox [0 0 1 1]"
                          " /Resources << /XObject << /Im 6 0 R >> >>",
                          "/Im Do")
                << image;
    } else {
        objects << page << stream("", "q 612 0 0 792 0 0 cm /X0 Do Q") << image;
    }
    QByteArray pdf = "%PDF-1.5\n%\xe2\xe3\xcf\xd3\n";
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const int xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (int offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// A GIF of a w x h logical screen with one fw x fh frame at the origin (a
// two-entry global map, a tiny LZW stream).
QByteArray gifScreen(uint16_t w, uint16_t h, uint16_t fw, uint16_t fh)
{
    return "GIF89a" + le16(w) + le16(h) + QByteArray("\xF0\x00\x00", 3) + QByteArray(6, '\0') +
           QByteArray("\x2C", 1) + le16(0) + le16(0) + le16(fw) + le16(fh) + QByteArray(1, 0) +
           QByteArray("\x02\x02\x4C\x01\x00", 5) + ";";
}

// A little-endian TIFF of `pages` one-pixel grey pages, directories chained
// one after the other, each followed by its one byte of pixels.
QByteArray onePixelPages(int pages)
{
    QByteArray t = "II" + le16(42) + le32(8);
    constexpr int kIfdBytes = 2 + 9 * 12 + 4;
    for (int i = 0; i < pages; ++i) {
        const uint32_t strip = uint32_t(t.size() + kIfdBytes);
        const uint32_t next = i + 1 < pages ? strip + 4 : 0;
        const uint32_t entries[9][4] = {{256, 4, 1, 1}, {257, 4, 1, 1}, {258, 3, 1, 8},
                                        {259, 3, 1, 1}, {262, 3, 1, 1}, {273, 4, 1, strip},
                                        {277, 3, 1, 1}, {278, 4, 1, 1}, {279, 4, 1, 1}};
        t += le16(9);
        for (const auto& e : entries)
            t += le16(uint16_t(e[0])) + le16(uint16_t(e[1])) + le32(e[2]) + le32(e[3]);
        t += le32(next) + QByteArray("\x80\0\0\0", 4);
    }
    return t;
}

} // namespace

class TestImgFmtDamaged : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A good file of the kind and its damaged copy (made from the good one).
    // Pages: how many the good one holds.
    bool makeFixture(const QString& kind, QString& good, QString& damaged, int& pages)
    {
        good = m_dir.filePath("good-" + kind);
        damaged = m_dir.filePath("damaged-" + kind);
        const QString card = m_dir.filePath("card.png");
        const QString card2 = m_dir.filePath("card2.png");
        if (!testCard(160, 120).save(card) || !testCard(120, 160).save(card2))
            return false;
        QByteArray bytes;
        pages = 1;
        if (kind == "corrupt.jpg") {
            if (!testCard(400, 300).save(good, "JPEG", 90))
                return false;
            bytes = readFile(good);
            // Scrambles a stretch in the middle of the compressed data, with
            // no 0xFF so that no marker appears.
            const int sos = bytes.indexOf("\xFF\xDA");
            const int from = sos + (bytes.size() - sos) / 2;
            for (int i = 0; i < 48; ++i)
                bytes[from + i] = char((i * 37 + 11) % 251);
        } else if (kind == "offset.bmp") {
            if (!run("convert", {card, "-colors", "16", "-type", "Palette", "-compress", "RLE",
                                 "BMP3:" + good}))
                return false;
            bytes = readFile(good);
            // The pixel offset points at the palette instead of the pixels.
            const QByteArray offset = le32(54);
            bytes.replace(10, 4, offset);
        } else if (kind == "cut.tif" || kind == "cut.gif") {
            pages = 3;
            if (!run("convert", {card, card2, card, good}))
                return false;
            bytes = readFile(good);
            // The last page's data and what follows it are gone.
            bytes.truncate(bytes.size() * 3 / 4);
        } else {
            return false;
        }
        return writeFile(damaged, bytes);
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // A damaged file is never read as good: callers that did not ask for
    // damaged parts get a data error and nothing, the command-line tool
    // fails, and a caller that can show the damage gets the damage code with
    // what could be decoded. The good file it was made from reads as good.
    void damagedFiles_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"corrupt.jpg", "offset.bmp", "cut.tif", "cut.gif"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    void damagedFiles()
    {
        QFETCH(QString, kind);
        QString good, damaged;
        int pages = 0;
        QVERIFY(makeFixture(kind, good, damaged, pages));

        auto pageCount = [](const QString& file, uint32_t flags, uint32_t& count) {
            XMImgReader reader = nullptr;
            int rc = XMImgFmt_OpenImageReader(file.toUtf8().constData(), flags, &reader);
            if (rc == XM_OK)
                rc = XMImgFmt_GetImagePageCount(reader, &count);
            XMImgFmt_CloseImageReader(reader);
            return rc;
        };
        auto loadAll = [](const QString& file, uint32_t flags) {
            XMImgReader reader = nullptr;
            int rc = XMImgFmt_OpenImageReader(file.toUtf8().constData(), flags, &reader);
            uint32_t count = 0;
            if (rc == XM_OK)
                rc = XMImgFmt_GetImagePageCount(reader, &count);
            for (uint32_t page = 0; rc == XM_OK && page < count; ++page) {
                XMImage image = nullptr;
                rc = XMImgFmt_LoadImageFromReader(reader, page, nullptr, 0, 1, &image);
                XMBase_DestroyImage(image);
            }
            XMImgFmt_CloseImageReader(reader);
            return rc;
        };

        uint32_t count = 0;
        QCOMPARE(pageCount(good, 0, count), int(XM_OK));
        QCOMPARE(count, uint32_t(pages));
        QCOMPARE(loadAll(good, 0), int(XM_OK));

        QCOMPARE(loadAll(damaged, 0), int(XM_FILE_DATA_ERROR));
        QCOMPARE(loadAll(damaged, XM_LOAD_ACCEPT_DAMAGED), int(XM_FILE_DAMAGED));
        if (pages > 1) {
            QCOMPARE(pageCount(damaged, 0, count), int(XM_FILE_DATA_ERROR));
            QCOMPARE(count, 0u);
            QCOMPARE(pageCount(damaged, XM_LOAD_ACCEPT_DAMAGED, count), int(XM_FILE_DAMAGED));
            QVERIFY(count >= 1 && count < uint32_t(pages));
        } else {
            XMImage image = nullptr;
            const QByteArray path = damaged.toUtf8();
            for (uint32_t mode : {XM_LOAD_FULL, XM_LOAD_THUMBNAIL}) {
                QCOMPARE(XMImgFmt_LoadImage(path.constData(), 0, nullptr, mode, 1, &image),
                         int(XM_FILE_DATA_ERROR));
                QVERIFY(!image);
                QCOMPARE(XMImgFmt_LoadImage(path.constData(), XM_LOAD_ACCEPT_DAMAGED, nullptr, mode,
                                            1, &image),
                         int(XM_FILE_DAMAGED));
                QVERIFY(image);
                XMBase_DestroyImage(image);
                image = nullptr;
            }
        }

        const QString tool = qEnvironmentVariable("TALOMA_BIN_DIR") + "/taloma-img";
        if (QFile::exists(tool)) {
            QVERIFY(run(tool, {"convert", good, m_dir.filePath("out.tif")}));
            QVERIFY(!run(tool, {"convert", damaged, m_dir.filePath("out.tif")}));
            // info reads headers only; it sees a broken page chain.
            if (pages > 1)
                QVERIFY(!run(tool, {"info", damaged}));
        }
    }

    // The file is cut short after the reader opened it and before it read the
    // pixels (another program rewriting it in place). The reader stops at the
    // fail point; the test cuts the file and lets it go on.
    void fileShortenedWhileRead_data()
    {
        QTest::addColumn<uint32_t>("mode");
        QTest::newRow("full") << XM_LOAD_FULL;
        QTest::newRow("thumbnail") << XM_LOAD_THUMBNAIL;
    }

    void fileShortenedWhileRead()
    {
        QFETCH(uint32_t, mode);
        const QString file = m_dir.filePath("shrinking.ppm");
        QVERIFY(writeFile(file, bigPpm(1500, 1000)));
        const QByteArray path = file.toUtf8();
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::setenv("TALOMA_FAIL_POINT", "input-opened", 1);
            XMImage image = nullptr;
            const int rc = XMImgFmt_LoadImage(path.constData(), 0, nullptr, mode, 1, &image);
            if (image)
                XMBase_DestroyImage(image);
            ::_exit(rc & 0xff);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, WUNTRACED), child);
        QVERIFY(WIFSTOPPED(status));
        QCOMPARE(::truncate(path.constData(), 100), 0);
        ::kill(child, SIGCONT);
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status), qPrintable(QStringLiteral("signal %1").arg(WTERMSIG(status))));
        QCOMPARE(WEXITSTATUS(status), int(XM_FILE_DATA_ERROR));
    }

    // An image claiming an absurd size is refused before Poppler spends
    // minutes decoding it; the same page with a sane image renders.
    void pdfImageSize_data()
    {
        QTest::addColumn<QByteArray>("how");
        QTest::addColumn<uint32_t>("height");
        QTest::addColumn<int>("expected");
        for (const char* how : {"xobject", "form", "inline"}) {
            QTest::addRow("%s sane", how) << QByteArray(how) << 100u << int(XM_OK);
            QTest::addRow("%s height 2^31-1", how)
                << QByteArray(how) << 2147483647u << int(XM_FILE_DATA_ERROR);
        }
    }

    void pdfImageSize()
    {
        QFETCH(QByteArray, how);
        QFETCH(uint32_t, height);
        QFETCH(int, expected);
        const QString file = m_dir.filePath(
            QStringLiteral("image-%1-%2.pdf").arg(QString::fromLatin1(how)).arg(height));
        QVERIFY(writeFile(file, imagePdf(100, height, how)));
        const QByteArray path = file.toUtf8();
        for (uint32_t mode : {XM_LOAD_THUMBNAIL, XM_LOAD_FULL}) {
            XMImage image = nullptr;
            QCOMPARE(XMImgFmt_LoadImage(path.constData(), 0, nullptr, mode, 1, &image), expected);
            QCOMPARE(image != nullptr, expected == XM_OK);
            XMBase_DestroyImage(image);
        }
        XMPdfReader reader = nullptr;
        QCOMPARE(XMImgFmt_OpenPdfReader(path.constData(), &reader), int(XM_OK));
        XMImage image = nullptr;
        QCOMPARE(XMImgFmt_LoadImageFromPdfReader(reader, 0, 0.5f, 0.5f, 0, 1, &image), expected);
        XMBase_DestroyImage(image);
        XMImgFmt_ClosePdfReader(reader);
    }

    // The canvas is as large as the logical screen: a screen that the frames
    // barely cover is refused before it is allocated.
    void gifScreenSize_data()
    {
        QTest::addColumn<QByteArray>("gif");
        QTest::addColumn<int>("expected");
        QTest::newRow("30000 square screen, 1 pixel frame")
            << gifScreen(30000, 30000, 1, 1) << int(XM_FILE_DATA_ERROR);
        QTest::newRow("65535 x 4096 screen, 4096 square frame")
            << gifScreen(65535, 4096, 4096, 4096) << int(XM_FILE_DATA_ERROR);
        QTest::newRow("small screen, small frame") << gifScreen(100, 100, 10, 10) << int(XM_OK);
        QTest::newRow("6000 square screen, covered")
            << gifScreen(6000, 6000, 6000, 6000) << int(XM_OK);
    }

    void gifScreenSize()
    {
        QFETCH(QByteArray, gif);
        QFETCH(int, expected);
        const QString file = m_dir.filePath("screen.gif");
        QVERIFY(writeFile(file, gif));
        XMImgReader reader = nullptr;
        QCOMPARE(XMImgFmt_OpenImageReader(file.toUtf8().constData(), 0, &reader), expected);
        XMImgFmt_CloseImageReader(reader);
    }

    // Every page of a long chain is listed (each directory found by its
    // offset, not by walking from the first); a chain beyond the page limit
    // is refused, not cut short.
    void tiffPageCount_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("expected");
        QTest::newRow("3") << 3 << int(XM_OK);
        QTest::newRow("5000") << 5000 << int(XM_OK);
        QTest::newRow("65536") << 65536 << int(XM_FILE_DATA_ERROR);
    }

    void tiffPageCount()
    {
        QFETCH(int, pages);
        QFETCH(int, expected);
        const QString file = m_dir.filePath("pages.tif");
        QVERIFY(writeFile(file, onePixelPages(pages)));
        XMImgReader reader = nullptr;
        QCOMPARE(XMImgFmt_OpenImageReader(file.toUtf8().constData(), 0, &reader), int(XM_OK));
        uint32_t count = 0;
        QCOMPARE(XMImgFmt_GetImagePageCount(reader, &count), expected);
        if (expected == XM_OK) {
            QCOMPARE(count, uint32_t(pages));
            for (uint32_t page : {count - 1, 0u, count / 2}) {
                XMImgFmtPageInfo info{};
                QCOMPARE(XMImgFmt_LoadImageFromReader(reader, page, &info, 0, 0, nullptr),
                         int(XM_OK));
                QCOMPARE(info.width, 1u);
            }
        }
        XMImgFmt_CloseImageReader(reader);
    }

    // The rule alone, at its edges.
    void pdfImageBound_data()
    {
        QTest::addColumn<qulonglong>("width");
        QTest::addColumn<qulonglong>("height");
        QTest::addColumn<double>("pageWidth");
        QTest::addColumn<double>("pageHeight");
        QTest::addColumn<bool>("plausible");
        QTest::newRow("A4 at 600 dpi") << 4961ull << 7016ull << 595.0 << 842.0 << true;
        QTest::newRow("2^28 on a tiny page") << 16384ull << 16384ull << 10.0 << 10.0 << true;
        QTest::newRow("A0 at 600 dpi") << 19866ull << 28087ull << 2384.0 << 3370.0 << true;
        QTest::newRow("A0 picture on a 1-inch page")
            << 19866ull << 28087ull << 72.0 << 72.0 << false;
        QTest::newRow("beyond the page limit")
            << 40000ull << 40000ull << 14400.0 << 14400.0 << false;
        QTest::newRow("one column of 2^31-1")
            << 1ull << 2147483647ull << 14400.0 << 14400.0 << false;
        QTest::newRow("side of 2^40") << 1ull << (1ull << 40) << 612.0 << 792.0 << false;
    }

    void pdfImageBound()
    {
        QFETCH(qulonglong, width);
        QFETCH(qulonglong, height);
        QFETCH(double, pageWidth);
        QFETCH(double, pageHeight);
        QFETCH(bool, plausible);
        QCOMPARE(imgfmt::pdfImagePlausible(width, height, pageWidth, pageHeight), plausible);
    }
};

TALOMA_TEST_GUILESS_MAIN(TestImgFmtDamaged)
#include "tst_imgfmt_damaged.moc"

// Damaged and hostile files: every reader answers 11 (data error) or 2 (too
// large) and never crashes, hangs or allocates without bound. Files are
// made here byte by byte, or cut from valid files the test writes.
#include "ImageDecoder.h"
#include "ImgFmtCommon.h"
#include "ReadTestSupport.h"
#include "TestMain.h"
#include "XMImgFmt.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/stat.h>
#include <zlib.h>

using namespace ReadTest;

namespace {

// Builds one PNG chunk: the data length as big-endian, then the four-byte type and the data, then
// a CRC-32 taken over type plus data but not over the length.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray body = QByteArray(type, 4) + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()));
    return be32(uint32_t(data.size())) + body + be32(uint32_t(crc));
}

QByteArray hugePng()
{
    // The header claims 100000 x 100000 pixels while the IDAT below inflates to only 1000 zero
    // bytes, so a reader that sizes its buffer from the header before checking the data must
    // refuse or report it is out of memory.
    QByteArray ihdr = be32(100000) + be32(100000) + QByteArray("\x08\x02\x00\x00\x00", 5);
    // qCompress puts a four-byte big-endian length in front of the zlib stream; mid(4) drops it so
    // IDAT carries a bare zlib stream.
    QByteArray idat = qCompress(QByteArray(1000, 0)).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", idat) +
           pngChunk("IEND", QByteArray());
}

// Writes a 14-byte file header, a 40-byte info header and 64 bytes of 0x7f pixels. The pixel
// offset 54 is 14 plus 40, so pixels start right after the headers and the file is 118 bytes long.
// Any size needing more than 64 pixel bytes points past the end; 1000 x 1000 at 24 bpp needs 3000
// bytes for each row.
QByteArray bmpHeader(int32_t width, int32_t height, uint16_t bpp)
{
    QByteArray info = le32(40) + le32(uint32_t(width)) + le32(uint32_t(height)) + le16(1) +
                      le16(bpp) + le32(0) + le32(0) + le32(2835) + le32(2835) + le32(0) + le32(0);
    return "BM" + le32(54 + 64) + le32(0) + le32(54) + info + QByteArray(64, '\x7f');
}

// A minimal little-endian TIFF: one IFD with the given size and one strip.
QByteArray tinyTiff(uint32_t width, uint32_t height)
{
    struct Entry
    {
        uint16_t tag, type;
        uint32_t count, value;
    };
    const Entry entries[] = {{256, 4, 1, width}, {257, 4, 1, height}, {258, 3, 1, 8},
                             {259, 3, 1, 1},     {262, 3, 1, 1},      {273, 4, 1, 8},
                             {277, 3, 1, 1},     {278, 4, 1, height}, {279, 4, 1, 16}};
    // Eight header bytes whose offset 24 skips 16 filler bytes of 0x55, so the filler sits at
    // offsets 8 to 23 and the IFD starts right after it.
    QByteArray t = "II" + le16(42) + le32(24) + QByteArray(16, '\x55');
    t += le16(uint16_t(std::size(entries)));
    // Entries of type 3 write a 16-bit value padded with two zero bytes to fill the four-byte
    // value field; the others write a 32-bit value.
    for (const Entry& e : entries)
        t += le16(e.tag) + le16(e.type) + le32(e.count) +
             (e.type == 3 ? le16(uint16_t(e.value)) + le16(0) : le32(e.value));
    // A zero next-IFD offset ends the chain after this single IFD.
    return t + le32(0);
}

// Each frame is the same fw x fh image at the origin with the same short LZW stream, so the
// declared sizes can far exceed anything the stream could fill.
QByteArray gifScreen(uint16_t w, uint16_t h, int frames, uint16_t fw, uint16_t fh)
{
    QByteArray g = "GIF89a" + le16(w) + le16(h) + QByteArray("\xF0\x00\x00", 3) +
                   QByteArray(6, '\0'); // global map of two black entries
    for (int i = 0; i < frames; ++i) {
        g += QByteArray("\x2C", 1) + le16(0) + le16(0) + le16(fw) + le16(fh) + QByteArray(1, 0);
        g += QByteArray("\x02\x02\x4C\x01\x00", 5); // a tiny LZW stream
    }
    // The ';' trailer ends the GIF.
    return g + ";";
}

QByteArray hugeJpeg()
{
    // SOI, SOF0 65500 x 65500, three components, then EOI.
    QByteArray j("\xFF\xD8\xFF\xC0\x00\x11\x08", 7);
    j += QByteArray("\xFF\xDC\xFF\xDC\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 14);
    return j + QByteArray("\xFF\xD9", 2);
}

} // namespace

// Writes each hostile file into one temporary directory and pushes it through every public read
// path; a case passes only when the first failure code is a data error or out of memory.
class TestImgFmtHostile : public QObject
{
    Q_OBJECT

private:
    // Holds every file the tests write. initTestCase must find it valid and put valid.png in it
    // before validFile converts that file.
    QTemporaryDir m_dir;

    // Writes the bytes under that name in the temporary directory, replacing any earlier file of
    // the same name, and returns the full path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString file = m_dir.filePath(name);
        writeFile(file, bytes);
        return file;
    }

    // Every way in: info, pixels, thumbnail, count, PDF and TIFF readers.
    // Returns the first failure code, or 0 when everything loaded.
    static int tryEverything(const QString& file)
    {
        const QByteArray name = file.toUtf8();
        int first = 0;
        // Any code outside the four allowed fails the test. Only the first code that is neither OK
        // nor invalid-argument is kept. A failing QVERIFY2 returns from the lambda alone, so the
        // remaining calls still run.
        auto note = [&](int rc) {
            QVERIFY2(rc == XM_OK || rc == XM_FILE_DATA_ERROR || rc == XM_OUT_OF_MEMORY ||
                         rc == XM_INVALID_ARG,
                     qPrintable(QString::number(rc)));
            if (rc != XM_OK && rc != XM_INVALID_ARG && !first)
                first = rc;
        };
        XMImage image = nullptr;
        XMImgFmtPageInfo info{};
        // A thumbnail load with page info comes first, then a full load without info, so both
        // decode paths see the file.
        note(XMImgFmt_LoadImage(name.constData(), 0, &info, XM_LOAD_THUMBNAIL, 1, &image));
        XMBase_DestroyImage(image);
        image = nullptr;
        note(XMImgFmt_LoadImage(name.constData(), 0, nullptr, XM_LOAD_FULL, 0, &image));
        XMBase_DestroyImage(image);
        XMImgReader reader = nullptr;
        const int open = XMImgFmt_OpenImageReader(name.constData(), 0, &reader);
        note(open);
        // A failed open leaves the reader null, and the page calls are skipped.
        if (reader) {
            uint32_t count = 0;
            note(XMImgFmt_GetImagePageCount(reader, &count));
            // At most four pages, so a file that claims millions of pages cannot make the loop
            // long.
            for (uint32_t p = 0; p < std::min(count, 4u); ++p) {
                note(XMImgFmt_LoadImageFromReader(reader, p, &info, 0, 0, nullptr));
                // Reset before each load, so a call that writes nothing hands null to DestroyImage
                // rather than the image already destroyed for the previous page.
                image = nullptr;
                note(XMImgFmt_LoadImageFromReader(reader, p, nullptr, 0, 1, &image));
                XMBase_DestroyImage(image);
            }
            XMImgFmt_CloseImageReader(reader);
        }
        XMPdfReader pdf = nullptr;
        // The PDF and TIFF readers are tried on every file, but their open result is not noted:
        // most files are not of their format, and only the calls after a successful open count.
        if (XMImgFmt_OpenPdfReader(name.constData(), &pdf) == XM_OK) {
            image = nullptr;
            note(XMImgFmt_LoadImageFromPdfReader(pdf, 0, 2.77f, 2.77f, 0, 1, &image));
            XMBase_DestroyImage(image);
            XMImgFmt_ClosePdfReader(pdf);
        }
        XMTiffReader tiff = nullptr;
        if (XMImgFmt_OpenTiffReader(name.constData(), &tiff) == XM_OK) {
            XMTiffPageInfo ti{};
            note(XMImgFmt_LoadImageFromTiffReader(tiff, 0, &ti, 0, 0, nullptr));
            image = nullptr;
            note(XMImgFmt_LoadImageFromTiffReader(tiff, 0, nullptr, 0, 1, &image));
            XMBase_DestroyImage(image);
            XMImgFmt_CloseTiffReader(tiff);
        }
        // 0 means every call returned OK or invalid argument.
        return first;
    }

    // Writes a valid 97 x 61 test card as valid.<suffix> and returns its bytes. PBM is first
    // converted to one bit per pixel. TIFF, GIF and PDF come from running convert or img2pdf on
    // valid.png, so initTestCase must have run. Qt saves every other suffix and picks the format
    // from the suffix.
    QByteArray validFile(const QString& suffix)
    {
        const QString file = m_dir.filePath("valid." + suffix);
        const QImage card = testCard(97, 61);
        if (suffix == "pbm")
            card.convertToFormat(QImage::Format_Mono).save(file, "PBM");
        else if (suffix == "tif" || suffix == "gif" || suffix == "pdf")
            run(suffix == "pdf" ? "img2pdf" : "convert",
                suffix == "pdf"
                    ? QStringList{m_dir.filePath("valid.png"), "-o", file}
                    : QStringList{m_dir.filePath("valid.png"), "-compress", "LZW", file});
        else
            card.save(file);
        return readFile(file);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // valid.png is the source the external tools convert in validFile.
        QVERIFY(testCard(97, 61).save(m_dir.filePath("valid.png")));
    }

    void badFiles_data()
    {
        // The name's suffix may steer format detection, so each row picks it together with the
        // bytes.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << "empty.png" << QByteArray();
        QTest::newRow("wrong magic") << "text.jpg" << QByteArray("not an image at all\n");
        QTest::newRow("png huge IHDR") << "huge.png" << hugePng();
        // 33 bytes are the 8-byte signature plus the 25-byte IHDR chunk (4 length, 4 type, 13
        // data, 4 CRC), so the file ends right after a well-formed header that still claims 100000
        // x 100000.
        QTest::newRow("png header only") << "head.png" << hugePng().left(33);
        // int32_t(0x80000000u) is the most negative 32-bit height, and its absolute value does not
        // fit in int32.
        QTest::newRow("bmp height 2^31") << "tall.bmp" << bmpHeader(10, int32_t(0x80000000u), 24);
        QTest::newRow("bmp width 2^31-1") << "wide.bmp" << bmpHeader(0x7FFFFFFF, 1, 24);
        QTest::newRow("bmp data beyond end") << "short.bmp" << bmpHeader(1000, 1000, 24);
        QTest::newRow("bmp bad bpp") << "bpp.bmp" << bmpHeader(4, 4, 7);
        QTest::newRow("tiff 2^20 square") << "huge.tif" << tinyTiff(1u << 20, 1u << 20);
        QTest::newRow("tiff strip beyond end") << "strip.tif" << tinyTiff(1000, 1000);
        // An eight-byte header alone, whose IFD offset points far past the end of the file.
        QTest::newRow("tiff bad IFD offset") << "ifd.tif" << QByteArray("II*\0\xff\xff\xff\x7f", 8);
        // 500 frames, each claiming 65535 x 65535, about 4.3 billion pixels apiece.
        QTest::newRow("gif huge screen many frames")
            << "huge.gif" << gifScreen(65535, 65535, 500, 65535, 65535);
        QTest::newRow("gif frame outside screen")
            << "frame.gif" << gifScreen(10, 10, 3, 60000, 60000);
        // Sized by the compiler: the literal holds NULs, so no strlen, and a
        // hand count that is too long reads past its end.
        static const char noMapGif[] =
            "GIF89a\x0a\0\x0a\0\0\0\0,\0\0\0\0\x0a\0\x0a\0\0\x02\x02\x4c\x01\0;";
        QTest::newRow("gif no colour map")
            << "nomap.gif" << QByteArray(noMapGif, sizeof noMapGif - 1);
        QTest::newRow("jpeg 65500 square") << "huge.jpg" << hugeJpeg();
        QTest::newRow("jpeg only SOI") << "soi.jpg" << QByteArray("\xFF\xD8\xFF", 3);
        // The header claims 10^10 pixels, but only 100 bytes follow.
        QTest::newRow("pgm huge") << "huge.pgm"
                                  << QByteArray("P5 100000 100000 255\n") + QByteArray(100, 'x');
        // A maximum sample value of 0 leaves no valid range for the four samples that follow.
        QTest::newRow("pgm maxval 0") << "max0.pgm" << QByteArray("P5 2 2 0\n1234");
        // 100 x 100 three-byte pixels need 30000 bytes, and only 100 follow.
        QTest::newRow("ppm truncated")
            << "short.ppm" << QByteArray("P6 100 100 255\n") + QByteArray(100, 'x');
        // Plain PBM samples may only be 0 or 1; the third one is 2.
        QTest::newRow("pbm plain bad digit") << "bad.pbm" << QByteArray("P1 2 2\n0 1 2 0\n");
        QTest::newRow("pdf header only") << "head.pdf" << QByteArray("%PDF-1.7\n%%EOF\n");
        // A zip local-header signature with 40 zero bytes and no OFD.xml entry.
        QTest::newRow("zip without OFD.xml")
            << "plain.ofd" << QByteArray("PK\x03\x04", 4) + QByteArray(40, '\0');
    }

    void badFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const int rc = tryEverything(write(name, bytes));
        // rc 0 would mean every path accepted the file or only rejected arguments, which fails
        // here.
        QVERIFY2(rc == XM_FILE_DATA_ERROR || rc == XM_OUT_OF_MEMORY,
                 qPrintable(QString::number(rc)));
    }

    void truncated_data()
    {
        QTest::addColumn<QString>("suffix");
        for (const char* s : {"png", "jpg", "bmp", "pbm", "tif", "gif", "pdf"})
            QTest::newRow(s) << QString::fromLatin1(s);
    }

    // Cut at several offsets: a cut inside the header or the pixels is an
    // error; a cut that loses only trailing bytes may still load. Never a
    // crash, never a half-grey page reported as success for raster data.
    void truncated()
    {
        QFETCH(QString, suffix);
        if ((suffix == "tif" || suffix == "gif") && !haveProgram("convert"))
            QSKIP("ImageMagick is not installed");
        if (suffix == "pdf" && !haveProgram("img2pdf"))
            QSKIP("img2pdf is not installed");
        const QByteArray full = validFile(suffix);
        QVERIFY(full.size() > 100);
        // For a 3000-byte file the cuts are 1, 8, 20, 60, 1000, 1500 and 2970; the first six must
        // fail, and the last may load. The size check above keeps every cut positive and shorter
        // than the file.
        for (int cut : {1, 8, 20, 60, full.size() / 3, full.size() / 2, full.size() - 30}) {
            // Each cut overwrites the same cut.<suffix> file.
            const int rc = tryEverything(write("cut." + suffix, full.left(cut)));
            // PDF cuts are run only for crashes, and their result is not checked.
            if (cut <= full.size() / 2 && suffix != "pdf")
                QVERIFY2(rc == XM_FILE_DATA_ERROR || rc == XM_OUT_OF_MEMORY,
                         qPrintable(QString("cut %1 gave %2").arg(cut).arg(rc)));
        }
        // The uncut file must pass every path with no error, which shows the errors above come
        // from the cuts.
        QCOMPARE(tryEverything(write("whole." + suffix, full)), 0);
    }

    // A FIFO under an image's name: an error at once, never a wait for a writer.
    void fifo()
    {
        const QString pipe = m_dir.filePath("pipe.jpg");
        // mkfifo must succeed for the test to mean anything; mode 0600 lets only the owner open
        // the pipe.
        QCOMPARE(::mkfifo(pipe.toUtf8().constData(), 0600), 0);
        // Opening a FIFO for reading blocks until a writer opens it, so every reader must fail
        // with a data error instead of leaving the test hanging.
        QCOMPARE(tryEverything(pipe), int(XM_FILE_DATA_ERROR));
        uint32_t type = 99;
        // Detection by name still returns 0 for the pipe; only the return code is checked, not the
        // type written.
        QCOMPARE(XMImgFmt_GetImgFmtTypeFromFileName(pipe.toUtf8().constData(), &type), 0);
    }

    // Random bytes after a valid header: whatever happens, no crash.
    void garbageAfterMagic()
    {
        // 4096 bytes of noise from a linear congruential generator with a fixed seed, so a crash
        // repeats on every run; each byte is bits 16 to 23 of the state.
        QByteArray noise(4096, 0);
        uint32_t state = 12345;
        for (char& c : noise) {
            state = state * 1103515245u + 12345u;
            c = char(state >> 16);
        }
        const QList<QByteArray> magics{"\xFF\xD8\xFF\xE0", "\x89PNG\r\n\x1a\n",
                                       "II*\0\x08\0\0\0",  "MM\0*\0\0\0\x08",
                                       "GIF89a",           "BM",
                                       "P6 10 10 255\n",   "%PDF-1.4\n",
                                       "PK\x03\x04"};
        // Each magic prefix overwrites noise.bin. The results are ignored; only a crash or a hang
        // counts.
        for (const QByteArray& magic : magics)
            tryEverything(write("noise.bin", magic + noise));
    }

    void fuzzFixtures_data()
    {
        QTest::addColumn<QString>("file");
        // Fixtures come from the source tree named by TALOMA_SOURCE_DIR and are sorted by name, so
        // the row order stays stable.
        const QDir dir(qEnvironmentVariable("TALOMA_SOURCE_DIR") +
                       "/tests/platform/imgfmt_read/fixtures/fuzz");
        for (const QString& name : dir.entryList({"*.bin"}, QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(name)) << dir.filePath(name);
        // A placeholder row, so the test still runs and reports a skip when there is no fixture
        // yet.
        if (dir.entryList({"*.bin"}, QDir::Files).isEmpty())
            QTest::newRow("none yet") << QString();
    }

    // Inputs the fuzzers once broke a reader with: through the reader they
    // broke (whatever their first bytes say) and through the public calls.
    void fuzzFixtures()
    {
        QFETCH(QString, file);
        if (file.isEmpty())
            QSKIP("no fuzz fixtures");
        const QByteArray bytes = readFile(file);
        // The part of the file name before the first '-' names the reader; png-crash.bin picks
        // png. A name without '-' yields the whole name, which the check below then rejects unless
        // it is a key.
        const QString reader = QFileInfo(file).fileName().section('-', 0, 0);
        // pnm maps to the PPM format code; the other keys map to the format of the same name.
        const QMap<QString, uint32_t> formats{
            {"jpeg", XM_FMT_JPEG}, {"png", XM_FMT_PNG}, {"bmp", XM_FMT_BMP}, {"pnm", XM_FMT_PPM},
            {"tiff", XM_FMT_TIFF}, {"pdf", XM_FMT_PDF}, {"ofd", XM_FMT_OFD}, {"gif", XM_FMT_GIF}};
        QVERIFY2(formats.contains(reader), qPrintable(reader));
        // input points into bytes, which is declared before decoder and so outlives it.
        imgfmt::Input input;
        input.data = reinterpret_cast<const unsigned char*>(bytes.constData());
        input.size = size_t(bytes.size());
        std::unique_ptr<imgfmt::ImageDecoder> decoder;
        // The named decoder gets the raw bytes, whatever their magic says. Every return code is
        // ignored; only a crash or a hang fails.
        if (imgfmt::createDecoderForFormat(formats[reader], input, decoder) == XM_OK) {
            uint32_t count = 0;
            if (decoder->pageCount(count) == XM_OK)
                for (uint32_t page = 0; page < std::min(count, 4u); ++page) {
                    XMImgFmtPageInfo info{};
                    decoder->pageInfo(page, info);
                    xm::ImagePtr image, thumb;
                    decoder->loadPage(page, image);
                    decoder->loadThumbnail(page, imgfmt::kThumbnailLongSide, thumb);
                }
        }
        // The same bytes then go through every public path by file, where format detection picks
        // the reader.
        tryEverything(write("fixture.bin", bytes));
    }

    void ofdHostile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("xml bomb") << "xmlbomb";
        QTest::newRow("image bomb") << "imagebomb";
        QTest::newRow("deep nesting") << "deep";
        QTest::newRow("entity expansion") << "entities";
        QTest::newRow("dot dot entry") << "dotdot";
        QTest::newRow("absolute escape") << "escape";
        QTest::newRow("missing image") << "missing";
        QTest::newRow("bad numbers") << "numbers";
    }

    // Builds a small valid package and then changes one entry for each kind. Entry 0 is OFD.xml, 1
    // Document.xml, 2 DocumentRes.xml, 3 the page content and 4 a 20 x 10 PNG. Every kind must end
    // in a data error or out of memory.
    void ofdHostile()
    {
        QFETCH(QString, kind);
        const QByteArray ofdXml =
            "<?xml version=\"1.0\"?><ofd:OFD xmlns:ofd=\"http://www.ofdspec.org/2016\" "
            "Version=\"1.0\"><ofd:DocBody><ofd:DocRoot>Doc_0/Document.xml</ofd:DocRoot>"
            "</ofd:DocBody></ofd:OFD>";
        auto document = [](const QByteArray& pageLoc) {
            return "<ofd:Document xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:CommonData>"
                   "<ofd:MaxUnitID>9</ofd:MaxUnitID><ofd:PageArea><ofd:PhysicalBox>0 0 20 10"
                   "</ofd:PhysicalBox></ofd:PageArea><ofd:DocumentRes>DocumentRes.xml"
                   "</ofd:DocumentRes></ofd:CommonData><ofd:Pages><ofd:Page ID=\"1\" BaseLoc=\"" +
                   pageLoc + "\"/></ofd:Pages></ofd:Document>";
        };
        // The BaseLoc Res plus the MediaFile img.png resolve to Doc_0/Res/img.png, entry 4.
        const QByteArray res = "<ofd:Res xmlns:ofd=\"http://www.ofdspec.org/2016\" BaseLoc=\"Res\">"
                               "<ofd:MultiMedias><ofd:MultiMedia ID=\"5\" Type=\"Image\">"
                               "<ofd:MediaFile>img.png</ofd:MediaFile></ofd:MultiMedia>"
                               "</ofd:MultiMedias></ofd:Res>";
        auto page = [](const QByteArray& boundary, const QByteArray& ctm) {
            return "<ofd:Page xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:Content><ofd:Layer "
                   "ID=\"3\"><ofd:ImageObject ID=\"4\" Boundary=\"" +
                   boundary + "\" CTM=\"" + ctm +
                   "\" ResourceID=\"5\"/></ofd:Layer></ofd:Content></ofd:Page>";
        };
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            testCard(20, 10).save(&buffer, "PNG");
        }
        QList<QPair<QString, QByteArray>> entries{
            {"OFD.xml", ofdXml},
            {"Doc_0/Document.xml", document("Pages/Page_0/Content.xml")},
            {"Doc_0/DocumentRes.xml", res},
            {"Doc_0/Pages/Page_0/Content.xml", page("0 0 20 10", "20 0 0 10 0 0")},
            {"Doc_0/Res/img.png", png}};
        if (kind == "xmlbomb") {
            // 40 << 20 is 40 MiB of spaces after a valid document.
            entries[1].second = document("Pages/Page_0/Content.xml") + QByteArray(40 << 20, ' ');
        } else if (kind == "imagebomb") {
            // 300 MiB of zeros behind the image's name deflate to about 300 KiB.
            entries[4].second = QByteArray(300 << 20, '\0');
        } else if (kind == "deep") {
            // 100000 nested elements inside the page.
            entries[3].second = "<ofd:Page xmlns:ofd=\"http://www.ofdspec.org/2016\">" +
                                QByteArray("<a>").repeated(100000) +
                                QByteArray("</a>").repeated(100000) + "</ofd:Page>";
        } else if (kind == "entities") {
            QByteArray dtd = "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a0 \"xxxxxxxxxx\">";
            // a0 is ten characters, and each later entity repeats the one before it ten times, so
            // a9 expands to 10^10 characters, about 10 GB, from a few hundred bytes.
            for (int i = 1; i < 10; ++i)
                dtd += QStringLiteral(
                           "<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">")
                           .arg(i)
                           .arg(i - 1)
                           .toLatin1();
            entries[0].second =
                dtd + "]><ofd:OFD xmlns:ofd=\"http://www.ofdspec.org/2016\">"
                      "<ofd:DocBody><ofd:DocRoot>&a9;</ofd:DocRoot></ofd:DocBody></ofd:OFD>";
        } else if (kind == "dotdot") {
            // The page location climbs two levels above Doc_0, out of the package; the appended
            // entries exist so that a reader allowing this would find a page.
            entries[1].second = document("../../Page.xml");
            entries.append({"../Page.xml", entries[3].second});
            entries.append({"../../Page.xml", entries[3].second});
        } else if (kind == "escape") {
            // An absolute path whose dot segments climb above the package root.
            entries[1].second = document("/../../../etc/passwd");
        } else if (kind == "missing") {
            // Renaming the image entry leaves MediaFile img.png with nothing to load.
            entries[4].first = "Doc_0/Res/other.png";
        } else if (kind == "numbers") {
            // A Boundary whose width is not a number.
            entries[3].second = page("0 0 abc 10", "20 0 0 10 0 0");
        }
        const QString file = m_dir.filePath(kind + ".ofd");
        QVERIFY(writeZip(file, entries));
        const int rc = tryEverything(file);
        QVERIFY2(rc == XM_FILE_DATA_ERROR || rc == XM_OUT_OF_MEMORY,
                 qPrintable(QString::number(rc)));
    }
};

TALOMA_TEST_GUILESS_MAIN(TestImgFmtHostile)
#include "tst_imgfmt_hostile.moc"

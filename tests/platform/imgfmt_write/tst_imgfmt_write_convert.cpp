// taloma-img convert: pages of several inputs into one file, checked with
// the peers; failures give one line and a non-zero exit status.
#include "Peers.h"
#include "TestMain.h"
#include "WriteFixtures.h"
#include "XMImgFmt.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestImgFmtWriteConvert : public QObject
{
    Q_OBJECT

private:
    // Holds every input and output of the run; QTemporaryDir removes it when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    QString m_tool;
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Runs the tool with "convert" put before args. If the process does not finish within 120 s,
    // the default-constructed Result comes back with nothing captured.
    Peers::Result convert(const QStringList& args)
    {
        QProcess process;
        process.start(m_tool, QStringList{"convert"} + args);
        Peers::Result result;
        if (!process.waitForFinished(120000))
            return result;
        result.exitCode = process.exitCode();
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // With TALOMA_BIN_DIR unset the path becomes "/taloma-img", and the check below fails
        // printing that path.
        m_tool = qEnvironmentVariable("TALOMA_BIN_DIR") + "/taloma-img";
        QVERIFY2(QFile::exists(m_tool), qPrintable(m_tool));
        // Inputs: a two-page TIFF (1-bit and grey) and a colour PNG.
        xm::ImagePtr bw = WriteFixtures::page(1, 200, 300, 150, 1);
        xm::ImagePtr grey = WriteFixtures::smoothPage(2, 180, 120);
        xm::ImagePtr colour = WriteFixtures::smoothPage(4, 240, 160);
        XMBase_SetImageDpi(colour.get(), 100, 100);
        XMImgWriter writer = nullptr;
        QCOMPARE(XMImgFmt_OpenImageWriter(path("two.tif").toUtf8().constData(), 0, &writer),
                 int(XM_OK));
        QCOMPARE(XMImgFmt_SaveImageToWriter(writer, bw.get(), nullptr), int(XM_OK));
        QCOMPARE(XMImgFmt_SaveImageToWriter(writer, grey.get(), nullptr), int(XM_OK));
        QCOMPARE(XMImgFmt_CloseImageWriter(writer), int(XM_OK));
        QCOMPARE(XMImgFmt_SaveImage(colour.get(), 0, nullptr, path("one.png").toUtf8().constData()),
                 int(XM_OK));
    }

    void onePageToOneFile()
    {
        // identify's %Q reports the JPEG quality, so the --jpeg-quality value is checked end to
        // end.
        const Peers::Result r = convert({path("one.png"), path("one.jpg"), "--jpeg-quality", "55"});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(Peers::run("identify", {"-format", "%m %w %h %Q", path("one.jpg")}).out,
                 QByteArray("JPEG 240 160 55"));
    }

    void allPagesIntoOneDocument_data()
    {
        QTest::addColumn<QString>("suffix");
        for (const char* s : {"pdf", "tif", "ofd", "gif"})
            QTest::newRow(s) << QString(s);
    }

    void allPagesIntoOneDocument()
    {
        QFETCH(QString, suffix);
        // A non-ASCII name with a space exercises how the tool handles output paths.
        const QString out = path(QString::fromUtf8("合并 all.") + suffix);
        // Two pages from two.tif and one from one.png make three pages in the output.
        const Peers::Result r = convert({path("two.tif"), path("one.png"), out, "--tiff-bw", "lzw",
                                         "--tiff-color", "jpeg", "--tiff-quality", "70"});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        if (suffix == "pdf") {
            QVERIFY(Peers::run("pdfinfo", {out}).out.contains("Pages:           3\n"));
        } else if (suffix == "tif") {
            const QString report = Peers::run("tiffinfo", {out}).out;
            // Only the 1-bit page takes --tiff-bw, so exactly one directory is LZW, while the grey
            // and colour pages both follow --tiff-color.
            QCOMPARE(report.count("Compression Scheme: LZW"), 1);
            QCOMPARE(report.count("Compression Scheme: JPEG"), 2); // small pages: no preview
        } else if (suffix == "ofd") {
            const QByteArray entries = Peers::run("unzip", {"-Z1", out}).out;
            // OFD pages count from Page_0, so three pages end at Page_2 and a Page_3 entry would
            // mean an extra page.
            QVERIFY(entries.contains("Page_2/Content.xml") && !entries.contains("Page_3/"));
        } else {
            // The canvas is the largest width and height: 240 x 300.
            QCOMPARE(Peers::run("identify", {"-format", "%W %H|", out}).out,
                     QByteArray("240 300|240 300|240 300|"));
        }
    }

    // A page that does not load (a truncated JPEG as the third input) stops
    // the conversion, and the document written before stays as it was.
    void badPageKeepsOldDocument_data()
    {
        QTest::addColumn<QString>("suffix");
        for (const char* s : {"pdf", "tif", "ofd"})
            QTest::newRow(s) << QString(s);
    }

    void badPageKeepsOldDocument()
    {
        QFETCH(QString, suffix);
        // A 400 x 300 page at seed 7, saved as JPEG and then cut to half its byte size, so it
        // cannot be decoded.
        xm::ImagePtr photo = WriteFixtures::page(4, 400, 300, 0, 7);
        const QString cut = path("cut.jpg");
        QCOMPARE(XMImgFmt_SaveImage(photo.get(), 0, nullptr, cut.toUtf8().constData()), int(XM_OK));
        QFile file(cut);
        QVERIFY(file.resize(file.size() / 2));
        const QString out = path("kept." + suffix);
        // The target is replaced with known text that must come through the failed run unchanged.
        QFile::remove(out);
        {
            QFile old(out);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("complete earlier document");
        }
        // The two good inputs come first, so the failure happens after pages have already been
        // accepted.
        const Peers::Result r = convert({path("one.png"), path("one.png"), cut, out});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("cut.jpg: page 1"), r.err.constData());
        QCOMPARE(WriteFixtures::readFile(out), QByteArray("complete earlier document"));
        // Hidden files are listed too, so no .tmp file of any name may remain.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Hidden | QDir::Files).filter(".tmp"),
                 QStringList());
    }

    void failuresSayWhy_data()
    {
        // The rows expect status 2 where arguments are rejected and 1 where an input or the output
        // fails.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing input")
            << QStringList{"no-such.png", "out.png"} << 1 << "no-such.png: File does not exist";
        QTest::newRow("three pages into PNG")
            << QStringList{"two.tif", "one.png", "many.png"} << 2 << "many.png holds one page";
        QTest::newRow("unknown output")
            << QStringList{"one.png", "out.xyz"} << 1 << "out.xyz: Image format processing error";
        QTest::newRow("bad quality")
            << QStringList{"one.png", "o.jpg", "--jpeg-quality", "101"} << 2 << "bad value";
        QTest::newRow("G4 for colour")
            << QStringList{"one.png", "o.tif", "--tiff-color", "g4"} << 2 << "bad value";
        QTest::newRow("no output") << QStringList{"one.png"} << 2 << "at least one input";
    }

    void failuresSayWhy()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        QStringList full;
        for (const QString& arg : args)
            full << (arg.startsWith("--") || arg[0].isDigit() || arg == "g4" ? arg : path(arg));
        const Peers::Result r = convert(full);
        QCOMPARE(r.exitCode, status);
        const QString err = QString::fromUtf8(r.err);
        // Exactly one newline: the failure is reported on a single line.
        QCOMPARE(err.count('\n'), 1);
        QVERIFY2(err.startsWith("taloma-img: ") && err.contains(message), qPrintable(err));
    }
};

TALOMA_TEST_GUILESS_MAIN(TestImgFmtWriteConvert)
#include "tst_imgfmt_write_convert.moc"

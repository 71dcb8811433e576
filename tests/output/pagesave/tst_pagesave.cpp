// Writing the shown page back into its own file: what the file was (TIFF
// compression, resolution) survives, files of foreign compressions still
// save, unknown formats fail plainly, and a full disk or a killed process
// never costs the previous file. Files are judged by libtiff's tiffinfo as
// well as by our own reader.
#include "PageSave.h"
#include "Peers.h"
#include "TestMain.h"
#include "WriteFixtures.h"
#include "XMImgFmt.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray utf8(const QString& path)
{
    // Gives the path in the 8-bit form QFile uses for file names, as the C calls below need.
    return QFile::encodeName(path);
}

// A one-page TIFF as a scanner or another program may have left it.
int writeTiff(const QString& file, XMImage image, uint32_t compression)
{
    uint32_t xDpi = 0, yDpi = 0;
    // The page's own resolution goes into the file.
    XMBase_GetImageDpi(image, &xDpi, &yDpi);
    // Only the compression and the resolution vary between files; the other two fields are the
    // same for every file written here.
    TiffSaveInfo info{compression, 80, 2, float(xDpi), float(yDpi)};
    XMTiffWriter writer = nullptr;
    int rc = XMImgFmt_OpenTiffWriter(utf8(file).constData(), &writer);
    if (rc != XM_OK)
        return rc;
    rc = XMImgFmt_SaveImageToTiffWriter(writer, image, &info);
    const int closed = XMImgFmt_CloseTiffWriter(writer);
    // A failed save is reported in preference to the result of closing, but the writer is closed
    // either way.
    return rc != XM_OK ? rc : closed;
}

xm::ImagePtr pageWithDpi(uint32_t type, uint32_t width, uint32_t height, uint32_t xDpi,
                         uint32_t yDpi, uint32_t seed)
{
    xm::ImagePtr image = Fixtures::makeImage(type, width, height, seed);
    XMBase_SetImageDpi(image.get(), xDpi, yDpi);
    return image;
}

XMTiffPageInfo tiffPage(const QString& file, xm::ImagePtr* pixels = nullptr)
{
    // A file that cannot be opened gives the zero-initialised info, so its width, height and
    // compression read as 0.
    XMTiffPageInfo info{};
    XMTiffReader reader = nullptr;
    if (XMImgFmt_OpenTiffReader(utf8(file).constData(), &reader) != XM_OK)
        return info;
    XMImage image = nullptr;
    // Pixels of page 0 are decoded only when the caller asks for them; otherwise only its page
    // information is read.
    XMImgFmt_LoadImageFromTiffReader(reader, 0, &info, 0, pixels ? 1 : 0,
                                     pixels ? &image : nullptr);
    XMImgFmt_CloseTiffReader(reader);
    // The caller's pointer takes ownership of the decoded image, or is reset to empty when none
    // was loaded.
    if (pixels)
        pixels->reset(image);
    return info;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // On failure, QVERIFY and QCOMPARE return only from this helper; the failure is recorded and
    // the calling test carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Runs rewriteOwnFile in a child process, so that limits and signals stay
// there; returns its result code, or -1 when the child did not report one.
// beforeSave runs in the child first.
template <typename Setup> int rewriteInChild(XMImage image, const QString& file, Setup beforeSave)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // The forked child holds a copy of the parent's memory, so image is valid there. Limits
        // and signal settings made by beforeSave end with the child.
        beforeSave();
        // The result goes back through the pipe as the raw bytes of an int. _exit then ends the
        // child without running the test process's exit handlers and static destructors.
        const int rc = PageSave::rewriteOwnFile(image, file);
        (void)!::write(fds[1], &rc, sizeof rc);
        ::_exit(0);
    }
    ::close(fds[1]);
    int rc = -1;
    // A child that dies before writing, or a failed fork, leaves the read short, and the result is
    // -1.
    if (child < 0 || ::read(fds[0], &rc, sizeof rc) != ssize_t(sizeof rc))
        rc = -1;
    ::close(fds[0]);
    int status = 0;
    // The child is reaped so it is not left behind as a zombie.
    if (child > 0)
        ::waitpid(child, &status, 0);
    return rc;
}

} // namespace

class TestPageSave : public QObject
{
    Q_OBJECT

private slots:
    void compressionOfUnreadableFileIsLzw_data();
    void compressionOfUnreadableFileIsLzw();
    void rewriteKeepsTiffCompressionAndResolution_data();
    void rewriteKeepsTiffCompressionAndResolution();
    void foreignTiffCompressionsStillSave_data();
    void foreignTiffCompressionsStillSave();
    void otherFormatsTakeLibraryDefaults();
    void unknownTypeIsAnError_data();
    void unknownTypeIsAnError();
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
    void killedWriterKeepsOldFile_data();
    void killedWriterKeepsOldFile();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestPageSave::compressionOfUnreadableFileIsLzw_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // Rows without content create no file, and the "folder" row makes a directory under the file's
    // name instead.
    QTest::newRow("missing") << "missing.tif" << QByteArray();
    QTest::newRow("empty") << "empty.tif" << QByteArray("");
    QTest::newRow("garbage") << "garbage.tif" << QByteArray(300, '\x5a');
    QTest::newRow("header only") << "header.tif" << QByteArray("II*\0\x08\0\0\0", 8);
    QTest::newRow("directory past end")
        << "far.tif" << QByteArray("MM\0*\x7f\xff\xff\xf0", 8) + QByteArray(64, '\0');
    QTest::newRow("text under a tiff name") << "notes.tif" << QByteArray("just some notes\n");
    QTest::newRow("folder") << "folder.tif" << QByteArray();
}

void TestPageSave::compressionOfUnreadableFileIsLzw()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString file = path("unreadable/" + name);
    QVERIFY(QDir().mkpath(path("unreadable")));
    if (QTest::currentDataTag() == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(file));
    else if (QTest::currentDataTag() != QLatin1String("missing"))
        writeBytes(file, content);
    // Every unreadable or absent file reports 5, the compression the LZW rows below use.
    QCOMPARE(PageSave::tiffCompressionOf(file), 5u);
}

void TestPageSave::rewriteKeepsTiffCompressionAndResolution_data()
{
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<uint32_t>("compression");
    QTest::addColumn<uint32_t>("xDpi");
    QTest::addColumn<uint32_t>("yDpi");
    QTest::addColumn<QString>("scheme");
    // Each compression value pairs with the scheme name tiffinfo prints: 4 with Group 4, 3 with
    // Group 3, 5 with LZW, 7 with JPEG and 1 with None. Type 1 is used for the 1-bit rows, 2 for
    // grey and 4 for colour.
    QTest::newRow("G4, 1-bit") << 1u << 4u << 300u << 300u << "CCITT Group 4";
    QTest::newRow("G3, 1-bit") << 1u << 3u << 204u << 196u << "CCITT Group 3";
    QTest::newRow("LZW, grey") << 2u << 5u << 200u << 100u << "LZW";
    QTest::newRow("LZW, colour") << 4u << 5u << 150u << 150u << "LZW";
    QTest::newRow("JPEG, colour") << 4u << 7u << 300u << 300u << "JPEG";
    QTest::newRow("JPEG, grey") << 2u << 7u << 240u << 240u << "JPEG";
    QTest::newRow("none, colour") << 4u << 1u << 400u << 600u << "None";
    QTest::newRow("none, 1-bit") << 1u << 1u << 72u << 72u << "None";
}

void TestPageSave::rewriteKeepsTiffCompressionAndResolution()
{
    QFETCH(uint32_t, type);
    QFETCH(uint32_t, compression);
    QFETCH(uint32_t, xDpi);
    QFETCH(uint32_t, yDpi);
    QFETCH(QString, scheme);
    REQUIRE_PEER("tiffinfo");
    const QString file = path(QStringLiteral("keep-%1.tif").arg(QTest::currentDataTag()));
    // The original is 96 x 64 at 100 dpi, so the edit differs from it in both size and resolution.
    xm::ImagePtr original = pageWithDpi(type, 96, 64, 100, 100, 1);
    QCOMPARE(writeTiff(file, original.get(), compression), int(XM_OK));
    // Checks that the file really carries the row's compression before the rewrite.
    QCOMPARE(Peers::tiffinfoField(file, "Compression Scheme"), scheme);

    // The edited page has its own size and resolution; the file's
    // compression is what it keeps.
    xm::ImagePtr edited = pageWithDpi(type, 64, 96, xDpi, yDpi, 2);
    QCOMPARE(PageSave::rewriteOwnFile(edited.get(), file), int(XM_OK));

    QCOMPARE(Peers::tiffinfoField(file, "Compression Scheme"), scheme);
    // tiffinfo prints resolution as "x, y pixels/inch". The new page's resolution is written, not
    // the old file's.
    QCOMPARE(Peers::tiffinfoField(file, "Resolution"),
             QStringLiteral("%1, %2 pixels/inch").arg(xDpi).arg(yDpi));
    xm::ImagePtr read;
    const XMTiffPageInfo info = tiffPage(file, &read);
    QCOMPARE(info.compression, compression);
    // tiffCompressionOf must read back the same value as the reader's page info.
    QCOMPARE(PageSave::tiffCompressionOf(file), compression);
    QCOMPARE(QSize(int(info.width), int(info.height)), QSize(64, 96));
    QCOMPARE(info.xDpi, xDpi);
    QCOMPARE(info.yDpi, yDpi);
    QVERIFY(read);
    // The JPEG rows (7) are lossy, so only the other compressions are compared pixel for pixel.
    if (compression != 7)
        QVERIFY(Fixtures::samePixels(read.get(), edited.get()));
}

// Files written by other programs may use compressions our writer does not
// produce; saving an edit into them must still work, and stay lossless.
void TestPageSave::foreignTiffCompressionsStillSave_data()
{
    QTest::addColumn<QString>("tiffcpOption");
    QTest::addColumn<QString>("schemeAfter");
    // Deflate and PackBits are kept after the rewrite, while zstd and LZMA are replaced by LZW.
    QTest::newRow("deflate") << "zip"
                             << "AdobeDeflate";
    QTest::newRow("packbits") << "packbits"
                              << "PackBits";
    QTest::newRow("zstd") << "zstd"
                          << "LZW";
    QTest::newRow("lzma") << "lzma"
                          << "LZW";
}

void TestPageSave::foreignTiffCompressionsStillSave()
{
    QFETCH(QString, tiffcpOption);
    QFETCH(QString, schemeAfter);
    REQUIRE_PEER("tiffcp");
    REQUIRE_PEER("tiffinfo");
    const QString plain = path("foreign-plain-" + tiffcpOption + ".tif");
    const QString file = path("foreign-" + tiffcpOption + ".tif");
    xm::ImagePtr original = pageWithDpi(4, 80, 60, 300, 300, 3);
    // The plain file is written uncompressed (1, the "None" value above), and tiffcp re-encodes it
    // with the row's compression.
    QCOMPARE(writeTiff(plain, original.get(), 1), int(XM_OK));
    const Peers::Result copied = Peers::run("tiffcp", {"-c", tiffcpOption, plain, file});
    QVERIFY2(copied.exitCode == 0, copied.err.constData());
    xm::ImagePtr check;
    tiffPage(file, &check);
    // When the installed libtiff cannot decode the compression, the row is skipped rather than
    // failed.
    if (!check)
        QSKIP("this libtiff cannot read the compression back");

    xm::ImagePtr edited = pageWithDpi(4, 60, 80, 300, 300, 4);
    QCOMPARE(PageSave::rewriteOwnFile(edited.get(), file), int(XM_OK));
    QCOMPARE(Peers::tiffinfoField(file, "Compression Scheme"), schemeAfter);
    xm::ImagePtr read;
    tiffPage(file, &read);
    QVERIFY(read);
    // Whatever scheme the file ends up with, the edit must read back unchanged.
    QVERIFY(Fixtures::samePixels(read.get(), edited.get()));
}

// Anything but TIFF is written as the image library writes it by default,
// whatever compression the old file had.
void TestPageSave::otherFormatsTakeLibraryDefaults()
{
    const QString file = path("defaults.jpg");
    const QString reference = path("reference.jpg");
    xm::ImagePtr old = WriteFixtures::smoothPage(4, 120, 90);
    // The old file is written through QImage with a setting of its own, and the rewrite must not
    // carry that setting over.
    QVERIFY(!Fixtures::writeQImage(Fixtures::toQImage(old.get()), file, "JPG", 10).isEmpty());
    xm::ImagePtr edited = WriteFixtures::smoothPage(4, 90, 120);
    XMBase_SetImageDpi(edited.get(), 300, 300);
    QCOMPARE(PageSave::rewriteOwnFile(edited.get(), file), int(XM_OK));
    // The reference is the same edited page saved with no options, and the two files must match
    // byte for byte.
    QCOMPARE(XMImgFmt_SaveImage(edited.get(), 0, nullptr, utf8(reference).constData()), int(XM_OK));
    QCOMPARE(WriteFixtures::readFile(file), WriteFixtures::readFile(reference));
}

void TestPageSave::unknownTypeIsAnError_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // Rows without content leave the path absent. "pages/" ends in a separator, so it names no
    // file at all.
    QTest::newRow("missing, unknown suffix") << "page.xyz" << QByteArray();
    QTest::newRow("text file") << "notes.txt" << QByteArray("keep these notes\n");
    QTest::newRow("no suffix") << "README" << QByteArray("read me\n");
    QTest::newRow("folder name") << "pages/" << QByteArray();
}

void TestPageSave::unknownTypeIsAnError()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString dir = path("unknown-" + QString(QTest::currentDataTag()).replace(' ', '-'));
    QVERIFY(QDir().mkpath(dir));
    const QString file = dir + "/" + name;
    if (!content.isEmpty())
        writeBytes(file, content);
    xm::ImagePtr edited = pageWithDpi(4, 40, 30, 200, 200, 5);
    // An existing file of an unknown type keeps its bytes, and no other file appears in the
    // directory.
    QVERIFY(PageSave::rewriteOwnFile(edited.get(), file) != XM_OK);
    if (!content.isEmpty())
        QCOMPARE(WriteFixtures::readFile(file), content);
    const QStringList keep = content.isEmpty() ? QStringList() : QStringList{name};
    QCOMPARE(WriteFixtures::strayFiles(dir, keep), QStringList());
    // A null image is refused with XM_INVALID_ARG.
    QCOMPARE(PageSave::rewriteOwnFile(nullptr, file), int(XM_INVALID_ARG));
}

void TestPageSave::fullDiskKeepsOldFile_data()
{
    QTest::addColumn<QString>("suffix");
    // There is one row per format, each first written with the library's default options.
    for (const char* suffix : {"tif", "jpg", "png", "pdf"})
        QTest::newRow(suffix) << QString(suffix);
}

// A file-size limit makes every write past it fail as a full disk does.
void TestPageSave::fullDiskKeepsOldFile()
{
    QFETCH(QString, suffix);
    const QString dir = path("full-" + suffix);
    QVERIFY(QDir().mkpath(dir));
    const QString file = dir + "/page." + suffix;
    xm::ImagePtr old = pageWithDpi(4, 64, 48, 200, 200, 6);
    // The old file is written in the parent, before any limit applies.
    QCOMPARE(XMImgFmt_SaveImage(old.get(), 0, nullptr, utf8(file).constData()), int(XM_OK));
    const QByteArray before = WriteFixtures::readFile(file);
    QVERIFY(!before.isEmpty());

    xm::ImagePtr edited = pageWithDpi(4, 600, 800, 200, 200, 7);
    const int rc = rewriteInChild(edited.get(), file, [] {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
        // child, so the child can still report a result code.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered, to 16 KiB. The check that rc is not XM_OK needs the 600
        // x 800 page to go past it.
        limit.rlim_cur = 16 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    QVERIFY2(rc != -1, "the child did not report");
    QVERIFY(rc != XM_OK);
    // After the failed rewrite the old file keeps every byte, and nothing else is left in the
    // directory.
    QCOMPARE(WriteFixtures::readFile(file), before);
    QCOMPARE(WriteFixtures::strayFiles(dir, {"page." + suffix}), QStringList());
}

void TestPageSave::killedWriterKeepsOldFile_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("step");
    // Each format is tried at each of the two named steps.
    for (const char* suffix : {"tif", "png", "pdf"})
        for (const char* step : {"output-partly-written", "output-before-commit"})
            QTest::addRow("%s, %s", suffix, step) << QString(suffix) << QString(step);
}

// The writer is killed while the page is being written: the old file stays
// as it was and nothing half-written shows up beside it. The writer stops
// itself at the named step (XMFailPoint.h), so the kill always lands there.
void TestPageSave::killedWriterKeepsOldFile()
{
    QFETCH(QString, suffix);
    QFETCH(QString, step);
    const QString dir = path("killed-" + suffix + "-" + step);
    QVERIFY(QDir().mkpath(dir));
    const QString file = dir + "/page." + suffix;
    xm::ImagePtr old = pageWithDpi(4, 64, 48, 200, 200, 8);
    QCOMPARE(XMImgFmt_SaveImage(old.get(), 0, nullptr, utf8(file).constData()), int(XM_OK));
    const QByteArray before = WriteFixtures::readFile(file);

    // Big enough that the first bytes leave long before the last.
    xm::ImagePtr edited = pageWithDpi(4, 2000, 2500, 300, 300, 9);
    const QByteArray failPoint = step.toLatin1();
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::setenv("TALOMA_FAIL_POINT", failPoint.constData(), 1);
        PageSave::rewriteOwnFile(edited.get(), file);
        ::_exit(0);
    }
    int status = 0;
    // WUNTRACED lets waitpid return when the child stops itself at the step, not only when it
    // ends.
    QCOMPARE(::waitpid(child, &status, WUNTRACED), child);
    // Whether the child stopped is noted before the kill. SIGKILL ends the child even while it is
    // stopped, and the second waitpid then reaps it and collects the signal status.
    const bool stopped = WIFSTOPPED(status);
    ::kill(child, SIGKILL);
    if (stopped)
        QCOMPARE(::waitpid(child, &status, 0), child);
    // The kill and the reaping come before this check, so a failing run leaves no stopped child
    // behind.
    QVERIFY2(stopped, "the writer never reached the step");
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    QCOMPARE(WriteFixtures::readFile(file), before);
    QCOMPARE(WriteFixtures::strayFiles(dir, {"page." + suffix}), QStringList());
}

TALOMA_TEST_GUILESS_MAIN(TestPageSave)
#include "tst_pagesave.moc"

// Turning image files on disk: each format read back turned, JPEG files
// turned without decoding where whole blocks allow (same quality tables,
// markers kept, pixels those of the decoded original turned), the EXIF
// preview and orientation, files left alone, and a process killed while it
// writes leaving the old file whole.
#include "ImageFileRotation.h"
#include "ImageFixtures.h"
#include "Peers.h"
#include "TestMain.h"
#include "WriteFixtures.h"
#include "XMImgFmt.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// Tests rotateImageFile, which turns an image file on disk in place. Each case writes a picture
// into its own numbered folder under m_dir, obtained through fresh(). It turns the file, reads it
// back through XMImgFmt and compares it with turnedImage applied to the decoded original. JPEG
// cases also compare raw segment bytes with segments() and insertSegment(), and compare pixels
// with jpegtran. Files that must not change are compared byte for byte, and a forked writer
// stopped at a named step shows that a killed process leaves the old file whole. After each case,
// strayFiles must find nothing but the image in its folder.
class TestImageFileRotation : public QObject
{
    Q_OBJECT

private slots:
    // fresh() makes folders under m_dir, so every later case depends on the temporary directory
    // having been created.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void fileReadsBackTurned_data();
    void fileReadsBackTurned();
    void losslessJpegKeepsTablesAndMarkers();
    void jpegPreviewFollowsTheTurn();
    void turnedJpegWithOrientationIsDecoded();
    void filesLeftAlone_data();
    void filesLeftAlone();
    void killedWriterLeavesOldFile_data();
    void killedWriterLeavesOldFile();

private:
    // Each call makes a new numbered subfolder, so the stray-file check in each case sees only
    // that case's files, and names like p.jpg never collide between data rows.
    QString fresh(const QString& name);
    QTemporaryDir m_dir;
    // Increments once per fresh() call and never resets, so folder names stay unique for the whole
    // run.
    int m_serial = 0;
};

namespace {

// Returns null on any load error instead of failing, so callers must QVERIFY the result
// themselves; ownership passes to the returned ImagePtr.
xm::ImagePtr load(const QString& path)
{
    XMImage image = nullptr;
    if (XMImgFmt_LoadImage(path.toLocal8Bit().constData(), 0, nullptr, XM_LOAD_FULL, 0, &image) !=
        XM_OK)
        return nullptr;
    return xm::ImagePtr(image);
}

// Largest difference of any sample, both seen as RGB.
int largestDifference(XMImage a, XMImage b)
{
    // Converting both images to RGB888 lets 1-bit, grey and colour images be compared the same
    // way, as three bytes per pixel.
    const QImage x = Fixtures::toQImage(a).convertToFormat(QImage::Format_RGB888);
    const QImage y = Fixtures::toQImage(b).convertToFormat(QImage::Format_RGB888);
    // 1000 is above every tolerance used here (the largest is 40), so a size mismatch always fails
    // the check.
    if (x.size() != y.size())
        return 1000;
    int worst = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        // Only width times 3 bytes are read per row, so any padding at the end of a scanline is
        // ignored.
        for (int i = 0; i < x.width() * 3; ++i)
            worst = std::max(worst, std::abs(int(p[i]) - int(q[i])));
    }
    return worst;
}

// Returns every segment with the given marker, concatenated in file order, each with its marker
// and length bytes. Walking stops at the start of scan, so only header segments are seen.
QByteArray segments(const QByteArray& jpeg, uchar marker)
{
    QByteArray found;
    // Offset 2 skips the two-byte start-of-image marker.
    int at = 2;
    // Stops at the start-of-scan marker 0xDA, at any byte that is not 0xFF, or when fewer than
    // four bytes remain for a marker and length.
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF && uchar(jpeg[at + 1]) != 0xDA) {
        // The big-endian length counts its own two bytes but not the marker. That is why a whole
        // segment spans 2 + length bytes.
        const int length = uchar(jpeg[at + 2]) << 8 | uchar(jpeg[at + 3]);
        if (uchar(jpeg[at + 1]) == marker)
            found += jpeg.mid(at, 2 + length);
        at += 2 + length;
    }
    return found;
}

// Puts a segment right after the start of image.
void insertSegment(const QString& path, uchar marker, const QByteArray& body)
{
    QByteArray bytes = WriteFixtures::readFile(path);
    QByteArray segment;
    segment += char(0xFF);
    segment += char(marker);
    // The length field counts the body plus its own two bytes, big-endian. For the 26-character
    // comment below it is 28, written as 0x00 0x1C.
    segment += char((body.size() + 2) >> 8);
    segment += char((body.size() + 2) & 0xFF);
    segment += body;
    // Inserting at offset 2 puts the segment before every existing segment, directly after
    // start-of-image.
    bytes.insert(2, segment);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Builds an APP1 body: the six-byte Exif header followed by a 26-byte TIFF block. Its single entry
// holds the orientation in the first byte of its four-byte value field, and its next-IFD offset is
// zero, so no further IFD follows.
QByteArray exifWithOrientation(int orientation)
{
    // Little-endian TIFF: IFD0 with one entry, the orientation.
    const char tiff[] = {
        'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, char(orientation),
        0,   0,   0,  0, 0, 0, 0};
    // The explicit length 6 is needed because the literal holds NUL bytes, which would otherwise
    // end it after "Exif".
    return QByteArray("Exif\0\0", 6) + QByteArray(tiff, sizeof tiff);
}

} // namespace

QString TestImageFileRotation::fresh(const QString& name)
{
    // Pre-increment means the first case uses folder "1".
    const QString dir = m_dir.filePath(QString::number(++m_serial));
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

void TestImageFileRotation::fileReadsBackTurned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<int>("turn");
    struct Row
    {
        const char* label;
        const char* name;
        uint32_t type;
        int width, height, outcome, tolerance;
    };
    const Row rows[] = {
        // A block turned by the decoder's separable inverse DCT rounds a
        // little differently from the same block upright, so the decoded
        // turn of the original is matched to within a few levels; the
        // pixels equal those of jpegtran's lossless turn exactly.
        {"jpeg grey, whole blocks", "p.jpg", 2, 64, 48, FileRotation::TurnedLossless, 4},
        {"jpeg colour, whole blocks", "p.jpg", 4, 64, 48, FileRotation::TurnedLossless, 4},
        {"jpeg colour, partial blocks", "p.jpeg", 4, 61, 45, FileRotation::Turned, 40},
        {"png colour", "p.png", 4, 37, 21, FileRotation::Turned, 0},
        {"png grey", "p.png", 2, 37, 21, FileRotation::Turned, 0},
        {"png 1-bit", "p.png", 1, 37, 21, FileRotation::Turned, 0},
        {"tiff colour", "p.tif", 4, 37, 21, FileRotation::Turned, 0},
        {"tiff 1-bit", "p.tiff", 1, 37, 21, FileRotation::Turned, 0},
        {"pbm 1-bit", "p.pbm", 1, 37, 21, FileRotation::Turned, 0},
        {"bmp colour", "p.bmp", 4, 37, 21, FileRotation::Turned, 0},
    };
    // Each format row is repeated for turns 0, 1 and 2, giving 30 data rows in all.
    for (const Row& row : rows)
        for (int turn : {0, 1, 2})
            QTest::addRow("%s, turn %d", row.label, turn)
                << QString::fromLatin1(row.name) << row.type << row.width << row.height
                << row.outcome << row.tolerance << turn;
}

void TestImageFileRotation::fileReadsBackTurned()
{
    QFETCH(QString, name);
    QFETCH(uint32_t, type);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, outcome);
    QFETCH(int, tolerance);
    QFETCH(int, turn);
    const QString path = fresh(name);
    // Colour JPEG cases use smoothPage. Every other case uses page() with fixed extra arguments.
    xm::ImagePtr page = type == 4 && name.contains(QLatin1String("jp"))
                            ? WriteFixtures::smoothPage(type, uint32_t(width), uint32_t(height))
                            : WriteFixtures::page(type, uint32_t(width), uint32_t(height), 200, 3);
    QCOMPARE(XMImgFmt_SaveImage(page.get(), 0, nullptr, path.toLocal8Bit().constData()),
             int(XM_OK));
    xm::ImagePtr before = load(path);
    QVERIFY(before);
    // The untouched copy is needed because path is overwritten in place, and jpegtran must turn
    // the original bytes.
    const QString original = path + QStringLiteral(".orig");
    QVERIFY(QFile::copy(path, original));

    // The file at path is replaced; done reports both an error code and which kind of turn was
    // made.
    const FileRotation done = rotateImageFile(path, static_cast<PageTurn>(turn));
    QCOMPARE(done.code, int(XM_OK));
    QCOMPARE(int(done.outcome), outcome);

    xm::ImagePtr after = load(path);
    QVERIFY(after);
    xm::ImagePtr expected;
    // The expected picture is the decoded original turned in memory. The tolerance therefore
    // covers only coding loss: 0 for lossless formats, 4 for block-aligned JPEG and 40 for a
    // re-encoded JPEG.
    QCOMPARE(turnedImage(before.get(), static_cast<PageTurn>(turn), &expected), int(XM_OK));
    XMImageInfo got{}, want{};
    XMBase_GetImageInfo(after.get(), &got);
    XMBase_GetImageInfo(expected.get(), &want);
    QCOMPARE(got.width, want.width);
    QCOMPARE(got.height, want.height);
    QCOMPARE(got.type, want.type);
    const int difference = largestDifference(after.get(), expected.get());
    QVERIFY2(difference <= tolerance, qPrintable(QString::number(difference)));
    // A lossless JPEG turn must also match jpegtran's -perfect rotation of the saved copy pixel
    // for pixel, not just within tolerance.
    if (outcome == FileRotation::TurnedLossless) {
        REQUIRE_PEER("jpegtran");
        const QString reference = path + QStringLiteral(".ref.jpg");
        // Turn 0 maps to 90 degrees, 1 to 180 and 2 to 270, the clockwise angles jpegtran expects.
        const int degrees = turn == 0 ? 90 : turn == 1 ? 180 : 270;
        QCOMPARE(QProcess::execute(QStringLiteral("jpegtran"),
                                   {"-perfect", "-copy", "all", "-rotate", QString::number(degrees),
                                    "-outfile", reference, original}),
                 0);
        QVERIFY(Fixtures::samePixels(after.get(), load(reference).get()));
        QFile::remove(reference);
    }
    // The copy and the jpegtran output are removed first, so the check below fails only on files
    // left by rotateImageFile itself.
    QFile::remove(original);
    QCOMPARE(WriteFixtures::strayFiles(QFileInfo(path).path(), {name}), QStringList());
}

void TestImageFileRotation::losslessJpegKeepsTablesAndMarkers()
{
    const QString path = fresh(QStringLiteral("note.jpg"));
    xm::ImagePtr page = WriteFixtures::smoothPage(4, 160, 96);
    const ImageSaveInfo fine{95, 5, 80};
    QCOMPARE(XMImgFmt_SaveImage(page.get(), 0, &fine, path.toLocal8Bit().constData()), int(XM_OK));
    // Adds a comment segment (marker 0xFE) that the lossless turn must carry over unchanged.
    insertSegment(path, 0xFE, QByteArrayLiteral("scanned by the night shift"));
    const QByteArray before = WriteFixtures::readFile(path);
    // A half turn keeps the tables as they are (a quarter turn transposes them).
    QCOMPARE(int(rotateImageFile(path, PageTurn::Half).outcome), int(FileRotation::TurnedLossless));
    const QByteArray after = WriteFixtures::readFile(path);
    // This guards against a trivial pass: without any 0xDB segments, two empty results would
    // compare equal.
    QVERIFY(!segments(before, 0xDB).isEmpty());
    QCOMPARE(segments(after, 0xDB), segments(before, 0xDB));
    QCOMPARE(segments(after, 0xFE), segments(before, 0xFE));
    // With a half turn more, and then four quarter turns, the very same
    // picture comes back: nothing was decoded and encoded again.
    QCOMPARE(rotateImageFile(path, PageTurn::Half).outcome, FileRotation::TurnedLossless);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(rotateImageFile(path, PageTurn::Clockwise).outcome, FileRotation::TurnedLossless);
    xm::ImagePtr original;
    {
        const QString copy = fresh(QStringLiteral("copy.jpg"));
        QFile out(copy);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(before);
        out.close();
        original = load(copy);
    }
    QVERIFY(Fixtures::samePixels(load(path).get(), original.get()));
}

void TestImageFileRotation::jpegPreviewFollowsTheTurn()
{
    // A page large enough to carry an EXIF preview, dark in its top-left
    // quarter only.
    xm::ImagePtr page = WriteFixtures::page(2, 1024, 768, 300, 0);
    unsigned char* data = nullptr;
    XMBase_GetImageData(page.get(), &data);
    XMImageInfo info{};
    XMBase_GetImageInfo(page.get(), &info);
    for (uint32_t y = 0; y < info.height; ++y)
        for (uint32_t x = 0; x < info.width; ++x)
            data[y * info.widthStep + x] = (x < 512 && y < 384) ? 0 : 255;
    const QString path = fresh(QStringLiteral("big.jpg"));
    QCOMPARE(XMImgFmt_SaveImage(page.get(), 0, nullptr, path.toLocal8Bit().constData()),
             int(XM_OK));
    // A half turn moves the dark quarter to the bottom-right. The preview must follow, which the
    // checks below test.
    QCOMPARE(rotateImageFile(path, PageTurn::Half).outcome, FileRotation::TurnedLossless);
    XMImage raw = nullptr;
    // XM_LOAD_THUMBNAIL loads the embedded preview rather than the full page.
    QCOMPARE(
        XMImgFmt_LoadImage(path.toLocal8Bit().constData(), 0, nullptr, XM_LOAD_THUMBNAIL, 1, &raw),
        int(XM_OK));
    xm::ImagePtr thumb(raw);
    const QImage seen = Fixtures::toQImage(thumb.get()).convertToFormat(QImage::Format_Grayscale8);
    // Pixels are sampled a few pixels in from the corners, so no edge pixel decides the result.
    // The top-left must now be light and the bottom-right dark.
    QVERIFY(qGray(seen.pixel(2, 2)) > 200);
    QVERIFY(qGray(seen.pixel(seen.width() - 3, seen.height() - 3)) < 60);
}

void TestImageFileRotation::turnedJpegWithOrientationIsDecoded()
{
    // Stored sideways with orientation 6: readers show it 48 x 64 upright.
    const QString path = fresh(QStringLiteral("camera.jpg"));
    xm::ImagePtr page = WriteFixtures::smoothPage(4, 64, 48);
    QCOMPARE(XMImgFmt_SaveImage(page.get(), 0, nullptr, path.toLocal8Bit().constData()),
             int(XM_OK));
    // The EXIF orientation 6 is inserted before every other segment, so the loader sees it and
    // reports the upright size.
    insertSegment(path, 0xE1, exifWithOrientation(6));
    xm::ImagePtr before = load(path);
    XMImageInfo info{};
    XMBase_GetImageInfo(before.get(), &info);
    // The stored picture is 64 wide, but with orientation 6 applied it loads 48 wide.
    QCOMPARE(info.width, 48u);
    // With an orientation tag present, the expected outcome is a decoded turn (Turned), not
    // TurnedLossless.
    QCOMPARE(rotateImageFile(path, PageTurn::Clockwise).outcome, FileRotation::Turned);
    xm::ImagePtr expected;
    turnedImage(before.get(), PageTurn::Clockwise, &expected);
    xm::ImagePtr after = load(path);
    // Because the file was re-encoded, pixels are matched only within 40 levels of the in-memory
    // turn.
    QVERIFY(largestDifference(after.get(), expected.get()) <= 40);
}

void TestImageFileRotation::filesLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("code");
    // Files with two pages are expected to be skipped with XM_OK, not turned.
    QTest::newRow("two-page tiff") << "tiff" << int(FileRotation::Skipped) << int(XM_OK);
    QTest::newRow("two-page pdf") << "pdf" << int(FileRotation::Skipped) << int(XM_OK);
    // The code -1 is a marker meaning that any error code other than XM_OK is accepted.
    QTest::newRow("damaged png") << "damaged" << int(FileRotation::Failed) << -1;
    QTest::newRow("missing file") << "missing" << int(FileRotation::Failed)
                                  << int(XM_FILE_NOT_EXIST);
}

void TestImageFileRotation::filesLeftAlone()
{
    QFETCH(QString, kind);
    QFETCH(int, outcome);
    QFETCH(int, code);
    // The damaged case is named bad.png; the other kinds become doc.tiff, doc.pdf and doc.missing.
    const QString path =
        fresh(kind == "damaged" ? QStringLiteral("bad.png") : QStringLiteral("doc.") + kind);
    xm::ImagePtr page = WriteFixtures::page(4, 40, 30, 150, 1);
    if (kind == "tiff" || kind == "pdf") {
        XMImgWriter writer = nullptr;
        QCOMPARE(XMImgFmt_OpenImageWriter(path.toLocal8Bit().constData(), 0, &writer), int(XM_OK));
        const ImageSaveInfo info{80, 5, 80};
        // Two pages are written to one file through the writer, producing the multi-page input.
        XMImgFmt_SaveImageToWriter(writer, page.get(), &info);
        XMImgFmt_SaveImageToWriter(writer, page.get(), &info);
        QCOMPARE(XMImgFmt_CloseImageWriter(writer), int(XM_OK));
    } else if (kind == "damaged") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Only a PNG signature and some text are written, so the file is recognisable but cannot
        // be decoded.
        file.write("\x89PNG\r\n\x1a\n but nothing after the signature");
    }
    // For the missing file, before stays empty and is never compared.
    const QByteArray before = QFile::exists(path) ? WriteFixtures::readFile(path) : QByteArray();
    const FileRotation done = rotateImageFile(path, PageTurn::Clockwise);
    QCOMPARE(int(done.outcome), outcome);
    if (code >= 0)
        QCOMPARE(done.code, code);
    else
        QVERIFY(done.code != XM_OK);
    // A missing file must not be created. Every other file must keep its exact bytes.
    QCOMPARE(QFile::exists(path), kind != "missing");
    if (kind != "missing")
        QCOMPARE(WriteFixtures::readFile(path), before);
    QCOMPARE(WriteFixtures::strayFiles(QFileInfo(path).path(), {QFileInfo(path).fileName()}),
             QStringList());
}

void TestImageFileRotation::killedWriterLeavesOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("step");
    // Width 64 gives whole blocks and a lossless turn; width 61 forces a re-encoded JPEG. Both
    // write through the same commit step.
    QTest::newRow("jpeg turned losslessly, before commit")
        << "p.jpg" << 64 << QByteArray("output-before-commit");
    QTest::newRow("jpeg re-encoded, partly written")
        << "p.jpg" << 61 << QByteArray("output-before-commit");
    QTest::newRow("png, partly written") << "p.png" << 64 << QByteArray("output-partly-written");
    QTest::newRow("png, before commit") << "p.png" << 64 << QByteArray("output-before-commit");
    QTest::newRow("tiff, before commit") << "p.tif" << 64 << QByteArray("output-before-commit");
}

void TestImageFileRotation::killedWriterLeavesOldFile()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(QByteArray, step);
    const QString path = fresh(name);
    xm::ImagePtr page = WriteFixtures::smoothPage(4, uint32_t(width), 48);
    QCOMPARE(XMImgFmt_SaveImage(page.get(), 0, nullptr, path.toLocal8Bit().constData()),
             int(XM_OK));
    const QByteArray before = WriteFixtures::readFile(path);
    // The writer runs in a forked child, so that process can be killed at the chosen step without
    // affecting the test process.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::setenv("TALOMA_FAIL_POINT", step.constData(), 1);
        rotateImageFile(path, PageTurn::Clockwise);
        ::_exit(0);
    }
    // WUNTRACED makes waitpid report a stopped child as well as an exited one. The test passes
    // only if the child is reported stopped, which shows that the named step was reached.
    int status = 0;
    QCOMPARE(::waitpid(child, &status, WUNTRACED), child);
    // SIGKILL is sent in every case, so the child never outlives the test.
    const bool stopped = WIFSTOPPED(status);
    ::kill(child, SIGKILL);
    // A stopped child still needs reaping after SIGKILL. A child that exited was already reaped by
    // the first waitpid.
    if (stopped)
        QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(stopped, "the writer never reached the step");
    // After the kill, the file must hold exactly its old bytes, and no partial output may remain
    // beside it.
    QCOMPARE(WriteFixtures::readFile(path), before);
    QCOMPARE(WriteFixtures::strayFiles(QFileInfo(path).path(), {name}), QStringList());
    // The file still opens and can be turned afterwards.
    QVERIFY(rotateImageFile(path, PageTurn::Clockwise).code == XM_OK);
}

TALOMA_TEST_GUILESS_MAIN(TestImageFileRotation)
#include "tst_imagefilerotation.moc"

// The write settings turned into ImageSaveInfo for every image type and every
// stored compression code, the settings keys themselves, and a TIFF written
// with the rule's record as libtiff's own tool reads it back.
#include "ConfigStore.h"
#include "ImageFixtures.h"
#include "SaveInfoRule.h"
#include "TestMain.h"
#include "WriteSettings.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

// Each slot checks one part of the rule that turns WriteSettings into an ImageSaveInfo; a slot
// with a _data partner runs once per row that the partner adds.
class TestSaveInfoRule : public QObject
{
    Q_OBJECT

private slots:
    void compressionByTypeAndSetting_data();
    void compressionByTypeAndSetting();
    void qualities_data();
    void qualities();
    void unreadableImageCountsAsColour();
    void scannedPagesUseFixedRecord();
    void settingsDefaultsAndKeys();
    void tiffWrittenWithRuleRecord_data();
    void tiffWrittenWithRuleRecord();
};

namespace {

// Expected tag per stored code, written out rather than derived: codes
// outside 0..2 (and the -1 a box without a selection stores) mean none.
const QList<QPair<int, uint32_t>> kBwCodes{{-1, 1}, {0, 1}, {1, 5}, {2, 4}, {3, 1}, {7, 1}};
// The colour list differs from the one-bit list only at code 2: it expects TIFF tag 7 (JPEG) where
// one-bit expects 4 (CCITT Group 4). The tiffinfo rows below confirm these by scheme name.
const QList<QPair<int, uint32_t>> kColourCodes{{-1, 1}, {0, 1}, {1, 5}, {2, 7}, {3, 1}, {7, 1}};

} // namespace

void TestSaveInfoRule::compressionByTypeAndSetting_data()
{
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<int>("bw");
    QTest::addColumn<int>("colour");
    QTest::addColumn<uint32_t>("expected");
    // Six types, six one-bit codes and six colour codes give 216 rows. Only type 1 takes its tag
    // from the one-bit code, so a rule that reads the wrong code for a type fails on at least one
    // row.
    for (uint32_t type = 1; type <= 6; ++type) {
        for (const auto& bw : kBwCodes) {
            for (const auto& colour : kColourCodes) {
                // For example, type 1 with bw 2 and colour 2 expects 4, while type 2 with the same
                // two codes expects 7.
                const uint32_t expected = type == 1 ? bw.second : colour.second;
                QTest::addRow("type%u bw%d colour%d", type, bw.first, colour.first)
                    << type << bw.first << colour.first << expected;
            }
        }
    }
}

void TestSaveInfoRule::compressionByTypeAndSetting()
{
    QFETCH(uint32_t, type);
    QFETCH(int, bw);
    QFETCH(int, colour);
    QFETCH(uint32_t, expected);
    WriteSettings s;
    s.tiffCompBW = bw;
    s.tiffCompClr = colour;
    // The rule is checked twice: once by type number here, and once through a built image below.
    // The image path must read the image's type the same way the number is read.
    const ImageSaveInfo info = saveInfoForImageType(type, s);
    QCOMPARE(info.tiffCompression, expected);
    // The picture types never cross: no JPEG for one-bit, no G4 for the rest.
    if (type == 1)
        QVERIFY(info.tiffCompression != 7);
    else
        QVERIFY(info.tiffCompression != 4);

    // The same through a real image of that type.
    const xm::ImagePtr image = Fixtures::makeImage(type, 8, 8);
    QCOMPARE(saveInfoForImage(image.get(), s).tiffCompression, expected);
}

void TestSaveInfoRule::qualities_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<uint32_t>("expected");
    QTest::newRow("low end") << 0 << 0u;
    QTest::newRow("middle") << 55 << 55u;
    QTest::newRow("high end") << 100 << 100u;
    // Stored qualities outside 0..100 are clamped, not wrapped: -20 gives 0 and 250 gives 100.
    QTest::newRow("negative") << -20 << 0u;
    QTest::newRow("too high") << 250 << 100u;
}

void TestSaveInfoRule::qualities()
{
    QFETCH(int, stored);
    QFETCH(uint32_t, expected);
    WriteSettings jpeg;
    jpeg.jpegQuality = stored;
    // The other quality is held at 42. A rule that reads the wrong field, or copies one quality
    // into both fields, then fails on a 42 check.
    jpeg.tiffQuality = 42;
    WriteSettings tiff;
    tiff.tiffQuality = stored;
    tiff.jpegQuality = 42;
    // The types are one-bit, grey and colour. Qualities must come out the same for each, unlike
    // compression.
    for (uint32_t type : {1u, 2u, 4u}) {
        QCOMPARE(saveInfoForImageType(type, jpeg).jpegQuality, expected);
        QCOMPARE(saveInfoForImageType(type, jpeg).tiffJpegQuality, 42u);
        QCOMPARE(saveInfoForImageType(type, tiff).tiffJpegQuality, expected);
        QCOMPARE(saveInfoForImageType(type, tiff).jpegQuality, 42u);
    }
}

void TestSaveInfoRule::unreadableImageCountsAsColour()
{
    WriteSettings s;
    s.tiffCompBW = 2;
    s.tiffCompClr = 2;
    // Both codes are 2, so a null image's result tells the branches apart: 7 is the colour answer
    // and 4 would be the one-bit one.
    QCOMPARE(saveInfoForImage(nullptr, s).tiffCompression, 7u);
}

void TestSaveInfoRule::scannedPagesUseFixedRecord()
{
    // Scanned pages take no WriteSettings, so the record is the same whatever the user chose.
    const ImageSaveInfo info = scannedPageSaveInfo();
    QCOMPARE(info.jpegQuality, 100u);
    QCOMPARE(info.tiffCompression, 5u);
    QCOMPARE(info.tiffJpegQuality, 0u);
}

void TestSaveInfoRule::settingsDefaultsAndKeys()
{
    // With the file removed, load has nothing stored and must return the built-in defaults,
    // whatever an earlier run wrote.
    QFile::remove(configFilePath());
    const WriteSettings defaults = WriteSettings::load();
    QCOMPARE(defaults.jpegQuality, 80);
    QCOMPARE(defaults.tiffCompBW, 1);
    QCOMPARE(defaults.tiffCompClr, 1);
    QCOMPARE(defaults.tiffQuality, 80);

    // The keys are the ones the other dialogs and older files use.
    setConfigInt("saveParam", "jpegQuality", 33);
    setConfigInt("saveParam", "tiffCompBW", 2);
    setConfigInt("saveParam", "tiffCompClr", 0);
    setConfigInt("saveParam", "tiffQuality", 61);
    const WriteSettings read = WriteSettings::load();
    QCOMPARE(read.jpegQuality, 33);
    QCOMPARE(read.tiffCompBW, 2);
    QCOMPARE(read.tiffCompClr, 0);
    QCOMPARE(read.tiffQuality, 61);

    WriteSettings changed = read;
    // -1 is the value a box without a selection stores. It must survive store and load, and the
    // reloaded record must compare equal in every field.
    changed.tiffCompClr = -1;
    changed.store();
    QCOMPARE(getConfigInt("saveParam", "tiffCompClr", 99), -1);
    QVERIFY(WriteSettings::load() == changed);
    QFile::remove(configFilePath());
}

void TestSaveInfoRule::tiffWrittenWithRuleRecord_data()
{
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<int>("bw");
    QTest::addColumn<int>("colour");
    QTest::addColumn<QString>("scheme");
    // Each row sets the code the type does not use to something that would give another scheme.
    // For example, "one-bit LZW" has colour 2, which would mean JPEG if it leaked in.
    QTest::newRow("one-bit G4") << 1u << 2 << 2 << "CCITT Group 4";
    QTest::newRow("one-bit LZW") << 1u << 1 << 2 << "LZW";
    QTest::newRow("one-bit none") << 1u << 0 << 1 << "None";
    QTest::newRow("colour JPEG") << 4u << 2 << 2 << "JPEG";
    QTest::newRow("grey LZW") << 2u << 2 << 1 << "LZW";
    QTest::newRow("colour none") << 4u << 1 << 0 << "None";
}

void TestSaveInfoRule::tiffWrittenWithRuleRecord()
{
    QFETCH(uint32_t, type);
    QFETCH(int, bw);
    QFETCH(int, colour);
    QFETCH(QString, scheme);
    // Only this slot needs tiffinfo, so it skips rather than failing the other slots.
    if (QStandardPaths::findExecutable(QStringLiteral("tiffinfo")).isEmpty())
        QSKIP("tiffinfo is not installed");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.tif"));
    WriteSettings s;
    s.tiffCompBW = bw;
    s.tiffCompClr = colour;
    const xm::ImagePtr image = Fixtures::makeImage(type, 64, 48);
    const ImageSaveInfo info = saveInfoForImage(image.get(), s);
    QCOMPARE(XMImgFmt_SaveImage(image.get(), 0, &info, file.toLocal8Bit().constData()), XM_OK);

    QProcess tiffinfo;
    tiffinfo.start(QStringLiteral("tiffinfo"), {file});
    // The 30-second limit fails the row instead of hanging when tiffinfo does not return.
    QVERIFY(tiffinfo.waitForFinished(30000));
    const QString report = QString::fromLocal8Bit(tiffinfo.readAllStandardOutput());
    // The whole report becomes the failure message, so a mismatch shows which scheme was actually
    // written.
    QVERIFY2(report.contains(QStringLiteral("Compression Scheme: ") + scheme), qPrintable(report));
}

TALOMA_TEST_GUILESS_MAIN(TestSaveInfoRule)
#include "tst_saveinforule.moc"

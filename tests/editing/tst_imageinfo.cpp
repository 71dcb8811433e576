// The image information texts: sizes, resolution and print size, depth and
// colour model, and the dialog's two groups built from a real file.
#include "Dialog_ImageInfo.h"
#include "ImageFixtures.h"
#include "ImageInfoFacts.h"
#include "TestMain.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

// Tests the texts ImageInfoFacts builds for the image information dialog: file size in binary
// units with the exact byte count, resolution and print size, and depth and colour model for each
// image type. It also tests gather() on a real temporary file with a 300 dpi grey page, and checks
// that Dialog_ImageInfo places its two name/value list pairs under "File" and "Image" tree groups.
class TestImageInfo : public QObject
{
    Q_OBJECT

private slots:
    void fileSize_data();
    void fileSize();
    void resolutionAndPrintSize_data();
    void resolutionAndPrintSize();
    void depthAndColorModel_data();
    void depthAndColorModel();
    void gatheredFromFileAndPage();
    void dialogShowsBothGroups();
};

void TestImageInfo::fileSize_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << qint64(0) << "0.00 B (0)";
    QTest::newRow("999") << qint64(999) << "999.00 B (999)";
    // The unit changes only above 1024, so exactly 1024 is still printed in bytes. The exact count
    // uses thousands separators.
    QTest::newRow("1024 stays bytes") << qint64(1024) << "1024.00 B (1,024)";
    QTest::newRow("1025") << qint64(1025) << "1.00 KB (1,025)";
    // 1536 / 1024 = 1.5, printed with two decimals as 1.50 KB.
    QTest::newRow("1536") << qint64(1536) << "1.50 KB (1,536)";
    QTest::newRow("one megabyte and a byte") << qint64(1048577) << "1.00 MB (1,048,577)";
    QTest::newRow("5 GB") << qint64(5) * 1024 * 1024 * 1024 << "5.00 GB (5,368,709,120)";
    // 2048 GB is more than 1024 GB, so the value moves up to terabytes: 2048 / 1024 = 2.00 TB.
    QTest::newRow("2048 GB") << qint64(2048) * 1024 * 1024 * 1024 << "2.00 TB (2,199,023,255,552)";
}

void TestImageInfo::fileSize()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(ImageInfoFacts::fileSizeText(bytes), text);
}

void TestImageInfo::resolutionAndPrintSize_data()
{
    QTest::addColumn<uint32_t>("width");
    QTest::addColumn<uint32_t>("height");
    QTest::addColumn<uint32_t>("xDpi");
    QTest::addColumn<uint32_t>("yDpi");
    QTest::addColumn<QString>("dpi");
    QTest::addColumn<QString>("print");
    // 2480 / 300 = 8.27 inches, times 2.54 gives 21.00 cm. 3508 / 300 = 11.69 inches, or 29.70 cm.
    QTest::newRow("A4 at 300") << 2480u << 3508u << 300u << 300u << "300 x 300"
                               << "21.00 x 29.70 cm, 8.27 x 11.69 inches";
    // Each side uses its own resolution: 1700 / 200 = 8.50 inches and 1100 / 100 = 11.00 inches.
    QTest::newRow("letter at 200 x 100") << 1700u << 1100u << 200u << 100u << "200 x 100"
                                         << "21.59 x 27.94 cm, 8.50 x 11.00 inches";
    QTest::newRow("no resolution") << 100u << 100u << 0u << 0u << "Not supported"
                                   << "Not supported";
    // If either resolution is zero, both texts fall back to "Not supported".
    QTest::newRow("only horizontal") << 100u << 100u << 300u << 0u << "Not supported"
                                     << "Not supported";
}

void TestImageInfo::resolutionAndPrintSize()
{
    QFETCH(uint32_t, width);
    QFETCH(uint32_t, height);
    QFETCH(uint32_t, xDpi);
    QFETCH(uint32_t, yDpi);
    QFETCH(QString, dpi);
    QFETCH(QString, print);
    QCOMPARE(ImageInfoFacts::dpiText(xDpi, yDpi), dpi);
    QCOMPARE(ImageInfoFacts::printSizeText(width, height, xDpi, yDpi), print);
}

void TestImageInfo::depthAndColorModel_data()
{
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("model");
    QTest::newRow("1-bit") << 1u << 1 << "Mono";
    QTest::newRow("grey") << 2u << 8 << "Gray";
    QTest::newRow("BGR") << 3u << 24 << "Color";
    QTest::newRow("RGB") << 4u << 24 << "Color";
    QTest::newRow("BGRA") << 5u << 32 << "Color";
    QTest::newRow("RGBA") << 6u << 32 << "Color";
    // An unknown type falls back to depth 1. colorModel depends only on depth, so it becomes
    // "Mono".
    QTest::newRow("unknown type") << 9u << 1 << "Mono";
}

void TestImageInfo::depthAndColorModel()
{
    QFETCH(uint32_t, type);
    QFETCH(int, depth);
    QFETCH(QString, model);
    QCOMPARE(ImageInfoFacts::depthForType(type), depth);
    QCOMPARE(ImageInfoFacts::colorModel(depth), model);
}

void TestImageInfo::gatheredFromFileAndPage()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("scan.page.tif")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 1536 bytes are written so the size entry has a known value: 1.50 KB.
    file.write(QByteArray(1536, 'x'));
    file.close();
    xm::ImagePtr page = Fixtures::makeImage(2, 2480, 3508);
    XMBase_SetImageDpi(page.get(), 300, 300);
    const ImageInfoLists lists = ImageInfoFacts::gather(QFileInfo(file.fileName()), page.get(), 1);
    QCOMPARE(lists.fileNames.size(), lists.fileValues.size());
    QCOMPARE(lists.imageNames.size(), lists.imageValues.size());
    // Only the last suffix is dropped from "scan.page.tif", leaving "scan.page" as the name and
    // "tif" as the image's first value.
    QCOMPARE(lists.fileValues.at(0), QStringLiteral("scan.page"));
    QCOMPARE(lists.fileValues.at(1), QFileInfo(file.fileName()).absoluteFilePath());
    QCOMPARE(lists.fileValues.at(2), QStringLiteral("1.50 KB (1,536)"));
    // Only the pattern of the date entry is checked, because its value depends on when the file
    // was written.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                .match(lists.fileValues.at(4))
                .hasMatch());
    // Depth 8 and "Gray" come from type 2, and the print size is the A4-at-300 case above. The
    // final "1" matches the last argument passed to gather.
    QCOMPARE(lists.imageValues, (QStringList{"tif", "2480", "3508", "8", "Gray", "300 x 300",
                                             "21.00 x 29.70 cm, 8.27 x 11.69 inches", "1"}));
}

void TestImageInfo::dialogShowsBothGroups()
{
    // The arguments are file names, file values, image names and image values, in that order. Each
    // name/value pair becomes one child row.
    Dialog_ImageInfo dialog({"File name", "File size"}, {"a", "1.00 KB (1,025)"}, {"Width"},
                            {"2480"});
    auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("File"));
    QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->child(1)->text(1), QStringLiteral("1.00 KB (1,025)"));
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("Image"));
    QCOMPARE(tree->topLevelItem(1)->child(0)->text(0), QStringLiteral("Width"));
    // The Image group must be shown expanded.
    QVERIFY(tree->topLevelItem(1)->isExpanded());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Image information"));
}

TALOMA_TEST_MAIN(TestImageInfo)
#include "tst_imageinfo.moc"

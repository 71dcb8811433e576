// The export's pure rules: which items a typed page range names, and how
// the typed and accepted names become the files written.
#include "ExportNaming.h"
#include "PageRange.h"
#include "TestMain.h"

#include <QTest>

// Registers std::vector<int> with Qt's meta-type system, so QTest columns and QFETCH can hold the
// page lists below.
Q_DECLARE_METATYPE(std::vector<int>)

class TestExportRules : public QObject
{
    Q_OBJECT

private slots:
    void rangeValidity_data();
    void rangeValidity();
    void pageList_data();
    void pageList();
    void suffixOfTypedName_data();
    void suffixOfTypedName();
    void acceptedNameSplit_data();
    void acceptedNameSplit();
    void pageFileNames_data();
    void pageFileNames();
    void nameLengthLimit_data();
    void nameLengthLimit();
    void formatTable();
};

void TestExportRules::rangeValidity_data()
{
    // Each row gives the typed text, the number of items it is checked against, and whether
    // PageRange::isValid must accept it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<bool>("valid");
    QTest::newRow("list") << "1,3,6" << 6 << true;
    QTest::newRow("range") << "3-6" << 6 << true;
    // A repeated page is still valid; duplicates are merged only when the pages are listed.
    QTest::newRow("repeat") << "2,2" << 6 << true;
    QTest::newRow("reversed range") << "6-3" << 6 << false;
    QTest::newRow("zero") << "0" << 6 << false;
    QTest::newRow("past the end") << "7" << 6 << false;
    QTest::newRow("empty part") << "1,,3" << 6 << false;
    QTest::newRow("open end") << "3-" << 6 << false;
    QTest::newRow("open start") << "-3" << 6 << false;
    QTest::newRow("two dashes") << "1-2-3" << 6 << false;
    QTest::newRow("empty") << "" << 6 << false;
    QTest::newRow("trailing comma") << "1," << 6 << false;
    // Leading zeros are read as plain numbers, so "003-006" names the same pages as "3-6".
    QTest::newRow("leading zeros") << "003-006" << 6 << true;
    QTest::newRow("single range") << "4-4" << 6 << true;
    // A number too large for an int is refused, whether it stands alone or ends a range, rather
    // than being read as some smaller page.
    QTest::newRow("beyond int") << "99999999999" << 6 << false;
    QTest::newRow("beyond int in range") << "1-99999999999" << 6 << false;
    // With zero items no number can be in range, so even "1" is refused.
    QTest::newRow("no items") << "1" << 0 << false;
    QTest::newRow("letters") << "1a" << 6 << false;
}

void TestExportRules::rangeValidity()
{
    QFETCH(QString, text);
    QFETCH(int, pageCount);
    QFETCH(bool, valid);
    QCOMPARE(PageRange::isValid(text, pageCount), valid);
}

void TestExportRules::pageList_data()
{
    // mode is held as an int; pageList casts it back to PageRange::Mode.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<int>>("chosen");
    QTest::addColumn<std::vector<int>>("expected");
    // The chosen items are zero-based and unsorted, while typed page numbers are one-based.
    const std::vector<int> chosen{4, 1};
    // With 6 items, "6,1-3,2" names pages 6, 1, 2, 3 and 2 again. Made zero-based, sorted and
    // merged, that is {0, 1, 2, 5}.
    QTest::newRow("nominated, overlapping")
        << int(PageRange::Nominated) << "6,1-3,2" << chosen << std::vector<int>{0, 1, 2, 5};
    QTest::newRow("nominated, overlapping ranges")
        << int(PageRange::Nominated) << "2-4,3-5" << chosen << std::vector<int>{1, 2, 3, 4};
    // Page 7 is past the six items, so the whole text is invalid and the chosen items are used
    // instead, sorted as {1, 4}.
    QTest::newRow("nominated but invalid gives chosen")
        << int(PageRange::Nominated) << "1,7" << chosen << std::vector<int>{1, 4};
    QTest::newRow("nominated but empty gives chosen")
        << int(PageRange::Nominated) << "" << chosen << std::vector<int>{1, 4};
    // All ignores both the text and the chosen items and gives every index from 0 to 5.
    QTest::newRow("all, whatever is chosen")
        << int(PageRange::All) << "1" << chosen << std::vector<int>{0, 1, 2, 3, 4, 5};
    // Chosen mode ignores even a valid text; {4, 1, 4} comes back sorted with the duplicate
    // dropped.
    QTest::newRow("chosen, sorted")
        << int(PageRange::Chosen) << "1-6" << std::vector<int>{4, 1, 4} << std::vector<int>{1, 4};
}

void TestExportRules::pageList()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(std::vector<int>, chosen);
    QFETCH(std::vector<int>, expected);
    // Every row is checked against six items.
    QCOMPARE(PageRange::pages(PageRange::Mode(mode), text, 6, chosen), expected);
}

void TestExportRules::suffixOfTypedName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("expected");
    QTest::newRow("added") << "scan"
                           << ".pdf"
                           << "scan.pdf";
    // The suffix is compared without regard to case, so an existing ".PDF" counts as ".pdf" and is
    // kept as typed.
    QTest::newRow("kept in another case") << "scan.PDF"
                                          << ".pdf"
                                          << "scan.PDF";
    QTest::newRow("rtf") << "report"
                         << ".rtf"
                         << "report.rtf";
    // Only the given suffix counts. Another extension, or dots inside the name, stay part of the
    // name, and the suffix is still appended.
    QTest::newRow("other extension") << "scan.jpg"
                                     << ".pdf"
                                     << "scan.jpg.pdf";
    QTest::newRow("dotted name") << "v1.2"
                                 << ".tif"
                                 << "v1.2.tif";
}

void TestExportRules::suffixOfTypedName()
{
    QFETCH(QString, typed);
    QFETCH(QString, suffix);
    QFETCH(QString, expected);
    QCOMPARE(ExportNaming::nameWithSuffix(typed, suffix), expected);
}

void TestExportRules::acceptedNameSplit_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("name");
    // The selected path is cut into a directory ending in a separator and a name. The format's
    // suffix is dropped whatever its case, while any other extension stays in the name.
    QTest::newRow("suffix dropped") << "/tmp/out/report.RTF"
                                    << "/tmp/out/"
                                    << "report";
    QTest::newRow("other extension kept") << "/tmp/out/report.txt"
                                          << "/tmp/out/"
                                          << "report.txt";
    // The doubled separator in the directory comes back collapsed to one.
    QTest::newRow("doubled separators") << "/tmp//out/scan.rtf"
                                        << "/tmp/out/"
                                        << "scan";
}

void TestExportRules::acceptedNameSplit()
{
    QFETCH(QString, selected);
    QFETCH(QString, dir);
    QFETCH(QString, name);
    // Every row is split against ".rtf".
    const ExportNaming::Target target = ExportNaming::splitSelected(selected, ".rtf");
    QCOMPARE(target.dir, dir);
    QCOMPARE(target.name, name);
}

void TestExportRules::pageFileNames_data()
{
    QTest::addColumn<bool>("numbered");
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("expected");
    // A name that is not numbered gets no digits. Numbered names are zero-padded to three digits
    // and grow past three when the counter needs it, so 1000 gives "base1000.png".
    QTest::newRow("alone") << false << 1 << "base.png";
    QTest::newRow("first") << true << 1 << "base001.png";
    QTest::newRow("three digits") << true << 999 << "base999.png";
    QTest::newRow("more digits") << true << 1000 << "base1000.png";
}

void TestExportRules::pageFileNames()
{
    QFETCH(bool, numbered);
    QFETCH(int, counter);
    QFETCH(QString, expected);
    QCOMPARE(ExportNaming::pageFileName("base", numbered, counter, ".png"), expected);
}

void TestExportRules::nameLengthLimit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("numbered");
    QTest::addColumn<bool>("fits");
    // The rows put the limit at 255 bytes. 251 + 4 bytes of ".pdf" is 255 and fits, while 252 + 4
    // is 256 and does not. A numbered name adds three digits, so 248 + 3 + 4 = 255 is the longest
    // that fits.
    QTest::newRow("251 + .pdf alone") << QString(251, 'a') << false << true;
    QTest::newRow("252 + .pdf alone") << QString(252, 'a') << false << false;
    QTest::newRow("248 + 001 + .pdf") << QString(248, 'a') << true << true;
    QTest::newRow("249 + 001 + .pdf") << QString(249, 'a') << true << false;
    // Bytes count, not characters: three bytes each in UTF-8.
    QTest::newRow("83 CJK + .pdf") << QString(83, QChar(0x4E2D)) << false << true;
    // 84 × 3 + 4 = 256 bytes, one past the limit, while 83 × 3 + 4 = 253 fits.
    QTest::newRow("84 CJK + .pdf") << QString(84, QChar(0x4E2D)) << false << false;
}

void TestExportRules::nameLengthLimit()
{
    QFETCH(QString, name);
    QFETCH(bool, numbered);
    QFETCH(bool, fits);
    QCOMPARE(ExportNaming::fitsFileName(name, numbered, ".pdf"), fits);
}

void TestExportRules::formatTable()
{
    const QList<ExportNaming::Format> formats = ExportNaming::formats();
    // The table holds 13 formats in the order of nameFilters, first JPG and last the recognised
    // RTF.
    QCOMPARE(formats.size(), 13);
    QCOMPARE(ExportNaming::nameFilters().first(), QStringLiteral("JPG - JPEG / JFIF(*.jpg)"));
    QCOMPARE(ExportNaming::nameFilters().last(),
             QStringLiteral("OCR->RTF - Rich Text Format(*.rtf)"));
    // An index outside 0 to 12 falls back to the first format; a valid index is returned as it is.
    QCOMPARE(ExportNaming::restoredIndex(13), 0);
    QCOMPARE(ExportNaming::restoredIndex(-1), 0);
    QCOMPARE(ExportNaming::restoredIndex(12), 12);
    // Multi-page only where a writer takes several pages; recognition last.
    for (int i = 0; i < formats.size(); ++i) {
        // By index, 6 to 12 take several pages, 10 to 12 are recognition formats, and 0, 6, 7 and
        // 8 have an option.
        QCOMPARE(formats[i].multiPage, i >= 6);
        QCOMPARE(formats[i].ocr, i >= 10);
        QCOMPARE(formats[i].option, i == 0 || (i >= 6 && i <= 8));
    }
}

TALOMA_TEST_GUILESS_MAIN(TestExportRules)
#include "tst_exportrules.moc"

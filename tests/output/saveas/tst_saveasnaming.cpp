// The save-as rules without a widget: target paths from typed names, the
// restored filter, the option button and the file-name pattern.
#include "OutputFormat.h"
#include "SaveAsNaming.h"
#include "TestMain.h"

#include <QRegExpValidator>

// The save-as rules are plain functions tested without widgets, so the GUI-less main is enough.
// Each _data slot fills the rows that its matching slot then runs once each.
class TestSaveAsNaming : public QObject
{
    Q_OBJECT

private slots:
    void target_data();
    void target();
    void restoredIndex_data();
    void restoredIndex();
    void optionButton();
    void filtersFollowFormatOrder();
    void fileNamePattern_data();
    void fileNamePattern();
    void namesAFile_data();
    void namesAFile();
};

// A row holds the selected path, the filter index and the sub-folder flag, then the expected path
// and the folder to create ("" for none). The suffix is added unless the name already ends with
// the filter's suffix in the same case.
void TestSaveAsNaming::target_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("subFolder");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("newFolder");
    // The folder name target() must build from the fixed time set in target(), 4 March 2026
    // 05:06:07.
    const QString dated = QStringLiteral("26-03-04 05.06.07");
    QTest::newRow("plain name gets suffix") << "/d/scan" << 0 << false << "/d/scan.jpg"
                                            << "";
    QTest::newRow("name with the suffix") << "/d/scan.jpg" << 0 << false << "/d/scan.jpg"
                                          << "";
    QTest::newRow("suffix compared by case") << "/d/scan.JPG" << 0 << false << "/d/scan.JPG.jpg"
                                             << "";
    QTest::newRow("other known suffix kept") << "/d/a.png" << 6 << false << "/d/a.png.tif"
                                             << "";
    QTest::newRow("dotted name") << "/d/v1.2 final" << 2 << false << "/d/v1.2 final.png"
                                 << "";
    QTest::newRow("PDF") << "/d/doc" << 7 << false << "/d/doc.pdf"
                         << "";
    QTest::newRow("OCR->PDF") << "/d/doc" << 10 << false << "/d/doc.pdf"
                              << "";
    QTest::newRow("OCR->OFD") << "/d/doc" << 11 << false << "/d/doc.ofd"
                              << "";
    QTest::newRow("OCR->RTF") << "/d/doc" << 12 << false << "/d/doc.rtf"
                              << "";
    QTest::newRow("GIF") << "/d/anim.gif" << 9 << false << "/d/anim.gif"
                         << "";
    // With index -1 no filter applies, so the name is kept as it stands.
    QTest::newRow("filter not in the list") << "/d/raw" << -1 << false << "/d/raw"
                                            << "";
    QTest::newRow("in the root") << "/scan" << 1 << false << "/scan.bmp"
                                 << "";
    // Doubled separators are collapsed before the suffix is added: "/d//e/x" becomes "/d/e/x.ppm".
    QTest::newRow("doubled separators") << "/d//e/x" << 3 << false << "/d/e/x.ppm"
                                        << "";
    QTest::newRow("dated sub-folder") << "/d/scan" << 0 << true << "/d/" + dated + "/scan.jpg"
                                      << "/d/" + dated;
    // The dated folder goes between the folder and the name even when no suffix is added, and
    // newFolder names that folder.
    QTest::newRow("dated sub-folder, suffix present")
        << "/d/e/scan.tif" << 6 << true << "/d/e/" + dated + "/scan.tif"
        << "/d/e/" + dated;
}

void TestSaveAsNaming::target()
{
    QFETCH(QString, selected);
    QFETCH(int, index);
    QFETCH(bool, subFolder);
    QFETCH(QString, path);
    QFETCH(QString, newFolder);
    // A fixed moment keeps the dated folder name predictable.
    const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
    const SaveAsNaming::Target t = SaveAsNaming::target(selected, index, subFolder, now);
    QCOMPARE(t.path, path);
    QCOMPARE(t.newFolder, newFolder);
}

// Negative values restore to 0 and values from 0 to 10 are kept. Anything above 10, whether
// OCR->OFD, OCR->RTF or garbage like 99, restores to 10.
void TestSaveAsNaming::restoredIndex_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("restored");
    QTest::newRow("negative") << -3 << 0;
    QTest::newRow("JPG") << 0 << 0;
    QTest::newRow("GIF") << 9 << 9;
    QTest::newRow("OCR->PDF") << 10 << 10;
    QTest::newRow("OCR->OFD reopens on OCR->PDF") << 11 << 10;
    QTest::newRow("OCR->RTF reopens on OCR->PDF") << 12 << 10;
    QTest::newRow("garbage") << 99 << 10;
}

void TestSaveAsNaming::restoredIndex()
{
    QFETCH(int, stored);
    QFETCH(int, restored);
    QCOMPARE(SaveAsNaming::restoredIndex(stored), restored);
}

// Every index from -1 through OcrRtf is checked, so each index absent from a rule must give false.
void TestSaveAsNaming::optionButton()
{
    for (int i = -1; i <= OutputFormat::OcrRtf; ++i) {
        QCOMPARE(SaveAsNaming::optionEnabledAtOpen(i), i == 0 || i == 6);
        QCOMPARE(SaveAsNaming::optionEnabledForChosenFilter(i), i == 0 || (i >= 6 && i <= 8));
    }
}

// The Save list equals the first 12 entries of the Save As list. Each entry ends in "(*" plus the
// OutputFormat suffix of the same index, so filter index and format index match. indexOf returns
// the first match, so getting i back shows no earlier duplicate.
void TestSaveAsNaming::filtersFollowFormatOrder()
{
    const QStringList saveAs = SaveAsNaming::filters(true);
    const QStringList save = SaveAsNaming::filters(false);
    QCOMPARE(saveAs.size(), 13);
    QCOMPARE(save, saveAs.mid(0, 12));
    QCOMPARE(saveAs.at(12), QStringLiteral("OCR->RTF - Rich Text Format(*.rtf)"));
    for (int i = 0; i < saveAs.size(); ++i) {
        const QString pattern = "(*" + OutputFormat::suffix(i) + ")";
        QVERIFY2(saveAs.at(i).endsWith(pattern), qPrintable(saveAs.at(i)));
        QCOMPARE(saveAs.indexOf(saveAs.at(i)), i); // names are unique
    }
}

void TestSaveAsNaming::fileNamePattern_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("acceptable");
    QTest::newRow("plain") << "scan" << true;
    QTest::newRow("spaces, dots, non-ASCII") << QString::fromUtf8("Übersicht 2026.05 页") << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a folder path") << "scans/2026/page" << true;
    QTest::newRow("from the parent folder") << "../page" << true;
    // One row per forbidden character, with the bad string itself as the row name.
    for (const char* bad : {"a\\b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b"})
        QTest::newRow(bad) << QString::fromLatin1(bad) << false;
}

void TestSaveAsNaming::fileNamePattern()
{
    QFETCH(QString, name);
    QFETCH(bool, acceptable);
    // The validator reports Acceptable only when the whole text matches. A partial match comes
    // back Intermediate and counts here as refused.
    QRegExpValidator validator(QRegExp(SaveAsNaming::fileNamePattern(), Qt::CaseSensitive));
    int pos = 0;
    QCOMPARE(validator.validate(name, pos) == QValidator::Acceptable, acceptable);
}

// Text ending in a slash, ".", or "..", or nothing at all, names no file.
void TestSaveAsNaming::namesAFile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("names");
    QTest::newRow("a name") << "scan" << true;
    QTest::newRow("a name in a folder") << "scans/2026/scan.tif" << true;
    QTest::newRow("an absolute path") << "/tmp/scan" << true;
    QTest::newRow("a folder only") << "scans/" << false;
    QTest::newRow("the parent folder") << "scans/.." << false;
    QTest::newRow("this folder") << "." << false;
    QTest::newRow("nothing") << "" << false;
}

void TestSaveAsNaming::namesAFile()
{
    QFETCH(QString, typed);
    QFETCH(bool, names);
    QCOMPARE(SaveAsNaming::namesAFile(typed), names);
}

TALOMA_TEST_GUILESS_MAIN(TestSaveAsNaming)
#include "tst_saveasnaming.moc"

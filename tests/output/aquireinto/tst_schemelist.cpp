// The scheme rules without a dialog: the stored name list, which names a
// scheme may take, the running-number stem and the format list.
#include "SchemeList.h"
#include "TestMain.h"

// Test suite for the static SchemeList helpers; each slot ending in _data fills the rows that
// QTest then feeds, one at a time, to the slot of the same name without the suffix.
class TestSchemeList : public QObject
{
    Q_OBJECT

private slots:
    void splitKeepsEmptyParts_data();
    void splitKeepsEmptyParts();
    void withName_data();
    void withName();
    void joinedRewritesTheList_data();
    void joinedRewritesTheList();
    void renameAndRemoveTouchOnlyTheFirstMatch();
    void checkName_data();
    void checkName();
    void fileStem_data();
    void fileStem();
    void formats_data();
    void formats();
};

void TestSchemeList::splitKeepsEmptyParts_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("names");
    // Splitting an empty stored string gives a list with one empty entry, not an empty list.
    QTest::newRow("empty list is one empty entry") << "" << QStringList{""};
    QTest::newRow("one") << "A" << QStringList{"A"};
    QTest::newRow("two") << "A,B" << QStringList{"A", "B"};
    // Empty parts are kept, so every entry keeps its position: "A,,B" splits into three names, not
    // two.
    QTest::newRow("empty middle") << "A,,B" << QStringList{"A", "", "B"};
    QTest::newRow("trailing comma") << "A," << QStringList{"A", ""};
}

void TestSchemeList::splitKeepsEmptyParts()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, names);
    QCOMPARE(SchemeList::split(stored), names);
}

void TestSchemeList::withName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("result");
    // With nothing stored, the new name becomes the whole list, with no leading comma.
    QTest::newRow("first name") << ""
                                << "A"
                                << "A";
    QTest::newRow("appended") << "A"
                              << "B"
                              << "A,B";
    // A name that is already listed leaves the stored string unchanged instead of adding a second
    // copy.
    QTest::newRow("already listed") << "A,B"
                                    << "A"
                                    << "A,B";
    // Entries are compared whole, not by substring: "Off" is a prefix of "Office" yet still counts
    // as new and is appended.
    QTest::newRow("prefix of a listed name is new") << "Office"
                                                    << "Off"
                                                    << "Office,Off";
}

void TestSchemeList::withName()
{
    QFETCH(QString, stored);
    QFETCH(QString, name);
    QFETCH(QString, result);
    QCOMPARE(SchemeList::withName(stored, name), result);
}

void TestSchemeList::joinedRewritesTheList_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("stored");
    QTest::newRow("none") << QStringList{} << "";
    // The table shows joined dropping only empty entries at the front while keeping later ones, so
    // joined(split("")) gives back "".
    QTest::newRow("only empty") << QStringList{""} << "";
    QTest::newRow("two") << QStringList{"A", "B"} << "A,B";
    QTest::newRow("leading empty dropped") << QStringList{"", "B"} << "B";
    QTest::newRow("later empty kept") << QStringList{"A", "", "B"} << "A,,B";
}

void TestSchemeList::joinedRewritesTheList()
{
    QFETCH(QStringList, names);
    QFETCH(QString, stored);
    QCOMPARE(SchemeList::joined(names), stored);
}

void TestSchemeList::renameAndRemoveTouchOnlyTheFirstMatch()
{
    // "A" appears twice, so the results tell a first-match change apart from one that touches
    // every match.
    const QStringList names{"A", "B", "A"};
    QCOMPARE(SchemeList::renamed(names, "A", "C"), (QStringList{"C", "B", "A"}));
    // A name that is not in the list returns the list unchanged for both rename and remove.
    QCOMPARE(SchemeList::renamed(names, "X", "C"), names);
    QCOMPARE(SchemeList::removed(names, "A"), (QStringList{"B", "A"}));
    QCOMPARE(SchemeList::removed(names, "X"), names);
}

void TestSchemeList::checkName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("check");
    using C = SchemeList::NameCheck;
    QTest::newRow("new") << "Office" << int(C::Acceptable);
    QTest::newRow("inner spaces") << "Front desk" << int(C::Acceptable);
    // "office A" differs from the listed "Office A" only in case and is accepted, so the duplicate
    // check is case-sensitive.
    QTest::newRow("other case of a listed name") << "office A" << int(C::Acceptable);
    QTest::newRow("blank") << "" << int(C::Blank);
    QTest::newRow("comma") << "a,b" << int(C::HasComma);
    QTest::newRow("only a comma") << "," << int(C::HasComma);
    // The three reserved names are refused even though none of them is in the existing list.
    QTest::newRow("login section") << "login" << int(C::Reserved);
    QTest::newRow("list section") << "aquire" << int(C::Reserved);
    QTest::newRow("write settings section") << "saveParam" << int(C::Reserved);
    QTest::newRow("listed") << "Office A" << int(C::Duplicate);
    // "default scheme" is refused only because it is in the existing list used by checkName()
    // below.
    QTest::newRow("default scheme") << "default scheme" << int(C::Duplicate);
}

void TestSchemeList::checkName()
{
    QFETCH(QString, name);
    QFETCH(int, check);
    // Every row is checked against this same two-name list.
    const QStringList existing{"default scheme", "Office A"};
    QCOMPARE(int(SchemeList::checkName(name, existing)), check);
}

void TestSchemeList::fileStem_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("stem");
    // The number is zero-padded on the left to the digit count: 1 with 3 digits becomes "001".
    QTest::newRow("three digits") << "ZAVuzi" << 1 << 3 << "ZAVuzi001";
    QTest::newRow("start 0") << "scan" << 0 << 2 << "scan00";
    // The digit count is only a minimum width: 99999 with width 1 keeps all five digits.
    QTest::newRow("longer number not cut") << "p" << 99999 << 1 << "p99999";
    // An empty prefix leaves only the padded number.
    QTest::newRow("five digits") << "" << 42 << 5 << "00042";
    QTest::newRow("exact width") << "x" << 123 << 3 << "x123";
}

void TestSchemeList::fileStem()
{
    QFETCH(QString, prefix);
    QFETCH(int, number);
    QFETCH(int, digits);
    QFETCH(QString, stem);
    QCOMPARE(SchemeList::fileStem(prefix, number, digits), stem);
}

void TestSchemeList::formats_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("restored");
    QTest::addColumn<bool>("multiPage");
    // A format index that is offered maps to its suffix, and restoredFormat returns that same
    // index.
    QTest::newRow("JPG") << 0 << "jpg" << 0 << false;
    QTest::newRow("PBM") << 5 << "pbm" << 5 << false;
    QTest::newRow("TIF") << 6 << "tif" << 6 << true;
    QTest::newRow("GIF") << 9 << "gif" << 9 << true;
    QTest::newRow("OCR->PDF") << 10 << "pdf" << 10 << true;
    QTest::newRow("OCR->OFD") << 11 << "ofd" << 11 << true;
    // Index 12 is not offered here, so it falls back to the JPG suffix, index 0 and no multi-page
    // support, the same as a negative index.
    QTest::newRow("OCR->RTF is not offered") << 12 << "jpg" << 0 << false;
    QTest::newRow("negative") << -1 << "jpg" << 0 << false;
}

void TestSchemeList::formats()
{
    QFETCH(int, index);
    QFETCH(QString, suffix);
    QFETCH(int, restored);
    QFETCH(bool, multiPage);
    QCOMPARE(SchemeList::formatSuffix(index), suffix);
    QCOMPARE(SchemeList::restoredFormat(index), restored);
    QCOMPARE(SchemeList::multiPageFormat(index), multiPage);
}

// The suite is built without a GUI, since none of these helpers needs widgets.
TALOMA_TEST_GUILESS_MAIN(TestSchemeList)
#include "tst_schemelist.moc"

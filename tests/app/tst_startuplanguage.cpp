// The language choice of start-up: stored value, "-language=" arguments, the
// exact "english" comparison and the code pages.
#include "StartupLanguage.h"
#include "TestMain.h"

class TestStartupLanguage : public QObject
{
    Q_OBJECT

private slots:
    void choose_data();
    void choose();
    void codePages();
};

// Each row gives the stored language, the full argument list with the program name first, and the
// expected result; together the rows expect that only an exact lower-case "english" picks English,
// and that a capital, an empty value or an unknown stored word gives "chinese".
void TestStartupLanguage::choose_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    const QString prog = "TalomaScan";
    QTest::newRow("default") << "chinese" << QStringList{prog} << "chinese";
    QTest::newRow("stored english") << "english" << QStringList{prog} << "english";
    QTest::newRow("argument english")
        << "chinese" << QStringList{prog, "-language=english"} << "english";
    QTest::newRow("capital E") << "chinese" << QStringList{prog, "-language=English"} << "chinese";
    // A -language= argument decides even when its value is not "english": here it turns a stored
    // "english" into "chinese".
    QTest::newRow("capital E overrides stored")
        << "english" << QStringList{prog, "-language=English"} << "chinese";
    // When there are several -language= arguments, the later one is expected to decide.
    QTest::newRow("last wins") << "chinese"
                               << QStringList{prog, "-language=english", "-language=chinese"}
                               << "chinese";
    QTest::newRow("prefix must start")
        << "chinese" << QStringList{prog, "x-language=english"} << "chinese";
    QTest::newRow("empty value") << "english" << QStringList{prog, "-language="} << "chinese";
    // The first entry is taken as the program name and skipped, so a lone -language= argument in
    // that place changes nothing.
    QTest::newRow("program name ignored")
        << "chinese" << QStringList{"-language=english"} << "chinese";
    QTest::newRow("garbage stored") << "klingon" << QStringList{prog} << "chinese";
    QTest::newRow("other arguments ignored")
        << "chinese" << QStringList{prog, "--foo", "-language=english", "bar"} << "english";
}

void TestStartupLanguage::choose()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QCOMPARE(StartupLanguage::choose(stored, arguments), expected);
}

void TestStartupLanguage::codePages()
{
    // Each language maps to a fixed code page and to the resource path of its application
    // translation.
    QCOMPARE(StartupLanguage::codePage("english"), 20127);
    QCOMPARE(StartupLanguage::codePage("chinese"), 936);
    QCOMPARE(StartupLanguage::appTranslation("english"), QString(":translation/Scanner_zh_EN.qm"));
    QCOMPARE(StartupLanguage::appTranslation("chinese"), QString(":translation/Scanner_zh_CN.qm"));
}

TALOMA_TEST_GUILESS_MAIN(TestStartupLanguage)
#include "tst_startuplanguage.moc"

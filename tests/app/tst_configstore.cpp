// The settings store over the base layer: fresh installations, defaults,
// cut values, booleans, whole sections, and texts outside ASCII.
#include "ConfigStore.h"
#include "TestMain.h"
#include "XMBase.h"

#include <QDir>
#include <QFile>

namespace {
// The settings folder inside the test home, where configFilePath is expected to point.
QString configFolder()
{
    return TestEnvironment::home() + "/.config/TalomaScan";
}

// Writes the exact bytes given, replacing any earlier content; a failed QVERIFY here returns only
// from this helper.
void writeRaw(const QByteArray& content)
{
    QDir().mkpath(configFolder());
    QFile f(configFolder() + "/config.ini");
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}
} // namespace

class TestConfigStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void freshInstallation();
    void typedRoundTrips();
    void longValueReadsAs511Bytes();
    void booleans_data();
    void booleans();
    void sectionsForSchemes();
    void nonAsciiTexts();
    void damagedFileGivesDefaults();
};

void TestConfigStore::init()
{
    // Removing the whole folder makes every test start as a fresh installation.
    QDir(configFolder()).removeRecursively();
}

void TestConfigStore::freshInstallation()
{
    QCOMPARE(configFilePath(), configFolder() + "/config.ini");
    QCOMPARE(getConfigString("global", "language", "chinese"), QString("chinese"));
    QCOMPARE(getConfigInt("saveParam", "jpegQuality", 80), 80);
    QCOMPARE(getConfigBool("autoCrop", "convex", true), true);
    QVERIFY2(!QDir(configFolder()).exists(), "a read must not create the folder");

    // The first write creates both the folder and the file.
    setConfigString("global", "language", "english");
    QVERIFY(QFile::exists(configFolder() + "/config.ini"));
    QCOMPARE(getConfigString("global", "language", "chinese"), QString("english"));
}

void TestConfigStore::typedRoundTrips()
{
    setConfigInt("adjust", "brightness", -35);
    setConfigBool("save", "autoSave", true);
    setConfigString("adjust", "gamma", "1.8");
    QCOMPARE(getConfigInt("adjust", "brightness", 0), -35);
    QCOMPARE(getConfigBool("save", "autoSave", false), true);
    QCOMPARE(getConfigString("adjust", "gamma", "1.0"), QString("1.8"));
    setConfigBool("save", "autoSave", false);
    QCOMPARE(getConfigBool("save", "autoSave", true), false);
    QFile f(configFilePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Integers are stored as decimal text and booleans as 1 or 0, each on its own line ending with
    // a newline.
    QVERIFY(text.contains("brightness=-35\n"));
    QVERIFY(text.contains("autoSave=0\n"));
}

void TestConfigStore::longValueReadsAs511Bytes()
{
    const QString value(600, QLatin1Char('p'));
    setConfigString("save", "cachePath", value);
    // Values come back cut to their first 511 bytes, so 600 'p' characters read back as 511.
    QCOMPARE(getConfigString("save", "cachePath", QString()), value.left(511));
}

void TestConfigStore::booleans_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<int>("asInt");
    // Any non-zero integer, negative numbers included, reads as true.
    QTest::newRow("two is true") << QByteArray("2") << false << true << 2;
    QTest::newRow("minus one is true") << QByteArray("-1") << false << true << -1;
    QTest::newRow("zero is false") << QByteArray("0") << true << false << 0;
    // A text that is not a number reads as the integer 0, not the default.
    QTest::newRow("text is 0") << QByteArray("yes") << true << false << 0;
    QTest::newRow("empty is 0") << QByteArray("") << true << false << 0;
}

void TestConfigStore::booleans()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, defaultValue);
    QFETCH(bool, expected);
    QFETCH(int, asInt);
    writeRaw("[autoCrop]\ncrop=" + stored + "\n");
    QCOMPARE(getConfigBool("autoCrop", "crop", defaultValue), expected);
    // The integer read gives the parsed number, 0 for text or an empty value, and never the
    // default 99 once the key exists.
    QCOMPARE(getConfigInt("autoCrop", "crop", 99), asInt);
}

void TestConfigStore::sectionsForSchemes()
{
    setConfigInt("Scheme 1", "digit", 4);
    setConfigString("Scheme 1", "namePrefix", "INV");
    setConfigInt("Scheme 2", "digit", 3);
    // A rename moves every key of the section, and the old name then reads only defaults.
    renameConfigSection("Scheme 1", "Invoices");
    QCOMPARE(getConfigInt("Invoices", "digit", 2), 4);
    QCOMPARE(getConfigString("Invoices", "namePrefix", "ZAVuzi"), QString("INV"));
    QCOMPARE(getConfigInt("Scheme 1", "digit", 2), 2);
    // Removing one section leaves the others untouched.
    removeConfigSection("Scheme 2");
    QCOMPARE(getConfigInt("Scheme 2", "digit", 2), 2);
    QCOMPARE(getConfigInt("Invoices", "digit", 2), 4);
}

void TestConfigStore::nonAsciiTexts()
{
    // Local 8-bit text is UTF-8 here, so every scheme name survives.
    const QString scheme = QStringLiteral("发票 扫描 №1");
    // Section names are passed as local 8-bit bytes, which here means UTF-8.
    const QByteArray section = scheme.toLocal8Bit();
    setConfigString(section.constData(), "aquireIntoPath", QStringLiteral("/home/用户/文档/扫描/"));
    setConfigString("aquire", "cfgNameList", scheme);
    QCOMPARE(getConfigString(section.constData(), "aquireIntoPath", QString()),
             QStringLiteral("/home/用户/文档/扫描/"));
    QCOMPARE(getConfigString("aquire", "cfgNameList", QString()), scheme);
    renameConfigSection(scheme, QStringLiteral("收据"));
    QCOMPARE(getConfigString("收据", "aquireIntoPath", QString()),
             QStringLiteral("/home/用户/文档/扫描/"));
    // A long Chinese value is cut between characters, not inside one.
    setConfigString("x", "y", QString(300, QChar(0x4E2D)));
    // Each U+4E2D character takes 3 bytes in UTF-8, so 300 of them make 900 bytes; the 511-byte
    // limit holds 170 whole characters (510 bytes), and the single byte left over is dropped
    // rather than kept as half a character.
    QCOMPARE(getConfigString("x", "y", QString()), QString(170, QChar(0x4E2D)));
}

void TestConfigStore::damagedFileGivesDefaults()
{
    // The explicit length keeps the leading NUL bytes, which the plain char pointer constructor
    // would stop at.
    writeRaw(QByteArray("\x00\x01\x02garbage\n[global\nlanguage", 28));
    QCOMPARE(getConfigString("global", "language", "chinese"), QString("chinese"));
    // A write still works over a damaged file, and the value can be read back.
    setConfigString("global", "language", "english");
    QCOMPARE(getConfigString("global", "language", "chinese"), QString("english"));
}

TALOMA_TEST_GUILESS_MAIN(TestConfigStore)
#include "tst_configstore.moc"

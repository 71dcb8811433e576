// Profile files: defaults, writes, integers, value round trips, cut values,
// damaged files, section removal and renaming, and writers in other threads
// and processes, including ones killed in the middle of a write.
#include "TestMain.h"
#include "XMBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <climits>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// Builds a path in the test home folder, encoded with encodeName for the byte-string API.
QByteArray iniPath(const char* name = "settings.ini")
{
    return QFile::encodeName(TestEnvironment::home()) + "/" + name;
}

// The buffer is filled with 0x7f rather than zeros, so the result comes only from what the call
// wrote. The QByteArray stops at the first NUL, so this relies on the call terminating the text
// within size. The return code is passed out only when rc is given.
QByteArray readString(const QByteArray& file, const char* section, const char* key,
                      const char* def = "<default>", size_t size = 512, int* rc = nullptr)
{
    std::vector<char> buf(size, '\x7f');
    const int result =
        XMBase_GetProfileString(file.constData(), section, key, def, buf.data(), size);
    if (rc)
        *rc = result;
    return QByteArray(buf.data());
}

// value starts at 12345, which differs from any default the tests pass, so a call that never wrote
// value is visible; the return code is ignored.
int readInt(const QByteArray& file, const char* section, const char* key, int def = -77)
{
    int value = 12345;
    XMBase_GetProfileInt(file.constData(), section, key, def, &value);
    return value;
}

// Truncate replaces the whole file, so a row's content is never mixed with what an earlier test
// left.
void writeRaw(const QByteArray& file, const QByteArray& content)
{
    QFile f(QFile::decodeName(file));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

QByteArray fileContent(const QByteArray& file)
{
    QFile f(QFile::decodeName(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists the kept copies of a damaged config.ini; Hidden is included so dot-names are not missed.
QStringList damagedCopies(const QString& dir)
{
    return QDir(dir).entryList({"config.ini.damaged-*"}, QDir::Files | QDir::Hidden);
}

// Flushes, then joins every .log file in the log folder. This way a message is found whatever the
// day of the file it went into.
QString logText()
{
    XMBase_FlushInfo();
    char folder[1024] = {};
    XMBase_GetLogFilePath(folder, sizeof folder);
    QString text;
    for (const QString& name : QDir(QString::fromUtf8(folder)).entryList({"*.log"}))
        text += QString::fromUtf8(fileContent(QFile::encodeName(folder + name)));
    return text;
}

// Path of the writer program built beside this test, started as a separate process by the process
// tests.
QString helper()
{
    return QCoreApplication::applicationDirPath() + "/profile_writer";
}

} // namespace

class TestXMProfile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void missingGivesDefault();
    void writeCreatesAndReplaces();
    void writeIntoMissingFolderFails();
    void plantedTemporaryIsNotFollowed();
    void staleTemporaryIsRemoved();
    void integers_data();
    void integers();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void namesRoundTrip_data();
    void namesRoundTrip();
    void invalidNames_data();
    void invalidNames();
    void longValuesAreCut_data();
    void longValuesAreCut();
    void damagedFiles_data();
    void damagedFiles();
    void writeKeepsOtherLines();
    void damagedFileIsKeptBeforeRewrite_data();
    void damagedFileIsKeptBeforeRewrite();
    void largeValidFileIsWrittenWhole();
    void fileBeyondTheLimitIsNotRewritten();
    void removeAndRenameSections();
    void nullValueOrKeyRemoves();
    void threadsLoseNoKey();
    void processesLoseNoKey();
    void killedWriterLeavesFileWhole();
};

// Runs before each slot but removes only settings.ini. Slots using other names use fresh temporary
// folders or names no other slot writes.
void TestXMProfile::init()
{
    QFile::remove(QFile::decodeName(iniPath()));
}

void TestXMProfile::missingGivesDefault()
{
    const QByteArray file = iniPath();
    QCOMPARE(readString(file, "s", "k", "dflt"), QByteArray("dflt"));
    QCOMPARE(readString(file, "s", "k", nullptr), QByteArray(""));
    QCOMPARE(readInt(file, "s", "k", 40), 40);
    QVERIFY(!QFile::exists(QFile::decodeName(file)));
    QCOMPARE(XMBase_SetProfileString(file, "s", "k", "v"), int(XM_OK));
    QCOMPARE(readString(file, "other", "k"), QByteArray("<default>"));
    QCOMPARE(readString(file, "s", "other"), QByteArray("<default>"));
    QCOMPARE(readInt(file, "s", "other", 8), 8);
}

void TestXMProfile::writeCreatesAndReplaces()
{
    const QByteArray file = iniPath();
    QCOMPARE(XMBase_SetProfileString(file, "global", "language", "english"), int(XM_OK));
    QCOMPARE(XMBase_SetProfileInt(file, "adjust", "brightness", -12), int(XM_OK));
    QCOMPARE(XMBase_SetProfileString(file, "global", "language", "chinese"), int(XM_OK));
    QCOMPARE(readString(file, "global", "language"), QByteArray("chinese"));
    QCOMPARE(readInt(file, "adjust", "brightness"), -12);
    // The exact layout: a header per section, key=value lines, and a blank line between sections.
    // A replaced value stays in place, and a new section goes at the end.
    QCOMPARE(fileContent(file),
             QByteArray("[global]\nlanguage=chinese\n\n[adjust]\nbrightness=-12\n"));
    // No temporary file is left beside it, and a new file is private.
    QVERIFY(!QFile::exists(QFile::decodeName(file) + ".tmp"));
    // 0x0077 covers every group and other permission bit of QFile::Permissions, so a new file is
    // readable and writable by its owner only.
    QCOMPARE(QFile::permissions(QFile::decodeName(file)) & 0x0077, QFile::Permissions());
}

// A symbolic link waiting at the old fixed temporary name (or any name
// beside the file) is never written through: the file it points to stays.
void TestXMProfile::plantedTemporaryIsNotFollowed()
{
    const QByteArray file = iniPath("config.ini");
    const QString victim = TestEnvironment::home() + "/victim.txt";
    writeRaw(QFile::encodeName(victim), "not yours");
    // The link sits at the file name plus ".tmp" and points at victim.txt.
    QVERIFY(QFile::link(victim, QFile::decodeName(file) + ".tmp"));
    QCOMPARE(XMBase_SetProfileString(file, "global", "language", "english"), int(XM_OK));
    QCOMPARE(XMBase_SetProfileString(file, "global", "language", "chinese"), int(XM_OK));
    QCOMPARE(fileContent(QFile::encodeName(victim)), QByteArray("not yours"));
    QCOMPARE(readString(file, "global", "language"), QByteArray("chinese"));
    // The writer neither follows the link nor removes it.
    QVERIFY(QFileInfo(QFile::decodeName(file) + ".tmp").isSymLink());
    // No temporary file of ours is left.
    const QStringList hidden =
        QDir(TestEnvironment::home()).entryList({".config.ini.*"}, QDir::Hidden | QDir::Files);
    QCOMPARE(hidden, QStringList());
}

// What a writer killed before its rename left is removed by the next write
// into the folder once it is a minute old; a fresh one may be a writer at work.
void TestXMProfile::staleTemporaryIsRemoved()
{
    const QString dir = TestEnvironment::home() + "/stale";
    QVERIFY(QDir().mkpath(dir));
    writeRaw(QFile::encodeName(dir + "/.config.ini.Ab3dE9.tmp"), "killed writer");
    writeRaw(QFile::encodeName(dir + "/.config.ini.xY12z0.tmp"), "writer at work");
    // Both access and modification times are set to 120 seconds ago, past the one-minute age; the
    // other temporary keeps its fresh times.
    const timespec times[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(dir + "/.config.ini.Ab3dE9.tmp").constData(),
                        times, 0) == 0);
    QCOMPARE(XMBase_SetProfileString(QFile::encodeName(dir + "/config.ini"), "s", "k", "v"),
             int(XM_OK));
    // Only the old temporary is gone. config.ini.lock stays beside the file after a write.
    QCOMPARE(QDir(dir).entryList(QDir::Hidden | QDir::Files),
             (QStringList{".config.ini.xY12z0.tmp", "config.ini", "config.ini.lock"}));
}

void TestXMProfile::writeIntoMissingFolderFails()
{
    const QByteArray file = iniPath("no/such/folder/x.ini");
    // A missing folder is XM_FILE_NOT_EXIST, and the writer creates no folders on the way.
    QCOMPARE(XMBase_SetProfileString(file, "s", "k", "v"), int(XM_FILE_NOT_EXIST));
    QVERIFY(!QDir(TestEnvironment::home() + "/no").exists());
    QCOMPARE(XMBase_SetProfileString(nullptr, "s", "k", "v"), int(XM_INVALID_ARG));
}

// Rows show the parsing: surrounding spaces and a sign are allowed, and reading stops at the first
// non-digit ("12px" gives 12). Text with no digits gives 0. Only decimal is read, so "010" is 10
// and "0x10" stops after "0". Values out of range clamp to INT_MAX or INT_MIN.
void TestXMProfile::integers_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << QByteArray("2") << 2;
    QTest::newRow("negative") << QByteArray("-5") << -5;
    QTest::newRow("spaces") << QByteArray("  42  ") << 42;
    QTest::newRow("plus") << QByteArray("+7") << 7;
    QTest::newRow("not a number") << QByteArray("abc") << 0;
    QTest::newRow("empty") << QByteArray("") << 0;
    QTest::newRow("leading digits") << QByteArray("12px") << 12;
    QTest::newRow("decimal only") << QByteArray("0x10") << 0;
    QTest::newRow("leading zeros") << QByteArray("010") << 10;
    QTest::newRow("too big") << QByteArray("99999999999") << INT_MAX;
    QTest::newRow("too small") << QByteArray("-99999999999") << INT_MIN;
}

void TestXMProfile::integers()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, expected);
    const QByteArray file = iniPath();
    writeRaw(file, "[n]\nv=" + stored + "\n");
    QCOMPARE(readInt(file, "n", "v"), expected);
    // And every int written comes back in decimal.
    QCOMPARE(XMBase_SetProfileInt(file, "n", "w", expected), int(XM_OK));
    QCOMPARE(readInt(file, "n", "w"), expected);
    QCOMPARE(readString(file, "n", "w"), QByteArray::number(expected));
}

// Values that look like INI syntax or contain bytes a line can't hold must come back byte for
// byte. These include comment signs, a header, spaces at the ends, quotes, line breaks, a control
// byte and a byte that is not UTF-8.
void TestXMProfile::valuesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("equals") << QByteArray("a=b==c");
    QTest::newRow("semicolon") << QByteArray("x;y ; z");
    QTest::newRow("hash first") << QByteArray("#not a comment");
    QTest::newRow("semicolon first") << QByteArray(";not a comment");
    QTest::newRow("leading spaces") << QByteArray("   indented");
    QTest::newRow("trailing spaces") << QByteArray("trailing  ");
    QTest::newRow("only spaces") << QByteArray("   ");
    QTest::newRow("quoted") << QByteArray("\"quoted\"");
    QTest::newRow("one quote") << QByteArray("\"");
    QTest::newRow("inner quotes") << QByteArray("a \"b\" c");
    QTest::newRow("backslashes") << QByteArray("C:\\scan\\x\\");
    QTest::newRow("chinese") << QByteArray("扫描 文档/方案一");
    QTest::newRow("tab") << QByteArray("a\tb");
    QTest::newRow("newline") << QByteArray("line1\nline2\r\n[section]");
    // The literal is split so "\x07" stops there; written together, the hex escape would also take
    // the "e" that follows.
    QTest::newRow("control") << QByteArray("bell\x07"
                                           "end");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("bracket") << QByteArray("[not a section]");
    QTest::newRow("latin1 bytes") << QByteArray("caf\xe9");
}

void TestXMProfile::valuesRoundTrip()
{
    QFETCH(QByteArray, value);
    const QByteArray file = iniPath();
    QCOMPARE(XMBase_SetProfileString(file, "v", "key", value.constData()), int(XM_OK));
    // A second key after the value shows the value did not spill into later lines, as a line break
    // or "[section]" inside it could.
    QCOMPARE(XMBase_SetProfileString(file, "v", "after", "next"), int(XM_OK));
    QCOMPARE(readString(file, "v", "key"), value);
    QCOMPARE(readString(file, "v", "after"), QByteArray("next"));
}

void TestXMProfile::namesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("scheme with spaces") << QByteArray("my scheme 2") << QByteArray("namePrefix");
    QTest::newRow("chinese scheme") << QByteArray("方案一") << QByteArray("aquireIntoPath");
    QTest::newRow("brackets inside") << QByteArray("a]b[c") << QByteArray("k.k");
    QTest::newRow("semicolon inside") << QByteArray("x;y") << QByteArray("a#b");
}

void TestXMProfile::namesRoundTrip()
{
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    const QByteArray file = iniPath();
    QCOMPARE(XMBase_SetProfileString(file, section, key, "value"), int(XM_OK));
    QCOMPARE(readString(file, section, key), QByteArray("value"));
    // The section name with "x" appended must not match, so a section is found by its whole name
    // only.
    QCOMPARE(readString(file, section + "x", key), QByteArray("<default>"));
}

// Rejected names: an empty or multi-line section, and a key that is empty, contains "=", or starts
// with "[", ";" or a space.
void TestXMProfile::invalidNames_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("empty section") << QByteArray("") << QByteArray("k");
    QTest::newRow("newline in section") << QByteArray("a\nb") << QByteArray("k");
    QTest::newRow("empty key") << QByteArray("s") << QByteArray("");
    QTest::newRow("equals in key") << QByteArray("s") << QByteArray("a=b");
    QTest::newRow("bracket key") << QByteArray("s") << QByteArray("[k");
    QTest::newRow("comment key") << QByteArray("s") << QByteArray(";k");
    QTest::newRow("spaced key") << QByteArray("s") << QByteArray(" k");
}

void TestXMProfile::invalidNames()
{
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    const QByteArray file = iniPath();
    QCOMPARE(XMBase_SetProfileString(file, section, key, "v"), int(XM_INVALID_ARG));
    // A rejected name leaves no file behind.
    QVERIFY(!QFile::exists(QFile::decodeName(file)));
}

void TestXMProfile::longValuesAreCut_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("expected");
    // size includes the terminator, so 512 leaves 511 bytes of text.
    QTest::newRow("600 ascii in 512") << QByteArray(600, 'x') << 512 << QByteArray(511, 'x');
    QTest::newRow("511 fits") << QByteArray(511, 'y') << 512 << QByteArray(511, 'y');
    // 200 three-byte characters: 170 whole characters fit in 511 bytes.
    QTest::newRow("utf8 not split")
        << QByteArray("中").repeated(200) << 512 << QByteArray("中").repeated(170);
    // Two-byte characters in a size of 6: 5 bytes are free, which hold 2 whole characters (4
    // bytes); the spare byte is not used for half a character.
    QTest::newRow("utf8 two-byte")
        << QByteArray("é").repeated(10) << 6 << QByteArray("é").repeated(2);
    // A null value means nothing is written, so the default is returned and cut as well:
    // "<default>" in 4 bytes gives "<de".
    QTest::newRow("default cut too") << QByteArray() << 4 << QByteArray("<de");
}

void TestXMProfile::longValuesAreCut()
{
    QFETCH(QByteArray, value);
    QFETCH(int, size);
    QFETCH(QByteArray, expected);
    const QByteArray file = iniPath();
    if (!value.isNull())
        QCOMPARE(XMBase_SetProfileString(file, "long", "v", value.constData()), int(XM_OK));
    int rc = -1;
    QCOMPARE(readString(file, "long", "v", "<default>", size_t(size), &rc), expected);
    // XM_OK only when the whole value fit. In the default row the null value has size 0 against 3
    // returned bytes, so the code is XM_BUFFER_TOO_SMALL.
    QCOMPARE(rc, expected.size() == value.size() ? int(XM_OK) : int(XM_BUFFER_TOO_SMALL));
}

void TestXMProfile::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("expectedK");
    // fromRawData with an explicit length keeps the embedded NUL bytes, which a plain literal
    // would stop at.
    const QByteArray junk = QByteArray::fromRawData("\x00\xff\xfe[\x01=\x00\n\x80\x81", 10);
    QTest::newRow("garbage lines")
        << QByteArray("garbage\n]]][[\n=nokey\n[s]\nnot a pair\nk=1\n") << QByteArray("1");
    QTest::newRow("binary junk") << junk + "\n[s]\n" + junk + "\nk=2\n" + junk << QByteArray("2");
    QTest::newRow("no final newline") << QByteArray("[s]\nk=3") << QByteArray("3");
    // A UTF-8 byte-order mark before the first header and CRLF line ends are both accepted.
    QTest::newRow("crlf and bom") << QByteArray("\xEF\xBB\xBF[s]\r\nk=4\r\n") << QByteArray("4");
    // Spaces inside the brackets and around the key, "=" and value of a hand-written line are
    // dropped.
    QTest::newRow("spaces") << QByteArray("  [ s ]  \n  k  =  5  \n") << QByteArray("5");
    // The first k in the first [s] wins, even over a repeated [s] section.
    QTest::newRow("first key wins") << QByteArray("[s]\nk=6\nk=7\n[s]\nk=8\n") << QByteArray("6");
    // "[t" without a closing bracket opens no section, so its "k=x" is not read as a key of [s].
    QTest::newRow("unclosed header") << QByteArray("[t\nk=x\n[s]\nk=9\n") << QByteArray("9");
    // A 10 MiB (10 << 20 bytes) value does not stop the reading of lines after it.
    QTest::newRow("10 MB line") << QByteArray("[s]\nhuge=") + QByteArray(10 << 20, 'h') + "\nk=10\n"
                                << QByteArray("10");
    QTest::newRow("empty file") << QByteArray() << QByteArray("<default>");
    // A key before any header belongs to no section, so [s] k stays unset.
    QTest::newRow("keys before any section") << QByteArray("k=0\n") << QByteArray("<default>");
}

void TestXMProfile::damagedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, expectedK);
    const QByteArray file = iniPath();
    writeRaw(file, content);
    QCOMPARE(readString(file, "s", "k"), expectedK);
    // A write keeps what could be read and adds the new key.
    QCOMPARE(XMBase_SetProfileString(file, "s", "new", "n"), int(XM_OK));
    QCOMPARE(readString(file, "s", "k"), expectedK);
    QCOMPARE(readString(file, "s", "new"), QByteArray("n"));
}

void TestXMProfile::writeKeepsOtherLines()
{
    const QByteArray file = iniPath();
    // Comments, a blank line and a hand-written order must all survive the writes below.
    writeRaw(file, "; settings edited by hand\n[a]\nx=1\n# note\n\n[b]\ny=2\n");
    QCOMPARE(XMBase_SetProfileString(file, "a", "z", "3"), int(XM_OK));
    QCOMPARE(XMBase_SetProfileString(file, "b", "y", "4"), int(XM_OK));
    // The new key z goes after the last line of [a] ("# note") and before the blank line that
    // separates [b]; y is replaced in place.
    QCOMPARE(fileContent(file),
             QByteArray("; settings edited by hand\n[a]\nx=1\n# note\nz=3\n\n[b]\ny=4\n"));
}

// A file the store did not read cleanly is kept as it was beside the
// rewritten one, once, where the operator finds it; a clean one is not.
void TestXMProfile::damagedFileIsKeptBeforeRewrite_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("damaged");
    const QByteArray head = "[general]\nlanguage=english\n";
    const QByteArray tail = "\n[login]\nuser=operator\n";
    // Since 131 is odd, (i * 131 + 7) & 0xff runs through all 256 byte values every 256 bytes, so
    // the blob holds NULs and line breaks.
    QByteArray blob(4096, '\0');
    for (int i = 0; i < blob.size(); ++i)
        blob[i] = char((i * 131 + 7) & 0xff);
    // The explicit length 11 keeps the NUL inside the value.
    QTest::newRow("NUL in a value") << head + QByteArray("key=va\0lue\n", 11) + tail << true;
    QTest::newRow("binary blob") << head + blob + tail << true;
    QTest::newRow("line that is no setting") << head + "this is no setting\n" + tail << true;
    // Comment lines starting with ";" or "#" do not count as damage.
    QTest::newRow("clean, hand-edited") << "; mine\n" + head + "# note\n" + tail << false;
}

void TestXMProfile::damagedFileIsKeptBeforeRewrite()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, damaged);
    // A fresh folder per row means copies kept for one row are not counted in another.
    QTemporaryDir dir(TestEnvironment::home() + "/damaged-XXXXXX");
    const QByteArray file = QFile::encodeName(dir.filePath("config.ini"));
    writeRaw(file, content);

    QCOMPARE(XMBase_SetProfileString(file, "general", "language", "chinese"), int(XM_OK));
    // The second write reads the already rewritten, clean file, so it must not keep a second copy.
    QCOMPARE(XMBase_SetProfileString(file, "login", "remember", "1"), int(XM_OK));
    QCOMPARE(readString(file, "general", "language"), QByteArray("chinese"));
    QCOMPARE(readString(file, "login", "user"), QByteArray("operator"));
    const QStringList copies = damagedCopies(dir.path());
    QCOMPARE(copies.size(), damaged ? 1 : 0);
    if (!damaged)
        return;
    // The copy's name is "config.ini.damaged-" followed by eight digits, a dash and six digits.
    QVERIFY(QRegularExpression("^config\\.ini\\.damaged-\\d{8}-\\d{6}$")
                .match(copies.first())
                .hasMatch());
    // The kept copy matches the original byte for byte, and the rewritten file holds no NUL. The
    // log names the copy's full path.
    QCOMPARE(fileContent(QFile::encodeName(dir.filePath(copies.first()))), content);
    QVERIFY(!fileContent(file).contains('\0'));
    QVERIFY2(logText().contains(dir.filePath(copies.first())), qPrintable(logText().right(500)));
}

// A big but sound file is read and rewritten whole: nothing after the
// first tens of megabytes is lost.
void TestXMProfile::largeValidFileIsWrittenWhole()
{
    QTemporaryDir dir(TestEnvironment::home() + "/large-XXXXXX");
    const QByteArray file = QFile::encodeName(dir.filePath("config.ini"));
    const QByteArray entry = "path=/home/operator/scans/archive/2026/12/batch-0001/page-0001.pdf\n";
    // Repeating the entry 70 MiB / entry size + 1 times makes the history section alone exceed 70
    // MiB.
    const QByteArray content = "[general]\nlanguage=english\n\n[history]\n" +
                               entry.repeated(70 * (1 << 20) / entry.size() + 1) +
                               "\n[login]\nuser=operator\n";
    QVERIFY(content.size() > 70 * (1 << 20));
    writeRaw(file, content);
    QCOMPARE(readString(file, "login", "user"), QByteArray("operator"));
    QCOMPARE(XMBase_SetProfileString(file, "general", "language", "chinese"), int(XM_OK));
    QCOMPARE(readString(file, "login", "user"), QByteArray("operator"));
    QCOMPARE(readString(file, "general", "language"), QByteArray("chinese"));
    // "english" and "chinese" are both 7 bytes, so an unchanged size shows nothing after the first
    // tens of megabytes was dropped.
    QCOMPARE(QFileInfo(QFile::decodeName(file)).size(), qint64(content.size()));
    QCOMPARE(damagedCopies(dir.path()), QStringList());
}

// Past the store's limit only the beginning is read, so the file is left
// alone and the write fails rather than drop the rest.
void TestXMProfile::fileBeyondTheLimitIsNotRewritten()
{
    QTemporaryDir dir(TestEnvironment::home() + "/huge-XXXXXX");
    const QByteArray file = QFile::encodeName(dir.filePath("config.ini"));
    const QByteArray head = "[general]\nlanguage=english\n";
    const QByteArray tail = "\n[login]\nuser=operator\n";
    // 200 << 20 is 209715200 bytes. Seeking past the end and writing there leaves a hole that
    // reads back as NUL bytes.
    const qint64 tailAt = 200ll << 20;
    {
        QFile f(QFile::decodeName(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(head);
        QVERIFY(f.seek(tailAt)); // a hole: no disk space needed
        f.write(tail);
    }
    // The beginning is still read, so the first section's value is found.
    QCOMPARE(readString(file, "general", "language"), QByteArray("english"));
    QCOMPARE(XMBase_SetProfileString(file, "general", "language", "chinese"),
             int(XM_FILE_DATA_ERROR));
    // The write failed with XM_FILE_DATA_ERROR and left the size and the tail exactly as they
    // were.
    QCOMPARE(QFileInfo(QFile::decodeName(file)).size(), tailAt + tail.size());
    QFile f(QFile::decodeName(file));
    QVERIFY(f.open(QIODevice::ReadOnly) && f.seek(tailAt));
    QCOMPARE(f.readAll(), tail);
    // No damaged copy is kept despite the NULs in the hole, and no temporary remains, only the
    // file and its lock.
    QCOMPARE(damagedCopies(dir.path()), QStringList());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"config.ini", "config.ini.lock"}));
    QVERIFY(logText().contains("not rewritten"));
}

void TestXMProfile::removeAndRenameSections()
{
    const QByteArray file = iniPath();
    // Setup writes, whose return codes are not checked.
    XMBase_SetProfileString(file, "scheme A", "digit", "3");
    XMBase_SetProfileString(file, "scheme B", "digit", "4");
    XMBase_SetProfileString(file, "aquire", "cfgNameList", "scheme A;scheme B");

    // Renaming to a non-ASCII name with a space moves the key, and the old name no longer exists.
    QCOMPARE(XMBase_RenameProfileSection(file, "scheme A", "方案 C"), int(XM_OK));
    QCOMPARE(readInt(file, "方案 C", "digit"), 3);
    QCOMPARE(readInt(file, "scheme A", "digit", -1), -1);
    // Renaming onto an existing section is XM_FAILED and leaves the source section as it was.
    QCOMPARE(XMBase_RenameProfileSection(file, "方案 C", "scheme B"), int(XM_FAILED));
    QCOMPARE(readInt(file, "方案 C", "digit"), 3);
    QCOMPARE(XMBase_RenameProfileSection(file, "missing", "x"), int(XM_FILE_NOT_EXIST));
    // Renaming a section to its own name succeeds and changes nothing.
    QCOMPARE(XMBase_RenameProfileSection(file, "scheme B", "scheme B"), int(XM_OK));

    QCOMPARE(XMBase_RemoveProfileSection(file, "scheme B"), int(XM_OK));
    QCOMPARE(readInt(file, "scheme B", "digit", -1), -1);
    QCOMPARE(readInt(file, "方案 C", "digit"), 3);
    // Removing a section leaves values that merely mention its name untouched.
    QCOMPARE(readString(file, "aquire", "cfgNameList"), QByteArray("scheme A;scheme B"));
    QCOMPARE(XMBase_RemoveProfileSection(file, "scheme B"), int(XM_OK)); // nothing left to remove
    // Removing from a missing file succeeds and does not create the file.
    QCOMPARE(XMBase_RemoveProfileSection(iniPath("none.ini"), "x"), int(XM_OK));
    QVERIFY(!QFile::exists(QFile::decodeName(iniPath("none.ini"))));
}

void TestXMProfile::nullValueOrKeyRemoves()
{
    const QByteArray file = iniPath();
    XMBase_SetProfileString(file, "s", "a", "1");
    XMBase_SetProfileString(file, "s", "b", "2");
    // A null value removes just that key.
    QCOMPARE(XMBase_SetProfileString(file, "s", "a", nullptr), int(XM_OK));
    QCOMPARE(readString(file, "s", "a"), QByteArray("<default>"));
    QCOMPARE(readString(file, "s", "b"), QByteArray("2"));
    // A null key with a null value removes the section's remaining keys too.
    QCOMPARE(XMBase_SetProfileString(file, "s", nullptr, nullptr), int(XM_OK));
    QCOMPARE(readString(file, "s", "b"), QByteArray("<default>"));
}

// Four threads each write 40 keys into one file, 160 in all. Each write rewrites the whole file,
// so if two writes overlapped, one thread's key would be lost. The check requires every key.
void TestXMProfile::threadsLoseNoKey()
{
    const QByteArray file = iniPath();
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        // file is captured by value, so each thread holds its own copy of the path.
        writers.emplace_back([file, t] {
            for (int i = 0; i < 40; ++i) {
                const QByteArray key = "t" + QByteArray::number(t) + "k" + QByteArray::number(i);
                XMBase_SetProfileString(file.constData(), "threads", key.constData(),
                                        key.constData());
            }
        });
    }
    for (auto& w : writers)
        w.join();
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 40; ++i) {
            const QByteArray key = "t" + QByteArray::number(t) + "k" + QByteArray::number(i);
            QCOMPARE(readString(file, "threads", key.constData()), key);
        }
    }
}

// Two writer processes each add 150 keys with their own prefix to the same file; all 300 must be
// present afterwards.
void TestXMProfile::processesLoseNoKey()
{
    const QByteArray file = iniPath();
    QProcess a, b;
    a.start(helper(), {QFile::decodeName(file), "procs", "a", "150"});
    b.start(helper(), {QFile::decodeName(file), "procs", "b", "150"});
    QVERIFY(a.waitForFinished(60000));
    QVERIFY(b.waitForFinished(60000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    for (int i = 0; i < 150; ++i) {
        for (const char* p : {"a", "b"}) {
            const QByteArray key = p + QByteArray::number(i);
            QCOMPARE(readString(file, "procs", key.constData()), key);
        }
    }
}

// The helper in loop mode keeps rewriting the counter in [loop]. It is killed at a random point,
// and the file must then still be whole: the other keys intact, the counter readable, a final
// newline and the [loop] header.
void TestXMProfile::killedWriterLeavesFileWhole()
{
    const QByteArray file = iniPath();
    XMBase_SetProfileString(file, "global", "language", "english");
    XMBase_SetProfileInt(file, "saveParam", "jpegQuality", 93);
    int last = 0;
    for (int round = 0; round < 6; ++round) {
        QProcess writer;
        writer.start(helper(), {QFile::decodeName(file), "loop", "loop", "0"});
        QVERIFY(writer.waitForStarted());
        // Kill at a different point of the write cycle each round.
        const int target = last + 5 + int(QRandomGenerator::global()->bounded(60));
        // The default 0 keeps the poll waiting while the counter is still missing; it polls for up
        // to 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(readInt(file, "loop", "counter", 0) >= target, 30000);
        writer.kill();
        QVERIFY(writer.waitForFinished());
        QCOMPARE(readString(file, "global", "language"), QByteArray("english"));
        QCOMPARE(readInt(file, "saveParam", "jpegQuality"), 93);
        const int counter = readInt(file, "loop", "counter", -1);
        // A counter below 1 (the default -1 included) would mean the value was lost in the kill.
        QVERIFY(counter >= 1);
        const QByteArray content = fileContent(file);
        QVERIFY(content.endsWith('\n'));
        QVERIFY(content.contains("[loop]\n"));
        last = 0; // each round's helper starts counting again
    }
}

TALOMA_TEST_GUILESS_MAIN(TestXMProfile)
#include "tst_xmprofile.moc"

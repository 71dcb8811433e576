// Folders, file-name helpers, standardised names, folder and file removal,
// identifiers and the buffer-size contract.
#include "TestMain.h"
#include "XMBase.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <cstdlib>
#include <cstring>

namespace {
using PathCall = int (*)(char*, size_t);
using FileCall = int (*)(const char*, char*, size_t);

// Runs a folder getter with a zeroed 512-byte buffer. Any code other than XM_OK turns into
// "<error>", so a failing call shows up as a mismatch in the caller's QCOMPARE.
QString call(PathCall f)
{
    char buf[512] = {};
    return f(buf, sizeof buf) == XM_OK ? QString::fromUtf8(buf) : QStringLiteral("<error>");
}

// Same as above for the helpers that take an input path as well.
QString call(FileCall f, const QByteArray& in)
{
    char buf[512] = {};
    return f(in.constData(), buf, sizeof buf) == XM_OK ? QString::fromUtf8(buf)
                                                       : QStringLiteral("<error>");
}

// Sets an environment variable for one scope.
class EnvOverride
{
public:
    // getenv is used for m_had because qgetenv returns an empty array both for an unset variable
    // and for an empty one. A null value unsets the variable, and anything else sets it.
    EnvOverride(const char* name, const QByteArray& value) : m_name(name)
    {
        m_had = std::getenv(name) != nullptr;
        m_old = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Restores the old value, or unsets the variable if it was unset before. Several overrides in
    // one test are undone in reverse order when the scope ends.
    ~EnvOverride()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};
} // namespace

class TestXMPaths : public QObject
{
    Q_OBJECT

private slots:
    void standardFolders();
    void foldersFollowXdgVariables();
    void relativeXdgValueIsIgnored();
    void processAndModule();
    void fileParts_data();
    void fileParts();
    void standardise_data();
    void standardise();
    void smallBuffers_data();
    void smallBuffers();
    void createAndDeleteFolders();
    void deleteDirDoesNotFollowLinks();
    void deleteFile();
    void uuids();
};

void TestXMPaths::standardFolders()
{
    const QString home = TestEnvironment::home();
    QCOMPARE(call(XMBase_GetConfigPath), home + "/.config/TalomaScan/");
    QCOMPARE(call(XMBase_GetLogFilePath), home + "/.local/state/TalomaScan/log/");
    const QString docs = call(XMBase_GetDocumentsPath);
    QVERIFY2(docs.startsWith(home + "/") && docs.endsWith("/"), qPrintable(docs));
    // Expects the TMPDIR value plus a slash. Since a missing TMPDIR folder falls back to /tmp/
    // (see relativeXdgValueIsIgnored), this needs TMPDIR to name an existing folder.
    QCOMPARE(call(XMBase_GetTmpPath), QFile::decodeName(qgetenv("TMPDIR")) + "/");
    // Asking for a folder does not create it.
    QVERIFY(!QDir(home + "/.config/TalomaScan").exists());
}

void TestXMPaths::foldersFollowXdgVariables()
{
    EnvOverride config("XDG_CONFIG_HOME", "/srv/cfg");
    // A trailing slash in the variable is not doubled: "/srv/state/" gives
    // "/srv/state/TalomaScan/log/". A value without a trailing slash still gets one, as "/srv/cfg"
    // shows.
    EnvOverride state("XDG_STATE_HOME", "/srv/state/");
    // TMPDIR "/" stays "/" rather than becoming "//".
    EnvOverride tmp("TMPDIR", "/");
    QCOMPARE(call(XMBase_GetConfigPath), QString("/srv/cfg/TalomaScan/"));
    QCOMPARE(call(XMBase_GetLogFilePath), QString("/srv/state/TalomaScan/log/"));
    QCOMPARE(call(XMBase_GetTmpPath), QString("/"));
}

void TestXMPaths::relativeXdgValueIsIgnored()
{
    // The desktop rules say a relative value is invalid and the default applies.
    EnvOverride config("XDG_CONFIG_HOME", "relative/cfg");
    // A null QByteArray makes EnvOverride unset the variable, so the default applies.
    EnvOverride state("XDG_STATE_HOME", QByteArray());
    // A TMPDIR folder that does not exist falls back to /tmp/.
    EnvOverride tmp("TMPDIR", "/no/such/folder");
    const QString home = TestEnvironment::home();
    QCOMPARE(call(XMBase_GetConfigPath), home + "/.config/TalomaScan/");
    QCOMPARE(call(XMBase_GetLogFilePath), home + "/.local/state/TalomaScan/log/");
    QCOMPARE(call(XMBase_GetTmpPath), QString("/tmp/"));
}

void TestXMPaths::processAndModule()
{
    QCOMPARE(call(XMBase_GetProcessName), QCoreApplication::applicationName());
    char buf[1024] = {};
    QCOMPARE(XMBase_GetModuleName(nullptr, buf, sizeof buf), int(XM_OK));
    QCOMPARE(QString::fromUtf8(buf), QCoreApplication::applicationFilePath());
    int dummy = 0;
    // Any non-null address is passed here as the module; the address of a stack variable is
    // rejected with XM_INVALID_ARG.
    QCOMPARE(XMBase_GetModuleName(&dummy, buf, sizeof buf), int(XM_INVALID_ARG));
}

// Rows show the rules: the folder keeps its trailing slash, and the suffix is whatever follows the
// last dot of the name alone. So "/a.b/noext" has no suffix and "x.tar.gz" gives "gz". A leading
// dot (".profile") or a final dot ("name.") gives an empty suffix, and "/a/b/" has an empty name.
void TestXMPaths::fileParts_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("plain") << QByteArray("/a/b/page.tif") << "/a/b/"
                           << "page.tif"
                           << "tif";
    QTest::newRow("two dots") << QByteArray("/a/b.c/x.tar.gz") << "/a/b.c/"
                              << "x.tar.gz"
                              << "gz";
    QTest::newRow("dot in folder only") << QByteArray("/a.b/noext") << "/a.b/"
                                        << "noext"
                                        << "";
    QTest::newRow("hidden file") << QByteArray("/h/.profile") << "/h/"
                                 << ".profile"
                                 << "";
    QTest::newRow("trailing dot") << QByteArray("name.") << ""
                                  << "name."
                                  << "";
    QTest::newRow("bare name") << QByteArray("scan.JPG") << ""
                               << "scan.JPG"
                               << "JPG";
    QTest::newRow("folder") << QByteArray("/a/b/") << "/a/b/"
                            << ""
                            << "";
    QTest::newRow("root file") << QByteArray("/x.pdf") << "/"
                               << "x.pdf"
                               << "pdf";
    QTest::newRow("utf8") << QByteArray("/文档/扫描 1.png") << "/文档/"
                          << "扫描 1.png"
                          << "png";
    QTest::newRow("empty") << QByteArray("") << ""
                           << ""
                           << "";
}

void TestXMPaths::fileParts()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, suffix);
    QCOMPARE(call(XMBase_GetFilePath, file), folder);
    QCOMPARE(call(XMBase_GetFileName, file), name);
    QCOMPARE(call(XMBase_GetFileSuffix, file), suffix);
}

// Rows show the rules: backslashes become slashes, runs of slashes collapse, "." parts vanish,
// ".." removes the part before it and is dropped at the root, and a trailing slash is kept. Names
// that only contain dots, such as "..b", stay as they are.
void TestXMPaths::standardise_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("clean") << QByteArray("/home/u/Documents/TalomaScan/Cache/")
                           << "/home/u/Documents/TalomaScan/Cache/";
    QTest::newRow("backslashes") << QByteArray("C:\\scan\\a.jpg") << "C:/scan/a.jpg";
    QTest::newRow("repeated slashes") << QByteArray("//a///b//") << "/a/b/";
    QTest::newRow("dot parts") << QByteArray("/a/./b/.") << "/a/b";
    QTest::newRow("dot dot") << QByteArray("/a/b/../c") << "/a/c";
    QTest::newRow("dot dot at root") << QByteArray("/../a") << "/a";
    // Trace: the leading ".." has nothing before it and is kept, "x" is then cancelled by the next
    // "..", and "y" remains, giving "../y".
    QTest::newRow("relative dot dot kept") << QByteArray("../x/../y") << "../y";
    // A relative path that cancels out completely becomes "." rather than empty; with a trailing
    // slash it becomes "./".
    QTest::newRow("relative to nothing") << QByteArray("a/..") << ".";
    QTest::newRow("relative folder to nothing") << QByteArray("a/../") << "./";
    QTest::newRow("trailing slash kept") << QByteArray("a/b/") << "a/b/";
    QTest::newRow("trailing backslash kept") << QByteArray("a\\b\\") << "a/b/";
    QTest::newRow("root") << QByteArray("/") << "/";
    QTest::newRow("empty") << QByteArray("") << "";
    QTest::newRow("utf8") << QByteArray("/文档//扫描/./x.png") << "/文档/扫描/x.png";
    QTest::newRow("dots in names") << QByteArray("/a/..b/c..") << "/a/..b/c..";
}

void TestXMPaths::standardise()
{
    QFETCH(QByteArray, in);
    QFETCH(QString, out);
    QCOMPARE(call(XMBase_StandardiseFileName, in), out);
}

// One row per case of the switch in smallBuffers, so each call's failure is reported on its own.
void TestXMPaths::smallBuffers_data()
{
    QTest::addColumn<int>("which");
    for (int i = 0; i < 4; ++i)
        QTest::addRow("call %d", i) << i;
}

void TestXMPaths::smallBuffers()
{
    QFETCH(int, which);
    // The 8-byte buffer is filled with 'x' but each call is told its size is 4. None of the
    // results fits in 4 bytes: the config folder, the long path standardised, its folder
    // "/a/very/long/folder/name/", or a 36-character identifier.
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    const char* longPath = "/a/very/long/folder/name/file.txt";
    int rc = XM_OK;
    switch (which) {
    case 0:
        rc = XMBase_GetConfigPath(buf, 4);
        break;
    case 1:
        rc = XMBase_StandardiseFileName(longPath, buf, 4);
        break;
    case 2:
        rc = XMBase_GetFilePath(longPath, buf, 4);
        break;
    case 3:
        rc = XMBase_GetUuid(buf, 4);
        break;
    }
    QCOMPARE(rc, int(XM_BUFFER_TOO_SMALL));
    // On XM_BUFFER_TOO_SMALL the output is left as an empty string, not a cut prefix.
    QCOMPARE(buf[0], '\0');
    // Nothing past the given size is touched.
    QCOMPARE(buf[4], 'x');
    // A null buffer or a zero size is XM_INVALID_ARG, not XM_BUFFER_TOO_SMALL.
    QCOMPARE(XMBase_GetTmpPath(nullptr, 10), int(XM_INVALID_ARG));
    QCOMPARE(XMBase_GetTmpPath(buf, 0), int(XM_INVALID_ARG));
}

void TestXMPaths::createAndDeleteFolders()
{
    const QByteArray root = QFile::encodeName(TestEnvironment::home()) + "/made/深/a/b/";
    // Creates every missing folder in the chain in one call, including one with a non-ASCII name.
    QCOMPARE(XMBase_CreateDir(root.constData()), int(XM_OK));
    QVERIFY(QDir(QString::fromUtf8(root)).exists());
    QCOMPARE(XMBase_CreateDir(root.constData()), int(XM_OK)); // already there
    QFile f(QString::fromUtf8(root) + "f.txt");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // A path that names an existing file is XM_FAILED, not success.
    QCOMPARE(XMBase_CreateDir(QFile::encodeName(f.fileName()).constData()), int(XM_FAILED));

    const QByteArray top = QFile::encodeName(TestEnvironment::home()) + "/made";
    // Removes the whole tree under "made", including the file written into it.
    QCOMPARE(XMBase_DeleteDir(top.constData()), int(XM_OK));
    QVERIFY(!QDir(QString::fromUtf8(top)).exists());
    QCOMPARE(XMBase_DeleteDir(top.constData()), int(XM_FILE_NOT_EXIST));
    QCOMPARE(XMBase_CreateDir(""), int(XM_INVALID_ARG));
    // A path under /proc, where no folder can be created, is reported as XM_FILE_NOT_EXIST.
    QCOMPARE(XMBase_CreateDir("/proc/forbidden/x"), int(XM_FILE_NOT_EXIST));
}

void TestXMPaths::deleteDirDoesNotFollowLinks()
{
    const QString home = TestEnvironment::home();
    QDir().mkpath(home + "/keep");
    QFile keep(home + "/keep/precious.txt");
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.close();
    QDir().mkpath(home + "/gone");
    // gone/link points to the keep folder. Deleting gone must remove the link itself and leave
    // precious.txt in place.
    QVERIFY(QFile::link(home + "/keep", home + "/gone/link"));
    QCOMPARE(XMBase_DeleteDir(QFile::encodeName(home + "/gone").constData()), int(XM_OK));
    QVERIFY(!QDir(home + "/gone").exists());
    QVERIFY(QFile::exists(home + "/keep/precious.txt"));
}

void TestXMPaths::deleteFile()
{
    const QString path = TestEnvironment::home() + "/del.txt";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const QByteArray p = QFile::encodeName(path);
    QCOMPARE(XMBase_DeleteFile(p.constData()), int(XM_OK));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(XMBase_DeleteFile(p.constData()), int(XM_FILE_NOT_EXIST));
    // A folder passed to XMBase_DeleteFile is rejected with XM_INVALID_ARG rather than removed.
    QCOMPARE(XMBase_DeleteFile(QFile::encodeName(TestEnvironment::home()).constData()),
             int(XM_INVALID_ARG));
}

void TestXMPaths::uuids()
{
    QSet<QString> seen;
    // The pattern is a version-4 random UUID in lowercase: the third group starts with 4 and the
    // fourth with 8, 9, a or b.
    const QRegularExpression form(
        "^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    for (int i = 0; i < 200; ++i) {
        char buf[256] = {};
        QCOMPARE(XMBase_GetUuid(buf, sizeof buf), int(XM_OK));
        const QString id = QString::fromLatin1(buf);
        QVERIFY2(form.match(id).hasMatch(), buf);
        seen.insert(id);
    }
    // All 200 identifiers must differ; a QSet keeps only distinct ones.
    QCOMPARE(seen.size(), 200);
    // 37 bytes hold the 36 characters plus the terminator, so a size of 36 is one byte short.
    char exact[37];
    QCOMPARE(XMBase_GetUuid(exact, sizeof exact), int(XM_OK));
    QCOMPARE(XMBase_GetUuid(exact, 36), int(XM_BUFFER_TOO_SMALL));
}

TALOMA_TEST_GUILESS_MAIN(TestXMPaths)
#include "tst_xmpaths.moc"

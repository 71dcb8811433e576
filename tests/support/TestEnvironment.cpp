/*
 * Builds a private home for one test program. The constructor makes a unique folder under TMPDIR
 * (or /tmp) and creates the home, XDG, tmp, runtime and SANE folders in it. It then points the
 * environment variables at them, before the application object reads them. The home path is kept
 * in a file-level string so the static home() and useSaneTestBackend() work without an instance.
 * The destructor removes the whole folder unless TALOMA_KEEP_TEST_HOME is set.
 */
#include "TestEnvironment.h"

#include <QByteArray>
#include <QDir>

#include <cstdlib>
#include <stdexcept>

namespace {
// Set by the constructor and empty until then, so home() and useSaneTestBackend() need a
// TestEnvironment to exist first.
QString g_home;

// The last argument 1 overwrites any value already set; encodeName gives the local file-name
// encoding.
void setEnv(const char* name, const QString& value)
{
    ::setenv(name, QFile::encodeName(value).constData(), 1);
}
} // namespace

TestEnvironment::TestEnvironment()
{
    // mkdtemp replaces the trailing XXXXXX in place, so the array must be writable and is decoded
    // only afterward; TMPDIR is read here before it is redirected below.
    QByteArray pattern =
        QByteArray(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/taloma-test-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary home");
    m_root = QFile::decodeName(pattern);
    g_home = m_root + "/home";
    const QStringList folders = {
        "/home", "/home/.config", "/home/.local/state", "/home/.local/share", "/home/.cache",
        "/tmp",  "/runtime"};
    for (const QString& f : folders)
        QDir().mkpath(m_root + f);
    // Owner-only access, as the XDG base directory rules ask of a runtime folder.
    QFile::setPermissions(m_root + "/runtime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setEnv("HOME", g_home);
    setEnv("XDG_CONFIG_HOME", g_home + "/.config");
    setEnv("XDG_STATE_HOME", g_home + "/.local/state");
    setEnv("XDG_DATA_HOME", g_home + "/.local/share");
    setEnv("XDG_CACHE_HOME", g_home + "/.cache");
    setEnv("XDG_RUNTIME_DIR", m_root + "/runtime");
    setEnv("TMPDIR", m_root + "/tmp");
    // No test reaches the machine's scanners: an empty SANE configuration
    // loads no back-end. Tests that scan through SANE name their own.
    QDir().mkpath(m_root + "/sane");
    // The file is opened only to create it empty; the temporary QFile closes it at the end of the
    // statement.
    QFile(m_root + "/sane/dll.conf").open(QIODevice::WriteOnly);
    setEnv("SANE_CONFIG_DIR", m_root + "/sane");
    // A platform given from outside is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

TestEnvironment::~TestEnvironment()
{
    if (!std::getenv("TALOMA_KEEP_TEST_HOME"))
        QDir(m_root).removeRecursively();
}

QString TestEnvironment::home()
{
    return g_home;
}

QString TestEnvironment::binDir()
{
    const char* dir = std::getenv("TALOMA_BIN_DIR");
    return dir ? QFile::decodeName(dir) : QString();
}

QString TestEnvironment::sourceDir()
{
    const char* dir = std::getenv("TALOMA_SOURCE_DIR");
    return dir ? QFile::decodeName(dir) : QString();
}

// Writes a second SANE configuration in its own folder, so the empty one made at start stays
// untouched. SANE_CONFIG_DIR is changed only when both files were written in full.
bool TestEnvironment::useSaneTestBackend(const QByteArray& testConf)
{
    const QString folder = g_home + "/.sane-test";
    if (!QDir().mkpath(folder))
        return false;
    QFile dll(folder + "/dll.conf");
    QFile conf(folder + "/test.conf");
    // Comparing the written byte counts turns a short write into false instead of a partial
    // configuration.
    if (!dll.open(QIODevice::WriteOnly) || dll.write("test\n") != 5 ||
        !conf.open(QIODevice::WriteOnly) || conf.write(testConf) != testConf.size())
        return false;
    dll.close();
    conf.close();
    setEnv("SANE_CONFIG_DIR", folder);
    return true;
}

// Staging and starting the upgrade program: its private copy and its
// command line.
#include "TestMain.h"
#include "UpgradeLauncher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

// Checks the argument order, staging of the program into a fresh private folder per start, and
// that start runs the staged copy with the exact arguments.
class TestUpgradeLauncher : public QObject
{
    Q_OBJECT

private slots:
    void argumentsInTheirOrder();
    void stagedCopyIsPrivate();
    void missingProgramIsReported();
    void startedProgramGetsTheArguments();

private:
    QString makeProgram(const QString& folder, const QByteArray& script);
    QTemporaryDir m_dir;
};

// Writes script as an executable named XMUpgradeApp in folder and returns its path, or an empty
// string if opening fails or the write is short.
QString TestUpgradeLauncher::makeProgram(const QString& folder, const QByteArray& script)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath("XMUpgradeApp");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(script) != script.size())
        return QString();
    f.close();
    // Owner read, write and execute only, so the script can run and stage has an executable to
    // copy.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void TestUpgradeLauncher::argumentsInTheirOrder()
{
    // The order is fixed: appName, oemName, pkgpath, type=upgrade, language; the path with a space
    // stays one element.
    QCOMPARE(UpgradeLauncher::arguments("Scanner", "Taloma", "/home/u/a b/2.0.1.deb", "chinese"),
             (QStringList{"-appName=Scanner", "-oemName=Taloma", "-pkgpath=/home/u/a b/2.0.1.deb",
                          "-type=upgrade", "-language=chinese"}));
}

void TestUpgradeLauncher::stagedCopyIsPrivate()
{
    const QString bin = m_dir.filePath("bin");
    QVERIFY(!makeProgram(bin, "#!/bin/sh\nexit 0\n").isEmpty());
    const QString tmp = m_dir.filePath("tmp");
    QDir().mkpath(tmp);
    QString error;
    // Staging twice from the same folder into the same root must give two distinct copies.
    const QString first = UpgradeLauncher::stage(bin, tmp, &error);
    const QString second = UpgradeLauncher::stage(bin, tmp, &error);
    QVERIFY2(!first.isEmpty() && !second.isEmpty(), qPrintable(error));
    // Each start gets a fresh folder under the temporary root.
    QVERIFY(QFileInfo(first).path() != QFileInfo(second).path());
    // The staged file's folder must be a direct child of the temporary root.
    QCOMPARE(QFileInfo(QFileInfo(first).path()).path(), tmp);
    struct stat folder = {};
    QCOMPARE(stat(QFile::encodeName(QFileInfo(first).path()).constData(), &folder), 0);
    // With the mode masked to its permission bits, the folder must be exactly 0700, open to the
    // owner alone.
    QCOMPARE(folder.st_mode & 0777, 0700u);
    QVERIFY(QFileInfo(first).isExecutable());
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("XMUpgradeApp"));
}

void TestUpgradeLauncher::missingProgramIsReported()
{
    QString error;
    // The empty folder is never created, so staging must fail with an error naming the program,
    // and start must fail the same way.
    QVERIFY(UpgradeLauncher::stage(m_dir.filePath("empty"), m_dir.path(), &error).isEmpty());
    QVERIFY(error.contains("XMUpgradeApp"));
    QVERIFY(!UpgradeLauncher::start(m_dir.filePath("empty"), m_dir.path(), {}, &error));
}

void TestUpgradeLauncher::startedProgramGetsTheArguments()
{
    const QString record = m_dir.filePath("args.txt");
    const QString bin = m_dir.filePath("bin2");
    // The script writes each argument on its own line to args.txt, so "/p q.deb" would show up
    // split in two if its boundary were lost.
    QVERIFY(!makeProgram(bin, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + QFile::encodeName(record) +
                                  "\"\n")
                 .isEmpty());
    const QStringList arguments = UpgradeLauncher::arguments("Scanner", "Taloma", "/p q.deb", "x");
    QString error;
    QVERIFY2(UpgradeLauncher::start(bin, m_dir.path(), arguments, &error), qPrintable(error));
    // Reads the record back, giving an empty list while the file does not exist yet.
    const auto written = [&record] {
        QFile f(record);
        return f.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                   : QStringList();
    };
    // QTRY_COMPARE keeps re-reading for a while, so the comparison holds even if the program
    // writes the file after start has returned.
    QTRY_COMPARE(written(), arguments);
}

TALOMA_TEST_GUILESS_MAIN(TestUpgradeLauncher)
#include "tst_upgradelauncher.moc"

// Which files the image list can open, and the reason given for the others:
// real files made here, readable, damaged in the ways files arrive damaged
// (a cut-off download, an empty file, text under an image name) and locked.
#include "FilePermissionsEnforced.h"
#include "FileProbe.h"
#include "ImageFixtures.h"
#include "TestMain.h"

#include <QTemporaryDir>

#include <sys/stat.h>

class TestFileProbe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void problem_data();
    void problem();
    void lockedFile();
    void readableKeepsOrderAndNamesTheOthers();

private:
    // Every name resolves inside the one temporary folder, which lives as long as the test object.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes);

    QTemporaryDir m_dir;
};

// A failing check here returns only from this helper. The failure is recorded, but the calling
// slot keeps running.
void TestFileProbe::write(const QString& name, const QByteArray& bytes)
{
    QFile f(path(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// initTestCase runs once before the test slots, so every data row probes the same fixture files.
void TestFileProbe::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(!Fixtures::writeQImage(Fixtures::makePageQImage(400, 300), path("good.jpg"), "JPG", 90)
                 .isEmpty());
    QVERIFY(!Fixtures::writeQImage(Fixtures::makePageQImage(40, 30), path("good.png")).isEmpty());
    QFile good(path("good.jpg"));
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray jpeg = good.readAll();
    // Only a twentieth of the real JPEG is kept. For example, a 20,000-byte file leaves 1,000
    // bytes: enough to start like an image, too little to decode a page.
    write("cut.jpg", jpeg.left(jpeg.size() / 20));
    write("text.pdf", "These are the meeting notes, not a document.\n");
    write("empty.jpg", QByteArray());
    write("header.tif", QByteArray::fromHex("49492a0008000000"));
    // A folder with an image name must be reported as not a file, before any format check is
    // tried.
    QVERIFY(QDir(m_dir.path()).mkdir("folder.png"));
}

void TestFileProbe::problem_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("JPEG") << "good.jpg" << QString();
    QTest::newRow("PNG") << "good.png" << QString();
    QTest::newRow("cut-off JPEG") << "cut.jpg"
                                  << "it is damaged: its first page cannot be decoded";
    QTest::newRow("TIFF header only") << "header.tif"
                                      << "it is damaged: its first page cannot be decoded";
    QTest::newRow("text named .pdf")
        << "text.pdf"
        << "it is not an image or document in a format this program reads";
    QTest::newRow("empty") << "empty.jpg"
                           << "the file is empty";
    // gone.png is never created, so this row checks the missing-file reason.
    QTest::newRow("missing") << "gone.png"
                             << "the file does not exist";
    QTest::newRow("a folder") << "folder.png"
                              << "it is not a file";
}

void TestFileProbe::problem()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    QCOMPARE(FileProbe::problem(path(file)), reason);
}

void TestFileProbe::lockedFile()
{
    QVERIFY(QFile::copy(path("good.png"), path("locked.png")));
    // Mode 0 removes every permission bit. The probe runs only once enforced.active() holds, so
    // the test fails outright rather than comparing a reason when that condition is unmet.
    QVERIFY(::chmod(QFile::encodeName(path("locked.png")).constData(), 0) == 0);
    FilePermissionsEnforced enforced;
    QVERIFY(enforced.active());
    const QString reason = FileProbe::problem(path("locked.png"));
    // Only the prefix is fixed; the part in parentheses may vary. QVERIFY2 prints the reason
    // actually returned.
    QVERIFY2(reason.startsWith("it cannot be read ("), qPrintable(reason));
}

void TestFileProbe::readableKeepsOrderAndNamesTheOthers()
{
    QStringList refused;
    // readable returns the openable paths in input order. For each other path it appends "path:
    // reason" to refused, also in input order.
    const QStringList good = FileProbe::readable(
        {path("good.png"), path("text.pdf"), path("good.jpg"), path("empty.jpg")}, &refused);
    QCOMPARE(good, (QStringList{path("good.png"), path("good.jpg")}));
    QCOMPARE(refused,
             (QStringList{path("text.pdf") +
                              ": it is not an image or document in a format this program reads",
                          path("empty.jpg") + ": the file is empty"}));
}

TALOMA_TEST_GUILESS_MAIN(TestFileProbe)
#include "tst_fileprobe.moc"

// Files that change while they are read, and damaged files: the readers give
// a clean result code, never a signal, and never pass a damaged page off as a
// good one. Fixtures are made here from good files the test writes.
#include "ReadTestSupport.h"
#include "TestMain.h"
#include "XMImgFmt.h"

#include <QTemporaryDir>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace ReadTest;

namespace {

// A colour PPM large enough to span many memory pages.
QByteArray bigPpm(int width, int height)
{
    QByteArray bytes = QByteArray("P6\n") + QByteArray::number(width) + ' ' +
                       QByteArray::number(height) + "\n255\n";
    QByteArray pixels(width * height * 3, '\0');
    for (int i = 0; i < pixels.size(); ++i)
        pixels[i] = char(i * 7);
    return bytes + pixels;
}

} // namespace

class TestImgFmtDamaged : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The file is cut short after the reader opened it and before it read the
    // pixels (another program rewriting it in place). The reader stops at the
    // fail point; the test cuts the file and lets it go on.
    void fileShortenedWhileRead_data()
    {
        QTest::addColumn<uint32_t>("mode");
        QTest::newRow("full") << XM_LOAD_FULL;
        QTest::newRow("thumbnail") << XM_LOAD_THUMBNAIL;
    }

    void fileShortenedWhileRead()
    {
        QFETCH(uint32_t, mode);
        const QString file = m_dir.filePath("shrinking.ppm");
        QVERIFY(writeFile(file, bigPpm(1500, 1000)));
        const QByteArray path = file.toUtf8();
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::setenv("TALOMA_FAIL_POINT", "input-opened", 1);
            XMImage image = nullptr;
            const int rc = XMImgFmt_LoadImage(path.constData(), 0, nullptr, mode, 1, &image);
            if (image)
                XMBase_DestroyImage(image);
            ::_exit(rc & 0xff);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, WUNTRACED), child);
        QVERIFY(WIFSTOPPED(status));
        QCOMPARE(::truncate(path.constData(), 100), 0);
        ::kill(child, SIGCONT);
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status), qPrintable(QStringLiteral("signal %1").arg(WTERMSIG(status))));
        QCOMPARE(WEXITSTATUS(status), int(XM_FILE_DATA_ERROR));
    }
};

TALOMA_TEST_GUILESS_MAIN(TestImgFmtDamaged)
#include "tst_imgfmt_damaged.moc"

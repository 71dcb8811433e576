// Never losing or corrupting data: failed, refused and interrupted writes
// leave an existing target as it was and no temporary file behind; awkward
// file names work; links and permissions of replaced files are kept.
//
// A full disk is simulated without mounting anything: RLIMIT_FSIZE makes any
// write beyond a file size fail with EFBIG (SIGXFSZ ignored), as ENOSPC would.
#include "FilePermissionsEnforced.h"
#include "OutputFile.h"
#include "Peers.h"
#include "TestMain.h"
#include "WriteFixtures.h"
#include "XMImgFmt.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Caps the size of any file this process writes while it lives.
class FileSizeLimit
{
public:
    // Only the soft limit (rlim_cur) is lowered. The hard limit read by getrlimit stays, so the
    // destructor can raise the soft limit back. SIGXFSZ is ignored before the limit is set,
    // because its default action ends the process at the first write past the cap. Ignored, such a
    // write fails with EFBIG instead.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is restored before the handler, the reverse of the constructor's order. SIGXFSZ
    // therefore gets its default action back only after the cap is gone.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    // The whole rlimit read at construction, hard limit included, written back unchanged by the
    // destructor.
    rlimit m_old;
    void (*m_oldHandler)(int);
};

// Formats covered by single-page rows. The multi-page tests below use pdf, ofd, tif and gif.
const char* const kSuffixes[] = {"jpg", "png", "bmp", "ppm", "tif", "gif", "pdf", "ofd"};

// QFile's destructor closes the file when the helper returns, so the bytes are on disk before the
// caller reads or replaces them. An existing file is truncated by WriteOnly.
void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

// Each test writes into its own subfolder of m_dir. strayFiles on that subfolder then sees only
// what that test's own saves left behind.
class TestImgFmtWriteSafety : public QObject
{
    Q_OBJECT

private:
    // QTemporaryDir removes the folder and everything in it when the test object goes away.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Shared body for the _data slots that need one row per entry of kSuffixes, each row named by
    // its suffix.
    void addSuffixRows()
    {
        QTest::addColumn<QString>("suffix");
        for (const char* s : kSuffixes)
            QTest::newRow(s) << QString(s);
    }

private slots:
    // Every test builds its paths under m_dir, so a folder that could not be created stops the run
    // here.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The fixtures are made while the rows are added, so plain.txt and both folders exist before
    // any row runs. A result of -1 means any code other than XM_OK is accepted.
    void badTargetsAreReported_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("result");
        writeText(m_dir.filePath("plain.txt"), "x");
        QDir(m_dir.path()).mkdir("folder.png");
        QDir(m_dir.path()).mkdir("folder.pdf");
        QTest::newRow("missing folder") << "missing/x.png" << int(XM_FILE_NOT_EXIST);
        QTest::newRow("folder is a file") << "plain.txt/x.png" << int(XM_FILE_NOT_EXIST);
        QTest::newRow("target is a folder") << "folder.png" << int(XM_ACCESS_DENIED);
        QTest::newRow("folder of the kernel") << "/proc/x.png" << -1;
        QTest::newRow("name ends in a slash") << "x.png/" << int(XM_INVALID_ARG);
    }

    void badTargetsAreReported()
    {
        QFETCH(QString, target);
        QFETCH(int, result);
        // Absolute targets such as /proc/x.png are used as given. Relative ones resolve inside
        // m_dir.
        const QString file = target.startsWith('/') ? target : path(target);
        xm::ImagePtr image = WriteFixtures::page(4, 20, 20);
        const int rc = XMImgFmt_SaveImage(image.get(), 0, nullptr, file.toUtf8().constData());
        if (result < 0)
            QVERIFY(rc != XM_OK);
        else
            QCOMPARE(rc, result);
        XMImgWriter writer = nullptr;
        // The same target with .pdf in place of .png checks the multi-page writer. For example,
        // "folder.png" becomes "folder.pdf", a folder made in the _data step, and "missing/x.png"
        // becomes "missing/x.pdf". A refused open must leave the handle null.
        const QString pdf = QString(file).replace(".png", ".pdf");
        QVERIFY(XMImgFmt_OpenImageWriter(pdf.toUtf8().constData(), 0, &writer) != XM_OK);
        QVERIFY(!writer);
    }

    void readOnlyFolder()
    {
        FilePermissionsEnforced enforced; // also as root
        QVERIFY(enforced.active());
        const QString dir = path("readonly");
        QVERIFY(QDir().mkpath(dir));
        writeText(dir + "/page.png", "old");
        // Mode 0555 takes write permission from the folder. No new file, temporary or otherwise,
        // can be created there, although page.png itself keeps its default mode. The save is
        // expected to report XM_ACCESS_DENIED and leave "old" in place.
        QVERIFY(::chmod(dir.toUtf8().constData(), 0555) == 0);
        xm::ImagePtr image = WriteFixtures::page(4, 20, 20);
        QCOMPARE(
            XMImgFmt_SaveImage(image.get(), 0, nullptr, (dir + "/page.png").toUtf8().constData()),
            int(XM_ACCESS_DENIED));
        ::chmod(dir.toUtf8().constData(), 0755);
        QCOMPARE(WriteFixtures::readFile(dir + "/page.png"), QByteArray("old"));
    }

    // A file made read-only (0444) in a writable folder is refused, not
    // replaced, for every format and the multi-page writer alike (as root too).
    void readOnlyTargetIsRefused_data() { addSuffixRows(); }

    void readOnlyTargetIsRefused()
    {
        QFETCH(QString, suffix);
        const QString dir = path("readonly-file-" + suffix);
        QVERIFY(QDir().mkpath(dir));
        const QString target = dir + "/page." + suffix;
        writeText(target, "kept as it is");
        QVERIFY(::chmod(target.toUtf8().constData(), 0444) == 0);
        xm::ImagePtr image = WriteFixtures::page(4, 20, 20);
        QCOMPARE(XMImgFmt_SaveImage(image.get(), 0, nullptr, target.toUtf8().constData()),
                 int(XM_ACCESS_DENIED));
        // Only the pdf, ofd and tif rows also open the multi-page writer on the same read-only
        // target. It must give the same refusal and leave the handle null.
        if (suffix == "pdf" || suffix == "ofd" || suffix == "tif") {
            XMImgWriter writer = nullptr;
            QCOMPARE(XMImgFmt_OpenImageWriter(target.toUtf8().constData(), 0, &writer),
                     int(XM_ACCESS_DENIED));
            QVERIFY(!writer);
        }
        QCOMPARE(WriteFixtures::readFile(target), QByteArray("kept as it is"));
        // The second argument lists the names expected in the folder. An empty result means no
        // temporary or other file is left beside the target.
        QCOMPARE(WriteFixtures::strayFiles(dir, {"page." + suffix}), QStringList());
        struct stat st;
        QVERIFY(::stat(target.toUtf8().constData(), &st) == 0);
        // The mode check shows that the refused save did not change the file's permissions on its
        // way.
        QCOMPARE(int(st.st_mode & 0777), 0444);
    }

    // Each suffix gets two rows, for example "png" and "png, named temporary file", so both kinds
    // of temporary file meet a full disk.
    void fullDiskLeavesTargetUnchanged_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("anonymous");
        for (const char* s : kSuffixes) {
            QTest::addRow("%s", s) << QString(s) << true;
            // Where the file system has no anonymous files: a hidden named
            // file, removed on failure.
            QTest::addRow("%s, named temporary file", s) << QString(s) << false;
        }
    }

    void fullDiskLeavesTargetUnchanged()
    {
        QFETCH(QString, suffix);
        QFETCH(bool, anonymous);
        // allowAnonymousFiles is a static switch. The scope guard turns it back on even when a
        // QVERIFY or QCOMPARE returns early, so later rows and tests start from the default.
        imgfmt::writer::AtomicFile::allowAnonymousFiles(anonymous);
        auto restore = qScopeGuard([] { imgfmt::writer::AtomicFile::allowAnonymousFiles(true); });
        // The folder name carries both the suffix and the flag, so the two rows of one suffix
        // never share a folder or its leftovers.
        const QString dir = path(QString("full-%1-%2").arg(suffix).arg(anonymous));
        QVERIFY(QDir().mkpath(dir));
        const QString target = dir + "/page." + suffix;
        writeText(target, "the page saved yesterday");
        xm::ImagePtr image = WriteFixtures::page(4, 700, 700, 300, 9);
        int rc;
        {
            // The cap exists only inside this block. Its destructor lifts it before the content
            // checks and before the second, unlimited save below.
            FileSizeLimit limit(16 * 1024);
            rc = XMImgFmt_SaveImage(image.get(), 0, nullptr, target.toUtf8().constData());
        }
        QVERIFY(rc != XM_OK);
        QCOMPARE(WriteFixtures::readFile(target), QByteArray("the page saved yesterday"));
        QCOMPARE(WriteFixtures::strayFiles(dir, {"page." + suffix}), QStringList());

        // And without the limit the same call replaces the file.
        QCOMPARE(XMImgFmt_SaveImage(image.get(), 0, nullptr, target.toUtf8().constData()),
                 int(XM_OK));
        // This shows only that the old bytes were replaced. The new file's format is not checked
        // here.
        QVERIFY(WriteFixtures::readFile(target) != "the page saved yesterday");
        QCOMPARE(WriteFixtures::strayFiles(dir, {"page." + suffix}), QStringList());
    }

    // A page that does not fit any more fails and dooms the document:
    // further pages give the same result, closing discards the file and the
    // old target stays. A GIF (an animation, not a document) keeps the
    // frames before it.
    void fullDiskDuringDocument_data()
    {
        QTest::addColumn<QString>("suffix");
        for (const char* s : {"pdf", "ofd", "tif", "gif"})
            QTest::newRow(s) << QString(s);
    }

    void fullDiskDuringDocument()
    {
        QFETCH(QString, suffix);
        const QString dir = path("fulldoc-" + suffix);
        QVERIFY(QDir().mkpath(dir));
        const QString target = dir + "/doc." + suffix;
        writeText(target, "complete earlier document");
        xm::ImagePtr small = WriteFixtures::smoothPage(2, 100, 100);
        xm::ImagePtr large = WriteFixtures::page(4, 900, 900, 0, 4);
        // third starts as XM_OK because the GIF branch never sets it. first, second and closed are
        // set in both branches.
        int first, second, third = XM_OK, closed;
        {
            // A 64 KiB cap: the small first page is expected to fit and the large second page not,
            // as the checks after the block assert.
            FileSizeLimit limit(64 * 1024);
            if (suffix == "gif") {
                // The canvas matches the large frame, so the frame that fails does so for lack of
                // space rather than for its size.
                const XMGifCanvas canvas{900, 900};
                XMGifWriter writer = nullptr;
                QCOMPARE(XMImgFmt_OpenGifWriter(target.toUtf8().constData(), &canvas, &writer),
                         int(XM_OK));
                first = XMImgFmt_SaveImageToGifWriter(writer, 200, 0xFFFFFFFF, small.get());
                second = XMImgFmt_SaveImageToGifWriter(writer, 200, 0xFFFFFFFF, large.get());
                closed = XMImgFmt_CloseGifWriter(writer);
            } else {
                XMImgWriter writer = nullptr;
                QCOMPARE(XMImgFmt_OpenImageWriter(target.toUtf8().constData(), 0, &writer),
                         int(XM_OK));
                first = XMImgFmt_SaveImageToWriter(writer, small.get(), nullptr);
                second = XMImgFmt_SaveImageToWriter(writer, large.get(), nullptr);
                third = XMImgFmt_SaveImageToWriter(writer, small.get(), nullptr);
                closed = XMImgFmt_CloseImageWriter(writer);
            }
        }
        QCOMPARE(first, int(XM_OK));
        QVERIFY(second != XM_OK);
        QCOMPARE(WriteFixtures::strayFiles(dir, {"doc." + suffix}), QStringList());
        // identify prints "%p " once per frame with the frame's index. A trimmed output of "0"
        // means exactly one frame, the small one, survived the failed second frame.
        if (suffix == "gif") {
            QCOMPARE(closed, int(XM_OK));
            QCOMPARE(Peers::run("identify", {"-format", "%p ", target}).out.trimmed(),
                     QByteArray("0"));
        } else {
            // For the document formats the failure sticks. The third page and close return the
            // same code as the failing second page, and the target keeps its earlier content.
            QCOMPARE(third, second);
            QCOMPARE(closed, second);
            QCOMPARE(WriteFixtures::readFile(target), QByteArray("complete earlier document"));
        }
    }

    // A caller whose own input failed (a page that does not load) aborts the
    // writer: the pages written so far go, the old target stays.
    void abortedDocumentLeavesTarget_data()
    {
        QTest::addColumn<QString>("suffix");
        for (const char* s : {"pdf", "ofd", "tif"})
            QTest::newRow(s) << QString(s);
    }

    void abortedDocumentLeavesTarget()
    {
        QFETCH(QString, suffix);
        const QString dir = path("aborted-" + suffix);
        QVERIFY(QDir().mkpath(dir));
        const QString target = dir + "/doc." + suffix;
        writeText(target, "complete earlier document");
        xm::ImagePtr page = WriteFixtures::smoothPage(4, 200, 200);
        XMImgWriter writer = nullptr;
        QCOMPARE(XMImgFmt_OpenImageWriter(target.toUtf8().constData(), 0, &writer), int(XM_OK));
        QCOMPARE(XMImgFmt_SaveImageToWriter(writer, page.get(), nullptr), int(XM_OK));
        QCOMPARE(XMImgFmt_SaveImageToWriter(writer, page.get(), nullptr), int(XM_OK));
        // The writer is aborted, never closed. Two pages have already gone into it, yet nothing of
        // them may reach the target.
        XMImgFmt_AbortImageWriter(writer);
        QCOMPARE(WriteFixtures::readFile(target), QByteArray("complete earlier document"));
        QCOMPARE(WriteFixtures::strayFiles(dir, {"doc." + suffix}), QStringList());
    }

    // A disk that fills up at any point of writing a document (a page, or
    // the last bytes while it is closed) gives the full-disk result and keeps
    // the old file; no library exception ends the process. Each try runs in a child so that
    // an abort shows as a signal instead of ending the test.
    void fullDiskAtEveryStepOfDocument_data()
    {
        QTest::addColumn<QString>("suffix");
        for (const char* s : {"pdf", "ofd", "tif"})
            QTest::newRow(s) << QString(s);
    }

    void fullDiskAtEveryStepOfDocument()
    {
        QFETCH(QString, suffix);
        const QString dir = path("fullsteps-" + suffix);
        QVERIFY(QDir().mkpath(dir));
        const QString target = dir + "/doc." + suffix;
        xm::ImagePtr colour = WriteFixtures::smoothPage(4, 240, 320);
        xm::ImagePtr bw = WriteFixtures::page(1, 240, 320, 0, 3);
        // Writes four pages, alternating colour and 1-bit (pages 0 and 2 colour, 1 and 3 black and
        // white), and stops at the first failure. It still closes any writer that was opened. It
        // returns the first failing code, or close's code when every page succeeded.
        auto writeDocument = [&](const QString& file) {
            XMImgWriter writer = nullptr;
            int rc = XMImgFmt_OpenImageWriter(file.toUtf8().constData(), 0, &writer);
            for (int page = 0; rc == XM_OK && page < 4; ++page)
                rc = XMImgFmt_SaveImageToWriter(writer, (page % 2 ? bw : colour).get(), nullptr);
            const int closed = writer ? XMImgFmt_CloseImageWriter(writer) : int(XM_OK);
            return rc != XM_OK ? rc : closed;
        };
        // An uncapped reference write gives the document's full size, from which the caps are
        // derived.
        QCOMPARE(writeDocument(dir + "/reference." + suffix), int(XM_OK));
        const qint64 size = QFileInfo(dir + "/reference." + suffix).size();
        QFile::remove(dir + "/reference." + suffix);
        // If the reference were 50000 bytes, the caps would be 1, 100, 12500, 25000 and 37500.
        // They would then run from 49984, 49961 and so on, 23 lower each time, down to 48995
        // (shortBy 1005), 44 caps in all. The caps near the end hit the last bytes written while
        // the document is closed.
        QVector<qint64> limits{1, 100, size / 4, size / 2, size * 3 / 4};
        for (qint64 shortBy = 16; shortBy < 1024; shortBy += 23)
            limits << size - shortBy;
        for (qint64 limit : limits) {
            // The target is rewritten before every try, so each child starts from the same earlier
            // document.
            writeText(target, "complete earlier document");
            const pid_t child = fork();
            QVERIFY(child >= 0);
            // The child applies the cap, writes and leaves with _exit, skipping QTest's and static
            // destructors. The exit code is 0 for XM_OK, 1 for XM_FAILED and 2 for anything else.
            // The parent accepts only 1, the full-disk result.
            if (child == 0) {
                FileSizeLimit cap{rlim_t(limit)};
                const int rc = writeDocument(target);
                ::_exit(rc == XM_OK ? 0 : rc == XM_FAILED ? 1 : 2);
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            // For example, "limit 100 of 50000" is attached to each failure message, so the
            // failing cap can be told apart.
            const QByteArray context =
                "limit " + QByteArray::number(limit) + " of " + QByteArray::number(size);
            // WIFEXITED is false when the child died from a signal, such as the abort an uncaught
            // library exception would cause.
            QVERIFY2(WIFEXITED(status), context.constData());
            QVERIFY2(WEXITSTATUS(status) == 1,
                     (context + " exit " + QByteArray::number(WEXITSTATUS(status))).constData());
            QVERIFY2(WriteFixtures::readFile(target) == "complete earlier document",
                     context.constData());
            QVERIFY2(WriteFixtures::strayFiles(dir, {"doc." + suffix}).isEmpty(),
                     context.constData());
        }
    }

    // A process killed half-way through a document leaves the old file and no scraps.
    void killedWriterLeavesNothing_data()
    {
        QTest::addColumn<QString>("suffix");
        for (const char* s : {"pdf", "ofd", "tif", "gif"})
            QTest::newRow(s) << QString(s);
    }

    void killedWriterLeavesNothing()
    {
        QFETCH(QString, suffix);
        const QString dir = path("killed-" + suffix);
        QVERIFY(QDir().mkpath(dir));
        const QString target = dir + "/doc." + suffix;
        writeText(target, "complete earlier document");
        const QByteArray name = target.toUtf8();
        xm::ImagePtr page = WriteFixtures::smoothPage(4, 300, 300);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        // The child opens a writer, adds pages and never closes it. SIGKILL cannot be caught, so
        // none of the writer's cleanup runs. _exit(0) is reached only if raise returns, which the
        // parent's WIFSIGNALED check would reject.
        if (child == 0) {
            if (suffix == "gif") {
                const XMGifCanvas canvas{300, 300};
                XMGifWriter writer = nullptr;
                XMImgFmt_OpenGifWriter(name.constData(), &canvas, &writer);
                XMImgFmt_SaveImageToGifWriter(writer, 200, 0xFFFFFFFF, page.get());
            } else {
                XMImgWriter writer = nullptr;
                XMImgFmt_OpenImageWriter(name.constData(), 0, &writer);
                XMImgFmt_SaveImageToWriter(writer, page.get(), nullptr);
                XMImgFmt_SaveImageToWriter(writer, page.get(), nullptr);
            }
            ::raise(SIGKILL);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        QCOMPARE(WriteFixtures::readFile(target), QByteArray("complete earlier document"));
        QCOMPARE(WriteFixtures::strayFiles(dir, {"doc." + suffix}), QStringList());
    }

    // A writer killed between naming its temporary file and renaming it
    // leaves ".NAME.XXXXXX.tmp"; the next write into that folder removes it
    // once it is a minute old. Fresh ones (a writer still at work), links,
    // other users' files and other names stay.
    void staleTemporariesAreRemoved()
    {
        const QString dir = path("stale");
        QVERIFY(QDir().mkpath(dir));
        const QByteArray target = (dir + "/page.png").toUtf8();
        xm::ImagePtr image = WriteFixtures::page(4, 40, 40);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::setenv("TALOMA_FAIL_POINT", "output-before-rename", 1);
            XMImgFmt_SaveImage(image.get(), 0, nullptr, target.constData());
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, WUNTRACED), child);
        QVERIFY(WIFSTOPPED(status));
        ::kill(child, SIGKILL);
        QCOMPARE(::waitpid(child, &status, 0), child);
        // With no names allowed, the single file left must be the killed save's temporary, named
        // ".page.png." followed by something and ".tmp".
        const QStringList left = WriteFixtures::strayFiles(dir, {});
        QCOMPARE(left.size(), 1);
        QVERIFY2(left.first().startsWith(".page.png.") && left.first().endsWith(".tmp"),
                 qPrintable(left.first()));

        // Sets both access and modification time 120 seconds back, past the one-minute threshold.
        // AT_SYMLINK_NOFOLLOW ages a link itself, not the page.png it points to.
        auto age = [&](const QString& name) {
            const timespec times[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
            QVERIFY(::utimensat(AT_FDCWD, (dir + "/" + name).toUtf8().constData(), times,
                                AT_SYMLINK_NOFOLLOW) == 0);
        };
        age(left.first());
        // Old, of the temporary pattern and owned by this process. Together with the killed save's
        // temporary, it is the only file expected to disappear.
        writeText(dir + "/.other.pdf.Ab12cd.tmp", "old, ours");
        age(".other.pdf.Ab12cd.tmp");
        // Not aged, so it counts as a writer still at work.
        writeText(dir + "/.fresh.pdf.abc123.tmp", "a writer at work");
        writeText(dir + "/.foreign.pdf.abc123.tmp", "someone else's");
        age(".foreign.pdf.abc123.tmp");
        // chown to another user and group succeeds only for a process allowed to change ownership.
        // The test asserts that it does, then expects the aged file to stay because it belongs to
        // someone else.
        QVERIFY(::chown((dir + "/.foreign.pdf.abc123.tmp").toUtf8().constData(), 65534, 65534) ==
                0);
        // Aged, but the name lacks the middle NAME.XXXXXX part, so it stays.
        writeText(dir + "/.notes.tmp", "a user's file");
        age(".notes.tmp");
        // A symlink in the temporary pattern, aged by age() itself. It must stay, and page.png
        // behind it must not be touched by the cleanup.
        QVERIFY(QFile::link(dir + "/page.png", dir + "/.link.pdf.abc123.tmp"));
        age(".link.pdf.abc123.tmp");

        // This save into the folder is what triggers the cleanup. The expected list omits exactly
        // .other.pdf.Ab12cd.tmp and the killed save's temporary.
        QCOMPARE(XMImgFmt_SaveImage(image.get(), 0, nullptr, target.constData()), int(XM_OK));
        QCOMPARE(WriteFixtures::strayFiles(dir, {"page.png"}),
                 (QStringList{".foreign.pdf.abc123.tmp", ".fresh.pdf.abc123.tmp",
                              ".link.pdf.abc123.tmp", ".notes.tmp"}));
    }

    void awkwardNamesWork_data() { addSuffixRows(); }

    void awkwardNamesWork()
    {
        QFETCH(QString, suffix);
        // The folder name holds CJK characters, spaces and double quotes, and differs per suffix
        // so rows do not share leftovers.
        const QString dir = path(QString::fromUtf8("扫描 文件夹 \"new\" ") + suffix);
        QVERIFY(QDir().mkpath(dir));
        // The apostrophe, quotes, $HOME and backticks all mean something to a shell. The name has
        // to reach the file system and the checking tools unchanged.
        const QString file = dir + QString::fromUtf8("/第1页 it's \"final\" $HOME `x`.") + suffix;
        xm::ImagePtr image = WriteFixtures::smoothPage(4, 64, 48);
        QCOMPARE(XMImgFmt_SaveImage(image.get(), 0, nullptr, file.toUtf8().constData()),
                 int(XM_OK));
        QVERIFY(QFileInfo(file).size() > 0);
        // Each format gets its own outside check: qpdf --check must exit 0, an OFD file is read as
        // a zip whose listing must contain OFD.xml, and the rest must show a width of 64 to
        // identify.
        if (suffix == "pdf")
            QCOMPARE(Peers::run("qpdf", {"--check", file}).exitCode, 0);
        else if (suffix == "ofd")
            QVERIFY(Peers::run("unzip", {"-Z1", file}).out.contains("OFD.xml"));
        else
            QCOMPARE(Peers::run("identify", {"-format", "%w", file}).out, QByteArray("64"));
        // Only the new file may be in the folder, so the save left no temporary behind under an
        // awkward name.
        QCOMPARE(WriteFixtures::strayFiles(dir, {QFileInfo(file).fileName()}), QStringList());
    }

    void linksAndPermissionsAreKept()
    {
        // link.png is a symlink to real.png, mode 0640. A save that renamed a temporary over
        // link.png would turn the link into a regular file and lose the mode. The checks below
        // rule both out.
        const QString real = path("real.png"), link = path("link.png");
        writeText(real, "old");
        QVERIFY(::chmod(real.toUtf8().constData(), 0640) == 0);
        QVERIFY(QFile::link(real, link));
        xm::ImagePtr image = WriteFixtures::page(2, 30, 30);
        QCOMPARE(XMImgFmt_SaveImage(image.get(), 0, nullptr, link.toUtf8().constData()),
                 int(XM_OK));
        QVERIFY(QFileInfo(link).isSymLink());
        // The bytes behind the link now begin with the PNG signature, so the data went into
        // real.png through the link.
        QVERIFY(WriteFixtures::readFile(real).startsWith("\x89PNG"));
        struct stat st;
        QVERIFY(::stat(real.toUtf8().constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 0777), 0640);
    }
};

TALOMA_TEST_GUILESS_MAIN(TestImgFmtWriteSafety)
#include "tst_imgfmt_write_safety.moc"

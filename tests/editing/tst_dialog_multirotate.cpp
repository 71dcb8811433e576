// The two multiple-rotation dialogs: the choices the first one records, and
// the progress dialog turning real files, skipping multi-page ones, stopping
// at the first failure and when asked, and saying how it went.
#include "Dialog_MultiRotate.h"
#include "Dialog_MultiRotateImageFile.h"
#include "ModalDialogAnswerer.h"
#include "ResultText.h"
#include "TestMain.h"
#include "WriteFixtures.h"
#include "XMImgFmt.h"

#include <QButtonGroup>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Every test writes into its own numbered folder under one temporary directory, so files from
// earlier rows never mix with later ones.
class TestDialogMultiRotate : public QObject
{
    Q_OBJECT

private slots:
    // If the temporary directory cannot be made, every test is stopped here, before any file is
    // written.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void choicesFollowTheButtons_data();
    void choicesFollowTheButtons();
    void runReportsItsResult_data();
    void runReportsItsResult();
    void stopReportsTheFilesDone();
    void closingWhileRunningStopsAndReports_data();
    void closingWhileRunningStopsAndReports();

private:
    QString folder();
    QTemporaryDir m_dir;
    int m_serial = 0;
};

namespace {

// Only the closing message is answered; the progress dialog runs alone.
ModalDialogAnswerer::Step okOnMessage()
{
    // Returns false for any widget that is not a QMessageBox, leaving the progress dialog alone.
    // For a message box it clicks Ok and returns true.
    return ModalDialogAnswerer::Step::custom([](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (!box)
            return false;
        box->button(QMessageBox::Ok)->click();
        return true;
    });
}

// Loads page 0 in full just to read its size, then frees it. A file that fails to load gives an
// empty QSize, which matches neither 40 by 30 nor 30 by 40.
QSize sizeOf(const QString& path)
{
    XMImgFmtPageInfo info{};
    XMImage image = nullptr;
    if (XMImgFmt_LoadImage(path.toLocal8Bit().constData(), 0, &info, XM_LOAD_FULL, 0, &image) !=
        XM_OK)
        return QSize();
    XMBase_DestroyImage(image);
    return QSize(int(info.width), int(info.height));
}

// A quarter turn makes the 40 by 30 default page 30 by 40, which is how the tests tell turned
// files from untouched ones.
QString writePage(const QString& path, uint32_t width = 40, uint32_t height = 30)
{
    xm::ImagePtr page = WriteFixtures::page(4, width, height, 150, 2);
    XMImgFmt_SaveImage(page.get(), 0, nullptr, path.toLocal8Bit().constData());
    return path;
}

// Writes the same page twice through one writer, so the file holds two pages; the dialog must skip
// such files.
QString writeTwoPages(const QString& path)
{
    xm::ImagePtr page = WriteFixtures::page(4, 40, 30, 150, 2);
    XMImgWriter writer = nullptr;
    XMImgFmt_OpenImageWriter(path.toLocal8Bit().constData(), 0, &writer);
    const ImageSaveInfo info{80, 5, 80};
    XMImgFmt_SaveImageToWriter(writer, page.get(), &info);
    XMImgFmt_SaveImageToWriter(writer, page.get(), &info);
    XMImgFmt_CloseImageWriter(writer);
    return path;
}

} // namespace

QString TestDialogMultiRotate::folder()
{
    // The pre-increment makes the first folder "1". The trailing slash returned below lets callers
    // append file names directly.
    const QString dir = m_dir.filePath(QString::number(++m_serial));
    QDir().mkpath(dir);
    return dir + QLatin1Char('/');
}

void TestDialogMultiRotate::choicesFollowTheButtons_data()
{
    QTest::addColumn<QString>("rotationButton");
    QTest::addColumn<QString>("pageButton");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("pages");
    // An empty button name means no click, so the row checks the defaults of 0 and 0. The other
    // rows map 180 to 1, anticlockwise to 2 and clockwise to 0, and selected to 1, even to 2, odd
    // to 3 and all to 4.
    QTest::newRow("defaults") << ""
                              << "" << 0 << 0;
    QTest::newRow("180, selected") << "rbtn_180degree"
                                   << "rbtn_selectedPage" << 1 << 1;
    QTest::newRow("-90, odd positions") << "rbtn_anticlockwise"
                                        << "rbtn_evenPage" << 2 << 2;
    QTest::newRow("90, even positions") << "rbtn_clockwise"
                                        << "rbtn_oddPage" << 0 << 3;
    QTest::newRow("all") << ""
                         << "rbtn_allPage" << 0 << 4;
}

void TestDialogMultiRotate::choicesFollowTheButtons()
{
    QFETCH(QString, rotationButton);
    QFETCH(QString, pageButton);
    QFETCH(int, rotation);
    QFETCH(int, pages);
    Dialog_MultiRotate dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Multiple rotation"));
    for (const QString& name : {rotationButton, pageButton})
        if (!name.isEmpty())
            QTest::mouseClick(dialog.findChild<QRadioButton*>(name), Qt::LeftButton);
    QCOMPARE(dialog.rotation(), rotation);
    QCOMPARE(dialog.pageChoice(), pages);
    // The texts say which positions "odd" and "even" mean.
    if (pages == 2)
        QCOMPARE(dialog.findChild<QRadioButton*>(pageButton)->text(),
                 QStringLiteral("All odd pages"));
}

void TestDialogMultiRotate::runReportsItsResult_data()
{
    // "tif2" and "pdf2" mean a two-page file with a three-letter extension. "missing" means a path
    // that is never written. turned lists the indices of files expected to be reported and
    // rotated, in order.
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QStringList>("turned");
    QTest::addColumn<bool>("success");
    QTest::newRow("three pages") << QStringList{"png", "jpg", "bmp"} << QStringList{"0", "1", "2"}
                                 << true;
    QTest::newRow("only multi-page files") << QStringList{"tif2", "pdf2"} << QStringList{} << true;
    QTest::newRow("multi-page skipped, others turned")
        << QStringList{"png", "tif2", "jpg"} << QStringList{"0", "2"} << true;
    QTest::newRow("stops at a missing file")
        << QStringList{"png", "missing", "jpg"} << QStringList{"0"} << false;
}

void TestDialogMultiRotate::runReportsItsResult()
{
    QFETCH(QStringList, kinds);
    QFETCH(QStringList, turned);
    QFETCH(bool, success);
    const QString dir = folder();
    QStringList files;
    for (int i = 0; i < kinds.size(); ++i) {
        const QString& kind = kinds.at(i);
        const QString base = dir + QString::number(i) + QLatin1Char('.');
        // For example, "tif2" at index 1 becomes a two-page file named 1.tif in the row's folder.
        if (kind.endsWith('2'))
            files << writeTwoPages(base + kind.left(3));
        else if (kind == "missing")
            files << base + QStringLiteral("png");
        else
            files << writePage(base + kind);
    }
    ModalDialogAnswerer answer(QVector<ModalDialogAnswerer::Step>{okOnMessage()});
    Dialog_MultiRotateImageFile dialog(files, 2);
    // The spy records the path of each reported file in emission order, so the list is compared
    // with expected in sequence.
    QSignalSpy refreshed(&dialog, &Dialog_MultiRotateImageFile::refreshImageFile);
    // exec returns only after the run ends and the closing message has been answered by
    // okOnMessage.
    dialog.exec();
    QVERIFY(answer.answered());
    QCOMPARE(answer.title(), QStringLiteral("tip"));
    if (success) {
        QCOMPARE(answer.text(), QStringLiteral("operation success"));
        QCOMPARE(dialog.result(), int(XM_OK));
    } else {
        // In the failing row the run stops at the missing index 1, so the jpg at index 2 is never
        // turned and keeps its 40 by 30 size.
        QCOMPARE(answer.text(), QStringLiteral("multirotate operation failed: ") +
                                    resultCodeText(XM_FILE_NOT_EXIST));
    }
    QStringList refreshedFiles;
    for (const QList<QVariant>& call : refreshed)
        refreshedFiles << call.at(0).toString();
    QStringList expected;
    for (const QString& index : turned)
        expected << files.at(index.toInt());
    QCOMPARE(refreshedFiles, expected);
    for (int i = 0; i < files.size(); ++i) {
        // Missing and multi-page files have no single size to check, so only the rest are
        // measured.
        if (kinds.at(i) == "missing" || kinds.at(i).endsWith('2'))
            continue;
        const bool wasTurned = expected.contains(files.at(i));
        QCOMPARE(sizeOf(files.at(i)), wasTurned ? QSize(30, 40) : QSize(40, 30));
    }
}

void TestDialogMultiRotate::stopReportsTheFilesDone()
{
    const QString dir = folder();
    QStringList files;
    // Forty 600 by 400 pages give a run long enough for the stop to land before every file is
    // done.
    for (int i = 0; i < 40; ++i)
        files << writePage(dir + QString::number(i) + QStringLiteral(".png"), 600, 400);
    ModalDialogAnswerer answer(QVector<ModalDialogAnswerer::Step>{okOnMessage()});
    Dialog_MultiRotateImageFile dialog(files, 0);
    // Pressed before the first progress report is even shown.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("pushButton")), Qt::LeftButton);
    dialog.exec();
    QCOMPARE(answer.title(), QStringLiteral("tip"));
    QCOMPARE(answer.text(), QStringLiteral("operation success"));
    QVERIFY(dialog.rotatedCount() < files.size());
    int turned = 0;
    for (const QString& file : files)
        turned += sizeOf(file) == QSize(400, 600);
    // Each file counted by rotatedCount must really be turned to 400 by 600, so no file is counted
    // without having been rotated.
    QCOMPARE(turned, dialog.rotatedCount());
}

void TestDialogMultiRotate::closingWhileRunningStopsAndReports_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("close") << "close";
    QTest::newRow("escape") << "escape";
    QTest::newRow("accept") << "accept";
}

void TestDialogMultiRotate::closingWhileRunningStopsAndReports()
{
    QFETCH(QString, how);
    const QString dir = folder();
    QStringList files;
    for (int i = 0; i < 20; ++i)
        files << writePage(dir + QString::number(i) + QStringLiteral(".png"), 600, 400);
    ModalDialogAnswerer answer(QVector<ModalDialogAnswerer::Step>{okOnMessage()});
    Dialog_MultiRotateImageFile dialog(files, 1);
    // A zero-delay timer fires only once exec's event loop is running, so the closing request
    // arrives while files are still being turned.
    QTimer::singleShot(0, &dialog, [&] {
        if (how == "close")
            dialog.close();
        else if (how == "escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.accept();
    });
    dialog.exec();
    // The result still came, after the file in hand.
    QVERIFY(answer.answered());
    QCOMPARE(answer.text(), QStringLiteral("operation success"));
    QCOMPARE(dialog.result(), int(XM_OK));
    QVERIFY(!dialog.isVisible());
}

TALOMA_TEST_MAIN(TestDialogMultiRotate)
#include "tst_dialog_multirotate.moc"

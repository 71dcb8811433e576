// A whole scan through a real SANE back-end: SANE's "test" device, chosen as
// the remembered device before the window starts, feeds ten sheets from its
// document feeder into the image list.
#include "ConfigStore.h"
#include "ModalDialogAnswerer.h"
#include "ScanTestWindow.h"
#include "TestEnvironment.h"
#include "TestMain.h"
#include "XMBase.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

class TestMainWindowSane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void feederPagesArriveInOrder();

private:
    QTemporaryDir m_dir;
};

void TestMainWindowSane::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TestEnvironment::useSaneTestBackend(
        "number_of_devices 1\nresolution 100.0\nbr_x 40.0\nbr_y 60.0\n"));
}

void TestMainWindowSane::feederPagesArriveInOrder()
{
    setConfigString("device", "lastDevice", "test:0");
    const QString cache = m_dir.filePath("Cache/");
    setConfigString("save", "cachePath", cache);

    ScanTestWindow w;
    QVERIFY(w.open(60000));
    QCOMPARE(w.window->device()->name(), QStringLiteral("test:0"));
    QVERIFY(w.setOptions({{"source", "Automatic Document Feeder"}}));

    ModalDialogAnswerer end(QMessageBox::No);
    w.action("act_acquire")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(end.answered(), 120000);
    QCOMPARE(end.text(),
             QStringLiteral("This scan is complete. Do you want to continue scanning?"));
    QCOMPARE(w.status->statusText(), QStringLiteral("Scan finished: 10 page(s) received"));

    const QStringList files = w.files();
    QCOMPARE(files.size(), 10);
    QDateTime previous;
    for (const QString& file : files) {
        QVERIFY2(file.startsWith(cache), qPrintable(file));
        const QFileInfo info(file);
        QVERIFY(!previous.isValid() || previous <= info.lastModified());
        previous = info.lastModified();
        // A whole page at 100 dpi: 40 x 60 mm is 157 x 236 pixels.
        const QImage page(file);
        QCOMPARE(page.size(), QSize(157, 236));
    }
    QCOMPARE(w.window->currentIndex(), -1);
}

TALOMA_TEST_MAIN(TestMainWindowSane)
#include "tst_mainwindowsane.moc"

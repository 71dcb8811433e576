// The upgrade offer and the download dialog against a stand-in service
// library that delivers a file of the test's choosing.
#include "Dialog_updateProgress.h"
#include "Dialog_upgrade.h"
#include "ModalDialogAnswerer.h"
#include "ServiceLibrary.h"
#include "TestMain.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

class TestUpgradeDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void offer_data();
    void offer();
    void downloadPutsThePackageInPlace();
    void failedDownloadLeavesNothing();
    void stoppedDownloadLeavesNothing();

private:
    QString source() const { return m_dir.filePath("source.deb"); }
    QString target() const { return m_dir.filePath("2.0.1.deb"); }
    QTemporaryDir m_dir;
};

void TestUpgradeDialogs::init()
{
    // Unsetting the result and step variables keeps one test's stub behaviour from reaching the
    // next.
    qunsetenv("TALOMA_STUB_DOWNLOAD_RESULT");
    qunsetenv("TALOMA_STUB_STEP_MS");
    // Each test starts with no package in place, and the source is rewritten with 100000 'p'
    // bytes, which a successful download must reproduce exactly.
    QFile::remove(target());
    QFile f(source());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100000, 'p'));
    qputenv("TALOMA_STUB_DOWNLOAD_FROM", QFile::encodeName(source()));
}

void TestUpgradeDialogs::offer_data()
{
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("label");
    QTest::newRow("older installed")
        << QByteArray("1.9.12") << QByteArray("Faster scanning") << true
        << "Discover the new version : 2.0.1 ,the current version is : 1.9.12\n\nupgrade "
           "contents: \nFaster scanning\n";
    QTest::newRow("same version") << QByteArray("2.0.1") << QByteArray("Faster scanning") << false
                                  << "The current version is the latest!  The current version "
                                     "number is : 2.0.1";
    QTest::newRow("newer installed")
        << QByteArray("2.0.10") << QByteArray() << false
        << "The current version is the latest!  The current version number is : 2.0.10";
}

void TestUpgradeDialogs::offer()
{
    QFETCH(QByteArray, current);
    QFETCH(QByteArray, description);
    QFETCH(bool, offered);
    QFETCH(QString, label);
    qputenv("TALOMA_STUB_CURRENT", current);
    ServiceLibrary service(UPGRADE_SERVICE_STUB_DIR);
    // The first entry is the one offered; an empty description column is passed as nullptr rather
    // than an empty string.
    const XMVersionInfo list[2] = {
        {"2.0.1", description.isEmpty() ? nullptr : description.constData(), nullptr,
         "https://e.org/p.deb", nullptr, "0"},
        {"1.5.0", nullptr, nullptr, "https://e.org/o.deb", nullptr, "0"}};
    Dialog_upgrade dialog(&service, list, 2);
    dialog.show();
    QCOMPARE(dialog.findChild<QLabel*>("label_detectResult")->text(), label);
    auto* upgrade = dialog.findChild<QPushButton*>("pbtn_upgrade");
    QCOMPARE(upgrade->isVisible(), offered);
    // The dialog must keep a fixed 431 by 253 size whatever the label says.
    QCOMPARE(dialog.size(), QSize(431, 253));
    if (offered) {
        // Clicking upgrade must accept the dialog and report the first entry's version as the
        // chosen one.
        upgrade->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosenVersion(), QStringLiteral("2.0.1"));
    }
}

void TestUpgradeDialogs::downloadPutsThePackageInPlace()
{
    ServiceLibrary service(UPGRADE_SERVICE_STUB_DIR);
    Dialog_updateProgress dialog(&service, "https://e.org/p.deb", target());
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // exec reports Accepted, while result() afterwards carries the download's status, 0 on
    // success.
    QCOMPARE(dialog.result(), 0);
    QFile in(target());
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), QByteArray(100000, 'p'));
    // The partial file, whose name partialFile derives from target, must be gone once the package
    // is in place.
    QVERIFY(!QFile::exists(Dialog_updateProgress::partialFile(target())));
}

void TestUpgradeDialogs::failedDownloadLeavesNothing()
{
    // An older package of the same name stays untouched by a failed download.
    {
        QFile old(target());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // The stub is told to fail with status 12; the dialog still closes as Accepted and passes 12
    // through result().
    qputenv("TALOMA_STUB_DOWNLOAD_RESULT", "12");
    ServiceLibrary service(UPGRADE_SERVICE_STUB_DIR);
    Dialog_updateProgress dialog(&service, "https://e.org/p.deb", target());
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.result(), 12);
    // After a failure the partial file is removed, but the old package must keep its exact bytes.
    QVERIFY(!QFile::exists(Dialog_updateProgress::partialFile(target())));
    QFile old(target());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
}

void TestUpgradeDialogs::stoppedDownloadLeavesNothing()
{
    // 150 ms per progress step slows the stub enough for the poll below to stop it part way.
    qputenv("TALOMA_STUB_STEP_MS", "150");
    ServiceLibrary service(UPGRADE_SERVICE_STUB_DIR);
    {
        Dialog_updateProgress dialog(&service, "https://e.org/p.deb", target());
        auto* bar = dialog.findChild<QProgressBar*>("progressBar");
        // Stop once some progress has been shown, as the operator would.
        QTimer poll;
        connect(&poll, &QTimer::timeout, &dialog, [&] {
            if (bar->value() > 0)
                dialog.findChild<QPushButton*>("pushButton")->click();
        });
        // Every 10 ms the poll checks the bar and clicks pushButton once it has moved, which must
        // reject the dialog.
        poll.start(10);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        // A value strictly between 0 and 100 proves the stop came mid-download rather than before
        // or after it.
        QVERIFY(bar->value() > 0 && bar->value() < 100);
    } // the dialog waits for its worker here
    // Only after the dialog's destructor has returned can the absence of both files be checked
    // without racing the worker.
    QVERIFY(!QFile::exists(target()));
    QVERIFY(!QFile::exists(Dialog_updateProgress::partialFile(target())));
}

TALOMA_TEST_MAIN(TestUpgradeDialogs)
#include "tst_upgradedialogs.moc"

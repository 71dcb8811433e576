// The two entry points that show the layer's dialogs: the device chooser
// opens what the operator picks, and cancelling either dialog leaves things
// as they were.
#include "DeviceManager.h"
#include "FakeScanner.h"
#include "ModalDialogAnswerer.h"
#include "TestMain.h"

#include <QTableWidget>

using namespace xmscan;

namespace {

// Builds a device manager over one fake backend that offers "fake:a" and "fake:b". Both devices
// share the caller's FakeState.
XMTwainDSM fakeManager(FakeState& state)
{
    std::vector<std::unique_ptr<ScanBackend>> backends;
    backends.push_back(
        std::make_unique<FakeBackend>(std::vector<std::string>{"fake:a", "fake:b"}, state));
    return createDeviceManager(std::move(backends), 0);
}

QString deviceName(XMTwainDS ds)
{
    // The buffer is zeroed, so it still reads as an empty string if the call writes nothing.
    char buffer[256] = {};
    XMTwain_GetDSDeviceName(ds, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

} // namespace

class TestXMTwainDialogs : public QObject
{
    Q_OBJECT

private slots:
    void chooserOpensTheChosenDevice();
    void cancelledChooserOpensNothing();
    void cancelledSettingsDialogChangesNothing();
};

void TestXMTwainDialogs::chooserOpensTheChosenDevice()
{
    FakeState state;
    XMTwainDSM dsm = fakeManager(state);
    // The answerer accepts the next modal dialog. The callback first selects the second row, which
    // is "fake:b".
    ModalDialogAnswerer answer(QMessageBox::AcceptRole);
    answer.onShown([](QWidget* dialog) {
        auto* table = dialog->findChild<QTableWidget*>("tbl_devices");
        QVERIFY(table);
        // The list arrives from a worker thread.
        QTRY_COMPARE(table->rowCount(), 2);
        table->selectRow(1);
    });
    XMTwainDS ds = nullptr;
    QCOMPARE(XMTwain_OpenSelectedDSEx(dsm, &ds), int(XM_OK));
    QVERIFY(answer.answered());
    QVERIFY(ds);
    QCOMPARE(deviceName(ds), QString("fake:b"));
    XMTwain_CloseDS(ds);
    XMTwain_DestroyDSM(dsm);
    // Chosen once, it is the default next time.
    FakeState again;
    // A new manager with fresh fake state still opens "fake:b" as the default. The choice is
    // remembered outside both the manager and FakeState.
    dsm = fakeManager(again);
    QCOMPARE(XMTwain_OpenDefaultDS(dsm, &ds), int(XM_OK));
    QCOMPARE(deviceName(ds), QString("fake:b"));
    XMTwain_CloseDS(ds);
    XMTwain_DestroyDSM(dsm);
}

void TestXMTwainDialogs::cancelledChooserOpensNothing()
{
    FakeState state;
    XMTwainDSM dsm = fakeManager(state);
    ModalDialogAnswerer answer(QMessageBox::RejectRole);
    XMTwainDS ds = nullptr;
    // Rejecting the chooser returns XMTWAIN_CANCELLED and leaves ds null.
    QCOMPARE(XMTwain_OpenSelectedDSEx(dsm, &ds), int(XMTWAIN_CANCELLED));
    QVERIFY(answer.answered());
    QVERIFY(!ds);
    XMTwain_DestroyDSM(dsm);
}

void TestXMTwainDialogs::cancelledSettingsDialogChangesNothing()
{
    FakeState state;
    XMTwainDSM dsm = fakeManager(state);
    XMTwainDS ds = nullptr;
    QCOMPARE(XMTwain_OpenDSByName(dsm, "fake:a", &ds), int(XM_OK));
    ModalDialogAnswerer answer(QMessageBox::RejectRole);
    // Rejecting the settings dialog returns XMTWAIN_CANCELLED, and source still reads "Flatbed"
    // afterwards.
    QCOMPARE(XMTwain_EnableDSUIOnly(ds, 0, nullptr, nullptr), int(XMTWAIN_CANCELLED));
    QVERIFY(answer.answered());
    char value[64] = {};
    QCOMPARE(XMTwain_GetDSOption(ds, "source", value, sizeof value), int(XM_OK));
    QCOMPARE(QString(value), QString("Flatbed"));
    XMTwain_CloseDS(ds);
    XMTwain_DestroyDSM(dsm);
}

TALOMA_TEST_MAIN(TestXMTwainDialogs)
#include "tst_xmtwaindialogs.moc"

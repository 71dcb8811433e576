// The scanner layer's dialogs and the rules behind them.
#include "DeviceChooserDialog.h"
#include "ModalDialogAnswerer.h"
#include "OptionWidgetRules.h"
#include "ScannerDialogs.h"
#include "TestMain.h"
#include "VirtualDevice.h"
#include "VirtualScanHelpers.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

using namespace xmscan;

// Checks the scanner layer's dialog rules and dialogs: which widget each kind of option gets,
// which paper sizes a scan bed offers and how an area maps back to one, and how the settings and
// device chooser dialogs behave. The dialog tests run each dialog modally. ModalDialogAnswerer's
// onShown callback inspects and edits the open dialog before it is answered with Ok or Cancel. The
// settings tests use a VirtualDevice and a remember callback that stores each option value the
// dialog reports. The chooser tests use a SlowDiscovery whose results wait until the test releases
// them. The metatype declaration lets OptionWidgetKind be a QtTest data column.
Q_DECLARE_METATYPE(xmscan::OptionWidgetKind)

class TestScannerDialogs : public QObject
{
    Q_OBJECT

private slots:
    void optionWidgetRules_data();
    void optionWidgetRules();
    void paperSizes();
    void settingsFollowTheDeviceAndCancelRestores();
    void settingsAcceptedKeepPaperSize();
    void chooserSearchesOffTheWindowThread();
    void chooserCancelledWhileSearching();
};

namespace {

// Builds a descriptor with the fixed name "x" and only type, constraint and range set; other
// fields keep their defaults, which the test expects to plan as enabled and writable.
OptionDescriptor make(OptionType type, OptionConstraint constraint, double min = 0, double max = 0,
                      double quant = 0)
{
    OptionDescriptor d;
    d.name = "x";
    d.type = type;
    d.constraint = constraint;
    d.min = min;
    d.max = max;
    d.quant = quant;
    return d;
}

} // namespace

// Type and constraint go in as int columns and are cast back to their enums in the test.
void TestScannerDialogs::optionWidgetRules_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("constraint");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("quant");
    QTest::addColumn<int>("valueCount");
    QTest::addColumn<OptionWidgetKind>("kind");
    QTest::addColumn<bool>("slider");

    auto row = [](const char* name, OptionType t, OptionConstraint c, double min, double max,
                  double quant, int count, OptionWidgetKind kind, bool slider) {
        QTest::newRow(name) << int(t) << int(c) << min << max << quant << count << kind << slider;
    };
    using K = OptionWidgetKind;
    using T = OptionType;
    using C = OptionConstraint;
    row("bool", T::Bool, C::None, 0, 0, 0, 1, K::CheckBox, false);
    row("int range small", T::Int, C::Range, -100, 100, 1, 1, K::SpinBox, true);
    // The slider rows mark a limit: 0 to 1000 in steps of 1 keeps a slider, 0 to 1001 does not,
    // and 0 to 65535 in steps of 256 keeps one because it has few steps.
    row("int range 1000 steps", T::Int, C::Range, 0, 1000, 1, 1, K::SpinBox, true);
    row("int range 1001 steps", T::Int, C::Range, 0, 1001, 1, 1, K::SpinBox, false);
    row("int range coarse quant", T::Int, C::Range, 0, 65535, 256, 1, K::SpinBox, true);
    row("int free", T::Int, C::None, 0, 0, 0, 1, K::SpinBox, false);
    // Fixed ranges with no quant: 0 to 215.9 gets no slider, while 0 to 5 does.
    row("fixed mm", T::Fixed, C::Range, 0, 215.9, 0, 1, K::DoubleSpinBox, false);
    row("fixed short range", T::Fixed, C::Range, 0, 5, 0, 1, K::DoubleSpinBox, true);
    row("word list", T::Int, C::WordList, 0, 0, 0, 1, K::NumberCombo, false);
    row("fixed word list", T::Fixed, C::WordList, 0, 0, 0, 1, K::NumberCombo, false);
    row("string list", T::String, C::StringList, 0, 0, 0, 1, K::TextCombo, false);
    row("free string", T::String, C::None, 0, 0, 0, 1, K::LineEdit, false);
    row("button", T::Button, C::None, 0, 0, 0, 1, K::PushButton, false);
    row("group", T::Group, C::None, 0, 0, 0, 1, K::None, false);
    // A range option that holds 256 values gets no widget at all.
    row("gamma table", T::Int, C::Range, 0, 255, 1, 256, K::None, false);
}

// Plans each row twice: first as given, where the plan must be enabled and writable, then with
// active and settable cleared, where it must be disabled and read-only whatever its kind.
void TestScannerDialogs::optionWidgetRules()
{
    QFETCH(int, type);
    QFETCH(int, constraint);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, quant);
    QFETCH(int, valueCount);
    OptionDescriptor d = make(OptionType(type), OptionConstraint(constraint), min, max, quant);
    d.valueCount = valueCount;
    const OptionWidgetPlan plan = OptionWidgetRules::plan(d);
    QTEST(plan.kind, "kind");
    QTEST(plan.slider, "slider");
    QVERIFY(plan.enabled && !plan.readOnly);
    d.active = false;
    d.settable = false;
    QVERIFY(!OptionWidgetRules::plan(d).enabled);
    QVERIFY(OptionWidgetRules::plan(d).readOnly);
}

void TestScannerDialogs::paperSizes()
{
    const ScanBed legalBed{0, 0, 215.9, 355.6};
    const ScanBed a4Bed{0, 0, 216, 297};
    using Choices = std::vector<std::string>;
    // Legal, 355.6 mm long, is offered only on the bed long enough for it; the 297 mm bed leaves
    // it out.
    QCOMPARE(PaperSizes::choices(legalBed),
             (Choices{"A4", "A5", "Letter", "Legal", "B5", "Maximum", "Custom"}));
    QCOMPARE(PaperSizes::choices(a4Bed),
             (Choices{"A4", "A5", "Letter", "B5", "Maximum", "Custom"}));
    ScanArea area;
    QVERIFY(PaperSizes::areaFor("A4", legalBed, &area));
    QCOMPARE(area.brX, 210.0);
    QCOMPARE(area.brY, 297.0);
    QVERIFY(PaperSizes::areaFor("Letter", legalBed, &area));
    QCOMPARE(area.brY, 279.4);
    QVERIFY(!PaperSizes::areaFor("Legal", a4Bed, &area));
    // Custom has no fixed area, so areaFor returns false for it.
    QVERIFY(!PaperSizes::areaFor("Custom", legalBed, &area));
    // Maximum is the whole bed, from its corner at 1, 2 to 200, 300.
    QVERIFY(PaperSizes::areaFor("Maximum", ScanBed{1, 2, 200, 300}, &area));
    QCOMPARE(area.tlX, 1.0);
    QCOMPARE(area.brY, 300.0);
    // A bed that does not start at 0: papers sit at its corner.
    QVERIFY(PaperSizes::areaFor("A5", ScanBed{3, 4, 300, 400}, &area));
    QCOMPARE(area.brX, 151.0);

    // Small differences are tolerated: 210.2 by 296.8 still reads as A4.
    QCOMPARE(PaperSizes::choiceFor({0, 0, 210.2, 296.8}, legalBed), std::string("A4"));
    QCOMPARE(PaperSizes::choiceFor({0, 0, 215.9, 355.6}, legalBed), std::string("Legal"));
    // An area equal to the whole 216 by 297 bed reads as Maximum rather than A4.
    QCOMPARE(PaperSizes::choiceFor({0, 0, 216, 297}, a4Bed), std::string("Maximum"));
    // The area is 210 mm wide like A4, but its offset from the bed corner makes it Custom.
    QCOMPARE(PaperSizes::choiceFor({5, 0, 215, 297}, legalBed), std::string("Custom"));
    QCOMPARE(PaperSizes::choiceFor({0, 0, 100, 100}, legalBed), std::string("Custom"));
}

void TestScannerDialogs::settingsFollowTheDeviceAndCancelRestores()
{
    VirtualDevice device;
    std::map<std::string, OptionValue> remembered;
    // Stands in for the option store: the dialog calls it with each option and value it reports.
    auto remember = [&](const OptionDescriptor& o, const OptionValue& v) {
        remembered[o.name] = v;
    };

    ModalDialogAnswerer answer(QMessageBox::Cancel);
    bool checked = false;
    answer.onShown([&](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Scanner settings"));
        auto* mode = dialog->findChild<QComboBox*>("opt_mode");
        auto* contrast = dialog->findChild<QWidget*>("opt_contrast");
        auto* folder = dialog->findChild<QWidget*>("opt_folder");
        auto* content = dialog->findChild<QComboBox*>("opt_content");
        QVERIFY(mode && contrast && folder && content);
        QVERIFY(contrast->isEnabled());
        QVERIFY(!folder->isEnabled());
        // The advanced group starts folded away.
        QVERIFY(!content->isVisibleTo(dialog));

        mode->setCurrentIndex(mode->findText("Lineart"));
        // setCurrentIndex alone does not emit activated, so the test emits it to act like a user's
        // choice.
        emit mode->activated(mode->currentIndex());
        QCOMPARE(value(device, "mode").text, std::string("Lineart"));
        QCOMPARE(remembered["mode"].text, std::string("Lineart"));
        QVERIFY(!contrast->isEnabled()); // line art has no contrast

        content->setCurrentIndex(content->findText("folder"));
        emit content->activated(content->currentIndex());
        QVERIFY(folder->isEnabled());
        // page-count becomes disabled once content is set to folder.
        QVERIFY(!dialog->findChild<QWidget*>("opt_page-count")->isEnabled());
        checked = true;
    });
    // Cancelling returns XMTWAIN_CANCELLED, puts back every option the dialog changed on the
    // device, and reports the restored values to remember as well.
    QCOMPARE(runSettingsDialog(device, remember, nullptr), int(XMTWAIN_CANCELLED));
    QVERIFY(answer.answered());
    QVERIFY(checked);
    QCOMPARE(value(device, "mode").text, std::string("Color"));
    QCOMPARE(value(device, "content").text, std::string("generated"));
    // What is remembered is what the device holds again.
    QCOMPARE(remembered["mode"].text, std::string("Color"));
    QCOMPARE(remembered["content"].text, std::string("generated"));
}

// Picking A5 sets br-x to 148; editing br-x to 100 then turns the paper choice to Custom while
// br-y keeps A5's 210, and Ok keeps all of this on the device and in the remembered values.
void TestScannerDialogs::settingsAcceptedKeepPaperSize()
{
    VirtualDevice device;
    std::map<std::string, OptionValue> remembered;
    auto remember = [&](const OptionDescriptor& o, const OptionValue& v) {
        remembered[o.name] = v;
    };
    ModalDialogAnswerer answer(QMessageBox::Ok);
    answer.onShown([&](QWidget* dialog) {
        auto* paper = dialog->findChild<QComboBox*>("cbox_paperSize");
        QVERIFY(paper);
        QCOMPARE(paper->currentData().toString(), QStringLiteral("A4"));
        paper->setCurrentIndex(paper->findData("A5"));
        emit paper->activated(paper->currentIndex());
        auto* brX = dialog->findChild<QDoubleSpinBox*>("opt_br-x");
        QCOMPARE(brX->value(), 148.0);
        // Editing a field away from every preset shows "Custom".
        brX->setValue(100);
        QCOMPARE(paper->currentData().toString(), QStringLiteral("Custom"));
        auto* resolution = dialog->findChild<QComboBox*>("opt_resolution");
        // findData(300.0) looks up the item by its numeric data, not by its text.
        resolution->setCurrentIndex(resolution->findData(300.0));
        emit resolution->activated(resolution->currentIndex());
    });
    QCOMPARE(runSettingsDialog(device, remember, nullptr), int(XM_OK));
    QCOMPARE(value(device, "br-x").numbers.at(0), 100.0);
    QCOMPARE(value(device, "br-y").numbers.at(0), 210.0);
    QCOMPARE(value(device, "resolution").numbers.at(0), 300.0);
    QCOMPARE(remembered["br-y"].numbers.at(0), 210.0);
    QCOMPARE(remembered["resolution"].numbers.at(0), 300.0);
}

namespace {

// A discovery that takes as long as the test says.
struct SlowDiscovery
{
    // Lets the test see that a second search has started.
    std::atomic<int> calls{0};
    std::atomic<bool> release{false};
    std::vector<DeviceInfo> devices;

    // Counts the call, then polls every 5 ms until release is set; exchange(false) clears the flag
    // again, so each later call waits for its own release.
    std::vector<DeviceInfo> operator()()
    {
        ++calls;
        while (!release.exchange(false))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return devices;
    }
};

// Builds a DeviceInfo with fixed vendor, type and connection; only name and model vary.
DeviceInfo device(const char* name, const char* model)
{
    DeviceInfo d;
    d.name = name;
    d.vendor = "Maker";
    d.model = model;
    d.type = "flatbed scanner";
    d.connection = "USB";
    return d;
}

} // namespace

// runDeviceChooser gets the discovery through std::ref, so the dialog acts on the test's own calls
// and release fields; "b:2" is the current device, which is selected once the list arrives.
void TestScannerDialogs::chooserSearchesOffTheWindowThread()
{
    SlowDiscovery discovery;
    discovery.devices = {device("a:1", "One"), device("b:2", "Two")};
    ModalDialogAnswerer answer(QMessageBox::Ok);
    answer.onShown([&](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Select device"));
        auto* table = dialog->findChild<QTableWidget*>("tbl_devices");
        auto* busy = dialog->findChild<QLabel*>("lab_searching");
        auto* search = dialog->findChild<QPushButton*>("pbtn_search");
        QVERIFY(busy->isVisible());
        QVERIFY(!search->isEnabled());
        // The window keeps handling events while discovery runs.
        QTest::qWait(50);
        QCOMPARE(table->rowCount(), 0);
        discovery.release = true;
        // QTRY_COMPARE keeps processing events until the result reaches the window.
        QTRY_COMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("Two"));
        QVERIFY(table->item(1, 0)->isSelected()); // the current device
        QVERIFY(!busy->isVisible());
        // Search again, choosing the other device meanwhile.
        table->selectRow(0);
        search->click();
        QVERIFY(busy->isVisible());
        QTRY_COMPARE(discovery.calls.load(), 2);
        discovery.release = true;
        QTRY_COMPARE(table->rowCount(), 2);
        // The row picked during the second search stays selected after the list is filled again.
        QVERIFY(table->item(0, 0)->isSelected());
    });
    std::string chosen;
    QCOMPARE(runDeviceChooser(std::ref(discovery), "b:2", nullptr, &chosen), int(XM_OK));
    QVERIFY(answer.answered());
    // Ok returns the selected row's name, a:1, not the current device that was passed in.
    QCOMPARE(chosen, std::string("a:1"));
}

// Cancel closes the dialog while discovery still blocks; the thread started in onShown releases it
// 200 ms later.
void TestScannerDialogs::chooserCancelledWhileSearching()
{
    SlowDiscovery discovery;
    discovery.devices = {device("a:1", "One")};
    ModalDialogAnswerer answer(QMessageBox::Cancel);
    std::thread late;
    answer.onShown([&](QWidget*) {
        // Discovery finishes only after the dialog has closed.
        late = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            discovery.release = true;
        });
    });
    std::string chosen = "unchanged";
    QCOMPARE(runDeviceChooser(std::ref(discovery), "", nullptr, &chosen), int(XMTWAIN_CANCELLED));
    // Joined before the checks, so release has been set by the time they run.
    late.join();
    QCOMPARE(chosen, std::string("unchanged"));
    // Only one call: closing the dialog starts no further search.
    QCOMPARE(discovery.calls.load(), 1);
    QCoreApplication::processEvents(); // a late result finds no dialog and does nothing
}

TALOMA_TEST_MAIN(TestScannerDialogs)
#include "tst_scannerdialogs.moc"

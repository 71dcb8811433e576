// Every rule of the action-state refresh, one table row per case, checked on
// the pure rule without a window.
#include "ActionState.h"
#include "TestMain.h"

// Registering the input struct as a metatype lets it travel through a QTest data column and
// QFETCH.
Q_DECLARE_METATYPE(ActionStateInput)

namespace {

// A compact way to write the state of a row.
struct S
{
    // The builder starts from a default-built input. Each setter changes one or two fields and
    // returns the builder, so calls chain.
    ActionStateInput in;
    // The comma operator assigns first and then yields *this for the next call in the chain.
    S& image() { return in.hasImage = true, *this; }
    S& items(int n) { return in.itemCount = n, *this; }
    S& selected(int n) { return in.selectedCount = n, *this; }
    S& current(int i) { return in.currentIndex = i, *this; }
    // The page count and the current page are set together. A current page of -1 is used in the
    // rows for "no page shown".
    S& pages(int p, int q) { return in.pageCount = p, in.currentPage = q, *this; }
    S& scanning() { return in.scanning = true, *this; }
    S& signedIn() { return in.signedIn = true, *this; }
    S& device() { return in.deviceOpen = true, *this; }
    S& pending() { return in.sideBarPending = true, *this; }
    // The implicit conversion lets a chain be passed straight to row(), which takes an
    // ActionStateInput.
    operator ActionStateInput() const { return in; }
};

// One file of three pages, its first page current, in a list of three items.
S shown()
{
    // This is the baseline for multi-page rows: page 0 of 3 is current, so the first and previous
    // page moves are off and next and last are on.
    return S().image().items(3).selected(1).current(0).pages(3, 0);
}

// Four targets are separate output fields rather than actions. Every other name must be a key of
// enabled, and an unknown name aborts the whole run through qFatal instead of silently reading
// false.
bool stateOf(const ActionStateOutput& out, const QString& target)
{
    if (target == "thumbDrops")
        return out.thumbAcceptsDrops;
    if (target == "schemeBox")
        return out.schemeBoxEnabled;
    if (target == "pageNumberField")
        return out.pageNumberVisible;
    if (target == "sideBar")
        return out.sideBarVisible;
    if (!out.enabled.contains(target))
        qFatal("no rule for %s", qPrintable(target));
    return out.enabled.value(target);
}

// This is the exact set of keys compute must put in enabled. everyRuledActionHasARule compares the
// two after sorting, so adding or dropping a rule means editing this list too.
const QStringList kRuledActions{"act_open",
                                "act_insert",
                                "menu_scan",
                                "act_save",
                                "act_saveAs",
                                "act_imageEdit",
                                "act_zoomIn",
                                "act_zoomOut",
                                "act_fitWindowSize",
                                "act_fitWindowWidth",
                                "act_realSize",
                                "menu_Auto_Image_Size",
                                "act_90Left",
                                "act_90Right",
                                "act_180",
                                "act_autoCrop",
                                "act_adjust",
                                "act_Export",
                                "act_closeAll",
                                "act_sortPages",
                                "act_multiRotate",
                                "act_deleteFile",
                                "act_closeFile",
                                "act_moveTo",
                                "act_imageInfo",
                                "menu_multiPages",
                                "act_previous",
                                "act_next",
                                "act_first",
                                "act_last",
                                "act_openPageNum",
                                "act_previousPage",
                                "act_nextPage",
                                "act_firstPage",
                                "act_lastPage",
                                "act_fullscreen",
                                "menu_Rotate",
                                "act_signIn",
                                "act_signOut",
                                "act_passwordChange",
                                "act_log",
                                "act_clrCache",
                                "act_consume",
                                "act_scannerSettings",
                                "act_acquire",
                                "act_acquireSingle",
                                "act_acquireInto",
                                "act_acquireIntoTool",
                                "act_insertFromScanner",
                                "act_device_log",
                                "act_driver_log",
                                "act_stopScan",
                                "act_selectDevice"};

} // namespace

class TestActionState : public QObject
{
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
    void everyRuledActionHasARule();
    void nothingLoadedLeavesOnlyOpeningAndSignIn();
    void pageNumberText_data();
    void pageNumberText();

private:
    void row(const char* name, const QStringList& targets, const ActionStateInput& in, bool on);
};

void TestActionState::row(const char* name, const QStringList& targets, const ActionStateInput& in,
                          bool on)
{
    // The helper adds one data row per target, tagged "target: case". One case can cover several
    // actions, and each failing row still names its action.
    for (const QString& target : targets)
        QTest::addRow("%s: %s", qPrintable(target), name) << target << in << on;
}

void TestActionState::rule_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<ActionStateInput>("input");
    QTest::addColumn<bool>("expected");

    // These targets depend only on whether a scan is running: on when idle, off while scanning.
    const QStringList idleOnly{"thumbDrops", "act_open", "act_insert", "schemeBox",
                               "act_selectDevice"};
    // S() is the default input: nothing loaded, no device, signed out, not scanning.
    row("idle", idleOnly, S(), true);
    row("scanning", idleOnly, S().scanning(), false);

    const QStringList save{"act_save"};
    // Save needs an image, a current item, exactly one page and no scan. The multi-page row shows
    // that a file of three pages is never saved in place.
    row("single-page file shown", save, S().image().items(1).current(0).pages(1, 0), true);
    row("no image", save, S().items(1).current(0).pages(1, 0), false);
    row("no current item", save, S().image().items(1).pages(1, 0), false);
    row("multi-page file", save, shown(), false);
    row("scanning", save, S().image().items(1).current(0).pages(1, 0).scanning(), false);

    // These targets need only the image flag, and they stay on during a scan (next row but one).
    const QStringList image{"act_saveAs",
                            "act_imageEdit",
                            "act_zoomIn",
                            "act_zoomOut",
                            "act_fitWindowSize",
                            "act_fitWindowWidth",
                            "act_realSize",
                            "menu_Auto_Image_Size",
                            "act_90Left",
                            "act_90Right",
                            "act_180",
                            "act_autoCrop",
                            "sideBar"};
    row("image", image, S().image(), true);
    row("image while scanning", image, S().image().scanning(), true);
    // Items and a current page without hasImage still turn them all off, so the image flag alone
    // decides.
    row("no image", image, S().items(3).current(0).pages(1, 0), false);

    row("image", {"act_adjust"}, S().image(), true);
    // A pending side bar disables adjust even with an image present.
    row("side bar pending", {"act_adjust"}, S().image().pending(), false);
    // The viewer shows a side-bar preview: nothing may save or edit it, the
    // view commands and the side bar itself stay.
    row("side bar pending",
        {"act_save", "act_saveAs", "act_imageEdit", "act_90Left", "act_90Right", "act_180",
         "act_autoCrop"},
        S().image().items(1).current(0).pages(1, 0).pending(), false);
    // While the side bar is pending, zooming, fitting, real size and the side bar itself stay on,
    // even with a complete single-page state.
    row("side bar pending", {"act_zoomIn", "act_fitWindowSize", "act_realSize", "sideBar"},
        S().image().items(1).current(0).pages(1, 0).pending(), true);
    row("no image", {"act_adjust"}, S(), false);

    // Whole-list commands need at least one item. Neither a selection nor a current index is
    // required.
    const QStringList anyItem{"act_Export", "act_closeAll", "act_sortPages", "act_multiRotate"};
    row("one item", anyItem, S().items(1), true);
    row("no items", anyItem, S(), false);
    row("scanning", anyItem, S().items(1).scanning(), false);

    // These commands need a selection. A current index with nothing selected is not enough, as the
    // next row shows.
    const QStringList selection{"act_deleteFile", "act_closeFile", "act_moveTo"};
    row("selection", selection, S().items(2).selected(1), true);
    row("items but no selection", selection, S().items(2).current(0), false);
    row("scanning", selection, S().items(2).selected(1).scanning(), false);

    // Image info needs a current index of 0 or more; the item count alone does not enable it.
    row("current item", {"act_imageInfo"}, S().items(2).current(1), true);
    row("no current item", {"act_imageInfo"}, S().items(2), false);
    row("scanning", {"act_imageInfo"}, S().items(2).current(1).scanning(), false);

    // The multi-page menu needs at least two pages, and it is off during a scan.
    row("two pages", {"menu_multiPages"}, S().items(1).current(0).pages(2, 0), true);
    row("one page", {"menu_multiPages"}, S().items(1).current(0).pages(1, 0), false);
    row("scanning", {"menu_multiPages"}, shown().scanning(), false);

    // With items but no current item, all four item moves are on. An empty list turns them off.
    row("no current item", {"act_previous", "act_next", "act_first", "act_last"}, S().items(3),
        true);
    row("no items", {"act_previous", "act_next", "act_first", "act_last"}, S(), false);
    row("scanning", {"act_previous", "act_next", "act_first", "act_last"},
        S().items(3).current(1).scanning(), false);
    // At the first item, previous and first are off. At the last item, next and last are off. In
    // the middle, all four are on.
    row("first item", {"act_previous", "act_first"}, S().items(3).current(0), false);
    row("first item", {"act_next", "act_last"}, S().items(3).current(0), true);
    row("last item", {"act_next", "act_last"}, S().items(3).current(2), false);
    row("last item", {"act_previous", "act_first"}, S().items(3).current(2), true);
    row("middle item", {"act_previous", "act_next", "act_first", "act_last"},
        S().items(3).current(1), true);

    // Going to a page number needs at least two items, whatever the current index is.
    row("two items", {"act_openPageNum"}, S().items(2), true);
    row("one item", {"act_openPageNum"}, S().items(1).current(0), false);
    row("scanning", {"act_openPageNum"}, S().items(2).scanning(), false);

    const QStringList pageMoves{"act_previousPage", "act_nextPage", "act_firstPage",
                                "act_lastPage"};
    // Page moves need a current item and a page count above zero.
    row("middle page", pageMoves, S().items(1).current(0).pages(3, 1), true);
    row("no current item", pageMoves, S().items(1).pages(3, 1), false);
    // A page count of 0 turns every page move off, even with currentPage set to 1.
    row("no pages", pageMoves, S().items(1).current(0).pages(0, 1), false);
    row("scanning", pageMoves, S().items(1).current(0).pages(3, 1).scanning(), false);
    row("first page", {"act_previousPage", "act_firstPage"}, shown(), false);
    row("first page", {"act_nextPage", "act_lastPage"}, shown(), true);
    row("last page", {"act_nextPage", "act_lastPage"}, S().items(1).current(0).pages(3, 2), false);
    row("last page", {"act_previousPage", "act_firstPage"}, S().items(1).current(0).pages(3, 2),
        true);
    // With no current page (-1), previous and next page are off, but first and last page stay on.
    row("no current page", {"act_previousPage", "act_nextPage"},
        S().items(1).current(0).pages(3, -1), false);
    row("no current page", {"act_firstPage", "act_lastPage"}, S().items(1).current(0).pages(3, -1),
        true);

    // The page-number field shows only with more than one page, a current item and a current page,
    // and never during a scan.
    row("first of three pages", {"pageNumberField"}, shown(), true);
    row("single page", {"pageNumberField"}, S().image().items(1).current(0).pages(1, 0), false);
    row("no current page", {"pageNumberField"}, S().items(1).current(0).pages(3, -1), false);
    row("no current item", {"pageNumberField"}, S().items(1).pages(3, 0), false);
    row("scanning", {"pageNumberField"}, shown().scanning(), false);

    // Full screen needs a current item and a current page of 0 or more.
    row("page shown", {"act_fullscreen"}, S().items(1).current(0).pages(1, 0), true);
    row("no current page", {"act_fullscreen"}, S().items(1).current(0).pages(1, -1), false);
    row("no current item", {"act_fullscreen"}, S().items(1).pages(1, 0), false);
    row("scanning", {"act_fullscreen"}, shown().scanning(), false);

    // The rotate menu opens with items or with an image alone, and is off with neither or during a
    // scan.
    row("items", {"menu_Rotate"}, S().items(1), true);
    row("image only", {"menu_Rotate"}, S().image(), true);
    row("nothing", {"menu_Rotate"}, S(), false);
    row("scanning", {"menu_Rotate"}, shown().scanning(), false);

    // These administrative commands need sign-in and stay on during a scan.
    const QStringList admin{"act_signOut", "act_passwordChange", "act_log", "act_clrCache",
                            "act_consume"};
    // Sign-in is enabled exactly when signed out.
    row("signed out", {"act_signIn"}, S(), true);
    row("signed in", {"act_signIn"}, S().signedIn(), false);
    row("signed in", admin, S().signedIn(), true);
    row("signed in while scanning", admin, S().signedIn().scanning(), true);
    row("signed out", admin, S(), false);

    // Scan commands need an open device and no scan in progress.
    const QStringList scan{"act_scannerSettings", "act_acquire",         "act_acquireSingle",
                           "act_acquireInto",     "act_acquireIntoTool", "act_insertFromScanner"};
    row("device open", scan, S().device(), true);
    row("no device", scan, S(), false);
    row("scanning", scan, S().device().scanning(), false);
    // During a scan, stop and the scan menu stay on. Stop needs both the device and the scan (the
    // next two rows). The scan menu is also on when idle with no device.
    row("scanning", {"act_stopScan", "menu_scan"}, S().device().scanning(), true);
    row("idle", {"act_stopScan"}, S().device(), false);
    row("no device", {"act_stopScan"}, S().scanning(), false);
    row("idle", {"menu_scan"}, S(), true);

    // Both log commands need sign-in and a device. During a scan, only the device log goes off;
    // the driver log stays on.
    row("signed in with device", {"act_device_log", "act_driver_log"}, S().signedIn().device(),
        true);
    row("signed out", {"act_device_log", "act_driver_log"}, S().device(), false);
    row("no device", {"act_device_log", "act_driver_log"}, S().signedIn(), false);
    row("scanning", {"act_device_log"}, S().signedIn().device().scanning(), false);
    row("scanning", {"act_driver_log"}, S().signedIn().device().scanning(), true);
}

void TestActionState::rule()
{
    QFETCH(QString, target);
    QFETCH(ActionStateInput, input);
    QFETCH(bool, expected);
    // stateOf maps the target name onto the matching output field before the comparison.
    QCOMPARE(stateOf(ActionState::compute(input), target), expected);
}

void TestActionState::everyRuledActionHasARule()
{
    // A default input must still produce every key, so compute fills enabled in full whatever the
    // state.
    const ActionStateOutput out = ActionState::compute(ActionStateInput());
    QStringList names = out.enabled.keys();
    QStringList expected = kRuledActions;
    names.sort();
    expected.sort();
    QCOMPARE(names, expected);
}

void TestActionState::nothingLoadedLeavesOnlyOpeningAndSignIn()
{
    const ActionStateOutput out = ActionState::compute(ActionStateInput());
    QStringList usable;
    // QMap iterates in key order, so usable comes out sorted and can be compared with the
    // alphabetical list below.
    for (auto it = out.enabled.cbegin(); it != out.enabled.cend(); ++it)
        if (it.value())
            usable << it.key();
    QCOMPARE(usable, (QStringList{"act_insert", "act_open", "act_selectDevice", "act_signIn",
                                  "menu_scan"}));
    QVERIFY(!out.pageNumberVisible);
    QVERIFY(!out.sideBarVisible);
    // Drops onto the thumbnails are accepted with nothing loaded, because no scan is running.
    QVERIFY(out.thumbAcceptsDrops);
}

void TestActionState::pageNumberText_data()
{
    QTest::addColumn<ActionStateInput>("input");
    QTest::addColumn<QString>("text");
    // The text is the current page, counted from 1, then "/" and the page count. For example,
    // index 11 of 12 gives "12/12", and nothing shown gives "0/0".
    QTest::newRow("nothing shown") << ActionStateInput(S()) << "0/0";
    QTest::newRow("first of three") << ActionStateInput(shown()) << "1/3";
    QTest::newRow("last of twelve")
        << ActionStateInput(S().items(1).current(0).pages(12, 11)) << "12/12";
}

void TestActionState::pageNumberText()
{
    QFETCH(ActionStateInput, input);
    QFETCH(QString, text);
    QCOMPARE(ActionState::compute(input).pageNumberText, text);
}

TALOMA_TEST_GUILESS_MAIN(TestActionState)
#include "tst_actionstate.moc"

// The editing dialogs and the side bar as the operator meets them: the gamma
// slider and spin box coupling, what the adjustment dialog shows, emits and
// remembers, the side bar's emissions and resets, and the auto-crop dialog's
// settings, record and example pictures.
#include "ConfigStore.h"
#include "Dialog_ImgProc_Adjust.h"
#include "Dialog_ImgProc_AutoCrop.h"
#include "ImageFixtures.h"
#include "ModalDialogAnswerer.h"
#include "TestMain.h"
#include "Widget_Imgproc_Base.h"
#include "Widget_Imgproc_SideBar.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>

// Settings written by one test are wiped before the next by init, so each test starts from stored
// defaults unless it writes its own first.
class TestEditingDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void gammaCoupling_data();
    void gammaCoupling();
    void brightnessEmitsOncePerChange();
    void adjustOkWritesSettingsAndAdjustsFullPage();
    void adjustCancelWritesNothing();
    void adjustRestoreDefaultsShowsThePageUnchanged();
    void adjustApplyToImageToggle();
    void adjustRememberedApplyEmitsNothingAtStart();
    void adjustPreviewIsScreenSized();
    void sideBarCancelAtDefaultsOnlyFinishes();
    void sideBarEmitsHeldPreviewWithValues();
    void sideBarGammaStepAppliesOnce();
    void sideBarNewPageEmitsNothing();
    void autoCropSettings_data();
    void autoCropSettings();
    void autoCropRestoreDefaultsWritesNothing();
    void autoCropExamplePairs();
};

namespace {

// Looks up a child by object name. It warns with that name when nothing matches and returns null,
// so a renamed control shows up in the test log.
template <typename T> T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

QSize sizeOf(XMImage image)
{
    XMImageInfo info{};
    XMBase_GetImageInfo(image, &info);
    return QSize(int(info.width), int(info.height));
}

// The emissions of applyToImage, images and values (XMImage is an opaque
// handle, so no signal spy can hold it).
struct AdjustEmissions
{
    // Records each emitted handle in order. The tests compare the handles by identity with
    // afterImage or beforeImage, not by their pixels.
    explicit AdjustEmissions(Dialog_ImgProc_Adjust* dialog)
    {
        QObject::connect(dialog, &Dialog_ImgProc_Adjust::applyToImage,
                         [this](XMImage image) { images << image; });
    }
    int count() const { return images.size(); }
    QList<XMImage> images;
};

struct SideBarApplied
{
    XMImage image;
    ColorAdjustment values;
};

// Packs the signal's four values into ColorAdjustment in the order brightness, contrast, gamma,
// enhance-text, so a whole emission compares in one step.
struct SideBarEmissions
{
    explicit SideBarEmissions(Widget_Imgproc_SideBar* bar)
    {
        QObject::connect(bar, &Widget_Imgproc_SideBar::applyToImage,
                         [this](XMImage image, int b, int c, double g, bool e) {
                             list << SideBarApplied{image, {b, c, g, e}};
                         });
    }
    int count() const { return list.size(); }
    QList<SideBarApplied> list;
};

void clickStandard(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    child<QDialogButtonBox>(&dialog, "buttonBox")->button(which)->click();
}

} // namespace

void TestEditingDialogs::init()
{
    // Runs before every test function, so values stored by one test's OK never become the next
    // dialog's starting state.
    removeConfigSection(QStringLiteral("adjust"));
    removeConfigSection(QStringLiteral("autoCrop"));
}

void TestEditingDialogs::gammaCoupling_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("slider");
    QTest::addColumn<double>("spin");
    // The slider holds gamma times 100. For example, 0.29 typed becomes slider 29, and slider 116
    // becomes 1.16 in the spin box.
    QTest::newRow("typed 0.29 holds") << "spin" << 0.29 << 29 << 0.29;
    QTest::newRow("typed 1.13 holds") << "spin" << 1.13 << 113 << 1.13;
    QTest::newRow("slider 29 holds") << "slider" << 29.0 << 29 << 0.29;
    QTest::newRow("slider 57 holds") << "slider" << 57.0 << 57 << 0.57;
    QTest::newRow("slider 116 holds") << "slider" << 116.0 << 116 << 1.16;
    QTest::newRow("typed 2.5") << "spin" << 2.5 << 250 << 2.5;
}

// What the spin box shows is the value the dialog computes with.
void TestEditingDialogs::gammaCoupling()
{
    QFETCH(QString, control);
    QFETCH(double, value);
    Widget_Imgproc_Base base;
    QSignalSpy emitted(&base, &Widget_Imgproc_Base::gamma_change);
    // Only one control is set; the other must follow. The last gamma_change must carry the same
    // value that gamma() returns.
    if (control == "spin")
        child<QDoubleSpinBox>(&base, "dspin_gamma")->setValue(value);
    else
        child<QSlider>(&base, "slider_gamma")->setValue(int(value));
    QTEST(child<QSlider>(&base, "slider_gamma")->value(), "slider");
    QTEST(child<QDoubleSpinBox>(&base, "dspin_gamma")->value(), "spin");
    QVERIFY(!emitted.isEmpty());
    QCOMPARE(emitted.last().at(0).toDouble(), base.gamma());
}

void TestEditingDialogs::brightnessEmitsOncePerChange()
{
    Widget_Imgproc_Base base;
    QSignalSpy brightness(&base, &Widget_Imgproc_Base::brightness_change);
    // The coupled control must follow without a second emission, so one change by either control
    // emits exactly once.
    child<QSlider>(&base, "slider_brightness")->setValue(40);
    QCOMPARE(brightness.count(), 1);
    QCOMPARE(child<QSpinBox>(&base, "spin_brightness")->value(), 40);
    child<QSpinBox>(&base, "spin_brightness")->setValue(-12);
    QCOMPARE(brightness.count(), 2);
    QCOMPARE(child<QSlider>(&base, "slider_brightness")->value(), -12);
}

void TestEditingDialogs::adjustOkWritesSettingsAndAdjustsFullPage()
{
    xm::ImagePtr page = Fixtures::makeImage(XM_IMAGE_RGB, 300, 200, 1);
    XMBase_SetImageDpi(page.get(), 300, 300);
    Dialog_ImgProc_Adjust dialog(page.get());
    dialog.baseWidget()->setBrightness(30);
    dialog.baseWidget()->setContrast(-10);
    child<QCheckBox>(&dialog, "cbtn_preview")->setChecked(true);
    clickStandard(dialog, QDialogButtonBox::Ok);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.adjustResult(), int(XM_OK));
    QCOMPARE(sizeOf(dialog.adjustedImage()), QSize(300, 200));
    xm::ImagePtr expected;
    // The dialog's result is checked against the same adjustment applied directly to the full
    // page, not to the preview.
    QCOMPARE(ImageEdits::adjust(page.get(), {30, -10, 1.0, false}, &expected), int(XM_OK));
    QVERIFY(Fixtures::samePixels(dialog.adjustedImage(), expected.get()));
    QCOMPARE(getConfigInt("adjust", "brightness", 0), 30);
    QCOMPARE(getConfigInt("adjust", "contrast", 0), -10);
    // A gamma of exactly 1.0 is stored with six decimals.
    QCOMPARE(getConfigString("adjust", "gamma", QString()), QStringLiteral("1.000000"));
    // Each read uses a default opposite to the expected value, here and on the next line, so a
    // passing compare proves the key was written.
    QCOMPARE(getConfigBool("adjust", "preview", false), true);
    QCOMPARE(getConfigBool("adjust", "applyImg", true), false);

    // And the next dialog starts from them.
    Dialog_ImgProc_Adjust again(page.get());
    QCOMPARE(again.baseWidget()->brightness(), 30);
    QCOMPARE(again.adjustment().contrast, -10);
    QVERIFY(child<QCheckBox>(&again, "cbtn_preview")->isChecked());
}

void TestEditingDialogs::adjustCancelWritesNothing()
{
    xm::ImagePtr page = Fixtures::makeImage(XM_IMAGE_GRAY, 50, 40);
    Dialog_ImgProc_Adjust dialog(page.get());
    dialog.baseWidget()->setGamma(2.0);
    clickStandard(dialog, QDialogButtonBox::Cancel);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.adjustedImage());
    QVERIFY(Fixtures::samePixels(dialog.originalImage(), page.get()));
    // The key being absent returns the default "unset", showing that cancel stores nothing.
    QCOMPARE(getConfigString("adjust", "gamma", QStringLiteral("unset")), QStringLiteral("unset"));
}

void TestEditingDialogs::adjustRestoreDefaultsShowsThePageUnchanged()
{
    setConfigInt("adjust", "brightness", 80);
    setConfigBool("adjust", "preview", true);
    xm::ImagePtr page = Fixtures::makeImage(XM_IMAGE_RGB, 64, 48, 4);
    Dialog_ImgProc_Adjust dialog(page.get());
    // A brightness of 80 stored beforehand makes the preview differ from the original as soon as
    // the dialog opens.
    QVERIFY(!Fixtures::samePixels(dialog.afterImage(), dialog.beforeImage()));
    clickStandard(dialog, QDialogButtonBox::RestoreDefaults);
    // The restore-defaults button must not close the dialog.
    QVERIFY(dialog.isVisible() || dialog.result() == 0);
    QCOMPARE(dialog.adjustment(), ColorAdjustment());
    QVERIFY(Fixtures::samePixels(dialog.afterImage(), dialog.beforeImage()));
    // Restoring resets the controls and preview only; the stored value stays 80.
    QCOMPARE(getConfigInt("adjust", "brightness", 0), 80);
}

void TestEditingDialogs::adjustApplyToImageToggle()
{
    xm::ImagePtr page = Fixtures::makeImage(XM_IMAGE_RGB, 64, 48, 4);
    Dialog_ImgProc_Adjust dialog(page.get());
    AdjustEmissions applied(&dialog);
    dialog.baseWidget()->setBrightness(50);
    // While applyImg is unchecked, a change does not emit. Checking it emits the adjusted preview,
    // each later change emits again, and unchecking emits the original preview.
    QCOMPARE(applied.count(), 0);
    child<QCheckBox>(&dialog, "cbtn_applyImg")->setChecked(true);
    QCOMPARE(applied.count(), 1);
    QCOMPARE(applied.images.last(), dialog.afterImage());
    dialog.baseWidget()->setBrightness(60);
    QCOMPARE(applied.count(), 2);
    child<QCheckBox>(&dialog, "cbtn_applyImg")->setChecked(false);
    QCOMPARE(applied.count(), 3);
    QCOMPARE(applied.images.last(), dialog.beforeImage());
}

void TestEditingDialogs::adjustRememberedApplyEmitsNothingAtStart()
{
    setConfigBool("adjust", "applyImg", true);
    setConfigInt("adjust", "contrast", 20);
    xm::ImagePtr page = Fixtures::makeImage(XM_IMAGE_GRAY, 30, 30);
    Dialog_ImgProc_Adjust dialog(page.get());
    QVERIFY(child<QCheckBox>(&dialog, "cbtn_applyImg")->isChecked());
    AdjustEmissions applied(&dialog);
    // With applyImg remembered as checked, a single contrast change from 20 to 21 emits exactly
    // once.
    dialog.baseWidget()->setContrast(21);
    QCOMPARE(applied.count(), 1);
}

void TestEditingDialogs::adjustPreviewIsScreenSized()
{
    const QSize bound = ImageEdits::previewBound();
    // The page is larger than the bound on both axes: twice the width plus 10, and one row taller.
    xm::ImagePtr page = Fixtures::makeImage(XM_IMAGE_GRAY, uint32_t(bound.width() * 2 + 10),
                                            uint32_t(bound.height() + 1));
    Dialog_ImgProc_Adjust dialog(page.get());
    const QSize preview = sizeOf(dialog.beforeImage());
    QVERIFY(preview.width() <= bound.width() && preview.height() <= bound.height());
    QCOMPARE(sizeOf(dialog.afterImage()), preview);
    dialog.baseWidget()->setBrightness(10);
    clickStandard(dialog, QDialogButtonBox::Ok);
    // OK works on the whole page, so the result has the page's size, not the preview's.
    QCOMPARE(sizeOf(dialog.adjustedImage()), sizeOf(page.get()));
}

void TestEditingDialogs::sideBarCancelAtDefaultsOnlyFinishes()
{
    Widget_Imgproc_SideBar bar;
    xm::ImagePtr page = Fixtures::makeImage(XM_IMAGE_RGB, 40, 30);
    bar.setImage(page.get());
    SideBarEmissions applied(&bar);
    QSignalSpy finished(&bar, &Widget_Imgproc_SideBar::finish);
    // At default values, cancel emits no image and only finish(false). The OK button stays
    // disabled because nothing was changed.
    child<QPushButton>(&bar, "pbtn_cancel")->click();
    QCOMPARE(applied.count(), 0);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY(!child<QPushButton>(&bar, "pbtn_ok")->isEnabled());
}

void TestEditingDialogs::sideBarEmitsHeldPreviewWithValues()
{
    Widget_Imgproc_SideBar bar;
    xm::ImagePtr page = Fixtures::makeImage(XM_IMAGE_RGB, 40, 30);
    bar.setImage(page.get());
    QVERIFY(Fixtures::samePixels(bar.heldImage(), page.get()));
    SideBarEmissions applied(&bar);
    child<QSlider>(&bar, "slider_contrast")->setValue(-20);
    child<QCheckBox>(&bar, "checkBox_enhanceText")->setChecked(true);
    // The contrast slider and the enhance-text box each emit once, and the last emission carries
    // the held preview with the current values.
    QCOMPARE(applied.count(), 2);
    const SideBarApplied last = applied.list.last();
    QCOMPARE(last.image, bar.previewImage());
    QCOMPARE(last.values, (ColorAdjustment{0, -20, 1.0, true}));
    // Restore defaults resets each control that differs, each applying.
    child<QPushButton>(&bar, "pbtn_restoreDefault")->click();
    // Two controls differ from their defaults, so restoring adds two emissions, bringing the total
    // from 2 to 4.
    QCOMPARE(applied.count(), 4);
    QCOMPARE(bar.adjustment(), ColorAdjustment());
}

void TestEditingDialogs::sideBarGammaStepAppliesOnce()
{
    Widget_Imgproc_SideBar bar;
    xm::ImagePtr page = Fixtures::makeImage(XM_IMAGE_GRAY, 20, 20);
    bar.setImage(page.get());
    SideBarEmissions applied(&bar);
    child<QSlider>(&bar, "slider_gamma")->setValue(29);
    QCOMPARE(applied.count(), 1);
    QCOMPARE(applied.list.last().values.gamma, 0.29);
    // The slider must still read 29 after the spin box follows, with no second emission.
    QCOMPARE(child<QSlider>(&bar, "slider_gamma")->value(), 29);
}

void TestEditingDialogs::sideBarNewPageEmitsNothing()
{
    Widget_Imgproc_SideBar bar;
    xm::ImagePtr page = Fixtures::makeImage(XM_IMAGE_GRAY, 20, 20);
    bar.setImage(page.get());
    // This change is made before the recorder is connected, so only the reset caused by the new
    // page could show up.
    child<QSpinBox>(&bar, "spin_brightness")->setValue(33);
    SideBarEmissions applied(&bar);
    xm::ImagePtr next = Fixtures::makeImage(XM_IMAGE_GRAY, 25, 20, 2);
    bar.setImage(next.get());
    QCOMPARE(applied.count(), 0);
    QCOMPARE(bar.adjustment(), ColorAdjustment());
    QVERIFY(Fixtures::samePixels(bar.heldImage(), next.get()));
    // Its own page given back (as after a failed confirmation) stays whole.
    bar.setImage(bar.heldImage());
    QVERIFY(Fixtures::samePixels(bar.heldImage(), next.get()));
    // A null page clears the held image.
    bar.setImage(nullptr);
    QVERIFY(!bar.heldImage());
}

void TestEditingDialogs::autoCropSettings_data()
{
    QTest::addColumn<int>("storedNoise");
    QTest::addColumn<int>("shownNoise");
    // The shown noise is kept within 2 to 80: a stored 0 shows as 2, 30 stays 30, and 500 shows as
    // 80.
    QTest::newRow("remembered noise below 2 shows as 2") << 0 << 2;
    QTest::newRow("in range") << 30 << 30;
    QTest::newRow("above the range") << 500 << 80;
}

void TestEditingDialogs::autoCropSettings()
{
    QFETCH(int, storedNoise);
    setConfigInt("autoCrop", "noise", storedNoise);
    setConfigBool("autoCrop", "convex", false);
    setConfigBool("autoCrop", "autoColor", false);
    Dialog_ImgProc_AutoCrop dialog;
    QTEST(child<QSpinBox>(&dialog, "spin_noise")->value(), "shownNoise");
    QVERIFY(child<QRadioButton>(&dialog, "rbtn_concave")->isChecked());
    QVERIFY(child<QRadioButton>(&dialog, "rbtn_defaultColor")->isChecked());
    // Only the advanced parameters: no correction, yet everything is stored.
    child<QGroupBox>(&dialog, "gbox_param")->setChecked(true);
    clickStandard(dialog, QDialogButtonBox::Ok);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.options().anyCorrection());
    QVERIFY(dialog.options().useAdvancedParam);
    QCOMPARE(getConfigBool("autoCrop", "useAdvancedParam", false), true);
    QCOMPARE(getConfigBool("autoCrop", "convex", true), false);
    // The clamped shown value, not the one stored before, is what OK writes back. The threshold is
    // stored as 40 although the test never sets it.
    QTEST(getConfigInt("autoCrop", "noise", -1), "shownNoise");
    QCOMPARE(getConfigInt("autoCrop", "threshold", -1), 40);
}

void TestEditingDialogs::autoCropRestoreDefaultsWritesNothing()
{
    setConfigBool("autoCrop", "crop", true);
    setConfigInt("autoCrop", "indent", 12);
    Dialog_ImgProc_AutoCrop dialog;
    QVERIFY(child<QCheckBox>(&dialog, "cbtn_crop")->isChecked());
    // Restoring changes the controls, unchecking crop and setting the indent to 5, but leaves the
    // stored settings as they were.
    clickStandard(dialog, QDialogButtonBox::RestoreDefaults);
    QVERIFY(!child<QCheckBox>(&dialog, "cbtn_crop")->isChecked());
    QCOMPARE(child<QSpinBox>(&dialog, "spin_indent")->value(), 5);
    QCOMPARE(getConfigInt("autoCrop", "indent", -1), 12);
    clickStandard(dialog, QDialogButtonBox::Cancel);
    // Cancel after the restore also writes nothing, so crop stays stored as true.
    QCOMPARE(getConfigBool("autoCrop", "crop", false), true);
}

void TestEditingDialogs::autoCropExamplePairs()
{
    Dialog_ImgProc_AutoCrop dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Both mouseMove and examplePairAt take coordinates in the dialog, so each widget's centre is
    // mapped into the dialog's space.
    const auto centre = [&dialog](const char* name) {
        QWidget* widget = child<QWidget>(&dialog, name);
        return widget->mapTo(&dialog, widget->rect().center());
    };
    // -1 means no example is shown, and the arrow label then has no picture.
    QCOMPARE(dialog.examplePair(), -1);
    QVERIFY(child<QLabel>(&dialog, "lab_arrow")->pixmap(Qt::ReturnByValue).isNull());
    // Over a radio button of the unchecked fill group: the group's example.
    QCOMPARE(dialog.examplePairAt(centre("rbtn_concave")), 2);
    QTest::mouseMove(&dialog, centre("cbtn_corrSkew"));
    QCOMPARE(dialog.examplePair(), 1);
    QVERIFY(!child<QLabel>(&dialog, "lab_arrow")->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(!child<QLabel>(&dialog, "lab_imgAfter")->pixmap(Qt::ReturnByValue).isNull());
    // Pair 1 is already showing, so hovering the same box again changes nothing.
    QCOMPARE(dialog.examplePairAt(centre("cbtn_corrSkew")), -1);
    QCOMPARE(dialog.examplePairAt(centre("cbtn_crop")), 0);
    child<QGroupBox>(&dialog, "gbox_fillBlank")->setChecked(true);
    // With the fill group checked, each of its four buttons has its own pair, 3 to 6.
    QCOMPARE(dialog.examplePairAt(centre("rbtn_convex")), 3);
    QCOMPARE(dialog.examplePairAt(centre("rbtn_concave")), 4);
    QCOMPARE(dialog.examplePairAt(centre("rbtn_autoColor")), 5);
    QCOMPARE(dialog.examplePairAt(centre("rbtn_defaultColor")), 6);
    QTest::mouseMove(&dialog, centre("rbtn_defaultColor"));
    QCOMPARE(dialog.examplePair(), 6);
    // Elsewhere in the group while one of its examples shows: no change.
    QCOMPARE(dialog.examplePairAt(centre("rbtn_defaultColor")), -1);
    // A point near the dialog's corner lies over no control and gives no example.
    QCOMPARE(dialog.examplePairAt(QPoint(2, 2)), -1);
}

TALOMA_TEST_MAIN(TestEditingDialogs)
#include "tst_editingdialogs.moc"

// Dialog_WriteSettings driven with real clicks and keys offscreen: what it
// shows per format, what Ok stores, and that Cancel stores nothing.
#include "ConfigStore.h"
#include "Dialog_WriteSettings.h"
#include "OutputFormat.h"
#include "TestMain.h"
#include "WriteSettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

class TestDialogWriteSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void controlsPerFormat_data();
    void controlsPerFormat();
    void okForPngKeepsStoredValues();
    void typedQualityMovesSliderAndIsStored();
    void sliderKeysMoveSpinBox();
    void tiffQualityFollowsColourCompression();
    void cancelAndEscapeStoreNothing();
    void outOfRangeValuesAreClampedOrCleared();
    void missingSettingsGiveDefaults();
};

namespace {

// Looks a widget up by object name and stops the whole run with qFatal if it is missing, so
// callers always get a non-null pointer.
template <typename T> T* child(QWidget& dialog, const char* name)
{
    T* w = dialog.findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s in the dialog", name);
    return w;
}

// Writes the four values through WriteSettings::store(), where the dialog reads them when it is
// built.
void store(int jpeg, int bw, int colour, int tiffQuality)
{
    WriteSettings s;
    s.jpegQuality = jpeg;
    s.tiffCompBW = bw;
    s.tiffCompClr = colour;
    s.tiffQuality = tiffQuality;
    s.store();
}

void clickButton(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    // A real mouse click on the button box's standard button, so the dialog goes through its own
    // accept or reject handling.
    QPushButton* button = child<QDialogButtonBox>(dialog, "buttonBox")->button(which);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

void typeInto(QSpinBox* spin, const QString& text)
{
    spin->setFocus();
    // Selecting everything first makes the typed text replace the current value instead of being
    // added to it.
    spin->selectAll();
    QTest::keyClicks(spin, text);
}

} // namespace

void TestDialogWriteSettings::init()
{
    // Removing the configuration file starts each test from the default settings.
    QFile::remove(configFilePath());
}

void TestDialogWriteSettings::controlsPerFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("tiff");
    QTest::addColumn<bool>("jpeg");
    // TIFF controls show only for TIF; the JPEG quality controls show for JPG, PDF and OFD. An
    // index outside the list (-1) shows neither.
    QTest::newRow("JPG") << int(OutputFormat::Jpg) << false << true;
    QTest::newRow("BMP") << int(OutputFormat::Bmp) << false << false;
    QTest::newRow("PNG") << int(OutputFormat::Png) << false << false;
    QTest::newRow("PBM") << int(OutputFormat::Pbm) << false << false;
    QTest::newRow("TIF") << int(OutputFormat::Tif) << true << false;
    QTest::newRow("PDF") << int(OutputFormat::Pdf) << false << true;
    QTest::newRow("OFD") << int(OutputFormat::Ofd) << false << true;
    QTest::newRow("GIF") << int(OutputFormat::Gif) << false << false;
    QTest::newRow("OCR->PDF") << int(OutputFormat::OcrPdf) << false << false;
    QTest::newRow("OCR->RTF") << int(OutputFormat::OcrRtf) << false << false;
    QTest::newRow("outside") << -1 << false << false;
}

void TestDialogWriteSettings::controlsPerFormat()
{
    QFETCH(int, format);
    QFETCH(bool, tiff);
    QFETCH(bool, jpeg);
    Dialog_WriteSettings dialog(format);
    dialog.show();
    // isVisible() is meaningful only once the window is shown and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (const char* name : {"lab_tif_bw", "cbox_tif_bw", "lab_tif_color", "cbox_tif_color",
                             "lab_spin_tif_jpgQuality", "spin_tif_quality"})
        QVERIFY2(child<QWidget>(dialog, name)->isVisible() == tiff, name);
    for (const char* name : {"lab_slider_jpg_low", "slider_jpg_quality", "lab_slider_jpg_high",
                             "lab_spin_jpgQuality", "spin_jpg_quality"})
        QVERIFY2(child<QWidget>(dialog, name)->isVisible() == jpeg, name);
    // These widgets show for every format.
    for (const char* name : {"label", "lab_jpg_quality", "buttonBox"})
        QVERIFY2(child<QWidget>(dialog, name)->isVisible(), name);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Write Settings"));
}

void TestDialogWriteSettings::okForPngKeepsStoredValues()
{
    store(33, 2, 0, 61);
    Dialog_WriteSettings dialog(OutputFormat::Png);
    dialog.show();
    clickButton(dialog, QDialogButtonBox::Ok);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // PNG has no quality controls, so Ok writes the stored values back unchanged. The -99 default
    // would reveal a missing key.
    QCOMPARE(getConfigInt("saveParam", "jpegQuality", -99), 33);
    QCOMPARE(getConfigInt("saveParam", "tiffCompBW", -99), 2);
    QCOMPARE(getConfigInt("saveParam", "tiffCompClr", -99), 0);
    QCOMPARE(getConfigInt("saveParam", "tiffQuality", -99), 61);
}

void TestDialogWriteSettings::typedQualityMovesSliderAndIsStored()
{
    Dialog_WriteSettings dialog(OutputFormat::Jpg);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* spin = child<QSpinBox>(dialog, "spin_jpg_quality");
    auto* slider = child<QSlider>(dialog, "slider_jpg_quality");
    // With no stored settings, the JPEG quality starts at 80.
    QCOMPARE(spin->value(), 80);
    QCOMPARE(slider->value(), 80);
    typeInto(spin, QStringLiteral("95"));
    QCOMPARE(slider->value(), 95);
    clickButton(dialog, QDialogButtonBox::Ok);
    QCOMPARE(getConfigInt("saveParam", "jpegQuality", -99), 95);
    // The hidden TIFF values were written with their defaults.
    QCOMPARE(getConfigInt("saveParam", "tiffCompBW", -99), 1);
    QCOMPARE(getConfigInt("saveParam", "tiffCompClr", -99), 1);
    QCOMPARE(getConfigInt("saveParam", "tiffQuality", -99), 80);
}

void TestDialogWriteSettings::sliderKeysMoveSpinBox()
{
    store(50, 1, 1, 80);
    Dialog_WriteSettings dialog(OutputFormat::Pdf);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* slider = child<QSlider>(dialog, "slider_jpg_quality");
    auto* spin = child<QSpinBox>(dialog, "spin_jpg_quality");
    QCOMPARE(slider->value(), 50);
    // End and Home move the slider to 100 and 0; PageUp moves it by one page step. Each time the
    // spin box follows.
    QTest::keyClick(slider, Qt::Key_End);
    QCOMPARE(spin->value(), 100);
    QTest::keyClick(slider, Qt::Key_Home);
    QCOMPARE(spin->value(), 0);
    QTest::keyClick(slider, Qt::Key_PageUp);
    QCOMPARE(spin->value(), slider->value());
    QVERIFY(spin->value() > 0);
    const int expected = spin->value();
    clickButton(dialog, QDialogButtonBox::Ok);
    QCOMPARE(getConfigInt("saveParam", "jpegQuality", -99), expected);
}

void TestDialogWriteSettings::tiffQualityFollowsColourCompression()
{
    store(80, 1, 1, 80);
    Dialog_WriteSettings dialog(OutputFormat::Tif);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* colour = child<QComboBox>(dialog, "cbox_tif_color");
    auto* bw = child<QComboBox>(dialog, "cbox_tif_bw");
    auto* quality = child<QSpinBox>(dialog, "spin_tif_quality");
    // The stored colour compression 1 shows as LZW, and the TIFF quality is enabled only for JPEG
    // compression.
    QCOMPARE(colour->currentText(), QStringLiteral("LZW"));
    QVERIFY(!quality->isEnabled());

    // Key_Down moves from LZW to JPEG, which is stored below as 2.
    QTest::keyClick(colour, Qt::Key_Down);
    QCOMPARE(colour->currentText(), QStringLiteral("JPEG"));
    QVERIFY(quality->isEnabled());
    typeInto(quality, QStringLiteral("70"));
    QTest::keyClick(bw, Qt::Key_Down);
    QCOMPARE(bw->currentText(), QStringLiteral("CCITT G4"));
    // Home goes to the first item, which is not JPEG. End goes to the last, JPEG again, so the
    // colour list has three items with JPEG last.
    QTest::keyClick(colour, Qt::Key_Home);
    QVERIFY(!quality->isEnabled());
    QTest::keyClick(colour, Qt::Key_End);
    QVERIFY(quality->isEnabled());

    clickButton(dialog, QDialogButtonBox::Ok);
    QCOMPARE(getConfigInt("saveParam", "tiffCompBW", -99), 2);
    QCOMPARE(getConfigInt("saveParam", "tiffCompClr", -99), 2);
    QCOMPARE(getConfigInt("saveParam", "tiffQuality", -99), 70);
    // Changing TIFF settings leaves the JPEG quality at its stored value.
    QCOMPARE(getConfigInt("saveParam", "jpegQuality", -99), 80);

    // Reopened, the dialog shows what was stored.
    Dialog_WriteSettings again(OutputFormat::Tif);
    QCOMPARE(child<QComboBox>(again, "cbox_tif_bw")->currentIndex(), 2);
    QCOMPARE(child<QSpinBox>(again, "spin_tif_quality")->value(), 70);
    QVERIFY(child<QSpinBox>(again, "spin_tif_quality")->isEnabled());
}

void TestDialogWriteSettings::cancelAndEscapeStoreNothing()
{
    store(40, 0, 0, 40);
    // A byte snapshot of the configuration file, which must be identical after both dialogs.
    const QByteArray before = [] {
        QFile f(configFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    {
        Dialog_WriteSettings dialog(OutputFormat::Jpg);
        dialog.show();
        typeInto(child<QSpinBox>(dialog, "spin_jpg_quality"), QStringLiteral("99"));
        clickButton(dialog, QDialogButtonBox::Cancel);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    {
        Dialog_WriteSettings dialog(OutputFormat::Tif);
        dialog.show();
        QTest::keyClick(child<QComboBox>(dialog, "cbox_tif_color"), Qt::Key_End);
        // Escape rejects the dialog, just as Cancel does.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QFile f(configFilePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TestDialogWriteSettings::outOfRangeValuesAreClampedOrCleared()
{
    // Stored values out of range: the JPEG quality 150 comes back as 100, both compressions as -1,
    // and the TIFF quality -5 as 0.
    store(150, 9, -4, -5);
    Dialog_WriteSettings dialog(OutputFormat::Tif);
    dialog.show();
    // The TIFF quality is disabled, since the stored colour compression is not JPEG.
    QVERIFY(!child<QSpinBox>(dialog, "spin_tif_quality")->isEnabled());
    clickButton(dialog, QDialogButtonBox::Ok);
    QCOMPARE(getConfigInt("saveParam", "jpegQuality", -99), 100);
    QCOMPARE(getConfigInt("saveParam", "tiffCompBW", -99), -1);
    QCOMPARE(getConfigInt("saveParam", "tiffCompClr", -99), -1);
    QCOMPARE(getConfigInt("saveParam", "tiffQuality", -99), 0);
}

void TestDialogWriteSettings::missingSettingsGiveDefaults()
{
    Dialog_WriteSettings dialog(OutputFormat::Tif);
    // Without stored settings the TIFF lists start at LZW and both qualities at 80.
    QCOMPARE(child<QComboBox>(dialog, "cbox_tif_bw")->currentText(), QStringLiteral("LZW"));
    QCOMPARE(child<QComboBox>(dialog, "cbox_tif_color")->currentText(), QStringLiteral("LZW"));
    QCOMPARE(child<QSpinBox>(dialog, "spin_jpg_quality")->value(), 80);
    QCOMPARE(child<QSlider>(dialog, "slider_jpg_quality")->value(), 80);
    QCOMPARE(child<QSpinBox>(dialog, "spin_tif_quality")->value(), 80);
}

TALOMA_TEST_MAIN(TestDialogWriteSettings)
#include "tst_dialog_writesettings.moc"

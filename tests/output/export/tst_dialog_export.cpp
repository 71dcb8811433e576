// The export dialog: the name field's suffix rule, formats and the
// multi-page box, the page-range warning and list, the stored choices, and
// the refusal of a name too long for a file.
#include "ConfigStore.h"
#include "Dialog_Export.h"
#include "ExportNaming.h"
#include "ModalDialogAnswerer.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

// Registers std::vector<int> with the metatype system so it can serve as a QTest data column and
// as a QFETCH type.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Looks up a dialog widget by its object name; when the lookup fails it logs which name was
// missing and returns nullptr.
template <typename T> T* child(const QWidget& dialog, const char* name)
{
    T* found = dialog.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

// Returns the name-filter string at a format index, using the same numbering as the stored
// "suffix" value (PNG at 2, TIF at 6, GIF at 9).
QString filter(int index)
{
    return ExportNaming::nameFilters().at(index);
}

} // namespace

class TestDialogExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void typedNameGetsSuffix_data();
    void typedNameGetsSuffix();
    void multiPageBoxFollowsFormat();
    void storedFormatOutsideTableOpensOnJpg_data();
    void storedFormatOutsideTableOpensOnJpg();
    void warningFollowsNominatedText();
    void acceptedPageList_data();
    void acceptedPageList();
    void tooLongNameIsRefused();
    void cancelStoresNothing();

private:
    // A real temporary directory that the file dialog can open; it is shared by every test
    // function in this object.
    QTemporaryDir m_tmp;
};

// Runs before each test function and clears the export section, so any value read back that was
// never stored returns its given default, such as -1.
void TestDialogExport::init()
{
    removeConfigSection(QStringLiteral("export"));
}

void TestDialogExport::typedNameGetsSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("inFileDialog");
    // With format 12 stored, typing "report" puts "report.rtf" into the file dialog's own name
    // field.
    QTest::newRow("suffix added") << "report"
                                  << "report.rtf";
    // A name that already ends in the suffix, in whatever case, is passed on as typed.
    QTest::newRow("kept as typed") << "report.RTF"
                                   << "report.RTF";
}

void TestDialogExport::typedNameGetsSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, inFileDialog);
    setConfigInt("export", "suffix", 12); // OCR->RTF
    setConfigBool("export", "saveAsMulti", true);
    // The arguments are the page count and the chosen pages, here three pages with page index 1
    // chosen.
    Dialog_Export dialog(3, {1}, nullptr);
    auto* files = child<QFileDialog>(dialog, "fileDialog");
    files->setDirectory(m_tmp.path());
    dialog.show();
    QLineEdit* field = dialog.nameField();
    QVERIFY(field && field->isVisible());
    // The dialog's visible name field stands in for the QFileDialog's own fileNameEdit, which
    // stays hidden but receives the text with the suffix added.
    auto* own = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(own != field && !own->isVisible());

    QTest::keyClicks(field, typed);
    QCOMPARE(own->text(), inFileDialog);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The directory comes back with a trailing slash, the name without its suffix and the suffix
    // with its leading dot.
    QCOMPARE(dialog.getExportDir(), m_tmp.path() + "/");
    QCOMPARE(dialog.getExportName(), QStringLiteral("report"));
    QCOMPARE(dialog.getExportSuffix(), QStringLiteral(".rtf"));
    QVERIFY(dialog.isOcr());
    QVERIFY(dialog.isSaveAsMulti());
    QCOMPARE(dialog.getPageList(), std::vector<int>{1});
    // Accepting stores the format index, exportType 0 for the chosen-pages range and the
    // multi-page flag.
    QCOMPARE(getConfigInt("export", "suffix", -1), 12);
    QCOMPARE(getConfigInt("export", "exportType", -1), 0);
    QCOMPARE(getConfigBool("export", "saveAsMulti", false), true);
}

void TestDialogExport::multiPageBoxFollowsFormat()
{
    setConfigInt("export", "suffix", 6); // TIF
    setConfigBool("export", "saveAsMulti", true);
    Dialog_Export dialog(2, {0}, nullptr);
    auto* multi = child<QCheckBox>(dialog, "check_saveAsMulti");
    auto* option = child<QPushButton>(dialog, "btn_option");
    // A stored TIF format with saveAsMulti set opens with the multi-page box enabled and checked,
    // and the option button enabled.
    QVERIFY(multi->isEnabled() && multi->isChecked() && option->isEnabled());

    dialog.on_filterSelected(filter(2)); // PNG
    // A single-page format such as PNG disables and unchecks the box and disables the option
    // button.
    QVERIFY(!multi->isEnabled() && !multi->isChecked() && !option->isEnabled());
    QCOMPARE(dialog.getExportSuffix(), QStringLiteral(".png"));

    dialog.on_filterSelected(filter(6));
    // Going back to TIF enables the box again but leaves it unchecked.
    QVERIFY(multi->isEnabled() && !multi->isChecked() && option->isEnabled());
    dialog.on_filterSelected(filter(9)); // GIF: several pages, no option
    QVERIFY(multi->isEnabled() && !option->isEnabled());
}

void TestDialogExport::storedFormatOutsideTableOpensOnJpg_data()
{
    QTest::addColumn<int>("stored");
    // Both stored values lie outside the filter table, so the dialog opens on filter 0 (JPG),
    // where the multi-page box is disabled but the option button is enabled.
    QTest::newRow("13") << 13;
    QTest::newRow("-1") << -1;
}

void TestDialogExport::storedFormatOutsideTableOpensOnJpg()
{
    QFETCH(int, stored);
    setConfigInt("export", "suffix", stored);
    Dialog_Export dialog(2, {0}, nullptr);
    QCOMPARE(child<QFileDialog>(dialog, "fileDialog")->selectedNameFilter(), filter(0));
    QCOMPARE(dialog.getExportSuffix(), QStringLiteral(".jpg"));
    QVERIFY(!child<QCheckBox>(dialog, "check_saveAsMulti")->isEnabled());
    QVERIFY(child<QPushButton>(dialog, "btn_option")->isEnabled());
}

void TestDialogExport::warningFollowsNominatedText()
{
    // Stored exportType 2 opens the dialog on the nominated-pages range; with the text still
    // empty, the warning is shown.
    setConfigInt("export", "exportType", 2);
    Dialog_Export dialog(6, {0}, nullptr);
    dialog.show();
    auto* warning = child<QLabel>(dialog, "lab_warning");
    auto* text = child<QLineEdit>(dialog, "lineEdit_nominatePages");
    QVERIFY(child<QRadioButton>(dialog, "radio_nominatedPages")->isChecked());
    QVERIFY(warning->isVisible() && text->isEnabled());
    QCOMPARE(warning->text(),
             QStringLiteral("Input is not valid.\nPage range will be 'Chosen Pages'."));

    // "3-6" is a valid range for six pages and hides the warning; adding ",9", which lies past
    // page 6, shows it again.
    QTest::keyClicks(text, "3-6");
    QVERIFY(!warning->isVisible());
    QTest::keyClicks(text, ",9");
    QVERIFY(warning->isVisible());
    // Letters never get in.
    QTest::keyClicks(text, "x");
    QCOMPARE(text->text(), QStringLiteral("3-6,9"));

    // The warning and the text field are active only while the nominated-pages radio is checked.
    child<QRadioButton>(dialog, "radio_allPages")->setChecked(true);
    QVERIFY(!warning->isVisible() && !text->isEnabled());
    child<QRadioButton>(dialog, "radio_nominatedPages")->setChecked(true);
    QVERIFY(warning->isVisible() && text->isEnabled());
}

void TestDialogExport::acceptedPageList_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<int>>("pages");
    QTest::addColumn<int>("storedType");
    QTest::newRow("nominated") << "radio_nominatedPages"
                               << "6,1-3,2" << std::vector<int>{0, 1, 2, 5} << 2;
    QTest::newRow("nominated, not valid") << "radio_nominatedPages"
                                          << "6-3" << std::vector<int>{1, 4} << 2;
    QTest::newRow("all") << "radio_allPages"
                         << "" << std::vector<int>{0, 1, 2, 3, 4, 5} << 1;
    QTest::newRow("chosen") << "radio_chosenPages"
                            << "" << std::vector<int>{1, 4} << 0;
}

void TestDialogExport::acceptedPageList()
{
    QFETCH(QString, radio);
    QFETCH(QString, text);
    QFETCH(std::vector<int>, pages);
    QFETCH(int, storedType);
    // The chosen pages are passed unsorted as {4, 1}; the rows expect them back sorted.
    Dialog_Export dialog(6, {4, 1}, nullptr);
    child<QFileDialog>(dialog, "fileDialog")->setDirectory(m_tmp.path());
    dialog.show();
    child<QRadioButton>(dialog, radio.toLatin1().constData())->setChecked(true);
    QTest::keyClicks(child<QLineEdit>(dialog, "lineEdit_nominatePages"), text);
    QTest::keyClicks(dialog.nameField(), "pages");
    QTest::keyClick(dialog.nameField(), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.getPageList(), pages);
    QCOMPARE(getConfigInt("export", "exportType", -1), storedType);
}

void TestDialogExport::tooLongNameIsRefused()
{
    Dialog_Export dialog(2, {0}, nullptr);
    child<QFileDialog>(dialog, "fileDialog")->setDirectory(m_tmp.path());
    dialog.show();
    // 251 bytes and ".jpg" would fit alone, but one file per page needs a
    // number as well.
    QTest::keyClicks(dialog.nameField(), QString(251, 'a'));
    // The answerer is set up before the key click because the warning box is modal; QTRY_VERIFY
    // then polls until the box has been answered with Ok.
    ModalDialogAnswerer answer(QMessageBox::Ok);
    QTest::keyClick(dialog.nameField(), Qt::Key_Return);
    QTRY_VERIFY(answer.answered());
    QCOMPARE(answer.title(), QStringLiteral("Warning"));
    QVERIFY(dialog.isVisible());
    // A refused name leaves the dialog open with a Rejected result and an empty export name, and
    // stores no format.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.getExportName().isEmpty());
    QCOMPARE(getConfigInt("export", "suffix", -1), -1);

    // Shortened, it goes through.
    dialog.nameField()->setText(QString(248, 'a'));
    QTest::keyClick(dialog.nameField(), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // A 248-character name is accepted and returned unchanged.
    QCOMPARE(dialog.getExportName(), QString(248, 'a'));
}

void TestDialogExport::cancelStoresNothing()
{
    Dialog_Export dialog(2, {0}, nullptr);
    dialog.show();
    child<QRadioButton>(dialog, "radio_allPages")->setChecked(true);
    // Invokes the file dialog's reject slot by name, as its Cancel button would, which also closes
    // the export dialog.
    QMetaObject::invokeMethod(child<QFileDialog>(dialog, "fileDialog"), "reject");
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Cancelling stores no exportType, even though the all-pages radio was checked before the
    // dialog closed.
    QCOMPARE(getConfigInt("export", "exportType", -1), -1);
}

// Unlike the scheme-list suite, this one starts with a GUI, because it shows real dialogs and
// sends them key events.
TALOMA_TEST_MAIN(TestDialogExport)
#include "tst_dialog_export.moc"

// Dialog_SaveAs driven offscreen like an operator: typing into the embedded
// file dialog, choosing filters with the keyboard, clicking its buttons, and
// answering the message boxes. The tests check the computed path and what the
// dialog stores.
#include "ConfigStore.h"
#include "Dialog_SaveAs.h"
#include "ModalDialogAnswerer.h"
#include "TestMain.h"
#include "WriteSettings.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

// Each private slot is one test. QTest calls init before every slot, so each test starts with no
// config file and an empty temporary folder.
class TestDialogSaveAs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void typedNameGetsFilterSuffix();
    void returnKeyAccepts();
    void chosenFilterDecidesSuffixAndIsStored();
    void rtfReopensOnOcrPdf();
    void optionButtonEnabling();
    void optionButtonEditsWriteSettings();
    void datedSubFolder();
    void listedTargetIsRefused();
    void existingFileNeedsConfirmation();
    void cancelStoresNothing();
    void forbiddenCharactersCannotBeTyped();
    void typedFolderPath_data();
    void typedFolderPath();
    void gettersWithoutExec();

private:
    // One temporary folder serves every test and is removed with the test object. init empties it
    // rather than replacing it, so its path stays the same throughout the run.
    QTemporaryDir m_dir;
};

namespace {

// The helpers below reach the embedded file dialog through this lookup by object name, then look
// up its children by their object names.
QFileDialog* files(Dialog_SaveAs& dialog)
{
    return dialog.findChild<QFileDialog*>(QStringLiteral("fileDialog"));
}

QLineEdit* nameEdit(Dialog_SaveAs& dialog)
{
    return files(dialog)->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Returns null when the file dialog has no button box or the box has no button of that kind, so
// callers check the result before clicking.
QPushButton* fileButton(Dialog_SaveAs& dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = files(dialog)->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return box ? box->button(which) : nullptr;
}

// The dialog's own option button. Clicking it opens the write settings, as
// optionButtonEditsWriteSettings shows.
QPushButton* optionButton(Dialog_SaveAs& dialog)
{
    return dialog.findChild<QPushButton*>(QStringLiteral("btn_option"));
}

// The folder is set before showing, so the file dialog lists it from the start. A failing QVERIFY
// here returns only from this helper: the test is marked failed, but the caller's later steps
// still run.
void openIn(Dialog_SaveAs& dialog, const QString& folder)
{
    dialog.setDirectory(folder);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(files(dialog)->isVisible());
}

void typeName(Dialog_SaveAs& dialog, const QString& name)
{
    // Typed over the selected old name, with the focus in the field, as an
    // operator does: the file dialog matches the typed text against its list
    // only while the field has the focus.
    QLineEdit* edit = nameEdit(dialog);
    // Focus is given only to widgets in the active window. The offscreen window is made active
    // first, or setFocus would not take.
    QApplication::setActiveWindow(&dialog);
    edit->setFocus();
    // QTRY_VERIFY keeps the event loop running until the focus arrives or its timeout ends.
    QTRY_VERIFY(edit->hasFocus());
    // Selecting first makes the typed keys replace the old name. Without it, retyping "page" after
    // a refused save would give "pagepage".
    edit->selectAll();
    QTest::keyClicks(edit, name);
    // Names of files already there pop up a completion list; it would eat
    // the next click.
    if (edit->completer() && edit->completer()->popup())
        edit->completer()->popup()->hide();
}

void clickSave(Dialog_SaveAs& dialog)
{
    QPushButton* save = fileButton(dialog, QDialogButtonBox::Save);
    QVERIFY(save);
    // Save may stay disabled until the file dialog has handled the typed text. Clicking a disabled
    // button does nothing, so the test waits for it to be enabled.
    QTRY_VERIFY(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
}

// The filter combo box of the file dialog, moved with the keyboard as an
// operator does, so the file dialog reports the choice.
void chooseFilter(Dialog_SaveAs& dialog, int index)
{
    auto* combo = files(dialog)->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(combo);
    // Home moves to index 0 whatever was selected before, so exactly `index` Down presses land on
    // the wanted entry. For example, index 6 is Home followed by six Downs. The QCOMPARE fails if
    // the list is shorter.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), index);
}

// Returns the raw config file, or an empty array when it is missing or cannot be opened. Tests use
// it to prove that nothing was written (the file is still absent after init) or that the file is
// byte-for-byte unchanged.
QByteArray configBytes()
{
    QFile f(configFilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Removing the config file makes every stored choice fall back to its default. Emptying m_dir
// keeps files left by an earlier test from raising the overwrite question.
void TestDialogSaveAs::init()
{
    QFile::remove(configFilePath());
    QVERIFY(m_dir.isValid());
    QDir dir(m_dir.path());
    // NoDotAndDotDot leaves out "." and "..", so removeRecursively is never given the folder
    // itself or its parent.
    for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        QFileInfo info(dir.filePath(entry));
        if (info.isDir())
            QDir(info.filePath()).removeRecursively();
        else
            QFile::remove(info.filePath());
    }
}

// With nothing stored, the dialog opens on filter 0 and adds ".jpg" to the typed "scan". The
// defaults -9 and true differ from the expected 0 and false, so these comparisons pass only if the
// dialog really wrote both keys.
void TestDialogSaveAs::typedNameGetsFilterSuffix()
{
    // The argument true gives the "Save As" title and a 13-filter list. false gives "Save" and the
    // same list without its last OCR->RTF entry.
    Dialog_SaveAs dialog(true);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Save As"));
    openIn(dialog, m_dir.path());
    QCOMPARE(dialog.filterIndex(), 0);
    QVERIFY(optionButton(dialog)->isEnabled());
    typeName(dialog, QStringLiteral("scan"));
    clickSave(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.getSavePath(), m_dir.filePath(QStringLiteral("scan.jpg")));
    QVERIFY(!dialog.isOcr());
    QCOMPARE(getConfigInt("saveAs", "suffix", -9), 0);
    QCOMPARE(getConfigBool("saveAs", "subFolderByTime", true), false);
    // The dialog only names the target.
    QVERIFY(!QFile::exists(dialog.getSavePath()));
}

// Return in the name field accepts just as Save does. The suffix check respects case: "page
// one.JPG" does not end in ".jpg", so ".jpg" is still added.
void TestDialogSaveAs::returnKeyAccepts()
{
    Dialog_SaveAs dialog(false);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Save"));
    openIn(dialog, m_dir.path());
    typeName(dialog, QStringLiteral("page one.JPG"));
    QTest::keyClick(nameEdit(dialog), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.getSavePath(), m_dir.filePath(QStringLiteral("page one.JPG.jpg")));
}

// Only the last filter chosen counts. A different suffix already in the name is kept and the
// filter's suffix is added, so "a.png" with TIF becomes "a.png.tif". The index is stored, and a
// later dialog of either kind opens on it.
void TestDialogSaveAs::chosenFilterDecidesSuffixAndIsStored()
{
    Dialog_SaveAs dialog(true);
    openIn(dialog, m_dir.path());
    chooseFilter(dialog, 2); // PNG
    QCOMPARE(dialog.filterIndex(), 2);
    QVERIFY(!optionButton(dialog)->isEnabled());
    chooseFilter(dialog, 6); // TIF
    QVERIFY(optionButton(dialog)->isEnabled());
    typeName(dialog, QStringLiteral("a.png"));
    clickSave(dialog);
    QCOMPARE(dialog.getSavePath(), m_dir.filePath(QStringLiteral("a.png.tif")));
    QCOMPARE(getConfigInt("saveAs", "suffix", -9), 6);

    // The dialog is never shown: the stored index is already applied by the constructor.
    Dialog_SaveAs again(false);
    QCOMPARE(again.filterIndex(), 6);
    QCOMPARE(files(again)->selectedNameFilter(), QStringLiteral("TIF - TIFF Revision 6(*.tif)"));
}

// Saving with OCR->RTF (index 12) writes ".rtf" and stores 12. Every later dialog still opens on
// 10, OCR->PDF. The Save dialog's 12-entry list has no index 12 at all.
void TestDialogSaveAs::rtfReopensOnOcrPdf()
{
    {
        Dialog_SaveAs dialog(true);
        openIn(dialog, m_dir.path());
        chooseFilter(dialog, 12);
        QVERIFY(dialog.isOcr());
        QVERIFY(!optionButton(dialog)->isEnabled());
        typeName(dialog, QStringLiteral("text"));
        clickSave(dialog);
        QCOMPARE(dialog.getSavePath(), m_dir.filePath(QStringLiteral("text.rtf")));
        QCOMPARE(getConfigInt("saveAs", "suffix", -9), 12);
    }
    // Both kinds of dialog fall back the same way; they differ only in whether OCR->RTF is offered
    // last.
    for (bool saveAs : {true, false}) {
        Dialog_SaveAs dialog(saveAs);
        QCOMPARE(dialog.filterIndex(), 10);
        QVERIFY(dialog.isOcr());
        QCOMPARE(files(dialog)->selectedNameFilter(),
                 QStringLiteral("OCR->PDF - Portable Document Format(*.pdf)"));
        const QStringList offered = files(dialog)->nameFilters();
        QCOMPARE(offered.size(), saveAs ? 13 : 12);
        QCOMPARE(offered.last().startsWith(QStringLiteral("OCR->RTF")), saveAs);
    }
}

// The option button follows two rules. At opening only JPG (0) and TIF (6) enable it, while
// choosing a filter also enables it for PDF (7) and OFD (8). So a dialog reopened on a stored 7
// starts disabled, even though choosing PDF enabled it before.
void TestDialogSaveAs::optionButtonEnabling()
{
    setConfigInt("saveAs", "suffix", 2);
    {
        Dialog_SaveAs dialog(true);
        openIn(dialog, m_dir.path());
        QVERIFY(!optionButton(dialog)->isEnabled());
        chooseFilter(dialog, 7); // PDF
        QVERIFY(optionButton(dialog)->isEnabled());
        typeName(dialog, QStringLiteral("doc"));
        clickSave(dialog);
        QCOMPARE(dialog.getSavePath(), m_dir.filePath(QStringLiteral("doc.pdf")));
    }
    Dialog_SaveAs dialog(true);
    openIn(dialog, m_dir.path());
    QCOMPARE(dialog.filterIndex(), 7);
    QVERIFY(!optionButton(dialog)->isEnabled()); // only JPG and TIF at opening
    chooseFilter(dialog, 9);                     // GIF
    QVERIFY(!optionButton(dialog)->isEnabled());
    chooseFilter(dialog, 8); // OFD
    QVERIFY(optionButton(dialog)->isEnabled());
}

// The option button opens the write settings modally. The answerer's callback types 55 into the
// JPEG quality spin box while that dialog is open, then answers Ok. The new value is both stored
// and read back by the still-open save dialog.
void TestDialogSaveAs::optionButtonEditsWriteSettings()
{
    Dialog_SaveAs dialog(true);
    openIn(dialog, m_dir.path());
    // The quality before the edit, so the later 55 can only come from the typed keys.
    QCOMPARE(dialog.getJpegQuality(), 80);
    bool jpegShown = false;
    ModalDialogAnswerer answer(QMessageBox::Ok);
    answer.onShown([&](QWidget* settings) {
        auto* spin = settings->findChild<QSpinBox*>(QStringLiteral("spin_jpg_quality"));
        // Records whether the JPEG quality field was visible when the settings opened from filter
        // 0, JPG.
        jpegShown = spin && spin->isVisible();
        if (spin) {
            // Selecting first makes "55" replace the old 80 instead of being added to it.
            spin->selectAll();
            QTest::keyClicks(spin, QStringLiteral("55"));
        }
    });
    // The answerer acts while the modal settings dialog is open, so it has answered by the time
    // this click returns.
    QTest::mouseClick(optionButton(dialog), Qt::LeftButton);
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogClass(), QStringLiteral("Dialog_WriteSettings"));
    QVERIFY(jpegShown);
    QCOMPARE(dialog.getJpegQuality(), 55);
    QCOMPARE(WriteSettings::load().jpegQuality, 55);
    QVERIFY(dialog.isVisible()); // still choosing a name
}

// With the check box on, the file goes into a new folder named for the moment of saving, made
// under the chosen folder. The time is read just before and just after Save, so the folder name
// must match one of the two readings.
void TestDialogSaveAs::datedSubFolder()
{
    {
        Dialog_SaveAs dialog(true);
        openIn(dialog, m_dir.path());
        auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("cbox_subFolder"));
        QVERIFY(!box->isChecked());
        // Clicked near the left edge at half height, where the check indicator sits.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QVERIFY(box->isChecked());
        typeName(dialog, QStringLiteral("scan"));
        const QDateTime before = QDateTime::currentDateTime();
        clickSave(dialog);
        const QDateTime after = QDateTime::currentDateTime();
        const QString path = dialog.getSavePath();
        const QFileInfo target(path);
        QCOMPARE(target.fileName(), QStringLiteral("scan.jpg"));
        // The dated folder already exists after Save, although the file itself is never written.
        QVERIFY(target.dir().exists());
        // The parent of the dated folder is m_dir, so exactly one level is added.
        QCOMPARE(QFileInfo(target.path()).path(), m_dir.path());
        const QString folder = target.dir().dirName();
        // For example, 4 March 2026 at 05:06:07 gives "26-03-04 05.06.07", the same name
        // target_data expects.
        const QString format = QStringLiteral("yy-MM-dd hh.mm.ss");
        QVERIFY2(folder == before.toString(format) || folder == after.toString(format),
                 qPrintable(folder));
        QVERIFY(!path.contains(QStringLiteral("//")));
        QCOMPARE(getConfigBool("saveAs", "subFolderByTime", false), true);
    }
    // The check box state is stored, so a new dialog, even a plain Save one, opens with it
    // checked.
    Dialog_SaveAs dialog(false);
    QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("cbox_subFolder"))->isChecked());
}

// The listed-file check receives the final path, suffix included, so "scan" is asked as scan.jpg.
// When it returns true, a "tips" message is shown, the dialog stays open and nothing is stored. A
// second, unlisted name then saves as usual.
void TestDialogSaveAs::listedTargetIsRefused()
{
    const QString listed = m_dir.filePath(QStringLiteral("scan.jpg"));
    QStringList asked;
    Dialog_SaveAs dialog(true);
    dialog.setListedFileCheck([&](const QString& path) {
        asked << path;
        return path == listed;
    });
    openIn(dialog, m_dir.path());
    typeName(dialog, QStringLiteral("scan"));
    {
        ModalDialogAnswerer answer(QMessageBox::Ok);
        clickSave(dialog);
        QVERIFY(answer.answered());
        QCOMPARE(answer.title(), QStringLiteral("tips"));
        QCOMPARE(answer.text(), QStringLiteral("find savePath in thumbnail"));
    }
    // The check was asked exactly once, and with the full path.
    QCOMPARE(asked, QStringList{listed});
    QVERIFY(dialog.isVisible());
    QVERIFY(files(dialog)->isVisible());
    QVERIFY(dialog.getSavePath().isEmpty());
    // The refused save wrote nothing, not even the chosen filter.
    QVERIFY(configBytes().isEmpty());

    typeName(dialog, QStringLiteral("other"));
    clickSave(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.getSavePath(), m_dir.filePath(QStringLiteral("other.jpg")));
}

// The overwrite question uses the name after the suffix is added: "page" with stored filter 2
// becomes page.png. No keeps the dialog open with nothing stored; Yes accepts the existing path. A
// folder of that name only brings a message, and the save stays refused.
void TestDialogSaveAs::existingFileNeedsConfirmation()
{
    // "page" is typed; the final name "page.png" exists.
    const QString existing = m_dir.filePath(QStringLiteral("page.png"));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();
    setConfigInt("saveAs", "suffix", 2);

    Dialog_SaveAs dialog(true);
    openIn(dialog, m_dir.path());
    typeName(dialog, QStringLiteral("page"));
    {
        // The answerer lives only for this block, so each question gets its own answer.
        ModalDialogAnswerer answer(QMessageBox::No);
        clickSave(dialog);
        QVERIFY(answer.answered());
        QVERIFY(answer.text().contains(QStringLiteral("page.png")));
    }
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.getSavePath().isEmpty());
    QCOMPARE(getConfigInt("saveAs", "suffix", -9), 2);

    typeName(dialog, QStringLiteral("page"));
    {
        ModalDialogAnswerer answer(QMessageBox::Yes);
        clickSave(dialog);
        QVERIFY(answer.answered());
    }
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.getSavePath(), existing);

    // A folder with the target's name cannot be replaced by a page.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.png")));
    Dialog_SaveAs other(true);
    openIn(other, m_dir.path());
    typeName(other, QStringLiteral("folder"));
    {
        ModalDialogAnswerer answer(QMessageBox::Ok);
        clickSave(other);
        QVERIFY(answer.answered());
    }
    QVERIFY(other.isVisible());
    QVERIFY(other.getSavePath().isEmpty());
}

// Both the Cancel button and Escape reject. A filter chosen before cancelling (6 here) is not
// stored, so the config file stays exactly as it was after storing 1.
void TestDialogSaveAs::cancelStoresNothing()
{
    setConfigInt("saveAs", "suffix", 1);
    const QByteArray before = configBytes();
    {
        Dialog_SaveAs dialog(true);
        openIn(dialog, m_dir.path());
        chooseFilter(dialog, 6);
        typeName(dialog, QStringLiteral("scan"));
        QTest::mouseClick(fileButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.getSavePath().isEmpty());
    }
    {
        Dialog_SaveAs dialog(true);
        openIn(dialog, m_dir.path());
        typeName(dialog, QStringLiteral("scan"));
        QTest::keyClick(nameEdit(dialog), Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(configBytes(), before);
}

void TestDialogSaveAs::forbiddenCharactersCannotBeTyped()
{
    Dialog_SaveAs dialog(true);
    openIn(dialog, m_dir.path());
    typeName(dialog, QStringLiteral("a\\b:c*d?e\"f<g>h|i"));
    QCOMPARE(nameEdit(dialog)->text(), QStringLiteral("abcdefghi"));
    clickSave(dialog);
    QCOMPARE(dialog.getSavePath(), m_dir.filePath(QStringLiteral("abcdefghi.jpg")));
}

// Paths are relative to m_dir. typedFolderPath makes tmp/x before each row but never tmp/y. "%1"
// in a message is replaced with m_dir's path, and an empty target marks a refused row.
void TestDialogSaveAs::typedFolderPath_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("target"); // below the dialog's folder; "" when refused
    QTest::addColumn<QString>("message");
    QTest::newRow("an existing folder") << "tmp/x/scan.tif"
                                        << "tmp/x/scan.tif.jpg" << QString();
    // ".." is resolved, so tmp/../tmp/x lands in tmp/x and gets filter 0's ".jpg".
    QTest::newRow("up and down again") << "tmp/../tmp/x/scan"
                                       << "tmp/x/scan.jpg" << QString();
    QTest::newRow("a missing folder")
        << "tmp/y/scan" << QString() << "The folder %1/tmp/y does not exist.";
    QTest::newRow("a folder without a name") << "tmp/y/" << QString() << "names no file";
}

// A typed folder path puts the file in that folder, taken from the dialog's
// folder, or is refused with a message; it never becomes another name.
void TestDialogSaveAs::typedFolderPath()
{
    QFETCH(QString, typed);
    QFETCH(QString, target);
    QFETCH(QString, message);
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("tmp/x")));
    Dialog_SaveAs dialog(true);
    openIn(dialog, m_dir.path());
    typeName(dialog, typed);
    // The field must show the text exactly as typed, slashes and dots included, so the validator
    // let every key through.
    QCOMPARE(nameEdit(dialog)->text(), typed);
    // A refused row must bring a "Warning" message, keep both dialogs open, create no tmp/y and
    // store nothing. The return then ends the row early.
    if (target.isEmpty()) {
        {
            ModalDialogAnswerer answer(QMessageBox::Ok);
            clickSave(dialog);
            QVERIFY(answer.answered());
            QCOMPARE(answer.title(), QStringLiteral("Warning"));
            QVERIFY2(answer.text().contains(message.arg(m_dir.path())), qPrintable(answer.text()));
        }
        QVERIFY(dialog.isVisible());
        QVERIFY(files(dialog)->isVisible());
        QVERIFY(dialog.getSavePath().isEmpty());
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("tmp/y"))));
        QVERIFY(configBytes().isEmpty());
        return;
    }
    clickSave(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.getSavePath(), m_dir.filePath(target));
}

// The getters work on a dialog that is never shown. Write settings come from what was stored, and
// the stored index 11 (OCR->OFD) reopens as 10 (OCR->PDF), as for RTF.
void TestDialogSaveAs::gettersWithoutExec()
{
    WriteSettings s;
    s.jpegQuality = 91;
    s.tiffCompBW = 2;
    s.tiffCompClr = 0;
    s.tiffQuality = 12;
    s.store();
    setConfigInt("saveAs", "suffix", 11);
    Dialog_SaveAs dialog(false);
    QCOMPARE(dialog.getJpegQuality(), 91);
    QCOMPARE(dialog.getTiffCompressionBW(), 2);
    QCOMPARE(dialog.getTiffCompressionClr(), 0);
    QCOMPARE(dialog.getTiffJpegQuality(), 12);
    QVERIFY(dialog.getWriteSettings() == s);
    QCOMPARE(dialog.filterIndex(), 10);
    QVERIFY(dialog.isOcr());
    QVERIFY(dialog.getSavePath().isEmpty());
    // Read at the moment of the call, not when the dialog was built.
    s.jpegQuality = 20;
    s.store();
    QCOMPARE(dialog.getJpegQuality(), 20);
}

TALOMA_TEST_MAIN(TestDialogSaveAs)
#include "tst_dialog_saveas.moc"

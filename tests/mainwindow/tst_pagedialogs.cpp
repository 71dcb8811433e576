// The four page dialogs: remembered insert position, 1-based positions with
// 0-based results, and the non-empty name check.
#include "ConfigStore.h"
#include "Dialog_Input.h"
#include "Dialog_InsertIndex.h"
#include "Dialog_MoveTo.h"
#include "Dialog_OpenImageIndex.h"
#include "ModalDialogAnswerer.h"
#include "TestMain.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// Looks up a radio button by its object name; findChild gives null when the form has no such name,
// and every caller dereferences the result.
QRadioButton* radio(QDialog& dialog, const char* name)
{
    return dialog.findChild<QRadioButton*>(QLatin1String(name));
}

// Presses one standard button of the child named "buttonBox"; the later result() checks rely on
// the dialog reacting to this click the same way it would to the user.
void clickBox(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    dialog.findChild<QDialogButtonBox*>("buttonBox")->button(which)->click();
}

} // namespace

class TestPageDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void insertIndexStartsAfterLastPage();
    void insertIndexRemembersAcceptedChoice();
    void insertIndexCancelStoresNothing();
    void insertIndexKeepsUnknownStoredValue();
    void positionDialogs_data();
    void positionDialogs();
    void jumpDialogWithoutCurrentItem();
    void inputRefusesEmptyText();
    void inputKeepsSpacesAsTyped();
    void inputCancel();
};

// Qt Test runs init before every test slot. Clearing "insertScan" stops a choice stored by one
// test, such as BeforeCurrent, from preselecting a radio in the next one.
void TestPageDialogs::init()
{
    removeConfigSection(QStringLiteral("insertScan"));
}

// With nothing stored, the dialog starts at "rbtn_last" (AfterLast). Its title bar has a close
// button but no context-help button.
void TestPageDialogs::insertIndexStartsAfterLastPage()
{
    Dialog_InsertIndex dialog;
    QVERIFY(radio(dialog, "rbtn_last")->isChecked());
    QCOMPARE(dialog.insertType(), int(Dialog_InsertIndex::AfterLast));
    QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
}

// The first dialog lives in its own scope and is destroyed before config is read, so the check
// holds whether the choice is stored on Ok or later.
void TestPageDialogs::insertIndexRemembersAcceptedChoice()
{
    {
        Dialog_InsertIndex dialog;
        dialog.show();
        radio(dialog, "rbtn_beforeCurr")->click();
        QCOMPARE(dialog.insertType(), int(Dialog_InsertIndex::BeforeCurrent));
        clickBox(dialog, QDialogButtonBox::Ok);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // The default of -1 tells a missing key apart from any stored choice. The stored 1 is
    // BeforeCurrent, and a new dialog must read it back and check its radio.
    QCOMPARE(getConfigInt("insertScan", "insertType", -1), 1);
    Dialog_InsertIndex again;
    QVERIFY(radio(again, "rbtn_beforeCurr")->isChecked());
    QCOMPARE(again.insertType(), 1);
}

// Cancel must leave the key missing even though "rbtn_first" was clicked, so the next dialog
// starts at "rbtn_last" again.
void TestPageDialogs::insertIndexCancelStoresNothing()
{
    {
        Dialog_InsertIndex dialog;
        dialog.show();
        radio(dialog, "rbtn_first")->click();
        clickBox(dialog, QDialogButtonBox::Cancel);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QCOMPARE(getConfigInt("insertScan", "insertType", -1), -1);
    Dialog_InsertIndex again;
    QVERIFY(radio(again, "rbtn_last")->isChecked());
}

// A stored 9 matches no radio. The dialog keeps "rbtn_last" checked, yet insertType() returns the
// 9 as stored instead of the checked radio's value.
void TestPageDialogs::insertIndexKeepsUnknownStoredValue()
{
    setConfigInt("insertScan", "insertType", 9);
    Dialog_InsertIndex dialog;
    QVERIFY(radio(dialog, "rbtn_last")->isChecked());
    QCOMPARE(dialog.insertType(), 9);
}

// "jump" picks Dialog_OpenImageIndex over Dialog_MoveTo, "count" is the spin maximum and "index"
// the 0-based current page. "typed" is put into the spin, with 0 meaning untouched, and "result"
// is the expected 0-based index(). In "move: to the end", typed 5 gives 5 - 1 = 4. Typed 9 is held
// to the maximum 5 and gives 4, and typed -2 is held to the minimum 1 and gives 0.
void TestPageDialogs::positionDialogs_data()
{
    QTest::addColumn<bool>("jump");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("result");
    QTest::newRow("move: start at current") << false << 5 << 2 << 0 << 2;
    QTest::newRow("move: to the end") << false << 5 << 0 << 5 << 4;
    QTest::newRow("move: beyond the end is clamped") << false << 5 << 0 << 9 << 4;
    QTest::newRow("jump: start at current") << true << 4 << 3 << 0 << 3;
    QTest::newRow("jump: below 1 is clamped") << true << 4 << 3 << -2 << 0;
}

void TestPageDialogs::positionDialogs()
{
    QFETCH(bool, jump);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(int, typed);
    QFETCH(int, result);
    std::unique_ptr<QDialog> dialog;
    // Both dialog types sit behind one QDialog pointer so they share the spin checks. The
    // static_cast below then calls the index() of the type actually built.
    if (jump)
        dialog = std::make_unique<Dialog_OpenImageIndex>(count, index);
    else
        dialog = std::make_unique<Dialog_MoveTo>(count, index);
    auto* spin = dialog->findChild<QSpinBox*>("spinBox");
    QCOMPARE(spin->minimum(), 1);
    QCOMPARE(spin->maximum(), count);
    // The spin is 1-based: current index 2 shows 3, while index() answers 0-based.
    QCOMPARE(spin->value(), index + 1);
    // 0 is below the spin minimum of 1, so using it as "leave the spin alone" never hides a real
    // value to type.
    if (typed != 0)
        spin->setValue(typed);
    const int chosen = jump ? static_cast<Dialog_OpenImageIndex*>(dialog.get())->index()
                            : static_cast<Dialog_MoveTo*>(dialog.get())->index();
    QCOMPARE(chosen, result);
}

// Index 0 is also what a caller passes with no current item, so the spin starts at 1, the same as
// when the first item is current.
void TestPageDialogs::jumpDialogWithoutCurrentItem()
{
    // The caller passes 0 when no item is current.
    Dialog_OpenImageIndex dialog(3, 0);
    auto* spin = dialog.findChild<QSpinBox*>("spinBox");
    QCOMPARE(spin->value(), 1);
    dialog.show();
    // Ctrl+A selects the spin's text so the typed "3" replaces the shown 1 rather than joining it.
    // The accepted result is then the 0-based 2.
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, "3");
    clickBox(dialog, QDialogButtonBox::Ok);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.index(), 2);
}

void TestPageDialogs::inputRefusesEmptyText()
{
    Dialog_Input dialog;
    dialog.show();
    // The answerer is set up before the click that opens the message box. It presses Ok there and
    // records the box's text.
    ModalDialogAnswerer answer(QMessageBox::Ok);
    dialog.findChild<QPushButton*>("pushButton")->click();
    QVERIFY(answer.answered());
    QCOMPARE(answer.text(), QStringLiteral("The content can not be empty"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// setText selects the whole text, so typing replaces the old name. Spaces alone count as content
// and come back untrimmed; only empty text is refused.
void TestPageDialogs::inputKeepsSpacesAsTyped()
{
    Dialog_Input dialog;
    dialog.setText("Old name");
    auto* edit = dialog.findChild<QLineEdit*>("lineEdit");
    QCOMPARE(edit->selectedText(), QStringLiteral("Old name"));
    dialog.show();
    edit->setText("   ");
    dialog.findChild<QPushButton*>("pushButton")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.text(), QStringLiteral("   "));
}

// "pushButton_2" is the cancel button: the dialog ends Rejected and is hidden.
void TestPageDialogs::inputCancel()
{
    Dialog_Input dialog;
    dialog.setText("name");
    dialog.show();
    dialog.findChild<QPushButton*>("pushButton_2")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

TALOMA_TEST_MAIN(TestPageDialogs)
#include "tst_pagedialogs.moc"

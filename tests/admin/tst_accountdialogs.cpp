// The sign-in and password-change dialogs: when they may be confirmed, what
// they refuse, and that cancelling changes nothing.
#include "ConfigStore.h"
#include "Dialog_Admin.h"
#include "Dialog_PasswordChange.h"
#include "ModalDialogAnswerer.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

namespace {

// The only text isRight accepts; every test hands isRight to the dialogs, so rows meant to succeed
// must type exactly this.
const QString kRight = QStringLiteral("Right_pass1");

// Checker handed to both dialogs. It uses an exact, case-sensitive comparison, so "right_pass1" is
// refused although it differs from kRight only in its first letter.
bool isRight(const QString& typed)
{
    return typed == kRight;
}

// Finds the named child of type T and stops the whole run with qFatal when it is absent. A renamed
// widget therefore fails at once, with its name printed, instead of being dereferenced as null
// further on.
template <typename T> T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

} // namespace

class TestAccountDialogs : public QObject
{
    Q_OBJECT

private slots:
    void signInButtonFollowsTheField();
    void signIn_data();
    void signIn();
    void showPasswordSwitchesEcho();
    void changeOkEnabled_data();
    void changeOkEnabled();
    void refusedCharacterShowsTip_data();
    void refusedCharacterShowsTip();
    void changeOutcome_data();
    void changeOutcome();
    void cancelWritesNothing();
};

// The sign-in button follows the field's emptiness alone: one character enables it and clearing
// disables it again. The test also pins the title, the masked echo and the 20-character limit.
void TestAccountDialogs::signInButtonFollowsTheField()
{
    Dialog_Admin dialog(&isRight);
    auto* field = child<QLineEdit>(&dialog, "lineEdit");
    auto* button = child<QPushButton>(&dialog, "btn_signIn");
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Account sign in"));
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QCOMPARE(field->maxLength(), 20);
    QVERIFY(!button->isEnabled());
    field->setText("a");
    QVERIFY(button->isEnabled());
    field->clear();
    QVERIFY(!button->isEnabled());
}

// Both refused rows are one character away from kRight: one differs in its last digit and the
// other in the case of its first letter.
void TestAccountDialogs::signIn_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right") << kRight << true;
    QTest::newRow("wrong") << "Right_pass2" << false;
    QTest::newRow("different case") << "right_pass1" << false;
}

void TestAccountDialogs::signIn()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    Dialog_Admin dialog(&isRight);
    dialog.show();
    child<QLineEdit>(&dialog, "lineEdit")->setText(typed);
    // A right password must end as Accepted with no message box on the way, and password() must
    // hand back exactly what was typed.
    if (accepted) {
        ModalDialogAnswerer none(ModalDialogAnswerer::NoDialog);
        child<QPushButton>(&dialog, "btn_signIn")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.password(), typed);
    } else {
        // A wrong password must bring up one "Warning" box, answered here with Ok. Afterwards the
        // dialog is still visible and its result is still Rejected, so the operator can try again.
        ModalDialogAnswerer answer(QMessageBox::Ok);
        child<QPushButton>(&dialog, "btn_signIn")->click();
        QVERIFY(answer.answered());
        QCOMPARE(answer.title(), QStringLiteral("Warning"));
        QCOMPARE(answer.text(), QStringLiteral("Password incorrect. Please try again."));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
}

// Checking show-password switches the fields to Normal echo. Unchecking returns the sign-in field
// to Password, but it returns the three change fields to PasswordEchoOnEdit.
void TestAccountDialogs::showPasswordSwitchesEcho()
{
    Dialog_Admin admin(&isRight);
    auto* field = child<QLineEdit>(&admin, "lineEdit");
    child<QCheckBox>(&admin, "cbtn_showPassword")->setChecked(true);
    QCOMPARE(field->echoMode(), QLineEdit::Normal);
    child<QCheckBox>(&admin, "cbtn_showPassword")->setChecked(false);
    QCOMPARE(field->echoMode(), QLineEdit::Password);

    Dialog_PasswordChange change(&isRight);
    // All three change fields follow the one checkbox together.
    const char* names[] = {"lineEdit_oldPassword", "lineEdit_newPassword",
                           "lineEdit_confirmPassword"};
    child<QCheckBox>(&change, "cbtn_showPassword")->setChecked(true);
    for (const char* name : names)
        QCOMPARE(child<QLineEdit>(&change, name)->echoMode(), QLineEdit::Normal);
    child<QCheckBox>(&change, "cbtn_showPassword")->setChecked(false);
    for (const char* name : names)
        QCOMPARE(child<QLineEdit>(&change, name)->echoMode(), QLineEdit::PasswordEchoOnEdit);
}

// OK is judged after each change: the field just changed and both new
// fields must hold at least eight characters.
void TestAccountDialogs::changeOkEnabled_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmPassword");
    QTest::addColumn<bool>("enabled");
    // Eight characters in both new fields is the smallest length that enables OK.
    QTest::newRow("all eight") << "abcdefgh"
                               << "12345678"
                               << "12345678" << true;
    QTest::newRow("new seven") << "abcdefgh"
                               << "1234567"
                               << "1234567" << false;
    QTest::newRow("confirm seven") << "abcdefgh"
                                   << "12345678"
                                   << "1234567" << false;
    // The old field holds only three characters, yet OK ends enabled. The judgement after the last
    // change looks only at the two new fields, as the comment above the rows says.
    QTest::newRow("old typed last, short") << "abc"
                                           << "12345678"
                                           << "12345678" << true;
    // Twenty characters, the length the fields allow, still enables OK.
    QTest::newRow("twenty") << "abcdefgh"
                            << "12345678901234567890"
                            << "12345678901234567890" << true;
}

// Fields are filled in the order old, new, confirm, so the final state of OK is decided after the
// confirm field changes. Filling them in another order would change which field is "just changed"
// when the expectation is checked.
void TestAccountDialogs::changeOkEnabled()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmPassword);
    QFETCH(bool, enabled);
    Dialog_PasswordChange dialog(&isRight);
    auto* ok = child<QPushButton>(&dialog, "btn_ok");
    // With every field empty, OK starts disabled.
    QVERIFY(!ok->isEnabled());
    child<QLineEdit>(&dialog, "lineEdit_oldPassword")->setText(oldPassword);
    child<QLineEdit>(&dialog, "lineEdit_newPassword")->setText(newPassword);
    child<QLineEdit>(&dialog, "lineEdit_confirmPassword")->setText(confirmPassword);
    QCOMPARE(ok->isEnabled(), enabled);
}

// Each of the three fields is tried with plus, space and dash, giving nine rows.
void TestAccountDialogs::refusedCharacterShowsTip_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    for (const char* field :
         {"lineEdit_oldPassword", "lineEdit_newPassword", "lineEdit_confirmPassword"}) {
        QTest::addRow("%s, plus", field) << field << "+";
        QTest::addRow("%s, space", field) << field << " ";
        QTest::addRow("%s, dash", field) << field << "-";
    }
}

void TestAccountDialogs::refusedCharacterShowsTip()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    Dialog_PasswordChange dialog(&isRight);
    dialog.show();
    // Focus and a tooltip need a shown, exposed window, so the test waits for exposure before
    // typing.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* edit = dialog.findChild<QLineEdit*>(field);
    QVERIFY(edit);
    // Hides any tooltip left by an earlier row, so QToolTip::text() can only match a tip raised by
    // this row.
    QToolTip::hideText();
    edit->setFocus();
    // "Ab1" is accepted first, so when the text stays exactly "Ab1" afterwards, only the refused
    // character can have been dropped.
    QTest::keyClicks(edit, "Ab1");
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), QStringLiteral("Ab1"));
    // The tip is polled because it may appear only once the event loop has run.
    QTRY_COMPARE(
        QToolTip::text(),
        QStringLiteral("Password only allowed to use numbers, English and special characters."));
    // Hides the tip again so the next row starts with none shown.
    QToolTip::hideText();
}

void TestAccountDialogs::changeOutcome_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("confirmPassword");
    QTest::addColumn<QString>("warning"); // empty: accepted
    QTest::newRow("accepted") << kRight << "New_pass_99"
                              << "";
    QTest::newRow("old wrong") << "Wrong_pass1"
                               << "New_pass_99"
                               << "Old password incorrect.\nPlease try again.";
    QTest::newRow("not matched")
        << kRight << "New_pass_98"
        << "New password and confirm password are not matched.\nPlease make sure the two "
           "passwords are the same.";
}

// The new field always holds "New_pass_99", and each row varies the old and confirm fields. The
// "accepted" row has the right old password and a matching confirm. "old wrong" fails the isRight
// check. "not matched" has a confirm that differs by one digit.
void TestAccountDialogs::changeOutcome()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, confirmPassword);
    QFETCH(QString, warning);
    Dialog_PasswordChange dialog(&isRight);
    dialog.show();
    child<QLineEdit>(&dialog, "lineEdit_oldPassword")->setText(oldPassword);
    child<QLineEdit>(&dialog, "lineEdit_newPassword")->setText("New_pass_99");
    child<QLineEdit>(&dialog, "lineEdit_confirmPassword")->setText(confirmPassword);
    // An empty warning marks the accepting row, which expects no message box and expects
    // newPassword() to return what was typed.
    if (warning.isEmpty()) {
        ModalDialogAnswerer none(ModalDialogAnswerer::NoDialog);
        child<QPushButton>(&dialog, "btn_ok")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.newPassword(), QStringLiteral("New_pass_99"));
        return;
    }
    // For every refused row one "Warning" box is expected, answered with Ok, carrying that row's
    // text.
    ModalDialogAnswerer answer(QMessageBox::Ok);
    child<QPushButton>(&dialog, "btn_ok")->click();
    QVERIFY(answer.answered());
    QCOMPARE(answer.title(), QStringLiteral("Warning"));
    QCOMPARE(answer.text(), warning);
    QVERIFY(dialog.isVisible());
    // After a refusal newPassword() stays empty, so a caller reading it gets no new password.
    QVERIFY(dialog.newPassword().isEmpty());
}

// Even with a valid, matching change typed in, Cancel must leave the settings file byte for byte
// as it was.
void TestAccountDialogs::cancelWritesNothing()
{
    // An unrelated key is written first so that the file exists and can be read for the
    // comparison.
    setConfigString("other", "key", "x"); // the settings file exists
    QFile before(configFilePath());
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray text = before.readAll();
    before.close();
    {
        Dialog_PasswordChange dialog(&isRight);
        dialog.show();
        child<QLineEdit>(&dialog, "lineEdit_oldPassword")->setText(kRight);
        child<QLineEdit>(&dialog, "lineEdit_newPassword")->setText("New_pass_99");
        child<QLineEdit>(&dialog, "lineEdit_confirmPassword")->setText("New_pass_99");
        child<QPushButton>(&dialog, "btn_cancel")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.newPassword().isEmpty());
    }
    QFile after(configFilePath());
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), text);
}

TALOMA_TEST_MAIN(TestAccountDialogs)
#include "tst_accountdialogs.moc"

// The save question: each button's choice and result, run modally as the
// main window runs it, and closing the box counts as "No".
#include "Dialog_SaveMessageBox.h"
#include "ModalDialogAnswerer.h"
#include "TestMain.h"

#include <QLabel>
#include <QPushButton>

// Each test checks the box's choice and dialog result, whether it runs modally or shown without
// exec.
class TestDialogSaveMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void buttons_data();
    void buttons();
    void closingMeansDoNotSave();
    void texts();
};

// Each row gives the button's object name, the choice getChoice reports, and the exec result: 0
// and 1 accept, 2 rejects.
void TestDialogSaveMessageBox::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("result");
    QTest::newRow("Yes") << "pbtn_yes" << 0 << int(QDialog::Accepted);
    QTest::newRow("save, do not remind again") << "pbtn_yesToAll" << 1 << int(QDialog::Accepted);
    QTest::newRow("No") << "pbtn_No" << 2 << int(QDialog::Rejected);
}

void TestDialogSaveMessageBox::buttons()
{
    QFETCH(QString, button);
    QFETCH(int, choice);
    QFETCH(int, result);
    // A shown window is the box's parent, and exec blocks until the answerer, set up beforehand,
    // clicks the named button.
    QWidget window;
    window.show();
    Dialog_SaveMessageBox box(&window);
    ModalDialogAnswerer answer(button);
    QCOMPARE(box.exec(), result);
    QVERIFY(answer.answered());
    QCOMPARE(box.getChoice(), choice);
}

// A click on Yes sets choice 0. Closing the window and pressing Escape both reject and report 2,
// the same as No.
void TestDialogSaveMessageBox::closingMeansDoNotSave()
{
    Dialog_SaveMessageBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("pbtn_yes")), Qt::LeftButton);
    QCOMPARE(box.getChoice(), 0);

    Dialog_SaveMessageBox closed;
    closed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&closed));
    QVERIFY(closed.close());
    QCOMPARE(closed.result(), int(QDialog::Rejected));
    QCOMPARE(closed.getChoice(), 2);

    Dialog_SaveMessageBox escaped;
    escaped.show();
    QTest::keyClick(&escaped, Qt::Key_Escape);
    QCOMPARE(escaped.result(), int(QDialog::Rejected));
    QCOMPARE(escaped.getChoice(), 2);
}

void TestDialogSaveMessageBox::texts()
{
    Dialog_SaveMessageBox box;
    QCOMPARE(box.windowTitle(), QStringLiteral("Dialog"));
    QCOMPARE(box.width(), 387);
    QVERIFY(!box.findChildren<QLabel*>().isEmpty());
    QCOMPARE(box.findChildren<QLabel*>().first()->text(), QStringLiteral("modified, save it?"));
    QCOMPARE(box.findChild<QPushButton*>(QStringLiteral("pbtn_yesToAll"))->text(),
             QStringLiteral("save, do not remind again"));
    // The box keeps a close button but shows no help button.
    QVERIFY(box.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(box.windowFlags() & Qt::WindowContextHelpButtonHint));
}

TALOMA_TEST_MAIN(TestDialogSaveMessageBox)
#include "tst_dialog_savemessagebox.moc"

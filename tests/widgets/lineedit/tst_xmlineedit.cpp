// The page-number field drops "/pages" and selects the page when focused.
#include "TestMain.h"
#include "XMLineEdit.h"

#include <QFocusEvent>

class TestXMLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void focusKeepsPageSelected_data();
    void focusKeepsPageSelected();
    void typingReplacesThePage();
    void clickIntoTheFieldSelectsThePage();
};

void TestXMLineEdit::focusKeepsPageSelected_data()
{
    // On focus, the part from "/" on is dropped: "3/12" becomes "3" and "/5" becomes empty, while
    // text without "/" is kept as it is.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("focused");
    QTest::newRow("page of pages") << "3/12"
                                   << "3";
    QTest::newRow("nothing shown") << "0/0"
                                   << "0";
    QTest::newRow("empty page part") << "/5"
                                     << "";
    QTest::newRow("already edited") << "7"
                                    << "7";
    QTest::newRow("range typed before") << "2-4"
                                        << "2-4";
    QTest::newRow("empty") << ""
                           << "";
}

void TestXMLineEdit::focusKeepsPageSelected()
{
    QFETCH(QString, shown);
    QFETCH(QString, focused);
    XMLineEdit edit;
    edit.setText(shown);
    // A synthetic focus event reaches the handler without showing a window; the remaining text
    // must then be fully selected.
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&edit, &event);
    QCOMPARE(edit.text(), focused);
    QCOMPARE(edit.selectedText(), focused);
}

void TestXMLineEdit::typingReplacesThePage()
{
    XMLineEdit edit;
    edit.setText("3/12");
    edit.show();
    edit.activateWindow();
    edit.setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(edit.hasFocus());
    // Because the page number is selected, the typed digit replaces it instead of being inserted.
    QTest::keyClicks(&edit, "9");
    QCOMPARE(edit.text(), QStringLiteral("9"));
}

// The usual way in: a click, whose press would otherwise put the cursor
// into the number and leave nothing selected.
void TestXMLineEdit::clickIntoTheFieldSelectsThePage()
{
    QWidget window;
    // The other field takes focus first, so the click on the page field is a real change of focus.
    auto* other = new QLineEdit(&window);
    auto* edit = new XMLineEdit(&window);
    edit->move(0, 40);
    edit->setText("3/12");
    window.show();
    window.activateWindow();
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    // The click lands 4 pixels from the left edge, inside the text; the page must still end up
    // selected so that typing replaces it.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(edit->selectedText(), QStringLiteral("3"));
    QTest::keyClicks(edit, "8");
    QCOMPARE(edit->text(), QStringLiteral("8"));
    // Once in, a click places the cursor as usual.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    QVERIFY(!edit->hasSelectedText());
}

TALOMA_TEST_MAIN(TestXMLineEdit)
#include "tst_xmlineedit.moc"

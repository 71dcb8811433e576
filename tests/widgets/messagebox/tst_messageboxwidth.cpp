// Message boxes keep their title readable: a short text under a long
// (Chinese) title still makes the box as wide as the title needs.
#include "MessageBoxWidth.h"
#include "ModalDialogAnswerer.h"
#include "TestMain.h"

#include <QFontMetrics>
#include <QMessageBox>

class TestMessageBoxWidth : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every test row; installedOnce later calls install a second time and still
    // expects a single MessageBoxWidth child on the application, so a repeated install must not
    // add another instance.
    void initTestCase() { MessageBoxWidth::install(); }
    void boxHoldsItsTitle_data();
    void boxHoldsItsTitle();
    void installedOnce();
};

void TestMessageBoxWidth::boxHoldsItsTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("chinese question")
        << QString::fromUtf8("扫描仪已断开，是否重新连接并继续扫描剩余页面？")
        << QString::fromUtf8("继续？");
    QTest::newRow("english") << "The scanner was disconnected: reconnect and go on?"
                             << "Go on?";
    QTest::newRow("short title, long text") << "tips" << QString(120, QLatin1Char('x'));
}

void TestMessageBoxWidth::boxHoldsItsTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    int width = 0;
    // The answerer is set up before the blocking QMessageBox call: onShown records the dialog
    // width while it is on screen, then the answer with Ok lets information return, which
    // answered() confirms.
    ModalDialogAnswerer answer(QMessageBox::Ok);
    answer.onShown([&](QWidget* dialog) { width = dialog->width(); });
    QMessageBox::information(nullptr, title, text);
    QVERIFY(answer.answered());
    // The bound is the title's advance in the bold application font plus 100 pixels; on failure
    // the measured width is printed.
    QFont bold = QApplication::font();
    bold.setBold(true);
    QVERIFY2(width >= QFontMetrics(bold).horizontalAdvance(title) + 100,
             qPrintable(QString::number(width)));
}

void TestMessageBoxWidth::installedOnce()
{
    MessageBoxWidth::install();
    QCOMPARE(qApp->findChildren<MessageBoxWidth*>().size(), 1);
}

TALOMA_TEST_MAIN(TestMessageBoxWidth)
#include "tst_messageboxwidth.moc"

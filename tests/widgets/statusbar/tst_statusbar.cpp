// The status bar widget shows exactly what it is given, in the documented
// formats, and its message colour follows the latest call.
#include "TestMain.h"
#include "Widget_StatusBar.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

class TestStatusBar : public QObject
{
    Q_OBJECT

private slots:
    void captionsUntilFirstValues();
    void scale_data();
    void scale();
    void values();
    void messageColourFollowsLatestCall();
    void doubleClickOnMessageIsReported();
    void zoomButtonsTriggerTheGivenActions();
};

void TestStatusBar::captionsUntilFirstValues()
{
    QAction in("in"), out("out");
    Widget_StatusBar bar(&in, &out);
    // Before any setter runs, each label shows its caption text and the message label is empty.
    QCOMPARE(bar.pageText(), QStringLiteral("page"));
    QCOMPARE(bar.sizeText(), QStringLiteral("size"));
    QCOMPARE(bar.mousePosText(), QStringLiteral("mousePos"));
    QCOMPARE(bar.scaleText(), QStringLiteral("zoom"));
    QVERIFY(bar.statusText().isEmpty());
}

void TestStatusBar::scale_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("text");
    // The text is the scale times 100 with the fraction dropped, so 1.999 gives 199% and 0.257
    // gives 25%; NaN shows 0%.
    QTest::newRow("zero") << 0.0 << "0%";
    QTest::newRow("truncated, not rounded") << 1.999 << "199%";
    QTest::newRow("fit") << 0.257 << "25%";
    QTest::newRow("large") << 32.0 << "3200%";
    QTest::newRow("not a number") << std::nan("") << "0%";
}

void TestStatusBar::scale()
{
    QFETCH(double, scale);
    QFETCH(QString, text);
    QAction in("in"), out("out");
    Widget_StatusBar bar(&in, &out);
    bar.setScale(scale);
    QCOMPARE(bar.scaleText(), text);
}

void TestStatusBar::values()
{
    QAction in("in"), out("out");
    Widget_StatusBar bar(&in, &out);
    // Page info takes the count, then a zero-based current index: (12, 0) shows 1/12, and an empty
    // document with index -1 shows 0/0.
    bar.setPageInfo(0, -1);
    QCOMPARE(bar.pageText(), QStringLiteral("0/0"));
    bar.setPageInfo(12, 0);
    QCOMPARE(bar.pageText(), QStringLiteral("1/12"));
    // Size text joins width, height and depth with '*', zeros included.
    bar.setImageSize(2480, 3508, 24);
    QCOMPARE(bar.sizeText(), QStringLiteral("2480*3508*24"));
    bar.setImageSize(0, 0, 0);
    QCOMPARE(bar.sizeText(), QStringLiteral("0*0*0"));
    bar.setMousePos(-3, 1200);
    QCOMPARE(bar.mousePosText(), QStringLiteral("X:-3, Y:1200"));
}

void TestStatusBar::messageColourFollowsLatestCall()
{
    QAction in("in"), out("out");
    Widget_StatusBar bar(&in, &out);
    bar.setStatusInfo("Paper jam", true);
    QCOMPARE(bar.statusText(), QStringLiteral("Paper jam"));
    QCOMPARE(bar.statusColor(), QColor(Qt::red));
    auto* label = bar.findChild<QLabel*>("lbl_devSts");
    QVERIFY(label);
    // The colour is also set in the inactive and disabled palette groups, so the message stays red
    // when the window loses focus or the label is disabled.
    QCOMPARE(label->palette().color(QPalette::Inactive, QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(label->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::red));
    bar.setStatusInfo("Device is open", false);
    QCOMPARE(bar.statusText(), QStringLiteral("Device is open"));
    QCOMPARE(bar.statusColor(), QColor(Qt::black));
}

void TestStatusBar::doubleClickOnMessageIsReported()
{
    QAction in("in"), out("out");
    Widget_StatusBar bar(&in, &out);
    // The bar is sized and shown before the labels are clicked.
    bar.resize(600, 30);
    bar.setStatusInfo("message", false);
    bar.show();
    QSignalSpy spy(&bar, &Widget_StatusBar::statusInfoDblClick);
    auto* label = bar.findChild<QLabel*>("lbl_devSts");
    // Only the message label reports a double click; one on the page label leaves the count at 1.
    QTest::mouseDClick(label, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QTest::mouseDClick(bar.findChild<QLabel*>("lbl_page"), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

void TestStatusBar::zoomButtonsTriggerTheGivenActions()
{
    QAction in("in"), out("out");
    Widget_StatusBar bar(&in, &out);
    bar.show();
    QSignalSpy inSpy(&in, &QAction::triggered);
    QSignalSpy outSpy(&out, &QAction::triggered);
    const auto buttons = bar.findChildren<QToolButton*>();
    // Buttons are picked by their default action, not by name; one click each must trigger each
    // action exactly once.
    for (QToolButton* button : buttons)
        if (button->defaultAction() == &in || button->defaultAction() == &out)
            button->click();
    QCOMPARE(inSpy.count(), 1);
    QCOMPARE(outSpy.count(), 1);
}

TALOMA_TEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"

// The test harness itself: the private home, the modal-dialog answerer for
// message boxes, file dialogs and custom dialogs, and the image fixtures.
#include "ImageFixtures.h"
#include "ModalDialogAnswerer.h"
#include "TestMain.h"

#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

class TestHarness : public QObject
{
    Q_OBJECT

private slots:
    void privateHome();
    void messageBoxByStandardButton();
    void messageBoxByText();
    void fileDialogGetsAPath();
    void customDialogByButtonText();
    void customDialogByStandardButton();
    void buttonsByRole();
    void severalDialogsInARow();
    void sequenceOfDifferentDialogs();
    void ruleAnswersWhateverComes();
    void missingDialogFails();
    void forbiddenDialogFails();
    void unanswerableDialogFails();
    void fixturesRoundTrip_data();
    void fixturesRoundTrip();
};

// TempLocation follows the redirected TMPDIR, root/tmp, which lies beside home and not in it;
// hence the prefix is home's parent.
void TestHarness::privateHome()
{
    const QString home = TestEnvironment::home();
    QVERIFY(home.contains("taloma-test-"));
    QCOMPARE(QDir::homePath(), home);
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
             home + "/.config");
    QVERIFY(QStandardPaths::writableLocation(QStandardPaths::TempLocation)
                .startsWith(QFileInfo(home).path()));
    // The constructor sets offscreen only when nothing was given, so this holds when the test runs
    // without QT_QPA_PLATFORM set.
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
}

void TestHarness::messageBoxByStandardButton()
{
    // Made before the call because QMessageBox::question blocks in exec(); the answerer's timer
    // clicks No while the box runs.
    ModalDialogAnswerer answer(QMessageBox::No);
    const auto result = QMessageBox::question(nullptr, "Question", "Clear the image list?",
                                              QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(result, QMessageBox::No);
    QVERIFY(answer.answered());
    QCOMPARE(answer.title(), QString("Question"));
    QCOMPARE(answer.text(), QString("Clear the image list?"));
    QCOMPARE(answer.dialogClass(), QString("QMessageBox"));
}

void TestHarness::messageBoxByText()
{
    QMessageBox box(QMessageBox::Warning, "Warning", "The file exists.");
    box.addButton("&Replace", QMessageBox::AcceptRole);
    QPushButton* keep = box.addButton("Keep both", QMessageBox::RejectRole);
    // The test box's button texts are "&Replace" and "Keep both"; "Keep both" has no shortcut, so
    // it is matched as written.
    ModalDialogAnswerer answer("Keep both");
    box.exec();
    QCOMPARE(box.clickedButton(), keep);
    ModalDialogAnswerer again("Replace"); // the '&' of a shortcut is ignored
    box.exec();
    QCOMPARE(box.clickedButton()->text(), QString("&Replace"));
    QVERIFY(again.answered());
}

void TestHarness::fileDialogGetsAPath()
{
    // The folder is made before the dialog opens, so the typed path lies in an existing folder;
    // the space checks that the path is taken whole.
    const QString wanted = TestEnvironment::home() + "/out/page 1.pdf";
    QDir().mkpath(TestEnvironment::home() + "/out");
    ModalDialogAnswerer answer(wanted);
    const QString chosen =
        QFileDialog::getSaveFileName(nullptr, "Save", TestEnvironment::home(), "PDF (*.pdf)");
    QCOMPARE(chosen, wanted);
    QVERIFY(answer.answered());

    // A standard Cancel button also answers a file dialog, and getOpenFileName returns an empty
    // string when it is cancelled.
    ModalDialogAnswerer cancel(QMessageBox::Cancel);
    QCOMPARE(QFileDialog::getOpenFileName(nullptr, "Open", TestEnvironment::home()), QString());
    QVERIFY(cancel.answered());
}

void TestHarness::customDialogByButtonText()
{
    QDialog dialog;
    auto* layout = new QHBoxLayout(&dialog);
    auto* apply = new QPushButton("Apply now", &dialog);
    auto* close = new QPushButton("Close", &dialog);
    layout->addWidget(apply);
    layout->addWidget(close);
    // done(7) gives exec() a result that neither accept (1) nor reject (0) produces, so the
    // comparison proves that Apply was clicked and not Close.
    connect(apply, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(7); });
    connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    ModalDialogAnswerer answer("Apply now");
    QCOMPARE(dialog.exec(), 7);
    QCOMPARE(answer.dialogClass(), QString("QDialog"));

    // An object name works as well as a text.
    apply->setObjectName("pbtn_ok");
    ModalDialogAnswerer byName("pbtn_ok");
    QCOMPARE(dialog.exec(), 7);
}

// QMessageBox::Ok is matched against the Ok button of a plain QDialog's button box, and the
// onShown callback types into the line edit before that click.
void TestHarness::customDialogByStandardButton()
{
    QDialog dialog;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto* edit = new QLineEdit(&dialog);
    auto* layout = new QHBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    ModalDialogAnswerer answer(QMessageBox::Ok);
    answer.onShown([](QWidget* shown) { shown->findChild<QLineEdit*>()->setText("typed"); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(edit->text(), QString("typed"));
}

// Remove is added first, yet Keep is clicked, so the role and not the order picks the button.
void TestHarness::buttonsByRole()
{
    QMessageBox box(QMessageBox::Question, "confirm operation", "Remove the scheme?");
    box.addButton("Remove", QMessageBox::DestructiveRole);
    QPushButton* keep = box.addButton("Keep", QMessageBox::RejectRole);
    ModalDialogAnswerer answer(QMessageBox::RejectRole);
    box.exec();
    QCOMPARE(box.clickedButton(), keep);

    QDialog dialog;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // AcceptRole on a plain QDialog reaches the Ok button of its button box.
    ModalDialogAnswerer accept(QMessageBox::AcceptRole);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
}

void TestHarness::severalDialogsInARow()
{
    ModalDialogAnswerer answer(QMessageBox::Yes);
    answer.setRepeat(3);
    int yes = 0;
    for (int i = 0; i < 3; ++i)
        yes += QMessageBox::question(nullptr, "confirm operation", QString::number(i)) ==
               QMessageBox::Yes;
    QCOMPARE(yes, 3);
    QCOMPARE(answer.answeredCount(), 3);
}

void TestHarness::sequenceOfDifferentDialogs()
{
    using Step = ModalDialogAnswerer::Step;
    QDialog custom;
    custom.setWindowTitle("Move To");
    auto* ok = new QPushButton("OK", &custom);
    ok->setObjectName("pbtn_ok");
    connect(ok, &QPushButton::clicked, &custom, &QDialog::accept);
    QString shownTitle;
    // Step::onShown returns a reference to the step, so the braced list copies the step together
    // with its callback.
    ModalDialogAnswerer answers({Step(QMessageBox::No), Step("pbtn_ok").onShown([&](QWidget* d) {
                                     shownTitle = d->windowTitle();
                                 })});
    // Appended after the two steps, so it answers the third dialog, an information box whose only
    // button, Ok, has the accept role.
    answers.expect(Step(QMessageBox::AcceptRole));
    QCOMPARE(QMessageBox::question(nullptr, "Question", "Save?"), QMessageBox::No);
    QCOMPARE(custom.exec(), int(QDialog::Accepted));
    QCOMPARE(QMessageBox::information(nullptr, "tips", "done"), QMessageBox::Ok);
    QCOMPARE(shownTitle, QString("Move To"));
    // Message boxes give "title: text" and the custom dialog gives its class name, even though it
    // has the title "Move To".
    QCOMPARE(answers.seen(), (QStringList{"Question: Save?", "QDialog", "tips: done"}));
    QCOMPARE(answers.waiting(), 0);
}

void TestHarness::ruleAnswersWhateverComes()
{
    // With no steps, every dialog goes to the rule. It clicks Yes where the box has one and
    // rejects it otherwise, and it returns describe(box), so seen() reads as it does for steps.
    ModalDialogAnswerer answers([](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        // An empty line tells the answerer that the rule left this dialog alone.
        if (!box)
            return QString();
        box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->reject();
        return ModalDialogAnswerer::describe(box);
    });
    QCOMPARE(QMessageBox::question(nullptr, "Question", "Go?"), QMessageBox::Yes);
    QMessageBox::information(nullptr, "tips", "gone");
    QCOMPARE(answers.seen(), (QStringList{"Question: Go?", "tips: gone"}));
}

// The failures are taken by a handler here, so this test sees them instead
// of failing.
void TestHarness::missingDialogFails()
{
    // The inner block ends the answerer's life, which is where the check for dialogs that never
    // came runs; a repeat of two with only one dialog leaves one missing.
    QStringList failures;
    {
        ModalDialogAnswerer answer(QMessageBox::Ok);
        answer.setFailureHandler([&](const QString& m) { failures << m; });
        answer.setRepeat(2);
        QMessageBox::information(nullptr, "tips", "only one");
    }
    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures.first().contains("1 expected dialog(s) never came"),
             qPrintable(failures.first()));
}

void TestHarness::forbiddenDialogFails()
{
    QStringList failures;
    // Even though it is forbidden, the box is closed so that question() returns, and its line
    // still goes into seen().
    ModalDialogAnswerer none(ModalDialogAnswerer::NoDialog);
    none.setFailureHandler([&](const QString& m) { failures << m; });
    QMessageBox::question(nullptr, "Question", "Sure?");
    QCOMPARE(none.seen(), QStringList{"Question: Sure?"});
    QCOMPARE(failures.size(), 1);
    QVERIFY(failures.first().contains("no dialog was expected"));
}

void TestHarness::unanswerableDialogFails()
{
    // information() returns only after the answerer has given up and rejected the box, so the
    // failure is already recorded when the checks below run.
    QStringList failures;
    ModalDialogAnswerer answer("Replace");
    answer.setFailureHandler([&](const QString& m) { failures << m; });
    // Only an OK button: the answer never fits, and the box is rejected in
    // the end instead of hanging the test.
    QMessageBox::information(nullptr, "tips", "no such button");
    QCOMPARE(failures.size(), 1);
    QVERIFY(failures.first().contains("does not fit"));
    QCOMPARE(answer.waiting(), 1);
    answer.setRepeat(0);
}

void TestHarness::fixturesRoundTrip_data()
{
    // Each row is an image kind for Fixtures::makeImage, named by the row.
    QTest::addColumn<uint>("type");
    QTest::newRow("1 bit") << 1u;
    QTest::newRow("grey") << 2u;
    QTest::newRow("rgb") << 4u;
    QTest::newRow("rgba") << 6u;
}

void TestHarness::fixturesRoundTrip()
{
    QFETCH(uint, type);
    // Only the last argument differs from the second image below (5 against 6), which gives a
    // different picture of the same kind and size.
    xm::ImagePtr image = Fixtures::makeImage(type, 37, 21, 5);
    QVERIFY(image);
    const QImage q = Fixtures::toQImage(image.get());
    QCOMPARE(q.size(), QSize(37, 21));
    if (type == 1)
        QCOMPARE(q.pixelColor(0, 0), QColor(Qt::black)); // the border is ink: 1 = black
    xm::ImagePtr back = Fixtures::fromQImage(q);
    // The round trip through QImage must keep every pixel.
    QVERIFY(Fixtures::samePixels(image.get(), back.get()));
    // The negative case shows that samePixels does not accept any pair of images.
    QVERIFY(!Fixtures::samePixels(image.get(), Fixtures::makeImage(type, 37, 21, 6).get()));
}

// Gives the program a private home and a QApplication, and installs the guard that fails a test on
// a modal dialog that nobody answers.
TALOMA_TEST_MAIN(TestHarness)
#include "tst_harness.moc"

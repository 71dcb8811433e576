// Dialog_AquireInto driven through its buttons offscreen, with the scheme-name
// input and the message boxes answered as an operator would, and every
// result read back from config.ini.
#include "ConfigStore.h"
#include "Dialog_AquireInto.h"
#include "ModalDialogAnswerer.h"
#include "StoredScheme.h"
#include "TestMain.h"
#include "WriteSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

// Each slot starts from a missing config.ini (see init) and builds its own dialog, so no stored
// scheme passes from one test to the next.
class TestAquireInto : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void freshInstallOffersOnlyTheDefaultScheme();
    void openingShowsTheStoredCurrentScheme_data();
    void openingShowsTheStoredCurrentScheme();
    void formLimits();
    void foundSchemeStoresTheControlsAsTheyStand_data();
    void foundSchemeStoresTheControlsAsTheyStand();
    void refusedNames_data();
    void refusedNames();
    void outerSpacesOfANameAreDropped();
    void cancelledInputChangesNothing();
    void changeNameKeepsPlaceKeysAndCurrentName();
    void deleteFallsBackToTheDefaultScheme();
    void deleteAllKeepsOnlyTheDefaultScheme();
    void defaultSchemeIsNeverRenamedDeletedOrSaved();
    void saveWritesTheThirteenKeysInOrder();
    void okAndScanSavesOnlyTheDefaultScheme_data();
    void okAndScanSavesOnlyTheDefaultScheme();
    void restoreDefaultsThenCancelStoresNothing();
    void storedFormatIsRestored_data();
    void storedFormatIsRestored();
    void optionAndMultiPageAtOpening_data();
    void optionAndMultiPageAtOpening();
    void formatChangeRules_data();
    void formatChangeRules();
    void multiPageControlsFollowTheBoxAndRadio();
    void okAndScanNeedsADirectory();
    void exampleLabel_data();
    void exampleLabel();
    void fileNameRefusesForbiddenCharacters();
    void parameterRecordFromTheControls();
    void parameterSuffixPerFormat_data();
    void parameterSuffixPerFormat();
    void selectScheme();
    void compressionOptionOpensWriteSettingsForTheFormat();
    void directoryButtonTakesTheChosenFolder();
};

namespace {

// Finds a named child of type T. If it is missing, the run stops with qFatal, so a renamed form
// control fails by name instead of crashing on a null pointer.
template <typename T> T* child(QWidget& dialog, const char* name)
{
    T* w = dialog.findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s in the dialog", name);
    return w;
}

QComboBox* schemes(QWidget& d)
{
    return child<QComboBox>(d, "comboBox_cfgScheme");
}

// Item texts in combo order, which includes the default scheme the dialog puts at index 0.
QStringList itemTexts(QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

QString nameList()
{
    return getConfigString("aquire", "cfgNameList", QStringLiteral("<none>"));
}

QString currentName()
{
    return getConfigString("aquire", "currentKeyName", QStringLiteral("<none>"));
}

// Writes the comma-separated scheme list and the current scheme name, the two keys the dialog
// reads at opening.
void storeList(const QString& list, const QString& current)
{
    setConfigString("aquire", "cfgNameList", list);
    setConfigString("aquire", "currentKeyName", current);
}

QByteArray configText()
{
    // Empty when the file cannot be opened, for example right after init removed it. Tests compare
    // these raw bytes to prove a refused action wrote nothing at all.
    QFile file(configFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The keys of one section of config.ini, in file order; empty when the
// section is missing.
QStringList sectionKeys(const QString& section)
{
    QStringList keys;
    bool inside = false;
    const QList<QByteArray> lines = configText().split('\n');
    // A line starting with '[' switches "inside" on or off for the whole section that follows.
    // Only an exact match counts, so "[A B]" is not section "A". Inside, a line with '=' yields
    // the text before its first '=', so "format=6" gives "format".
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inside = line == QLatin1Char('[') + section + QLatin1Char(']');
            continue;
        }
        if (inside && line.contains(QLatin1Char('=')))
            keys << line.section(QLatin1Char('='), 0, 0).trimmed();
    }
    return keys;
}

// The thirteen keys of a scheme section in the order they must appear. Comparing a list checks
// both the set and the order.
const QStringList kThirteenKeys{
    "aquireIntoPath", "namePrefix", "subFolderByTime", "subFolderByBlank", "subFolderByColor",
    "startIndex",     "digit",      "evenOdd",         "format",           "multiFile",
    "multiAll",       "multiPages", "multiCustom"};

// Most fields differ from the defaults, so a test can tell a loaded scheme from a fresh one;
// subFolderByBlank is left at its default. digit 4 and format 7 are combo indexes: 5 digits and
// PDF, per the parameter test below.
StoredScheme sample()
{
    StoredScheme s;
    s.aquireIntoPath = QStringLiteral("/data/scans/");
    s.namePrefix = QStringLiteral("invoice_");
    s.subFolderByTime = true;
    s.subFolderByColor = true;
    s.startIndex = 7;
    s.digit = 4;
    s.evenOdd = 2;
    s.format = 7;
    s.multiFile = true;
    s.multiAll = false;
    s.multiCustom = true;
    s.multiPages = 12;
    return s;
}

// Reads the controls into a StoredScheme. The combos give their current index, not their text, to
// match the integers stored in config.ini.
StoredScheme shown(QWidget& d)
{
    StoredScheme s;
    s.aquireIntoPath = child<QLineEdit>(d, "lineEdit_directory")->text();
    s.namePrefix = child<QLineEdit>(d, "lineEdit_fileName")->text();
    s.subFolderByTime = child<QCheckBox>(d, "cbtn_subFolder")->isChecked();
    s.subFolderByBlank = child<QCheckBox>(d, "cbtn_subFolderByBlank")->isChecked();
    s.subFolderByColor = child<QCheckBox>(d, "cbtn_subFolderByColor")->isChecked();
    s.startIndex = child<QSpinBox>(d, "spin_index")->value();
    s.digit = child<QComboBox>(d, "cbox_digit")->currentIndex();
    s.evenOdd = child<QComboBox>(d, "cbox_evenOdd")->currentIndex();
    s.format = child<QComboBox>(d, "cbox_format")->currentIndex();
    s.multiFile = child<QCheckBox>(d, "cbtn_multiFile")->isChecked();
    s.multiAll = child<QRadioButton>(d, "radio_multiAll")->isChecked();
    s.multiPages = child<QSpinBox>(d, "spinBox_multiPages")->value();
    s.multiCustom = child<QRadioButton>(d, "radio_multiCustom")->isChecked();
    return s;
}

// Goes through QAbstractButton so push buttons and tool buttons are found by the same call.
void click(QWidget& d, const char* button)
{
    child<QAbstractButton>(d, button)->click();
}

// Types name into the scheme-name input and presses its Ok; keeps the text
// the input was opened with.
class NameAnswer
{
public:
    // The wrapped answerer ends the next modal dialog by pressing its "pushButton", which is the
    // name input's Ok. It must be created before the click that opens the input.
    explicit NameAnswer(const QString& name) : m_input(QStringLiteral("pushButton"))
    {
        // Before Ok is pressed, this records the text the input opened with and the part of it
        // that was selected. It then types the wanted name. The lambda captures this, so the
        // NameAnswer must outlive the click.
        m_input.onShown([this, name](QWidget* dialog) {
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit"))) {
                m_proposal = edit->text();
                m_selected = edit->selectedText();
                edit->setText(name);
            }
        });
    }
    bool answered() const { return m_input.answered(); }
    QString proposal() const { return m_proposal; }
    QString selected() const { return m_selected; }

private:
    ModalDialogAnswerer m_input;
    QString m_proposal, m_selected;
};

} // namespace

// Removing config.ini before every slot makes each test begin as a fresh install.
void TestAquireInto::init()
{
    QFile::remove(configFilePath());
}

// A fresh install offers only the default scheme, with every control at its default. The default
// folder lies under the home folder and ends in "/AquireInto/". Rename, delete and save are off
// while the default is selected, and ok-and-scan is on because the default folder is not empty.
void TestAquireInto::freshInstallOffersOnlyTheDefaultScheme()
{
    Dialog_AquireInto d;
    QCOMPARE(itemTexts(schemes(d)), QStringList{Dialog_AquireInto::defaultSchemeName()});
    QCOMPARE(shown(d), StoredScheme::defaults());
    QVERIFY(StoredScheme::defaultDirectory().endsWith("/AquireInto/"));
    QVERIFY(StoredScheme::defaultDirectory().startsWith(QDir::homePath()));
    QCOMPARE(child<QLabel>(d, "lab_digitExp")->text(), QStringLiteral("e.g. 'ZAVuzi001'"));
    QVERIFY(!child<QPushButton>(d, "pbtn_changeName")->isEnabled());
    QVERIFY(!child<QPushButton>(d, "pbtn_delete")->isEnabled());
    QVERIFY(!child<QPushButton>(d, "pushButton_save")->isEnabled());
    QVERIFY(child<QPushButton>(d, "pushButton_okAndScan")->isEnabled());
    QVERIFY(!QFile::exists(configFilePath())); // opening writes nothing
}

// "list" is cfgNameList and "current" is currentKeyName. "offered" is the expected combo, with the
// default first, and "selected" its expected index. An unknown current name selects index 0. One
// empty entry, as in "A,,B", drops the whole list so only the default is offered.
void TestAquireInto::openingShowsTheStoredCurrentScheme_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<int>("selected");
    const QString def = Dialog_AquireInto::defaultSchemeName();
    QTest::newRow("user scheme") << "A,B"
                                 << "B" << QStringList{def, "A", "B"} << 2;
    QTest::newRow("default scheme") << "A,B" << def << QStringList{def, "A", "B"} << 0;
    QTest::newRow("unknown current") << "A"
                                     << "B" << QStringList{def, "A"} << 0;
    QTest::newRow("list with an empty entry") << "A,,B"
                                              << "B" << QStringList{def} << 0;
}

void TestAquireInto::openingShowsTheStoredCurrentScheme()
{
    QFETCH(QString, list);
    QFETCH(QString, current);
    QFETCH(QStringList, offered);
    QFETCH(int, selected);
    // The sample is written under the current name whatever it is: a listed scheme, the default or
    // a name missing from the list.
    storeList(list, current);
    sample().write(current);

    Dialog_AquireInto d;
    QCOMPARE(itemTexts(schemes(d)), offered);
    QCOMPARE(schemes(d)->currentIndex(), selected);
    // The controls show the section of "currentKeyName", even when the box
    // could not select it.
    QCOMPARE(shown(d), sample());
    // Delete is enabled exactly when a user scheme, not the default at index 0, is selected.
    QCOMPARE(child<QPushButton>(d, "pbtn_delete")->isEnabled(), selected != 0);
}

// The dialog has a fixed size of 707 by 398 with no min, max or help buttons. It offers 12
// formats, ending with OCR->OFD at index 11, and digit counts 1 to 5. The directory can only be
// set through its button. The two multi-page radios share a parent and are auto-exclusive, so
// checking one unchecks the other.
void TestAquireInto::formLimits()
{
    Dialog_AquireInto d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Batch scanning"));
    QCOMPARE(d.size(), QSize(707, 398));
    QCOMPARE(d.windowFlags() & (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint),
             Qt::WindowFlags());
    QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(child<QSpinBox>(d, "spin_index")->minimum(), 0);
    QCOMPARE(child<QSpinBox>(d, "spin_index")->maximum(), 99999);
    QCOMPARE(child<QSpinBox>(d, "spinBox_multiPages")->minimum(), 1);
    QCOMPARE(child<QSpinBox>(d, "spinBox_multiPages")->maximum(), 1000);
    QCOMPARE(child<QComboBox>(d, "cbox_format")->count(), 12);
    QCOMPARE(child<QComboBox>(d, "cbox_format")->itemText(11),
             QStringLiteral("OCR->OFD - Open Fixed-layout Document(*.ofd)"));
    QCOMPARE(itemTexts(child<QComboBox>(d, "cbox_digit")), (QStringList{"1", "2", "3", "4", "5"}));
    QCOMPARE(child<QComboBox>(d, "cbox_evenOdd")->count(), 3);
    QVERIFY(child<QLineEdit>(d, "lineEdit_directory")->isReadOnly());
    auto* all = child<QRadioButton>(d, "radio_multiAll");
    auto* custom = child<QRadioButton>(d, "radio_multiCustom");
    QCOMPARE(all->parentWidget(), custom->parentWidget());
    QVERIFY(all->autoExclusive() && custom->autoExclusive());
}

// "storedCurrent" is currentKeyName before the click, and "proposal" is the text the name input
// opens with, fully selected. It is the stored current name when there is one, otherwise the
// scheme shown in the combo.
void TestAquireInto::foundSchemeStoresTheControlsAsTheyStand_data()
{
    QTest::addColumn<QString>("storedCurrent");
    QTest::addColumn<QString>("proposal");
    QTest::newRow("chosen last") << "B"
                                 << "B";
    QTest::newRow("none chosen yet: the shown one") << ""
                                                    << "A";
}

void TestAquireInto::foundSchemeStoresTheControlsAsTheyStand()
{
    QFETCH(QString, storedCurrent);
    QFETCH(QString, proposal);
    storeList("A,B", storedCurrent);
    Dialog_AquireInto d;
    // Index 1 is "A", because the default scheme takes index 0.
    schemes(d)->setCurrentIndex(1); // shows A, while B may be the one chosen last
    child<QLineEdit>(d, "lineEdit_fileName")->setText("letter");
    child<QSpinBox>(d, "spin_index")->setValue(40);
    QSignalSpy reload(&d, &Dialog_AquireInto::reloadAcquireIntoCfg);

    NameAnswer answer("Letters");
    click(d, "pbtn_foundScheme");
    QVERIFY(answer.answered());
    QCOMPARE(answer.proposal(), proposal);
    QCOMPARE(answer.selected(), proposal);

    // The new name is appended to the list, and the combo selects it at index 3, after the
    // default, A and B. Its section is written from the controls as they stood, including the
    // unsaved "letter" and 40.
    QCOMPARE(nameList(), QStringLiteral("A,B,Letters"));
    QCOMPARE(schemes(d)->currentText(), QStringLiteral("Letters"));
    QCOMPARE(schemes(d)->currentIndex(), 3);
    const StoredScheme created = StoredScheme::read("Letters");
    QCOMPARE(created.namePrefix, QStringLiteral("letter"));
    QCOMPARE(created.startIndex, 40);
    QCOMPARE(sectionKeys("Letters"), kThirteenKeys);
    QCOMPARE(shown(d), created);
    // Creating a scheme leaves currentKeyName as it was; an empty stored value reads back as an
    // empty string.
    QCOMPARE(currentName(), storedCurrent.isEmpty() ? QString() : storedCurrent);
    // reloadAcquireIntoCfg is emitted once for a successful create.
    QCOMPARE(reload.count(), 1);
    QVERIFY(child<QPushButton>(d, "pbtn_delete")->isEnabled());
}

// Each of five names is tried with both the create and rename buttons, giving ten rows, plus
// renaming B to itself. The names are an existing scheme, the default name, one with a comma (the
// list separator), spaces only, and "login", a section the program uses for itself.
void TestAquireInto::refusedNames_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString exists = QStringLiteral("The configuration scheme already exists");
    const QString comma = QStringLiteral("A scheme name cannot contain a comma.");
    const QString blank = QStringLiteral("A scheme name cannot consist of spaces only.");
    const QString reserved =
        QStringLiteral("This name is used by the program's own settings. Please choose another.");
    const QString def = Dialog_AquireInto::defaultSchemeName();
    for (const char* button : {"pbtn_foundScheme", "pbtn_changeName"}) {
        const QString b = QString::fromLatin1(button);
        QTest::addRow("%s existing", button) << b << "A" << exists;
        QTest::addRow("%s default", button) << b << def << exists;
        QTest::addRow("%s comma", button) << b << "a,b" << comma;
        QTest::addRow("%s spaces", button) << b << "   " << blank;
        QTest::addRow("%s login section", button) << b << "login" << reserved;
    }
    // Renaming a scheme to its own name is refused like any existing name.
    QTest::newRow("rename to itself") << "pbtn_changeName"
                                      << "B" << exists;
}

void TestAquireInto::refusedNames()
{
    QFETCH(QString, button);
    QFETCH(QString, name);
    QFETCH(QString, message);
    storeList("A,B", "B");
    sample().write("B");
    // Snapshot of config.ini. A refused name must leave the file byte for byte unchanged.
    const QByteArray before = configText();
    Dialog_AquireInto d;
    QSignalSpy reload(&d, &Dialog_AquireInto::reloadAcquireIntoCfg);

    NameAnswer answer(name);
    // The refusal comes as a message box titled "tips", answered with its accept button. The name
    // input is answered first, as its refusal follows the typed name.
    ModalDialogAnswerer box(QMessageBox::AcceptRole);
    click(d, button.toLatin1().constData());
    QVERIFY(answer.answered());
    QVERIFY(box.answered());
    QCOMPARE(box.title(), QStringLiteral("tips"));
    QCOMPARE(box.text(), message);

    QCOMPARE(configText(), before);
    QCOMPARE(itemTexts(schemes(d)),
             (QStringList{Dialog_AquireInto::defaultSchemeName(), "A", "B"}));
    QCOMPARE(schemes(d)->currentText(), QStringLiteral("B"));
    // No reload signal is emitted for a refused name.
    QCOMPARE(reload.count(), 0);
}

// Outer spaces are trimmed, inner ones kept: "  Front desk " is stored, listed and shown as "Front
// desk".
void TestAquireInto::outerSpacesOfANameAreDropped()
{
    Dialog_AquireInto d;
    NameAnswer answer("  Front desk ");
    click(d, "pbtn_foundScheme");
    QVERIFY(answer.answered());
    QCOMPARE(nameList(), QStringLiteral("Front desk"));
    QCOMPARE(sectionKeys("Front desk"), kThirteenKeys);
    QCOMPARE(schemes(d)->currentText(), QStringLiteral("Front desk"));
}

void TestAquireInto::cancelledInputChangesNothing()
{
    storeList("A", "A");
    const QByteArray before = configText();
    Dialog_AquireInto d;
    QSignalSpy reload(&d, &Dialog_AquireInto::reloadAcquireIntoCfg);
    for (const char* button : {"pbtn_foundScheme", "pbtn_changeName"}) {
        // One answerer is made for each click and destroyed at the end of each loop pass. It
        // presses "pushButton_2", the name input's cancel button.
        ModalDialogAnswerer cancel(QStringLiteral("pushButton_2"));
        click(d, button);
        QVERIFY(cancel.answered());
    }
    QCOMPARE(configText(), before);
    QCOMPARE(schemes(d)->count(), 2);
    QCOMPARE(reload.count(), 0);
}

// Renaming the current scheme B keeps its place in the list and in the combo (index 2). It moves
// B's section to "Bills", removes section B and updates currentKeyName.
void TestAquireInto::changeNameKeepsPlaceKeysAndCurrentName()
{
    storeList("A,B,C", "B");
    sample().write("B");
    Dialog_AquireInto d;
    QSignalSpy reload(&d, &Dialog_AquireInto::reloadAcquireIntoCfg);

    NameAnswer answer("Bills");
    click(d, "pbtn_changeName");
    QVERIFY(answer.answered());
    QCOMPARE(answer.selected(), QStringLiteral("B"));

    QCOMPARE(itemTexts(schemes(d)),
             (QStringList{Dialog_AquireInto::defaultSchemeName(), "A", "Bills", "C"}));
    QCOMPARE(schemes(d)->currentIndex(), 2);
    QCOMPARE(nameList(), QStringLiteral("A,Bills,C"));
    QCOMPARE(currentName(), QStringLiteral("Bills"));
    QVERIFY(sectionKeys("B").isEmpty());
    QCOMPARE(StoredScheme::read("Bills"), sample());
    QCOMPARE(shown(d), sample());
    QCOMPARE(reload.count(), 1);
}

// The default section is given the prefix "shared" so the check can tell loading that section
// apart from resetting to built-in defaults. Deleting the selected B removes it from list, combo
// and file, and falls back to the default.
void TestAquireInto::deleteFallsBackToTheDefaultScheme()
{
    const QString def = Dialog_AquireInto::defaultSchemeName();
    storeList("A,B,C", "B");
    sample().write("B");
    StoredScheme defaults = StoredScheme::defaults();
    defaults.namePrefix = "shared";
    defaults.write(def);
    Dialog_AquireInto d;
    QSignalSpy reload(&d, &Dialog_AquireInto::reloadAcquireIntoCfg);

    click(d, "pbtn_delete");
    QCOMPARE(itemTexts(schemes(d)), (QStringList{def, "A", "C"}));
    QCOMPARE(schemes(d)->currentIndex(), 0);
    QCOMPARE(nameList(), QStringLiteral("A,C"));
    QVERIFY(sectionKeys("B").isEmpty());
    QCOMPARE(currentName(), def);
    QCOMPARE(shown(d), defaults);
    QCOMPARE(reload.count(), 1);
}

// Delete-all empties the list and removes each listed scheme section. The default section is kept
// with all thirteen keys, and "login" survives even though the hand-edited list names it.
void TestAquireInto::deleteAllKeepsOnlyTheDefaultScheme()
{
    const QString def = Dialog_AquireInto::defaultSchemeName();
    storeList("A,B,login", "A");
    sample().write("A");
    sample().write("B");
    sample().write(def);
    setConfigString("login", "password", "kept");
    Dialog_AquireInto d;
    QSignalSpy reload(&d, &Dialog_AquireInto::reloadAcquireIntoCfg);

    click(d, "pbtn_deleteAll");
    QCOMPARE(itemTexts(schemes(d)), QStringList{def});
    QCOMPARE(nameList(), QString());
    QCOMPARE(currentName(), def);
    QVERIFY(sectionKeys("A").isEmpty());
    QVERIFY(sectionKeys("B").isEmpty());
    QCOMPARE(sectionKeys(def), kThirteenKeys);
    // A hand-edited list naming one of the program's own sections does not
    // take that section with it.
    QCOMPARE(getConfigString("login", "password", QString()), QStringLiteral("kept"));
    QCOMPARE(reload.count(), 1);

    // A reopened dialog reads the now empty list as having no user schemes.
    Dialog_AquireInto reopened;
    QCOMPARE(itemTexts(schemes(reopened)), QStringList{def});
}

void TestAquireInto::defaultSchemeIsNeverRenamedDeletedOrSaved()
{
    storeList("A", "");
    Dialog_AquireInto d;
    QCOMPARE(schemes(d)->currentIndex(), 0);
    child<QLineEdit>(d, "lineEdit_fileName")->setText("edited");
    // The slots are invoked directly because their buttons are disabled for the default scheme.
    // invokeMethod returning true shows each slot exists, and none may change the list or write
    // the default section, even with an edited control.
    for (const char* slot :
         {"on_pbtn_changeName_clicked", "on_pbtn_delete_clicked", "on_pushButton_save_clicked"})
        QVERIFY(QMetaObject::invokeMethod(&d, slot));
    QCOMPARE(itemTexts(schemes(d)), (QStringList{Dialog_AquireInto::defaultSchemeName(), "A"}));
    QCOMPARE(nameList(), QStringLiteral("A"));
    QVERIFY(sectionKeys(Dialog_AquireInto::defaultSchemeName()).isEmpty());
}

// Scheme A has no section until saved. Save writes all thirteen keys in order, each taken from the
// controls as they stand, such as format 6 (TIF) with a custom count of 3 pages.
void TestAquireInto::saveWritesTheThirteenKeysInOrder()
{
    storeList("A", "A");
    Dialog_AquireInto d;
    QVERIFY(sectionKeys("A").isEmpty());
    child<QLineEdit>(d, "lineEdit_fileName")->setText("saved");
    child<QComboBox>(d, "cbox_format")->setCurrentIndex(6);
    child<QCheckBox>(d, "cbtn_multiFile")->setChecked(true);
    child<QRadioButton>(d, "radio_multiCustom")->setChecked(true);
    child<QSpinBox>(d, "spinBox_multiPages")->setValue(3);
    click(d, "pushButton_save");
    QCOMPARE(sectionKeys("A"), kThirteenKeys);
    const StoredScheme saved = StoredScheme::read("A");
    QCOMPARE(saved, shown(d));
    QCOMPARE(saved.namePrefix, QStringLiteral("saved"));
    QCOMPARE(saved.format, 6);
    QVERIFY(saved.multiFile && saved.multiCustom && !saved.multiAll);
    QCOMPARE(saved.multiPages, 3);
}

void TestAquireInto::okAndScanSavesOnlyTheDefaultScheme_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("default scheme") << 0;
    QTest::newRow("user scheme") << 1;
}

// Ok-and-scan accepts the dialog, emits one reload and makes the selected scheme current. It
// writes the controls only into the default scheme's section; a user scheme's section stays
// absent. getAquireIntoParam still reports the edited prefix.
void TestAquireInto::okAndScanSavesOnlyTheDefaultScheme()
{
    QFETCH(int, index);
    storeList("A", "");
    Dialog_AquireInto d;
    schemes(d)->setCurrentIndex(index);
    const QString name = schemes(d)->currentText();
    child<QLineEdit>(d, "lineEdit_fileName")->setText("scanNow");
    QSignalSpy reload(&d, &Dialog_AquireInto::reloadAcquireIntoCfg);

    click(d, "pushButton_okAndScan");
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(reload.count(), 1);
    QCOMPARE(currentName(), name);
    QCOMPARE(nameList(), QStringLiteral("A"));
    // The scan uses the edited controls either way.
    QCOMPARE(d.getAquireIntoParam().namePrefix, QStringLiteral("scanNow"));
    if (index == 0)
        QCOMPARE(StoredScheme::read(name).namePrefix, QStringLiteral("scanNow"));
    else
        QVERIFY(sectionKeys(name).isEmpty());
}

// Restore resets the controls to the defaults without writing. Cancel then rejects the dialog and
// leaves config.ini unchanged.
void TestAquireInto::restoreDefaultsThenCancelStoresNothing()
{
    storeList("A", "A");
    sample().write("A");
    const QByteArray before = configText();
    Dialog_AquireInto d;
    click(d, "pbtn_restore");
    QCOMPARE(shown(d), StoredScheme::defaults());
    click(d, "pushButton_Cancel");
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(configText(), before);
    QCOMPARE(StoredScheme::read("A"), sample());
}

// A stored format inside 0 to 11 is shown as stored; 12, 99 and -3 fall back to index 0 (JPG). The
// stored multiFile is kept only for formats such as PDF (7) and OCR->OFD (11); PNG (2) and the
// fallback show the box unchecked.
void TestAquireInto::storedFormatIsRestored_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("storedMulti");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("multi");
    QTest::newRow("PDF gathered") << 7 << true << 7 << true;
    QTest::newRow("OCR->OFD gathered") << 11 << true << 11 << true;
    QTest::newRow("PNG ignores the multi key") << 2 << true << 2 << false;
    QTest::newRow("OCR->RTF falls back to JPG") << 12 << true << 0 << false;
    QTest::newRow("far out falls back to JPG") << 99 << true << 0 << false;
    QTest::newRow("negative falls back to JPG") << -3 << true << 0 << false;
}

void TestAquireInto::storedFormatIsRestored()
{
    QFETCH(int, stored);
    QFETCH(bool, storedMulti);
    QFETCH(int, format);
    QFETCH(bool, multi);
    storeList("A", "A");
    setConfigInt("A", "format", stored);
    setConfigBool("A", "multiFile", storedMulti);
    Dialog_AquireInto d;
    QCOMPARE(child<QComboBox>(d, "cbox_format")->currentIndex(), format);
    QCOMPARE(child<QCheckBox>(d, "cbtn_multiFile")->isChecked(), multi);
}

void TestAquireInto::optionAndMultiPageAtOpening_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("multiEnabled");
    QTest::newRow("JPG") << 0 << true << false;
    QTest::newRow("PNG") << 2 << false << false;
    QTest::newRow("TIF") << 6 << true << true;
    QTest::newRow("PDF") << 7 << false << true;
    QTest::newRow("GIF") << 9 << false << true;
    QTest::newRow("OCR->PDF") << 10 << false << true;
}

void TestAquireInto::optionAndMultiPageAtOpening()
{
    QFETCH(int, format);
    QFETCH(bool, option);
    QFETCH(bool, multiEnabled);
    // The format is written into the default section, and currentKeyName names that section, so
    // the dialog opens with this format. btn_option is on only for JPG and TIF here, and the
    // multi-file box only from TIF on.
    setConfigInt(Dialog_AquireInto::defaultSchemeName().toLocal8Bit().constData(), "format",
                 format);
    storeList("", Dialog_AquireInto::defaultSchemeName());
    Dialog_AquireInto d;
    QCOMPARE(child<QComboBox>(d, "cbox_format")->currentIndex(), format);
    QCOMPARE(child<QPushButton>(d, "btn_option")->isEnabled(), option);
    QCOMPARE(child<QCheckBox>(d, "cbtn_multiFile")->isEnabled(), multiEnabled);
}

// Every row first sets TIF with the box checked, then changes to "format". JPG and PBM disable and
// clear the box. PDF, OFD and GIF keep it checked, while the OCR formats keep it enabled but
// cleared. btn_option follows its own column, which differs from the opening rules for PDF.
void TestAquireInto::formatChangeRules_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("multiEnabled");
    QTest::addColumn<bool>("multiChecked");
    QTest::newRow("JPG") << 0 << true << false << false;
    QTest::newRow("PBM") << 5 << false << false << false;
    QTest::newRow("PDF keeps the box") << 7 << true << true << true;
    QTest::newRow("OFD keeps the box") << 8 << true << true << true;
    QTest::newRow("GIF keeps the box") << 9 << false << true << true;
    QTest::newRow("OCR->PDF clears the box") << 10 << false << true << false;
    QTest::newRow("OCR->OFD clears the box") << 11 << false << true << false;
}

void TestAquireInto::formatChangeRules()
{
    QFETCH(int, format);
    QFETCH(bool, option);
    QFETCH(bool, multiEnabled);
    QFETCH(bool, multiChecked);
    Dialog_AquireInto d;
    auto* formats = child<QComboBox>(d, "cbox_format");
    auto* multi = child<QCheckBox>(d, "cbtn_multiFile");
    formats->setCurrentIndex(6);
    multi->setChecked(true);
    formats->setCurrentIndex(format);
    QCOMPARE(child<QPushButton>(d, "btn_option")->isEnabled(), option);
    QCOMPARE(multi->isEnabled(), multiEnabled);
    QCOMPARE(multi->isChecked(), multiChecked);
    // The "all pages" radio is enabled exactly when the box stays checked.
    QCOMPARE(child<QRadioButton>(d, "radio_multiAll")->isEnabled(), multiChecked);
}

// The box enables both radios, and the page count is enabled only while the box is checked and the
// custom radio is selected.
void TestAquireInto::multiPageControlsFollowTheBoxAndRadio()
{
    Dialog_AquireInto d;
    auto* multi = child<QCheckBox>(d, "cbtn_multiFile");
    auto* all = child<QRadioButton>(d, "radio_multiAll");
    auto* custom = child<QRadioButton>(d, "radio_multiCustom");
    auto* pages = child<QSpinBox>(d, "spinBox_multiPages");
    QVERIFY(!all->isEnabled() && !custom->isEnabled() && !pages->isEnabled());

    child<QComboBox>(d, "cbox_format")->setCurrentIndex(6);
    multi->setChecked(true);
    QVERIFY(all->isEnabled() && custom->isEnabled());
    QVERIFY(!pages->isEnabled());
    custom->setChecked(true);
    QVERIFY(pages->isEnabled());
    all->setChecked(true);
    QVERIFY(!pages->isEnabled());
    custom->setChecked(true);
    multi->setChecked(false);
    QVERIFY(!all->isEnabled() && !custom->isEnabled() && !pages->isEnabled());

    // A scheme stored with the custom count but without multi-page files
    // keeps the count off.
    storeList("A", "");
    // Section A stores the custom count with multi-file off. It is added to the combo by hand,
    // since this dialog read the list before it existed. Selecting it checks the custom radio, but
    // the count stays off because the box is unchecked.
    StoredScheme s = StoredScheme::defaults();
    s.format = 6;
    s.multiAll = false;
    s.multiCustom = true;
    s.write("A");
    schemes(d)->addItem("A");
    schemes(d)->setCurrentIndex(1);
    QVERIFY(custom->isChecked());
    QVERIFY(!multi->isChecked() && multi->isEnabled());
    QVERIFY(!pages->isEnabled());

    // A new dialog sees A through the stored list at index 1 and applies the same rule when
    // loading it.
    Dialog_AquireInto reopened;
    schemes(reopened)->setCurrentIndex(1);
    QVERIFY(!child<QSpinBox>(reopened, "spinBox_multiPages")->isEnabled());
}

void TestAquireInto::okAndScanNeedsADirectory()
{
    // The empty folder is written into the default section, which is then made current.
    // Ok-and-scan follows the directory text: off while it is empty, on once it has text.
    storeList("", "");
    setConfigString(Dialog_AquireInto::defaultSchemeName().toLocal8Bit().constData(),
                    "aquireIntoPath", "");
    storeList("", Dialog_AquireInto::defaultSchemeName());
    Dialog_AquireInto d;
    auto* ok = child<QPushButton>(d, "pushButton_okAndScan");
    QVERIFY(!ok->isEnabled());
    child<QLineEdit>(d, "lineEdit_directory")->setText("/tmp/x/");
    QVERIFY(ok->isEnabled());
    child<QLineEdit>(d, "lineEdit_directory")->clear();
    QVERIFY(!ok->isEnabled());
}

// The label is the prefix and the start number, zero-padded to digitIndex + 1 digits. "doc-" with
// 42 and index 4 gives "doc-00042". A start of 99999 is never cut to one digit, and "%2" in the
// prefix stays literal.
void TestAquireInto::exampleLabel_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("digitIndex");
    QTest::addColumn<QString>("label");
    QTest::newRow("defaults") << "ZAVuzi" << 1 << 2 << "e.g. 'ZAVuzi001'";
    QTest::newRow("start 0") << "scan" << 0 << 1 << "e.g. 'scan00'";
    QTest::newRow("99999 with one digit") << "p" << 99999 << 0 << "e.g. 'p99999'";
    QTest::newRow("five digits") << "doc-" << 42 << 4 << "e.g. 'doc-00042'";
    QTest::newRow("percent sign in the prefix") << "a%2b" << 3 << 1 << "e.g. 'a%2b03'";
}

void TestAquireInto::exampleLabel()
{
    QFETCH(QString, prefix);
    QFETCH(int, start);
    QFETCH(int, digitIndex);
    QFETCH(QString, label);
    Dialog_AquireInto d;
    // Each control alone recomputes the label: set them in an order that
    // changes the last one.
    child<QComboBox>(d, "cbox_digit")->setCurrentIndex(digitIndex);
    // Start and prefix are set after the digit count, so each must refresh the label by itself.
    child<QSpinBox>(d, "spin_index")->setValue(start);
    child<QLineEdit>(d, "lineEdit_fileName")->setText(prefix);
    QCOMPARE(child<QLabel>(d, "lab_digitExp")->text(), label);
    // Switching to another digit count must change the label. The exception is 99999, which
    // already has five digits and so reads the same with five digits.
    child<QComboBox>(d, "cbox_digit")->setCurrentIndex(digitIndex == 4 ? 3 : 4);
    QVERIFY(child<QLabel>(d, "lab_digitExp")->text() != label || start == 99999);
}

void TestAquireInto::fileNameRefusesForbiddenCharacters()
{
    Dialog_AquireInto d;
    d.show();
    auto* name = child<QLineEdit>(d, "lineEdit_fileName");
    name->clear();
    QTest::keyClicks(name, "a/b\\c:d*e?f\"g<h>i|j k");
    QCOMPARE(name->text(), QStringLiteral("abcdefghij k"));
}

void TestAquireInto::parameterRecordFromTheControls()
{
    // The stored write settings supply the JPEG and TIFF compression fields of the parameters. The
    // scheme's values come from the loaded sample, and the blank-page box changed after opening
    // shows the controls are read, not the file.
    WriteSettings write;
    write.jpegQuality = 55;
    write.tiffCompBW = 2;
    write.tiffCompClr = 0;
    write.tiffQuality = 33;
    write.store();
    storeList("A", "A");
    sample().write("A");
    Dialog_AquireInto d;
    child<QCheckBox>(d, "cbtn_subFolderByBlank")->setChecked(true);

    const AquireIntoParam p = d.getAquireIntoParam();
    QCOMPARE(p.aquireIntoPath, QStringLiteral("/data/scans/"));
    QVERIFY(p.subFolderByTime && p.subFolderByBlank && p.subFolderByColor);
    QCOMPARE(p.jpegQuality, 55);
    QCOMPARE(p.tiffCompBW, 2);
    QCOMPARE(p.tiffCompClr, 0);
    QCOMPARE(p.tiffQuality, 33);
    QCOMPARE(p.namePrefix, QStringLiteral("invoice_"));
    QCOMPARE(p.startIndex, 7);
    // The combo index 4 becomes 5 digits, and format 7 becomes the "pdf" suffix without OCR.
    // multiCustom is 1 or 0 after the radio.
    QCOMPARE(p.digit, 5);
    QCOMPARE(p.evenOdd, 2);
    QCOMPARE(p.format, QStringLiteral("pdf"));
    QVERIFY(!p.isOcr);
    QVERIFY(p.multiFile);
    QCOMPARE(p.multiCustom, 1);
    QCOMPARE(p.multiPages, 12);

    child<QRadioButton>(d, "radio_multiAll")->setChecked(true);
    QCOMPARE(d.getAquireIntoParam().multiCustom, 0);
}

void TestAquireInto::parameterSuffixPerFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("ocr");
    // One suffix per combo index. Indexes 10 and 11 repeat "pdf" and "ofd" as the OCR forms and
    // are the only ones with isOcr set.
    const char* const suffixes[] = {"jpg", "bmp", "png", "ppm", "pgm", "pbm",
                                    "tif", "pdf", "ofd", "gif", "pdf", "ofd"};
    for (int i = 0; i < 12; ++i)
        QTest::addRow("%d %s", i, suffixes[i])
            << i << QString::fromLatin1(suffixes[i]) << (i >= 10);
}

void TestAquireInto::parameterSuffixPerFormat()
{
    QFETCH(int, format);
    QFETCH(QString, suffix);
    QFETCH(bool, ocr);
    Dialog_AquireInto d;
    child<QComboBox>(d, "cbox_format")->setCurrentIndex(format);
    QCOMPARE(d.getAquireIntoParam().format, suffix);
    QCOMPARE(d.getAquireIntoParam().isOcr, ocr);
}

void TestAquireInto::selectScheme()
{
    // B is listed but stored with only a prefix and the out-of-range format 12.
    storeList("A,B", "A");
    setConfigString("B", "namePrefix", "bee");
    setConfigInt("B", "format", 12);
    Dialog_AquireInto d;
    const QByteArray before = configText();

    // An unlisted name and a name differing only in case are ignored and write nothing.
    d.selectScheme("C");
    d.selectScheme("b");
    QCOMPARE(configText(), before);

    // Selecting B makes it current and writes its full section. The out-of-range format becomes 0
    // and the missing folder becomes the default folder, while the stored prefix is kept.
    d.selectScheme("B");
    QCOMPARE(currentName(), QStringLiteral("B"));
    QCOMPARE(sectionKeys("B").size(), 13);
    const StoredScheme b = StoredScheme::read("B");
    QCOMPARE(b.namePrefix, QStringLiteral("bee"));
    QCOMPARE(b.format, 0);
    QCOMPARE(b.aquireIntoPath, StoredScheme::defaultDirectory());
}

// With TIF chosen, btn_option opens Dialog_WriteSettings. The TIFF black-and-white combo must be
// visible when it opens, and the dialog is then cancelled.
void TestAquireInto::compressionOptionOpensWriteSettingsForTheFormat()
{
    Dialog_AquireInto d;
    child<QComboBox>(d, "cbox_format")->setCurrentIndex(6);
    bool tiffShown = false;
    ModalDialogAnswerer cancel(QMessageBox::Cancel);
    cancel.onShown([&tiffShown](QWidget* dialog) {
        if (auto* tif = dialog->findChild<QWidget*>(QStringLiteral("cbox_tif_bw")))
            tiffShown = tif->isVisible();
    });
    click(d, "btn_option");
    QVERIFY(cancel.answered());
    QCOMPARE(cancel.dialogClass(), QStringLiteral("Dialog_WriteSettings"));
    QVERIFY(tiffShown);
}

// The chosen folder is stored with a trailing '/'. Cancelling the chooser keeps the folder already
// shown.
void TestAquireInto::directoryButtonTakesTheChosenFolder()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Dialog_AquireInto d;
    auto* directory = child<QLineEdit>(d, "lineEdit_directory");
    {
        ModalDialogAnswerer choose(folder.path());
        click(d, "btn_directory");
        QVERIFY(choose.answered());
    }
    QCOMPARE(directory->text(), folder.path() + QLatin1Char('/'));
    {
        ModalDialogAnswerer cancel(QMessageBox::Cancel);
        click(d, "btn_directory");
        QVERIFY(cancel.answered());
    }
    QCOMPARE(directory->text(), folder.path() + QLatin1Char('/'));
}

TALOMA_TEST_MAIN(TestAquireInto)
#include "tst_aquireinto.moc"

// Option values to and from text, as XMTwain_SetDSOption takes them and
// scanners.ini stores them.
#include "OptionText.h"
#include "TestMain.h"
#include "XMTwain.h"

using namespace xmscan;

namespace {

// Every constraint field is filled, and the constraint argument decides which of them applies; Int
// options get the range 50..1200 with no step, and every other type gets 25.4..215.9 in steps of
// 0.1.
OptionDescriptor numberOption(OptionType type, OptionConstraint constraint, int count = 1)
{
    OptionDescriptor d;
    d.name = "x";
    d.type = type;
    d.constraint = constraint;
    d.valueCount = count;
    d.min = 25.4;
    d.max = 215.9;
    d.quant = type == OptionType::Int ? 0 : 0.1;
    if (type == OptionType::Int) {
        d.min = 50;
        d.max = 1200;
    }
    d.words = {75, 150, 300, 600};
    d.strings = {"Flatbed", "ADF Duplex"};
    return d;
}

} // namespace

Q_DECLARE_METATYPE(OptionDescriptor)

class TestOptionText : public QObject
{
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void formatsWhatItParses();
};

void TestOptionText::parses_data()
{
    QTest::addColumn<OptionDescriptor>("option");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    // Empty for refused rows, where parses does not format anything.
    QTest::addColumn<QString>("stored"); // formatted back, "" when refused

    const auto boolean = numberOption(OptionType::Bool, OptionConstraint::None);
    // Case and surrounding spaces do not matter, and every accepted spelling is stored as "yes" or
    // "no".
    for (const char* yes : {"yes", "TRUE", "on", "1", " Yes "})
        QTest::addRow("bool %s", yes) << boolean << yes << 0 << "yes";
    for (const char* no : {"no", "False", "off", "0"})
        QTest::addRow("bool %s", no) << boolean << no << 0 << "no";
    QTest::newRow("bool maybe") << boolean << "maybe" << int(XMTWAIN_INVALID_OPTION) << "";

    const auto range = numberOption(OptionType::Int, OptionConstraint::Range);
    // The top of the range, 1200, is accepted; 1201, a fraction, a unit suffix and empty text are
    // each refused.
    QTest::newRow("int in range") << range << "300" << 0 << "300";
    QTest::newRow("int at the top") << range << "1200" << 0 << "1200";
    QTest::newRow("int above") << range << "1201" << int(XMTWAIN_INVALID_OPTION) << "";
    QTest::newRow("int with a fraction") << range << "300.5" << int(XMTWAIN_INVALID_OPTION) << "";
    QTest::newRow("int with a unit") << range << "300dpi" << int(XMTWAIN_INVALID_OPTION) << "";
    QTest::newRow("int empty") << range << "" << int(XMTWAIN_INVALID_OPTION) << "";

    const auto fixed = numberOption(OptionType::Fixed, OptionConstraint::Range);
    // 210.04 goes onto the 0.1 steps as 210.0 and is formatted without a trailing ".0".
    QTest::newRow("fixed onto the steps") << fixed << "210.04" << 0 << "210";
    QTest::newRow("fixed in range") << fixed << "100.5" << 0 << "100.5";
    QTest::newRow("fixed below") << fixed << "10" << int(XMTWAIN_INVALID_OPTION) << "";
    // Only a dot is taken as the decimal sign, and "nan" is refused although it reads as a
    // floating-point value.
    QTest::newRow("fixed comma decimal") << fixed << "100,5" << int(XMTWAIN_INVALID_OPTION) << "";
    QTest::newRow("fixed not a number") << fixed << "nan" << int(XMTWAIN_INVALID_OPTION) << "";

    const auto words = numberOption(OptionType::Int, OptionConstraint::WordList);
    QTest::newRow("word listed") << words << "150" << 0 << "150";
    QTest::newRow("word not listed") << words << "200" << int(XMTWAIN_INVALID_OPTION) << "";

    // valueCount is 3: a single number fills all three ("7" becomes "7,7,7"), and two numbers are
    // refused.
    const auto table = numberOption(OptionType::Int, OptionConstraint::None, 3);
    QTest::newRow("array whole") << table << "1,2,3" << 0 << "1,2,3";
    QTest::newRow("array from one number") << table << "7" << 0 << "7,7,7";
    QTest::newRow("array too short") << table << "1,2" << int(XMTWAIN_INVALID_OPTION) << "";

    const auto list = numberOption(OptionType::String, OptionConstraint::StringList);
    QTest::newRow("string listed") << list << "ADF Duplex" << 0 << "ADF Duplex";
    // Lookup in the string list ignores case, and the list's own spelling is what gets stored;
    // free strings keep their spaces.
    QTest::newRow("string in other case") << list << "flatbed" << 0 << "Flatbed";
    QTest::newRow("string not listed") << list << "Film" << int(XMTWAIN_INVALID_OPTION) << "";
    const auto free = numberOption(OptionType::String, OptionConstraint::None);
    QTest::newRow("string free") << free << " any text " << 0 << " any text ";
}

void TestOptionText::parses()
{
    QFETCH(OptionDescriptor, option);
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(QString, stored);
    OptionValue value;
    // The return code is compared for every row; formatting is checked only for rows that were
    // accepted.
    QCOMPARE(parseOptionValue(option, text.toStdString(), &value), result);
    if (result == XM_OK)
        QCOMPARE(QString::fromStdString(formatOptionValue(option, value)), stored);
}

void TestOptionText::formatsWhatItParses()
{
    // Written with the C locale whatever the process's locale is, so a value
    // stored in one run reads back in the next.
    setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // In de_DE the decimal sign is a comma, so "215.9" here, and the exact round trip of 215.9,
    // show that both directions ignore LC_NUMERIC.
    const auto fixed = numberOption(OptionType::Fixed, OptionConstraint::None);
    OptionValue value;
    value.numbers = {215.9};
    const std::string text = formatOptionValue(fixed, value);
    QCOMPARE(QString::fromStdString(text), QString("215.9"));
    OptionValue back;
    QCOMPARE(parseOptionValue(fixed, text, &back), int(XM_OK));
    QCOMPARE(back.numbers, value.numbers);
    setlocale(LC_NUMERIC, "C");
}

TALOMA_TEST_GUILESS_MAIN(TestOptionText)
#include "tst_optiontext.moc"

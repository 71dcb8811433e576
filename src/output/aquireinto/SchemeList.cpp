/*
 * Implements the widget-free scheme rules declared in SchemeList.h: reading and rewriting the
 * comma-joined stored name list, the checks a new scheme name must pass, the zero-padded file
 * stem, and the mapping from a format index to its suffix and to the controls it enables. Every
 * function works on its arguments alone, except reservedSections, which returns one function-local
 * list built on first use.
 */
#include "SchemeList.h"

#include "OutputFormat.h"

namespace SchemeList {

namespace {
const QChar kSeparator = QLatin1Char(',');
}

QStringList split(const QString& stored)
{
    // KeepEmptyParts keeps every position, so "a,,b" gives three entries and "" gives one empty
    // entry; callers cannot rely on an empty result.
    return stored.split(kSeparator, Qt::KeepEmptyParts);
}

QString withName(const QString& stored, const QString& name)
{
    // An empty stored list takes the name as its whole content, so no leading comma appears.
    if (stored.isEmpty())
        return name;
    // The duplicate test is on whole parts: "ab" is already in "ab,c", but "a" is not and gets
    // appended.
    if (split(stored).contains(name))
        return stored;
    return stored + kSeparator + name;
}

QString joined(const QStringList& names)
{
    QString stored;
    for (const QString& name : names)
        stored = stored.isEmpty() ? name : stored + kSeparator + name;
    return stored;
}

QStringList renamed(QStringList names, const QString& oldName, const QString& newName)
{
    // Only the first match is replaced; any later equal entries stay as they are.
    const int at = names.indexOf(oldName);
    if (at >= 0)
        names[at] = newName;
    return names;
}

QStringList removed(QStringList names, const QString& name)
{
    // removeOne drops the first equal entry only.
    names.removeOne(name);
    return names;
}

const QStringList& reservedSections()
{
    // Built once on the first call and returned by reference; checkName compares against it
    // case-sensitively, so "Global" is not reserved.
    static const QStringList sections{QStringLiteral("global"),    QStringLiteral("login"),
                                      QStringLiteral("save"),      QStringLiteral("aquire"),
                                      QStringLiteral("saveParam"), QStringLiteral("saveAs"),
                                      QStringLiteral("export"),    QStringLiteral("insertScan"),
                                      QStringLiteral("adjust"),    QStringLiteral("autoCrop")};
    return sections;
}

NameCheck checkName(const QString& trimmedName, const QStringList& existing)
{
    // The checks return at the first failure, so a name that is both reserved and already offered
    // reports Reserved, not Duplicate.
    if (trimmedName.isEmpty())
        return NameCheck::Blank;
    if (trimmedName.contains(kSeparator))
        return NameCheck::HasComma;
    if (reservedSections().contains(trimmedName))
        return NameCheck::Reserved;
    if (existing.contains(trimmedName))
        return NameCheck::Duplicate;
    return NameCheck::Acceptable;
}

QString fileStem(const QString& prefix, int number, int digits)
{
    // Example: prefix "scan", number 7 and digits 4 give "scan0007"; number 12345 with digits 4
    // gives "scan12345".
    return prefix + QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0'));
}

QString formatSuffix(int index)
{
    // Out-of-range indices never reach OutputFormat::suffix and fall back to "jpg".
    if (index < 0 || index >= kFormatCount)
        return QStringLiteral("jpg");
    // mid(1) drops the dot that OutputFormat's suffix starts with.
    return OutputFormat::suffix(index).mid(1);
}

int restoredFormat(int stored)
{
    return stored < 0 || stored >= kFormatCount ? int(OutputFormat::Jpg) : stored;
}

bool multiPageFormat(int index)
{
    // Every index from Tif up to kFormatCount - 1 counts as multi-page, which relies on Tif coming
    // before all multi-page formats in OutputFormat's order.
    return index >= OutputFormat::Tif && index < kFormatCount;
}

bool optionEnabledAtOpen(int index)
{
    return index == OutputFormat::Jpg || index == OutputFormat::Tif;
}

bool optionEnabledOnChange(int index)
{
    return index == OutputFormat::Jpg || index == OutputFormat::Tif || index == OutputFormat::Pdf ||
           index == OutputFormat::Ofd;
}

bool multiFileKeptOnChange(int index)
{
    // The range includes both ends, Tif and Gif; the text-recognition formats after Gif clear the
    // box.
    return index >= OutputFormat::Tif && index <= OutputFormat::Gif;
}

} // namespace SchemeList

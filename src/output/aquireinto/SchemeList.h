// The rules of the batch-scan schemes that need no widget and no settings
// file: the stored name list ("aquire"/"cfgNameList", names joined by commas
// in creation order), which names a scheme may take, the running-number file
// stem, the format list and the enabling rules that follow the format.
// Pure functions, callable from any thread.
#ifndef TALOMA_SCHEMELIST_H
#define TALOMA_SCHEMELIST_H

#include <QString>
#include <QStringList>

namespace SchemeList {

// The stored list split at every comma, empty parts kept: "" gives one empty
// entry, "a,,b" three entries.
QStringList split(const QString& stored);

// The stored list after adding name: the name alone for an empty list, the
// list unchanged when the name is already one of its parts, else the list, a
// comma and the name.
QString withName(const QString& stored, const QString& name);

// The stored list rewritten from names, adding them one by one as the list
// has always been rewritten (an empty name adds nothing while the list is
// still empty, a comma and nothing after that).
QString joined(const QStringList& names);

// names with the first entry equal to oldName replaced by newName, or
// removed; unchanged when there is no such entry.
QStringList renamed(QStringList names, const QString& oldName, const QString& newName);
QStringList removed(QStringList names, const QString& name);

// Why a name typed for a new or renamed scheme cannot be taken, checked on
// the name with its outer spaces already trimmed. existing are the names the
// scheme box offers (the default scheme's displayed name first).
enum class NameCheck
{
    Acceptable,
    Blank,     // nothing but spaces: the settings file cannot hold such a section
    HasComma,  // a comma would split the stored list into two names
    Reserved,  // the section of one of the program's own settings
    Duplicate, // already offered
};
NameCheck checkName(const QString& trimmedName, const QStringList& existing);

// The sections of config.ini that hold the program's own settings. Deleting a
// scheme removes its section, so a scheme may never be named like one of them.
const QStringList& reservedSections();

// The file stem of a running number: prefix followed by number in decimal,
// left-padded with "0" to digits places (a longer number is not cut).
QString fileStem(const QString& prefix, int number, int digits);

// The twelve items of the scheme's format list, in the common format order
// (OutputFormat.h) up to OCR->OFD.
constexpr int kFormatCount = 12;
// The suffix written for a format index, without the dot; "jpg" outside the
// list.
QString formatSuffix(int index);
// A stored "format" value as the index to select: outside the list gives JPG.
int restoredFormat(int stored);
// Only TIF, PDF, OFD and GIF and the text-recognition formats can gather pages.
bool multiPageFormat(int index);

// The "Compression option" button when the dialog opens (JPG and TIF) and
// after the operator picks a format (JPG, TIF, PDF and OFD).
bool optionEnabledAtOpen(int index);
bool optionEnabledOnChange(int index);
// After the operator picks a format, the multi-page box keeps its state only
// for TIF, PDF, OFD and GIF; it is cleared for every other format.
bool multiFileKeptOnChange(int index);

} // namespace SchemeList

#endif

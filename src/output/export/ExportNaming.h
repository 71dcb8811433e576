// The naming rules of an export that need no widget: the format table of the
// export dialog, the suffix rule of its name field, how the accepted name
// splits into folder and base name, and the name of each written file.
// Pure functions; the format names are translated, so call them after the
// translators are installed.
#ifndef TALOMA_EXPORT_EXPORTNAMING_H
#define TALOMA_EXPORT_EXPORTNAMING_H

#include <QString>
#include <QStringList>

namespace ExportNaming {

struct Format
{
    QString name;   // "JPG - JPEG / JFIF"
    QString suffix; // ".jpg"
    bool option;    // the compression option applies
    bool multiPage; // pages may go into one file
    bool ocr;       // written through text recognition
};

// The thirteen formats in the common order (OutputFormat.h).
QList<Format> formats();
// name + "(*" + suffix + ")" for every format, in order.
QStringList nameFilters();
// A stored "export"/"suffix" outside the table gives 0 (JPG).
int restoredIndex(int stored);

// What the file dialog's own name field gets for a typed name: the typed
// text with the suffix appended, unless its extension already is the
// suffix, in any case ("scan" -> "scan.pdf", "scan.PDF" stays).
QString nameWithSuffix(const QString& typed, const QString& suffix);

struct Target
{
    QString dir;  // with a trailing "/"
    QString name; // base name, without the format's suffix
};
// selectedFile: the file dialog's selection (folder and name).
Target splitSelected(const QString& selectedFile, const QString& suffix);

// The file of one page: base name + counter printed with three digits at
// least ("scan001") when numbered, else the base name alone.
QString pageFileName(const QString& name, bool numbered, int counter, const QString& suffix);

// Largest file name in bytes the file system takes (NAME_MAX).
constexpr int kMaxFileNameBytes = 255;
// False when a file named after the base name (with the three-digit number
// when numbered, and the suffix) would be longer than a file name may be.
bool fitsFileName(const QString& name, bool numbered, const QString& suffix);

} // namespace ExportNaming

#endif

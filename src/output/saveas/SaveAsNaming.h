// The rules of the save-as dialog that need no widget: its filter list, the
// filter restored from the settings, when the compression option applies and
// how the chosen name becomes the target path. Pure functions; the filter
// texts are translated, so call them after the translators are installed.
#ifndef TALOMA_SAVEASNAMING_H
#define TALOMA_SAVEASNAMING_H

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace SaveAsNaming {

// The name filters in the common format order (OutputFormat.h); "OCR->RTF"
// (index 12) only for the save-as flavour.
QStringList filters(bool saveAs);

// The filter index to select for a stored "saveAs"/"suffix": a negative value
// gives 0 and anything above 10 gives 10 ("OCR->PDF"), which both flavours
// offer.
int restoredIndex(int stored);

// The compression option button when the dialog opens (JPG and TIF) and after
// the operator chooses a filter (JPG, TIF, PDF and OFD).
bool optionEnabledAtOpen(int index);
bool optionEnabledForChosenFilter(int index);

// The name pattern of the file-name field: at least one character, none of
// \ : * ? " < > |. A "/" is allowed: "scans/2026/page" names a file in a
// folder below the dialog's folder.
QString fileNamePattern();

// Whether the typed text names a file: its last part (after the last "/")
// is a name, not empty, "." or "..". "scans/" names only a folder.
bool namesAFile(const QString& typed);

struct Target
{
    QString path;      // the standardised full target path
    QString newFolder; // the dated sub-folder to create, or "" without one
};

// selectedFile: the file dialog's first selected file (folder and name). A
// name that does not end with the filter's suffix (case-sensitively) gets it
// appended: "scan" and "scan.JPG" under JPG give "scan.jpg" and
// "scan.JPG.jpg". With subFolder the file goes into a folder named by now,
// "yy-MM-dd hh.mm.ss", beside the chosen name.
Target target(const QString& selectedFile, int index, bool subFolder, const QDateTime& now);

} // namespace SaveAsNaming

#endif
